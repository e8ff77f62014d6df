#include "cash_bank/windows/PlaceOperations.h"

namespace ferlo {

PaperLinks& CashBankPaperLinks()
{
    static PaperLinks links;
    return links;
}

void ChangePlaceMovement(Shell&, Ledger, ListTab&) {}
void DeletePlaceMovement(Shell&, Ledger, ListTab&) {}

} // namespace ferlo
