#pragma once

#include "quick_sale/Till.h"
#include "store/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

namespace ferlo {

class Database;

// The payment kinds of a quick sale, stored in Fatura.Durum.
namespace QuickSaleKind {
inline const QString Nakit = QStringLiteral("Nakit");                // whole amount into the cash box
inline const QString KKarti = QStringLiteral("K.Kartı");             // whole amount into the bank account
inline const QString NakitKKarti = QStringLiteral("Nakit-K.Kartı");  // the split parts into both
inline const QString Veresiye = QStringLiteral("Veresiye");          // on credit, due on the due date
} // namespace QuickSaleKind

namespace QuickSaleText {
inline const QString PrintQuestion = QStringLiteral("Fiş Yazdırılsın mı?");
} // namespace QuickSaleText

// The quick sale's invoice kind (FistID) and its name.
inline constexpr int QuickSaleDocumentKind = 3;
inline const QString QuickSaleDocumentName = QStringLiteral("Perakende Satış");

// What a payment key hands to the posting besides the basket.
struct QuickSaleRequest {
    QString kind;                     // QuickSaleKind
    qint64 cariId = 0;                // the customer (the account list's current row)
    QString unvan;
    qint64 kasaId = 0;                // the current cash box
    qint64 bankaId = 0;               // the current bank account
    std::optional<QDate> creditDueDate; // "Veresiye" only
    QDateTime now = QDateTime::currentDateTime(); // Tarih and Saat of every row
};

// The sale as it was committed.
struct PostedQuickSale {
    qint64 code = 0;   // Fatura.Kod, the document code
    QString kind;
    Money total;
    qint64 cariId = 0;
};

// PostQuickSale: the basket as a retail invoice in one posting: a line, a
// stock-out movement and the card's quantities per basket line (a campaign
// item whose card is gone gets its rows and changes no card), the
// customer's "Borç Dekontu" and balance, the invoice header and, by kind,
// the cash and bank rows with their balances and one "Tahsilat Dekontu" of
// the whole total; then the document code. The total is the basket's
// recomputed total; the split parts are basket.nakit and basket.kkarti.
// Raises std::invalid_argument for another kind (nothing written); any
// failure rolls the whole posting back and goes on to the caller.
PostedQuickSale PostQuickSale(Database& db, const TillBasket& basket, const QuickSaleRequest& request);

// What the till does after the commit, each step supplied by the window.
struct AfterSaleSteps {
    std::function<void(qint64 cariId)> showAccount; // narrows the account list to the customer
    std::function<void()> refreshViews;
    std::function<bool()> askPrint;                 // QuickSaleText::PrintQuestion, OK: true
    // The receipt of the sale, from the basket as it stands.
    std::function<void(const PostedQuickSale& sale)> printReceipt;
    std::function<void(const QString&)> reportError;
    // The posting failed and nothing was stored: the person is told; unset,
    // the failure goes to reportError.
    std::function<void(const std::exception&)> postingFailed;
    std::function<void()> restartProgram;
};

// The sales after which the program restarts.
inline constexpr int RestartAfterSales = 5000;

// True when the program restarts now: more than RestartAfterSales sales
// since the set-up and no held sale waiting.
bool RestartDue(const Till& till);

// After the commit: the account narrowed and the views refreshed; the
// receipt by [HS] F (0 prints, 2 asks first, any other value prints
// nothing); the basket always cleared; the sale counted and the restart
// made when due. A failure of one step is reported on its own and the next
// steps still run; nothing posts the sale again.
void FinishQuickSale(Till& till, const PostedQuickSale& sale, int receiptSetting, const AfterSaleSteps& steps);

// The payment key's whole sale: PostQuickSale, then FinishQuickSale. A
// failure of the posting is reported and leaves the file and the basket as
// they were (nothing). `receiptSetting` is [HS] F.
std::optional<PostedQuickSale> SellBasket(Database& db, Till& till, const QuickSaleRequest& request,
                                          int receiptSetting, const AfterSaleSteps& steps);

} // namespace ferlo
