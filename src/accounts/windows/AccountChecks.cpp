/*
 * Shows the confirmations that must pass before an account's money operation or voucher save goes
 * on.
 */
#include "accounts/windows/AccountChecks.h"

#include "accounts/AccountVoucher.h"
#include "session/Session.h"
#include "ui/Messages.h"
#include "ui/Shell.h"

namespace ferlo {

bool ConfirmPassiveAccount(Shell& shell)
{
    // Only the exact Hesap text "Pasif", held in the session by the account list, triggers the
    // question.
    if (shell.session().CurrentAccountHesap != QLatin1String("Pasif"))
        return true;
    return Confirm(QStringLiteral("Bu Carinin Hesap Durumu \"Pasif\". Devam Edilsin Mi?"), shell.mainWidget());
}

bool ConfirmSlipAmount(const std::optional<Money>& amount, QWidget* parent)
{
    // Empty and negative amounts stop the save after a message, while zero leaves the choice to
    // the user.
    switch (CheckSlipAmount(amount)) {
    case AmountCheckResult::Empty:
        Information(AccountSlipText::AmountEmpty, parent);
        return false;
    case AmountCheckResult::Zero:
        return Confirm(AccountSlipText::AmountZeroQuestion, parent);
    case AmountCheckResult::Negative:
        Warning(AccountSlipText::AmountNegative, parent);
        return false;
    case AmountCheckResult::Ok:
        break;
    }
    return true;
}

} // namespace ferlo
