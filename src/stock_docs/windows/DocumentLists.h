#pragma once

namespace ferlo {

class TForm1;

// The four document lists of the main window: invoices, dispatch notes,
// orders and quotations, each on its own main tab.
void InstallDocumentLists(TForm1& main);

} // namespace ferlo
