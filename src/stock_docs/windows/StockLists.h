#pragma once

#include "reports/ListReport.h"
#include "ui/ListModel.h"

#include <QObject>
#include <functional>
#include <vector>

class QAction;
class QLabel;

namespace ferlo {

class ListTab;
class Shell;

// The three lists of the "Stok" main tab: the stock cards ("Stok"), the
// movements of the current card ("Stok Hesabı") and the movements of all
// stocks ("Hareketler"), with their tool-bar actions. Owned by the main
// window.
class StockLists : public QObject {
    Q_OBJECT
public:
    explicit StockLists(Shell& shell);

    Shell& shell() const { return m_shell; }

    ListTab* stock = nullptr;     // "Stok"
    ListTab* account = nullptr;   // "Stok Hesabı"
    ListTab* movements = nullptr; // "Hareketler"

    // The card the movement lists are about: the stock list's current row.
    qint64 currentStockId() const;
    // Names in the stock account's tool bar the card whose movements it
    // shows (AccountCard); run on each load of the stock account.
    void showAccountCard();

    // The barcode-label program (ToolButton105): the command line of
    // settings.ini [BRK] Program, "Barkod.exe" in the program folder by
    // default, started detached.
    void ToolButton105Click();
    // The go-to button of the stock account (ToolButton116): enabled on a
    // movement made by a document (with a FistKod).
    void updateGoTo();
    void ToolButton116Click();

    // Going to the document of a movement, by its code: an invoice (FistID 1
    // to 16) or a dispatch note. Installed by the document lists; until then
    // the go-to button does nothing.
    std::function<void(qint64 fistKod)> GoToInvoice;
    std::function<void(qint64 fistKod)> GoToDispatchNote;

    // Tool-bar actions.
    QAction* ToolButton23 = nullptr;  // new card, Ctrl+E
    QAction* ToolButton28 = nullptr;  // change card, Ctrl+D
    QAction* ToolButton29 = nullptr;  // delete card, Ctrl+S
    QAction* ToolButton105 = nullptr; // barcode-label program, Ctrl+B
    QAction* ToolButton119 = nullptr; // the whole stock list again
    QAction* ToolButton102 = nullptr; // bulk price update, Ctrl+G
    QAction* OpenAccount = nullptr;   // "Stok Hesabını Aç", F5
    QAction* StockIn = nullptr;       // "Stok Girişi Ekle", Ctrl+1
    QAction* StockOut = nullptr;      // "Stok Çıkışı Ekle", Ctrl+2
    QAction* ToolButton51 = nullptr;  // change movement, Ctrl+D
    QAction* ToolButton53 = nullptr;  // delete movement, Ctrl+S
    QAction* ToolButton116 = nullptr; // go to the document, Ctrl+G
    QAction* GoToDocumentItem = nullptr; // the menu's "Fatura/Irsaliye Kaydına Git": clicks ToolButton116
    QAction* BackToStock = nullptr;   // "Stok Ekranına Dön", F5
    QLabel* AccountCard = nullptr;    // "Stok: 12 - ÇAY 1000 GR", in the stock account's tool bar

private:
    Shell& m_shell;
};

// The stock list's name (its key context).
inline constexpr const char* StockListName = "Stok";

// Plugs the three stock lists into the main window's "Stok" tab, with their
// keys.
StockLists* InstallStockLists(Shell& shell);

// The stock list narrowed to one card (after a save or a movement on it),
// with the show-all action back to the whole list.
void ShowStockCard(Shell& shell, qint64 stockId);

// The columns of a stock card list (the stock list and the picker).
std::vector<ListColumn> StockCardColumns();

// Adds the campaign column to a company file that lacks it, before a stock
// card list is read. Reported, never raised.
void EnsureCampaignColumn(Shell& shell);

} // namespace ferlo
