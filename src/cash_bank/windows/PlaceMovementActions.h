#pragma once

#include "cash_bank/CashBankLedger.h"

#include <QString>
#include <functional>
#include <optional>

namespace ferlo {

class Shell;
struct InvoiceListLinks;

// The voucher windows and go-to routines the change, delete and payment
// go-to actions lead to. By default OpenCashSlip / OpenBankSlip (in change
// mode, on a row) and GoToCashMovement / GoToBankMovement; tests put
// doubles in their place.
struct PlaceMovementRoutes {
    std::function<void(Shell&, Ledger, const QString& kind, qint64 rowId)> openVoucher;
    std::function<bool(Shell&, Ledger, std::optional<qint64> kod, std::optional<qint64> fistKod)> goToMovement;
};
PlaceMovementRoutes& PlaceMovementRouting();

// The split payment's chooser over the document of `fistKod`: its cash row
// or its bank row, as the person picks; nothing on Escape.
void GoToSplitPayment(Shell& shell, qint64 fistKod);

// The invoice list's "Tahsilat/Ödeme İşlemine Git" targets by payment kind:
// cash to the cash row, card and transfer to the bank row, the split to the
// chooser, cheque, note and instalments to the paper windows' links
// (CashBankPaperLinks) when they are set at this time; and its "Günlük
// Gelir Tablosu".
void LinkCashBankToInvoices(Shell& shell, InvoiceListLinks& links);

// "Günlük Gelir Tablosu" over the main window, for the administrator only.
void OpenDailyIncome(Shell& shell);

} // namespace ferlo
