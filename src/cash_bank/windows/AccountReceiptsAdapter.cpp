/*
 * Adapts the account receipt printers to the VoucherReceipts interface, which vouchers print
 * through. Each override passes its call straight on.
 */
#include "cash_bank/windows/AccountReceiptsAdapter.h"

#include "accounts/windows/StatementChanges.h"

namespace ferlo {

namespace {

class AccountReceiptsAdapter final : public VoucherReceipts {
public:
    void PrintCollectionReceipt(Shell& shell, qint64 cariId, Money amount) override
    {
        ferlo::PrintCollectionReceipt(shell, cariId, amount);
    }
    void PrintPaymentReceipt(Shell& shell, qint64 cariId, Money amount) override
    {
        ferlo::PrintPaymentReceipt(shell, cariId, amount);
    }
};

} // namespace

VoucherReceipts& AccountVoucherReceipts()
{
    // Built on the first call and kept for the program's life, so every caller gets one object.
    static AccountReceiptsAdapter receipts;
    return receipts;
}

} // namespace ferlo
