#include "app/windows/ShellPages.h"

namespace ferlo {

void OpenWorkingSettings(TForm1&) {}
void OpenCompanyRecord(TForm1&) {}
void OpenAppearance(TForm1&) {}

} // namespace ferlo
