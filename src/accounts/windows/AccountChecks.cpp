#include "accounts/windows/AccountChecks.h"

#include "app/windows/MainWindow.h"
#include "app/windows/Messages.h"

namespace ferlo {

bool ConfirmPassiveAccount(TForm1& main)
{
    if (main.CurrentAccountHesap != QLatin1String("Pasif"))
        return true;
    return Confirm(QStringLiteral("Bu Carinin Hesap Durumu \"Pasif\". Devam Edilsin Mi?"), &main);
}

} // namespace ferlo
