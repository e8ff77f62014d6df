/*
 * Builds the SQL text and named bound values of the movement and due lists. Every statement
 * selects the columns of Data joined to Cari. A filter appends a condition on the kind, a prefix
 * LIKE on the column picked by the field caption's index, and date conditions. An unknown kind or
 * field yields a statement that matches nothing, never an unfiltered one.
 */
#include "accounts/MovementListRules.h"

#include "accounts/AccountLedger.h"

namespace ferlo {

namespace {

const QString All = QStringLiteral("Tümü");

const QString Columns = QStringLiteral(
    "Data.ID,Data.Tarih,Data.Saat,Data.Tur,Cari.Unvan,Data.Aciklama,Data.Borc,Data.Alacak,Data.VadeTarihi,"
    "Data.CariID");
const QString FromDataAndCari = QStringLiteral(" FROM Data INNER JOIN Cari ON Cari.ID=Data.CariID");

QString select()
{
    return QStringLiteral("Select ") + Columns + FromDataAndCari;
}

// The list that finds nothing.
BoundSql nothing()
{
    // "where 0" is false for every row, so the list comes back empty but keeps the usual columns.
    return BoundSql{select() + QStringLiteral(" where 0"), {}};
}

// "where " + the kind part + the field part: false when the kind or the
// field is not one of the list's.
bool addKindAndField(BoundSql& bound, const QStringList& kinds, const QString& kind, const QString& field,
                     const QString& text)
{
    // The searched columns, in the order of the field captions.
    static const QString columns[] = {QStringLiteral("Data.ID"),       QStringLiteral("Cari.Unvan"),
                                      QStringLiteral("Cari.ID"),       QStringLiteral("Data.Aciklama"),
                                      QStringLiteral("Data.Borc"),     QStringLiteral("Data.Alacak")};
    // The caption's index selects the column, so this array must keep the order of fields().
    const qsizetype column = MovementListFilter::fields().indexOf(field);
    if (column < 0 || !kinds.contains(kind))
        return false;
    // "Tümü" adds no Tur condition, and the condition starts directly with the field.
    if (kind != All) {
        bound.sql += QStringLiteral("Data.Tur=:Tur and ");
        bound.params.push_back({":Tur", kind});
    }
    bound.sql += columns[column] + QStringLiteral(" Like :Ara");
    // For example, field "Ünvan" with text " ab " gives "Cari.Unvan Like :Ara" bound to "ab%".
    bound.params.push_back({":Ara", text.trimmed() + QLatin1Char('%')});
    return true;
}

void addCondition(BoundSql& bound, const char* condition, const QByteArray& name, const QDate& value)
{
    bound.sql += QLatin1String(condition);
    bound.params.push_back({name, value});
}

void addEntryDates(BoundSql& bound, const QDate& first, const QDate& last)
{
    // Each invalid date adds no bound, so either end may be open.
    if (first.isValid())
        addCondition(bound, " and Data.Tarih>=:IlkTarih", ":IlkTarih", first);
    if (last.isValid())
        addCondition(bound, " and Data.Tarih<=:SonTarih", ":SonTarih", last);
}

} // namespace

namespace MovementListFilter {

const QStringList& movementKinds()
{
    using namespace AccountMovementType;
    static const QStringList kinds = {All,         BorcDekontu,      TahsilatDekontu, AlacakDekontu,
                                      OdemeDekontu, BankadanTahsilat, BankadanOdeme,   CekTahsilat,
                                      CekOdeme,    SenetTahsilat,    SenetOdeme};
    return kinds;
}

const QStringList& dueKinds()
{
    static const QStringList kinds = {All, AccountMovementType::BorcDekontu, AccountMovementType::AlacakDekontu};
    return kinds;
}

const QStringList& fields()
{
    static const QStringList captions = {QStringLiteral("İşlem No"), QStringLiteral("Ünvan"),
                                         QStringLiteral("Cari No"),  QStringLiteral("Açıklama"),
                                         QStringLiteral("Borç"),     QStringLiteral("Alacak")};
    return captions;
}

} // namespace MovementListFilter

BoundSql MovementsOn(const QDate& day)
{
    return BoundSql{select() + QStringLiteral(" WHERE Data.Tarih=:Tarih"), {{":Tarih", day}}};
}

BoundSql FilterMovements(const QString& kind, const QString& field, const QString& text, const QDate& first,
                         const QDate& last, const QDate& today)
{
    // " where " is written first, and addKindAndField always supplies the first condition. The
    // date parts that follow can therefore begin with " and ".
    BoundSql bound{select() + QStringLiteral(" where "), {}};
    // On refusal the partly built statement is dropped in favour of one that matches nothing.
    if (!addKindAndField(bound, MovementListFilter::movementKinds(), kind, field, text))
        return nothing();
    if (first.isValid() || last.isValid())
        addEntryDates(bound, first, last);
    else
        addCondition(bound, " and Data.Tarih=:Tarih", ":Tarih", today);
    return bound;
}

BoundSql DueList()
{
    // This unfiltered list puts VadeTarihi first and CariID last. The filtered due list uses the
    // movement column order from select().
    return BoundSql{QStringLiteral("Select Data.VadeTarihi,Data.ID,Data.Tarih,Data.Saat,Data.Tur,Cari.Unvan,"
                                   "Data.Aciklama,Data.Borc,Data.Alacak,Data.CariID") +
                        FromDataAndCari + QStringLiteral(" WHERE  Data.VadeTarihi IS NOT NULL"),
                    {}};
}

BoundSql FilterDueList(const QString& kind, const QString& field, const QString& text, const QDate& first,
                       const QDate& last, const QDate& due)
{
    // The due-date condition comes before the kind part, so the " and " here joins the two.
    BoundSql bound{select() + QStringLiteral(" where Data.VadeTarihi IS NOT NULL and "), {}};
    if (!addKindAndField(bound, MovementListFilter::dueKinds(), kind, field, text))
        return nothing();
    if (due.isValid()) {
        // With an entry date the rows due up to that day, without one the
        // rows due on that very day.
        if (first.isValid() || last.isValid())
            addCondition(bound, " and Data.VadeTarihi<=:VadeTarihi", ":VadeTarihi", due);
        else
            addCondition(bound, " and Data.VadeTarihi=:VadeTarihi", ":VadeTarihi", due);
    }
    // The entry-date bounds apply on top of the due-date condition.
    addEntryDates(bound, first, last);
    return bound;
}

} // namespace ferlo
