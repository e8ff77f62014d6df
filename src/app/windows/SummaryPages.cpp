#include "app/windows/ShellPages.h"

namespace ferlo {

void OpenYearlyMovements(Shell&, qint64) {}
void OpenAccountSummaryPage(Shell&, qint64) {}
void OpenBackupPage(TForm1&) {}
void OpenAboutPage(TForm1&) {}

} // namespace ferlo
