#include "quick_sale/windows/TillWindows.h"

namespace ferlo {

// Placeholder until the window is built.
void InstallShortcutEditors(Shell&, QuickSaleTab&) {}

} // namespace ferlo
