#include "cheques_instalments/windows/ChequeOperations.h"

namespace ferlo {

void InstallChequeTab(Shell&) {}
bool GoToCheque(Shell&, std::optional<qint64>, std::optional<qint64>) { return false; }
void WarnDueCheques(Shell&) {}

} // namespace ferlo
