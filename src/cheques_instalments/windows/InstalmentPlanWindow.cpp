#include "cheques_instalments/windows/InstalmentOperations.h"

namespace ferlo {

// Placeholder until the plan window is built.
bool OpenInstalmentPlan(Shell&, const InstalmentPlanOpening&)
{
    return false;
}

} // namespace ferlo
