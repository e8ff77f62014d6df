#include "accounts/windows/StatementOperations.h"

namespace ferlo {

StatementLinks& AccountStatementLinks()
{
    static StatementLinks links;
    return links;
}

} // namespace ferlo
