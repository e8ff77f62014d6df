#include "cheques_instalments/windows/InstalmentOperations.h"

namespace ferlo {

// Placeholder until the settlement window is built.
std::optional<qint64> OpenInstalmentSettlement(Shell&, const InstalmentSettlementOpening&)
{
    return std::nullopt;
}

} // namespace ferlo
