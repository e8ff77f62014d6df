#include "cheques_instalments/windows/InstalmentOperations.h"

namespace ferlo {

// Placeholder until the movements tab is built.
ListTab* InstallInstalmentMovements(Shell&)
{
    return nullptr;
}

} // namespace ferlo
