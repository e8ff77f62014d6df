#include "cash_bank/windows/PlacePickers.h"
