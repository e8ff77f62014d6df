#include "cheques_instalments/windows/InstalmentOperations.h"

namespace ferlo {

// Placeholder until the line window is built.
std::optional<qint64> OpenInstalmentSlip(Shell&, qint64, qint64, bool)
{
    return std::nullopt;
}

} // namespace ferlo
