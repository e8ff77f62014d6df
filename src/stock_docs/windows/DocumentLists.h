#pragma once

namespace ferlo {

class Shell;

// The four document lists of the main window: invoices, dispatch notes,
// orders and quotations, each on its own main tab.
void InstallDocumentLists(Shell& shell);

} // namespace ferlo
