#include "accounts/windows/AccountChecks.h"

#include "session/Session.h"
#include "ui/Messages.h"
#include "ui/Shell.h"

namespace ferlo {

bool ConfirmPassiveAccount(Shell& shell)
{
    if (shell.session().CurrentAccountHesap != QLatin1String("Pasif"))
        return true;
    return Confirm(QStringLiteral("Bu Carinin Hesap Durumu \"Pasif\". Devam Edilsin Mi?"), shell.mainWidget());
}

} // namespace ferlo
