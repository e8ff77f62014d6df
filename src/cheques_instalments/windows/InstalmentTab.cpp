#include "cheques_instalments/windows/InstalmentOperations.h"

namespace ferlo {

// Placeholder until the instalment tab is built.
ListTab* InstallInstalmentTab(Shell&)
{
    return nullptr;
}

void GoToInstalment(Shell&, std::optional<qint64>, std::optional<qint64>, qint64) {}

} // namespace ferlo
