#pragma once

#include "cash_bank/PaymentBooking.h"
#include "cash_bank/PlaceCards.h"
#include "cash_bank/windows/PlaceCardWindows.h"
#include "ui/TFormCariStokGoster.h"

#include <optional>

namespace ferlo {

class Shell;

// The picker's cash-box mode ("KAYITLI KASALAR") and bank mode ("KAYITLI
// BANKALAR"): the cards with their totals, add, change and delete.
PickerMode CashBoxPickerMode();
PickerMode BankPickerMode();

// Lets the user choose a cash box (a bank account); nothing when no choice
// was made. A choice is also kept as the session's SelectedCashBoxID and
// SelectedCashBoxName (SelectedBankID, SelectedBankName); a cancel changes
// nothing.
std::optional<PaymentPlace> PickCashBox(Shell& shell);
std::optional<PaymentPlace> PickBank(Shell& shell);

// StoredPlaceName (the name of a cash box or bank account as stored now,
// nothing when the card is gone) comes with cash_bank/PlaceCards.h.

} // namespace ferlo
