/*
 * Looks up single stock cards and builds the stock list search. FindStock selects one fixed column
 * set by ID or by barcode, binds the value as text and copies the first row read into a
 * FoundStock. StockCardCaption reuses FindStock by number to title a window. FilterStockList turns
 * a caption, a text and a position word into a Like pattern on a column taken only from kColumns,
 * with optional date limits on the card's Tarih.
 */
#include "stock_docs/StockLookup.h"

#include "store/Database.h"

namespace ferlo {

std::optional<FoundStock> FindStock(Database& db, const QString& by, const QString& value)
{
    const char* sql = nullptr;
    const char* parameter = nullptr;
    // Only these two keys choose a statement. Each statement is paired with its parameter name, so
    // the single bind below fits either one.
    if (by == QLatin1String("StokNo")) {
        sql = "select ID, StokAdi, SatisFiyati, SatisKDV, Birim, KdvOrani, KritikAdet, Kalan, KampanyaID from Stok "
              "where ID=:ID";
        parameter = ":ID";
    } else if (by == QLatin1String("Barkod")) {
        sql = "select ID, StokAdi, SatisFiyati, SatisKDV, Birim, KdvOrani, KritikAdet, Kalan, KampanyaID from Stok "
              "where Barkod=:Barkod";
        parameter = ":Barkod";
    } else {
        return std::nullopt;
    }
    Query q = db.query(sql);
    q.bind(parameter, value);
    if (!q.next())
        return std::nullopt;
    FoundStock s;
    s.ID = q.integer("ID");
    s.StokAdi = q.text("StokAdi");
    s.SatisFiyati = q.money("SatisFiyati");
    s.SatisKDV = q.text("SatisKDV");
    s.Birim = q.text("Birim");
    s.KdvOrani = q.integer("KdvOrani");
    s.KritikAdet = q.integer("KritikAdet");
    s.Kalan = q.optQuantity("Kalan");
    // Any KampanyaID other than 1 leaves isCampaign false.
    s.isCampaign = q.integer("KampanyaID") == 1;
    return s;
}

QString StockCardCaption(Database& db, qint64 stokId)
{
    // The number is passed as decimal text because FindStock binds every value as text.
    const std::optional<FoundStock> card = FindStock(db, QStringLiteral("StokNo"), QString::number(stokId));
    return card ? QStringLiteral("Stok: %1 - %2").arg(QString::number(card->ID), card->StokAdi) : QString();
}

namespace StockSearch {

namespace {
// Caption and column pairs shared by fields() and columnOf, so a caption is searchable exactly
// when it is listed.
const std::pair<const char*, const char*> kColumns[] = {
    {"Stok No", "ID"},       {"Stok Adı", "StokAdi"},           {"Stok Türü", "StokTuru"},
    {"Tedarikçi", "Tedarikci"}, {"Tedarikçi Adr", "TedarikciAdr"}, {"Tedarikçi Tel", "TedarikciTel"},
    {"Barkod", "Barkod"},    {"Birim", "Birim"},                {"Kritik Adet", "KritikAdet"}};
} // namespace

const QStringList& fields()
{
    static const QStringList f = [] {
        QStringList list;
        for (const auto& [caption, column] : kColumns)
            list << QString::fromUtf8(caption);
        return list;
    }();
    return f;
}

const QStringList& positions()
{
    static const QStringList p = {"Başında", "İçinde", "Sonunda"};
    return p;
}

const char* columnOf(const QString& caption)
{
    for (const auto& [name, column] : kColumns)
        if (caption == QString::fromUtf8(name))
            return column;
    return nullptr;
}

} // namespace StockSearch

BoundSql FilterStockList(const QString& field, const QString& text, const QString& position, const QDate& first,
                         const QDate& last)
{
    const char* column = StockSearch::columnOf(field);
    // The column comes from the fixed list only; another caption finds nothing.
    if (!column)
        return BoundSql{QStringLiteral("select * from Stok where 0"), {}};
    // An unrecognised position keeps the text without wildcards, so Like then compares it against
    // the whole value.
    QString pattern = text;
    if (position == QStringLiteral("Başında"))
        pattern = text + QLatin1Char('%');
    else if (position == QStringLiteral("İçinde"))
        pattern = QLatin1Char('%') + text + QLatin1Char('%');
    else if (position == QLatin1String("Sonunda"))
        pattern = QLatin1Char('%') + text;
    // Worked: field "Stok Adı", text "ÇAY" and position "İçinde" give "select * from Stok where
    // StokAdi Like :Ara", with :Ara bound to "%ÇAY%".
    BoundSql bound{QStringLiteral("select * from Stok where %1 Like :Ara").arg(QString::fromLatin1(column)),
                   {{":Ara", pattern}}};
    // The dates limit the Stok table's own Tarih column; an invalid date adds no condition.
    if (first.isValid()) {
        bound.sql += QStringLiteral(" and Tarih>=:IlkTarih");
        bound.params.push_back({":IlkTarih", first});
    }
    if (last.isValid()) {
        bound.sql += QStringLiteral(" and Tarih<=:SonTarih");
        bound.params.push_back({":SonTarih", last});
    }
    return bound;
}

} // namespace ferlo
