#pragma once

#include "store/Money.h"

#include <QDate>
#include <QtGlobal>
#include <functional>
#include <optional>

class QLabel;

namespace ferlo {

class ListTab;
class Shell;

// The names of the two lists (their key contexts).
inline constexpr const char* MovementListName = "CariHareketler";
inline constexpr const char* DueListName = "CariVade";

// The two lists over every account's ledger, sub-tabs of the "Cari" main
// tab: "Vade Takibi" (the rows still under due-date tracking) and
// "Hareketler" (today's movements until a filter says otherwise).
struct MovementLists {
    ListTab* due = nullptr;
    ListTab* movements = nullptr;
    QLabel* dayCounter = nullptr; // under the due list: days to the current row's due date
};
MovementLists InstallMovementLists(Shell& shell);

// What "Vade Farkı Hesapla" of the due list opens with the row's due date
// and amount: the surcharge calculator (tests put their own here).
using SurchargeOpener = std::function<void(Shell&, std::optional<QDate> dueDate, std::optional<Money> amount)>;
SurchargeOpener& DueListSurchargeOpener();

} // namespace ferlo
