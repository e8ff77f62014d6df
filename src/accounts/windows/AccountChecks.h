#pragma once

namespace ferlo {

class Shell;

// Before a money operation on the account list's current row: a passive
// account asks "Bu Carinin Hesap Durumu "Pasif". Devam Edilsin Mi?". False
// when that is answered Cancel; true without a question for any other state.
bool ConfirmPassiveAccount(Shell& shell);

} // namespace ferlo
