#pragma once

#include "store/CardText.h"
#include "store/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

namespace ferlo {

class Database;
class SqlCatalogue;

// TStockKind: the kinds offered for a card; another text may be typed.
namespace StockKind {
const QStringList& items(); // "Ürün" (the default), "Hammadde", ...
} // namespace StockKind

// TVatInclusion: whether a price includes VAT.
namespace VatInclusion {
inline const QString Dahil = QStringLiteral("Dahil");
inline const QString Haric = QStringLiteral("Hariç");
} // namespace VatInclusion

// TStockUnit: the 17 units of a card.
namespace StockUnit {
const QStringList& items(); // "Adet" (the default), "Koli", ...
} // namespace StockUnit

// The columns of a stock card (Stok) that the card window edits. The stored
// quantities (Giren, Cikan, Kalan) belong to the stock movements and are
// never written here; OzelKod, the second and third units, the discounts,
// Hesap and KampanyaID are not touched either.
struct StockCard {
    QDate Tarih;
    QString StokTuru = StockKind::items().at(0);
    QString StokAdi, Tedarikci, TedarikciAdr, TedarikciTel, TedarikciWeb;
    std::optional<Money> AlisFiyati; // empty: NULL
    QString AlisKDV = VatInclusion::Haric;
    std::optional<Money> SatisFiyati;
    QString SatisKDV = VatInclusion::Haric;
    QString Birim = StockUnit::items().at(0);
    QString KdvOrani = QStringLiteral("18");  // stored from its text
    QString Barkod;
    QString KritikAdet = QStringLiteral("0"); // stored from its text; 0 switches the warning off
    QString SNot;
};

inline const QString MsgStockNameRequired = QStringLiteral("\"Stok Adı\" Kısmını Doldurmalısınız!");
inline const QString MsgStockCardUsed = QStringLiteral("Bu Stok Kart Hareket Görmüş Silinemez.");
inline const QString MsgDeleteStockCard = QStringLiteral("Stok Kart Silinecek ?");

// "Bu Barkod Zaten \" 12 \" Stok Nolu Kayıda Eklenmiş."
QString BarcodeTakenMessage(qint64 ownerId);

// A card that cannot be saved; the message is for the user.
using StockCardRefused = CardRefused;

// TrimCardText, by the stock card's name: every text of the card is stored
// so.
inline QString TrimStockText(const QString& text)
{
    return TrimCardText(text);
}

// Why the card cannot be saved (the trimmed name is required); nothing when
// it can.
std::optional<QString> CheckStockCard(const StockCard& card);

// The card of stock `id`; nothing when there is no such card.
std::optional<StockCard> LoadStockCard(Database& db, qint64 id);

// Inserts a new card with the stock insert of the SQL catalogue (its
// parameters :tarih ... :snot, and :giren, :cikan, :kalan, which stay NULL:
// a new card has no quantities until its first movement). Every text is
// trimmed, the name and the supplier in Turkish capitals. Returns the new
// card's ID. Refuses (StockCardRefused) before writing when CheckStockCard
// does; raises StoreError when the catalogue lacks the insert.
qint64 SaveNewStockCard(Database& db, const SqlCatalogue& catalogue, const StockCard& card);

// Rewrites card `id` and, in the same transaction, carries its name and
// sale price into its till shortcut buttons (HSKisayol) and its name into
// the campaigns (Kampanya, KampanyaData): a failure anywhere leaves all as it
// was. A company file without one of those tables has nothing there to
// carry. The same refusal as SaveNewStockCard; an ID without a card raises
// StoreError.
void UpdateStockCard(Database& db, qint64 id, const StockCard& card);

// The card that already has `barcode` (compared trimmed), other than card
// `exceptId` (the card being changed: its own barcode is no duplicate);
// nothing for an empty barcode or when no other card has it.
std::optional<qint64> BarcodeOwner(Database& db, const QString& barcode, qint64 exceptId = 0);

// The statements StockCardHasMovements asks, in its order, each with the
// card's ID as ":ID"; each is answered by an index on StokID.
const std::vector<const char*>& StockCardCensusStatements();

// Whether any invoice or dispatch note line, producer receipt line, count
// line or stock movement refers to the card. Order and quotation lines do
// not count.
bool StockCardHasMovements(Database& db, qint64 id);

struct StockCardDeletion {
    bool deleted = false;          // false: the card has movements, nothing written
    bool shortcutsRemoved = false; // its till shortcut buttons went with it
};

// Deletes a card without movements and its till shortcut buttons, in one
// transaction; the movements are counted again inside it. A card that is
// not there raises StoreError (nothing was deleted).
StockCardDeletion DeleteUnusedStockCard(Database& db, qint64 id);

} // namespace ferlo
