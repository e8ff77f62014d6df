#include "accounts/windows/StatementOperations.h"

namespace ferlo {

void ChangeStatementRow(Shell&, ListTab&) {}
void DeleteStatementRow(Shell&, ListTab&) {}

} // namespace ferlo
