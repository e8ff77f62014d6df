#include "cash_bank/windows/PlaceOperations.h"

namespace ferlo {

bool GoToCashMovement(Shell&, std::optional<qint64>, std::optional<qint64>, std::optional<qint64>) { return false; }
bool GoToBankMovement(Shell&, std::optional<qint64>, std::optional<qint64>, std::optional<qint64>) { return false; }

} // namespace ferlo
