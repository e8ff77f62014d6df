#pragma once

#include "quick_sale/Till.h"

namespace ferlo {

class Database;
class SettingsIni;

// The till's part of building the shortcut panel: the receipt header from
// Sirket, the scale prefixes and meanings from TeraziAyarlar, the warning
// sound from [HS] i (default 0, sounds on), and the sale counter back to 0.
// Errors raise; what was loaded before stays.
void LoadTillSetup(Database& db, const SettingsIni& ini, Till& till);

} // namespace ferlo
