#include "quick_sale/windows/TillWindows.h"

namespace ferlo {

// Placeholder until the window is built.
void InstallCustomerWindow(Shell&, QuickSaleTab&) {}

} // namespace ferlo
