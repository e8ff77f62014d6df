#include "accounts/windows/StatementOperations.h"

namespace ferlo {

void SettleDueRow(Shell&, qint64) {}
void OpenSurchargeCalculator(Shell&, std::optional<QDate>, std::optional<Money>, std::optional<Money>) {}

} // namespace ferlo
