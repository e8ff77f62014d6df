#include "app/windows/ShellPages.h"

namespace ferlo {

void OpenFeedbackPage(TForm1&, const QString&) {}
void OfferFeedbackAfterFailure(TForm1&) {}
void OpenProgramUpdate(TForm1&) {}

} // namespace ferlo
