/*
 * Builds the parameterised statements behind the two stock movement lists, plus a helper that
 * works on them. Each filter starts from one of two fixed select prefixes that end in "where ". It
 * then appends conditions joined by " and ", pushing each matching named parameter onto the
 * BoundSql, so the text and the parameter list grow in step. A caption chosen in the window
 * becomes a column only through kMovementColumns; an unknown caption yields a select that matches
 * nothing. SharedUnit wraps any of these statements to find whether the listed rows share one
 * unit.
 */
#include "stock_docs/StockLists.h"

#include "store/Database.h"

#include <QLatin1String>

namespace ferlo {

namespace {

const QString All = QStringLiteral("Tümü");

// Caption and column pairs, in the order the field list shows them. fields() and movementColumn
// both walk this one table, so a pair added here is both offered and searchable.
const std::pair<const char*, const char*> kMovementColumns[] = {
    {"İşlem No", "StokData.ID"},      {"Stok Adı", "Stok.StokAdi"}, {"Açıklama", "StokData.Aciklama"},
    {"Giren", "StokData.Giren"},      {"Çıkan", "StokData.Cikan"}};

const char* movementColumn(const QString& caption)
{
    for (const auto& [name, column] : kMovementColumns)
        if (caption == QString::fromUtf8(name))
            return column;
    return nullptr;
}

const QString AllMovementsSelect = QStringLiteral(
    "select StokData.ID,StokData.Tarih,StokData.Saat,StokData.Tur,Stok.StokAdi,StokData.Aciklama,StokData.Giren,"
    "StokData.Cikan,Stok.Birim from StokData INNER JOIN Stok ON Stok.ID=StokData.StokID where ");

const QString AccountSelect =
    QStringLiteral("select *,(select Birim from Stok where Stok.ID=StokData.StokID) as Birim from StokData where ");

// "Tur=:Tur and " for a kind other than "Tümü".
void addKind(BoundSql& bound, const QString& kind, const QString& column)
{
    // The kind clause ends in " and ", so it must come right after "where " and be followed by
    // another condition; each caller's Like clause supplies that condition.
    if (kind == All)
        return;
    bound.sql += column + QStringLiteral("=:Tur and ");
    bound.params.push_back({":Tur", kind});
}

// Each limit is added only for a valid date and begins with " and ", so it must follow at least
// one condition.
void addDates(BoundSql& bound, const QString& column, const QDate& first, const QDate& last)
{
    if (first.isValid()) {
        bound.sql += QStringLiteral(" and ") + column + QStringLiteral(">=:IlkTarih");
        bound.params.push_back({":IlkTarih", first});
    }
    if (last.isValid()) {
        bound.sql += QStringLiteral(" and ") + column + QStringLiteral("<=:SonTarih");
        bound.params.push_back({":SonTarih", last});
    }
}

} // namespace

namespace StockMovementFilter {

const QStringList& kinds()
{
    static const QStringList k = {All, QStringLiteral("Stok Giriş"), QStringLiteral("Stok Çıkış"),
                                  QStringLiteral("Stok Sayım Fişi")};
    return k;
}

const QStringList& fields()
{
    static const QStringList f = [] {
        QStringList list;
        for (const auto& [caption, column] : kMovementColumns)
            list << QString::fromUtf8(caption);
        return list;
    }();
    return f;
}

} // namespace StockMovementFilter

BoundSql StockAccountList(qint64 stokId)
{
    return BoundSql{AccountSelect + QStringLiteral("StokID=:ID"), {{":ID", stokId}}};
}

BoundSql FilterStockMovements(qint64 stokId, const QString& kind, const QString& text, const QDate& first,
                              const QDate& last)
{
    BoundSql bound{AccountSelect, {}};
    addKind(bound, kind, QStringLiteral("Tur"));
    // Worked: kind "Stok Giriş", text "sat" and only a first date give "...where Tur=:Tur and
    // Aciklama Like :Ara and Tarih>=:IlkTarih and StokID=:ID", with :Ara bound to "sat%".
    bound.sql += QStringLiteral("Aciklama Like :Ara");
    bound.params.push_back({":Ara", text + QLatin1Char('%')});
    addDates(bound, QStringLiteral("Tarih"), first, last);
    bound.sql += QStringLiteral(" and StokID=:ID");
    bound.params.push_back({":ID", stokId});
    return bound;
}

BoundSql AllStockMovementsOn(const QDate& day)
{
    return BoundSql{AllMovementsSelect + QStringLiteral("StokData.Tarih=:Tarih"), {{":Tarih", day}}};
}

BoundSql FilterAllStockMovements(const QString& kind, const QString& field, const QString& text, const QDate& first,
                                 const QDate& last, const QDate& today)
{
    const char* column = movementColumn(field);
    // The constant false condition keeps the statement valid but empty, with no parameters to
    // bind.
    if (!column)
        return BoundSql{AllMovementsSelect + QStringLiteral("0"), {}};
    BoundSql bound{AllMovementsSelect, {}};
    addKind(bound, kind, QStringLiteral("StokData.Tur"));
    bound.sql += QString::fromLatin1(column) + QStringLiteral(" Like :Ara");
    bound.params.push_back({":Ara", text + QLatin1Char('%')});
    // With no date limit at all, the list falls back to `today` rather than to every movement. One
    // valid date is enough to drop that fallback.
    if (first.isValid() || last.isValid()) {
        addDates(bound, QStringLiteral("StokData.Tarih"), first, last);
    } else {
        bound.sql += QStringLiteral(" and StokData.Tarih=:Tarih");
        bound.params.push_back({":Tarih", today});
    }
    return bound;
}

QString SharedUnit(Database& db, const BoundSql& list)
{
    // The list statement runs as a subquery with its own parameters. coalesce folds NULL and empty
    // units into one value, so rows mixing those two count as a single unit.
    Query q = db.query(BoundSql{
        QStringLiteral("select count(distinct coalesce(Birim,'')),max(Birim) from (%1)").arg(list.sql), list.params});
    // Exactly one distinct unit returns max(Birim), which is that unit. Zero rows give a count of
    // 0 and two units give 2; both return an empty string.
    return q.next() && q.integer(0) == 1 ? q.text(1) : QString();
}

bool MovementOfInvoice(qint64 fistId)
{
    // The same FistID range that IsInvoiceMovement applies to a stored row.
    return fistId >= 1 && fistId <= 16;
}

} // namespace ferlo
