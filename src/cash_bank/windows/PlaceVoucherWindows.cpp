#include "cash_bank/windows/PlaceOperations.h"

namespace ferlo {

void OpenCashSlip(Shell&, const QString&, const QString&, const QString&, SlipOperation, qint64) {}
void OpenBankSlip(Shell&, const QString&, const QString&, const QString&, SlipOperation, qint64) {}

} // namespace ferlo
