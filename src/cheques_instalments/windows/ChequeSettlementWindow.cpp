#include "cheques_instalments/windows/ChequeOperations.h"

namespace ferlo {

void OpenChequeSettlement(Shell&, Ledger, qint64) {}
void DeleteChequeWithLinks(Shell&, qint64) {}

} // namespace ferlo
