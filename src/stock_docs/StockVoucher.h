#pragma once

#include "stock_docs/StockLedger.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QtGlobal>
#include <optional>

namespace ferlo {

class Database;

// The hand-made stock vouchers: a stock-in or stock-out of one card without
// a document, the change of a movement no document made (manual vouchers,
// count rows) and its delete. Movements of documents are changed and
// deleted only through their document.

// TSlipOperation codes of the stock voucher window (CurrentSlipOperation).
namespace StockSlipOperation {
constexpr quint8 StokGiris = 6;
constexpr quint8 StokCikis = 7;
constexpr quint8 Degistir = 8;
} // namespace StockSlipOperation

// Texts of the refusals, warnings and questions.
namespace StockSlipText {
inline const QString QuantityEmpty = QStringLiteral("\"Miktar\" Kısmı Doldurulmamış.");
inline const QString Campaign = QStringLiteral(
    "Bu bir kampanya kaydıdır, buradan işlem yapılamaz. Sadece \"Kampanyalar\" sayfasından işlem yapılabilir.");
inline const QString CriticalQuantity = QStringLiteral("Bu Stok İçin Kritik Adet Uyarısı.");
inline const QString DeleteQuestion = QStringLiteral("Kayıt Silinecek ?");
inline const QString TemplateDeleteFailed = QStringLiteral("İşlem Başarısız!");
} // namespace StockSlipText

// The stock template table of the voucher window.
inline const QString StockTemplateTable = QStringLiteral("TempStok");

// A voucher as the window holds it.
struct StockSlip {
    QDate tarih;
    QTime saat;
    QString aciklama;              // as typed; stored trimmed
    std::optional<Quantity> miktar; // nothing: the box is empty
    bool saveTemplate = false;      // store the trimmed description in TempStok
};

// A StokData row as it stands in the file.
struct StockMovementRow {
    qint64 id = 0;
    QDate tarih;
    QTime saat;
    QString tur;
    QString aciklama;
    std::optional<Quantity> giren, cikan;
    qint64 stokId = 0;
    std::optional<qint64> cariId, fistId, fistKod;

    // Made by a document (an invoice or a dispatch note): FistKod is set.
    bool madeByDocument() const { return fistKod.has_value(); }
};
std::optional<StockMovementRow> ReadStockMovement(Database& db, qint64 id);
// The same, raising StoreError when there is no such movement.
StockMovementRow RequireStockMovement(Database& db, qint64 id);

// The question that sends the user to the document a movement was made
// by: an invoice for FistID 1 to 16, a dispatch note otherwise; `forDelete`
// picks the delete wording. Nothing for a movement without FistKod.
std::optional<QString> DocumentReferralQuestion(const StockMovementRow& row, bool forDelete);
// Whether the referral goes to an invoice (FistID 1 to 16) rather than to a
// dispatch note.
bool IsInvoiceMovement(const StockMovementRow& row);

// A campaign bundle (KampanyaID 1): no voucher is made for it here.
bool IsCampaignStock(Database& db, qint64 stokId);

// The stock-out warning: the card's KritikAdet is above 0, its Kalan is
// not NULL and Kalan is at or below KritikAdet.
bool IsAtCriticalQuantity(Database& db, qint64 stokId);

// Writes a new stock-in (Giren) or stock-out (Cikan) of card `stokId`: the
// movement row ("Stok Giriş" / "Stok Çıkış", no account or document) and
// the card's direction total and Kalan moved by the quantity from the totals
// the card holds inside the transaction (not from a list that may be old),
// then the template; one transaction. Returns the new row's ID. Refuses
// (StoreError, nothing written) an empty quantity, a card that does not
// exist and a campaign bundle.
qint64 SaveNewStockSlip(Database& db, qint64 stokId, TStockDirection direction, const StockSlip& slip);

// Rewrites movement `movementId` with the new date, time, trimmed
// description and quantity, in the column it already fills (Giren, else
// Cikan: the direction never changes), recomputes its card from all its
// rows and stores the template; one transaction. Refuses (StoreError,
// nothing written) an empty quantity, a movement that is gone, one made by a
// document and one with neither column filled. Returns the card's ID.
qint64 SaveChangedStockSlip(Database& db, qint64 movementId, const StockSlip& slip);

// Deletes movement `movementId` and takes its quantity back from its card
// (Giren when that is filled, else Cikan), in one transaction. Refuses
// (StoreError, nothing deleted) a movement that is gone and one made by a
// document. Returns the card's ID.
qint64 DeleteManualStockMovement(Database& db, qint64 movementId);

} // namespace ferlo
