#pragma once

#include "store/Money.h"

#include <optional>

class QWidget;

namespace ferlo {

class Shell;

// Before a money operation on the account list's current row: a passive
// account asks "Bu Carinin Hesap Durumu "Pasif". Devam Edilsin Mi?". False
// when that is answered Cancel; true without a question for any other state.
bool ConfirmPassiveAccount(Shell& shell);

// The amount check of a voucher's save (nothing = an empty box): "Tutar
// Kısmı Boş!" for an empty amount and "Tutar "-" Olamaz!" for a negative one
// refuse; an amount of 0 asks "Tutar "0" Devam Edilsin Mi?". True when the
// save may go on.
bool ConfirmSlipAmount(const std::optional<Money>& amount, QWidget* parent);

} // namespace ferlo
