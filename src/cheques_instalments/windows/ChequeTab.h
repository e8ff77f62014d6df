#pragma once

#include <QString>

class QAction;
class QMenu;

namespace ferlo {

class ListTab;

// The cheque list's name (its key context).
inline constexpr char ChequeListName[] = "CekSenet";

// The controls of the cheque tab beyond the list pattern's own, for the
// tab's code and tests.
struct ChequeTabControls {
    ListTab* list = nullptr;
    QMenu* kinds = nullptr;          // new cards and the blank note
    QMenu* operations = nullptr;     // the two settlements
    QAction* add = nullptr;
    QAction* change = nullptr;       // Ctrl+D, double click
    QAction* remove = nullptr;       // Ctrl+S
    QAction* operationsButton = nullptr; // Ctrl+A
    QAction* goToInvoice = nullptr;  // "Fatura Kaydına Git"
    QAction* goToPayment = nullptr;  // "Tahsilat/Ödeme Kaydına Git"
    QAction* settleCash = nullptr;   // Ctrl+K
    QAction* settleBank = nullptr;   // Ctrl+B
    QAction* printNote = nullptr;    // Ctrl+5
    QAction* previewNote = nullptr;  // Ctrl+6
    QAction* popupSettleCash = nullptr;
    QAction* popupSettleBank = nullptr;
    QAction* popupGoToPayment = nullptr;
};
// The installed tab's controls; null before InstallChequeTab.
ChequeTabControls* ChequeTab();

} // namespace ferlo
