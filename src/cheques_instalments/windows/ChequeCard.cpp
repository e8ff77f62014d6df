#include "cheques_instalments/windows/ChequeOperations.h"

namespace ferlo {

std::optional<qint64> OpenChequeCard(Shell&, int, const QString&, qint64) { return std::nullopt; }

} // namespace ferlo
