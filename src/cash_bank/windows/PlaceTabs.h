#pragma once

#include "cash_bank/CashBankLedger.h"
#include "cash_bank/windows/PlaceOperations.h"

#include <QObject>
#include <map>

class QAction;
class QLabel;
class QMenu;

namespace ferlo {

class ListTab;
class Shell;

// The names (key contexts) of the four lists.
inline constexpr const char* CashBoxListName = "Kasa";
inline constexpr const char* CashMovementsListName = "Kasa/Hareketler";
inline constexpr const char* BankListName = "Banka";
inline constexpr const char* BankMovementsListName = "Banka/Hareketler";

// One of the two tabs, "Kasa" or "Banka": its two lists and the actions of
// the one-place list.
struct PlaceTab {
    explicit PlaceTab(Ledger of) : ledger(of) {}
    Ledger ledger;
    ListTab* place = nullptr;  // the movements of the shown place ("Kasa" / "Banka")
    ListTab* all = nullptr;    // the movements of every place ("Hareketler"), today's at first
    QLabel* caption = nullptr; // the name of the shown place
    QAction* picker = nullptr; // ToolButton87 / ToolButton71: another place
    QAction* add = nullptr;    // ToolButton88 / ToolButton73: the new-entry menu
    QAction* addItem = nullptr; // "Ekle" of the pop-up menu: the new-entry menu at the mouse
    QAction* change = nullptr; // Ctrl+D
    QAction* remove = nullptr; // Ctrl+S
    QAction* goToInvoice = nullptr;     // ToolButton112 / ToolButton110
    QAction* goToCheque = nullptr;      // ToolButton114 / ToolButton113
    QAction* goToInvoiceItem = nullptr; // "İlgili Fatura Kaydına Git" Ctrl+F
    QAction* goToChequeItem = nullptr;  // "İlgili Çek Kaydına Git" Ctrl+C
    QMenu* newEntries = nullptr;        // PopKasaMenu / PopBankaMenu
    std::map<SlipOperation, QAction*> newEntry; // its items
    // CashLedgerPrinting / BankLedgerPrinting: set while the one-place list
    // is printed; the go-to buttons do not follow the rows meanwhile.
    bool ledgerPrinting = false;
};

// The cash-box and bank tabs of the main window. Owned by the main window.
class PlaceTabs : public QObject {
    Q_OBJECT
public:
    explicit PlaceTabs(Shell& shell);

    Shell& shell() const { return m_shell; }
    PlaceTab cash{Ledger::Cash};
    PlaceTab bank{Ledger::Bank};
    PlaceTab& tab(Ledger ledger) { return ledger == Ledger::Cash ? cash : bank; }

    // ResetCashGoToButtons and UpdateCashGoToButtons (the bank's twins):
    // the go-to buttons as the current row of the one-place list allows.
    void updateGoTo(PlaceTab& tab);
    // The picker button: a place chosen becomes the shown one; closing the
    // picker without a choice changes nothing.
    void pickPlace(PlaceTab& tab);
    // GoToCashMovement / GoToBankMovement.
    bool goTo(Ledger ledger, std::optional<qint64> kod, std::optional<qint64> fistKod,
              std::optional<qint64> cekSenKod);

private:
    Shell& m_shell;
};

// Plugs the two tabs into the main window with their menus and keys, and
// the "Banka İşlemleri" and "Kasa İşlemleri" menus into the account list's
// pop-up menu (when there is an account list).
PlaceTabs* InstallCashBankTabs(Shell& shell);

// The tabs installed on the shell's main window; null before.
PlaceTabs* CashBankTabs(Shell& shell);

} // namespace ferlo
