/*
 * Reads, validates, inserts, updates and deletes the stock cards of the Stok table, and answers
 * whether a barcode or a card is already in use elsewhere. Each write first runs the card through
 * CheckStockCard by way of refuseInvalid, then binds its texts with bindCard inside one runPosting
 * call. The card and the copies it updates in the till shortcut and campaign tables therefore
 * commit or roll back together. A delete counts the card's movements again inside its own posting,
 * with the same census statements as StockCardHasMovements, before it removes the card and its
 * shortcut buttons.
 */
#include "stock_docs/StockCard.h"

#include "session/SqlCatalogue.h"
#include "store/Database.h"
#include "store/Posting.h"
#include "store/RecordColumns.h"

#include <utility>

namespace ferlo {

namespace StockKind {
const QStringList& items()
{
    // The order matters: StockCard::StokTuru takes items().at(0), so the first entry is the
    // default kind of a new card.
    static const QStringList k = {"Ürün", "Hammadde", "Hizmet", "Yarı Mamul", "Mamul", "Demirbaş"};
    return k;
}
} // namespace StockKind

namespace StockUnit {
const QStringList& items()
{
    // "Adet" must stay at index 0 because StockCard::Birim defaults to items().at(0); the list
    // holds the 17 units the header promises.
    static const QStringList u = {"Adet", "Koli", "Deste", "kg",   "gr",    "m",    "m2",    "cm",   "cm2",
                                  "Torba", "Litre", "Ton", "Çuval", "Kutu", "Paket", "Saat", "Takım"};
    return u;
}
} // namespace StockUnit

QString BarcodeTakenMessage(qint64 ownerId)
{
    // The spaces inside the quotes are part of the message, so owner 12 reads "Bu Barkod Zaten \"
    // 12 \" Stok Nolu Kayıda Eklenmiş."
    return QStringLiteral("Bu Barkod Zaten \" ") + QString::number(ownerId)
           + QStringLiteral(" \" Stok Nolu Kayıda Eklenmiş.");
}

std::optional<QString> CheckStockCard(const StockCard& card)
{
    // Only the name is required, and it is checked trimmed, so a name of blanks alone is refused
    // while every other field may stay empty.
    if (TrimStockText(card.StokAdi).isEmpty())
        return MsgStockNameRequired;
    return std::nullopt;
}

namespace {

void refuseInvalid(const StockCard& card)
{
    // Turns CheckStockCard's user message into the StockCardRefused exception, so both save paths
    // stop before a posting is opened.
    if (const std::optional<QString> refusal = CheckStockCard(card))
        throw StockCardRefused(*refusal);
}

void bindCard(Query& q, const StockCard& c)
{
    // The insert and the update both expect these sixteen parameters; the name and supplier go
    // through CardCapitals, the other texts are trimmed, and the date and optional prices are
    // bound unchanged.
    q.bind(":tarih", c.Tarih);
    q.bind(":stokturu", TrimStockText(c.StokTuru));
    q.bind(":stokadi", CardCapitals(c.StokAdi));
    q.bind(":tedarikci", CardCapitals(c.Tedarikci));
    q.bind(":tedarikciadr", TrimStockText(c.TedarikciAdr));
    q.bind(":tedarikcitel", TrimStockText(c.TedarikciTel));
    q.bind(":tedarikciweb", TrimStockText(c.TedarikciWeb));
    q.bind(":alisfiyati", c.AlisFiyati);
    q.bind(":aliskdv", TrimStockText(c.AlisKDV));
    q.bind(":satisfiyati", c.SatisFiyati);
    q.bind(":satiskdv", TrimStockText(c.SatisKDV));
    q.bind(":birim", TrimStockText(c.Birim));
    q.bind(":kdvorani", TrimStockText(c.KdvOrani));
    q.bind(":barkod", TrimStockText(c.Barkod));
    q.bind(":kritikadet", TrimStockText(c.KritikAdet));
    q.bind(":snot", TrimStockText(c.SNot));
}

} // namespace

std::optional<StockCard> LoadStockCard(Database& db, qint64 id)
{
    using C = StockCard;
    // Each selected column is mapped to its StockCard member for nextRecord; the quantities and
    // the columns the window does not edit are left out, so a load followed by a save cannot alter
    // them.
    static const ColumnField<C> columns[] = {
        {"Tarih", &C::Tarih}, {"StokTuru", &C::StokTuru}, {"StokAdi", &C::StokAdi},
        {"Tedarikci", &C::Tedarikci}, {"TedarikciAdr", &C::TedarikciAdr}, {"TedarikciTel", &C::TedarikciTel},
        {"TedarikciWeb", &C::TedarikciWeb}, {"AlisFiyati", &C::AlisFiyati}, {"AlisKDV", &C::AlisKDV},
        {"SatisFiyati", &C::SatisFiyati}, {"SatisKDV", &C::SatisKDV}, {"Birim", &C::Birim},
        {"KdvOrani", &C::KdvOrani}, {"Barkod", &C::Barkod}, {"KritikAdet", &C::KritikAdet}, {"SNot", &C::SNot},
    };
    Query q = db.query("select * from stok where ID=:ID ");
    q.bind(":ID", id);
    return nextRecord(q, columns);
}

qint64 SaveNewStockCard(Database& db, const SqlCatalogue& catalogue, const StockCard& card)
{
    refuseInvalid(card);
    // The insert text comes from the catalogue's stock section under key "2" and is looked up
    // before the posting, so a missing text raises without a transaction being opened.
    const std::optional<QString> insertSql = catalogue.lookup(SqlCatalogue::Stock, QStringLiteral("2"));
    if (!insertSql)
        throw StoreError(QStringLiteral("Stok kaydının SQL metni bulunamadı."));
    return runPosting(db, [&] {
        Query q = db.query(*insertSql);
        bindCard(q, card);
        // No quantities yet: the first movement writes them.
        q.bind(":giren", null).bind(":cikan", null).bind(":kalan", null);
        q.exec();
        // The ID is read inside the posting, right after the insert, so it is the new card's.
        return db.lastInsertId();
    });
}

void UpdateStockCard(Database& db, qint64 id, const StockCard& card)
{
    refuseInvalid(card);
    runPosting(db, [&] {
        Query q = db.query(
            "UPDATE Stok SET Tarih=:tarih,StokTuru=:stokturu,StokAdi=:stokadi,Tedarikci=:tedarikci,"
            "TedarikciAdr=:tedarikciadr,TedarikciTel=:tedarikcitel,TedarikciWeb=:tedarikciweb,AlisFiyati=:alisfiyati,"
            "AlisKDV=:aliskdv,SatisFiyati=:satisfiyati,SatisKDV=:satiskdv,Birim=:birim,KdvOrani=:kdvorani,"
            "Barkod=:barkod,KritikAdet=:kritikadet,SNot=:snot  WHERE ID = :ID");
        bindCard(q, card);
        q.bind(":ID", id);
        // exec returns the number of rows changed; 0 means there is no card with that ID, and
        // raising here rolls back the posting before any shortcut or campaign row is touched.
        if (q.exec() == 0)
            throw StoreError(QStringLiteral("%1 numaralı stok kaydı bulunamadı.").arg(id));

        // The till buttons and the campaigns show copies of the name (and
        // the buttons of the sale price): they follow the card.
        const QString name = CardCapitals(card.StokAdi);
        // A company file may lack this table, and the check keeps the update from failing on it.
        if (db.tableExists(QStringLiteral("HSKisayol"))) {
            Query shortcuts =
                db.query("UPDATE HSKisayol SET StokAdi=:StokAdi, SatisFiyati=:SatisFiyati WHERE stokNo=:stokNo");
            shortcuts.bind(":StokAdi", name).bind(":SatisFiyati", card.SatisFiyati).bind(":stokNo", id);
            shortcuts.exec();
        }
        const std::pair<const char*, const char*> campaigns[] = {
            {"Kampanya", "UPDATE Kampanya SET StokAdi=:StokAdi WHERE stokNo=:stokNo"},
            {"KampanyaData", "UPDATE KampanyaData SET StokAdi=:StokAdi WHERE stokNo=:stokNo"}};
        // Each campaign table is updated only when it exists; a missing one is skipped and is not
        // an error.
        for (const auto& [table, sql] : campaigns) {
            if (!db.tableExists(QString::fromLatin1(table)))
                continue;
            Query campaign = db.query(sql);
            campaign.bind(":StokAdi", name).bind(":stokNo", id);
            campaign.exec();
        }
    });
}

std::optional<qint64> BarcodeOwner(Database& db, const QString& barcode, qint64 exceptId)
{
    const QString code = TrimStockText(barcode);
    if (code.isEmpty())
        return std::nullopt;
    // With exceptId 0 or below every card is searched; a positive ID excludes the card being
    // edited, so its own barcode does not count as taken.
    Query q = exceptId > 0 ? db.query("Select ID From Stok Where Barkod=:Barkod and ID<>:ID")
                           : db.query("Select ID From Stok Where Barkod=:Barkod");
    q.bind(":Barkod", code);
    if (exceptId > 0)
        q.bind(":ID", exceptId);
    if (!q.next())
        return std::nullopt;
    // When several cards share the barcode, only the first row returned is reported.
    return q.integer("ID");
}

const std::vector<const char*>& StockCardCensusStatements()
{
    static const std::vector<const char*> statements = {
        "Select ID From AnaData where StokID=:ID", "Select ID From Mustahsil where StokID=:ID",
        "Select ID From StokSayimFisi where StokID=:ID", "Select ID From StokData where StokID=:ID"};
    return statements;
}

bool StockCardHasMovements(Database& db, qint64 id)
{
    for (const char* sql : StockCardCensusStatements()) {
        Query q = db.query(sql);
        q.bind(":ID", id);
        // One row is enough: the statements left in the list are not run.
        if (q.next())
            return true;
    }
    return false;
}

StockCardDeletion DeleteUnusedStockCard(Database& db, qint64 id)
{
    return runPosting(db, [&] {
        StockCardDeletion result;
        // The count is repeated inside the posting, so a movement written after the window checked
        // still blocks the delete; the result then reports deleted false and nothing is written.
        if (StockCardHasMovements(db, id))
            return result;
        Query card = db.query("DELETE FROM Stok WHERE ID=:ID");
        card.bind(":ID", id);
        // At this point the card delete is the only write, so raising leaves everything unchanged.
        if (card.exec() == 0)
            throw StoreError(QStringLiteral("%1 numaralı stok kaydı bulunamadı.").arg(id));
        result.deleted = true;
        if (db.tableExists(QStringLiteral("HSKisayol"))) {
            bool hasShortcuts = false;
            {
                Query found = db.query("Select ID FROM HSKisayol WHERE stokNo=:stokNo");
                found.bind(":stokNo", id);
                // The inner scope ends this query before the delete on the same table runs.
                hasShortcuts = found.next();
            }
            if (hasShortcuts) {
                Query shortcuts = db.query("DELETE FROM HSKisayol WHERE stokNo=:stokNo");
                shortcuts.bind(":stokNo", id);
                // shortcutsRemoved is true only when the delete actually removed rows.
                result.shortcutsRemoved = shortcuts.exec() > 0;
            }
        }
        return result;
    });
}

} // namespace ferlo
