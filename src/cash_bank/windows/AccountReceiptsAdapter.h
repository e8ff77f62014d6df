#pragma once

#include "cash_bank/windows/PlaceOperations.h"

namespace ferlo {

// The account receipts as the cash and bank vouchers print them; install
// with SetVoucherReceipts(&AccountVoucherReceipts()).
VoucherReceipts& AccountVoucherReceipts();

} // namespace ferlo
