/*
 * Builds the bound select statements of the instalment movement list, joining Taksitler to Cari
 * for the account's title. The kind and field boxes also serve as the checks on the choices, and
 * the field caption's position chooses the searched column. The typed text goes in through
 * LikePrefixPattern under a backslash escape, and the dates only as bound values.
 */
#include "cheques_instalments/InstalmentMovementRules.h"

#include "accounts/MovementListRules.h"
#include "cheques_instalments/InstalmentRecords.h"

namespace ferlo {

namespace {

const QString All = QStringLiteral("Tümü");

QString select()
{
    // The text ends with "where ", so every caller must append a condition, such as a date or "0".
    return QStringLiteral("Select Taksitler.ID,Taksitler.Tarih,Taksitler.Saat,Taksitler.Tur,Cari.Unvan,"
                          "Taksitler.Aciklama,Taksitler.Borc,Taksitler.Alacak,Taksitler.Vade,Taksitler.CariID "
                          "FROM Taksitler INNER JOIN Cari ON Cari.ID=Taksitler.CariID where ");
}

// The condition's placeholder and `name` must match, as in ":IlkTarih".
void addDate(BoundSql& bound, const char* condition, const QByteArray& name, const QDate& value)
{
    bound.sql += QLatin1String(condition);
    bound.params.push_back({name, value});
}

} // namespace

namespace InstalmentMovementFilter {

const QStringList& kinds()
{
    using namespace InstalmentLineType;
    static const QStringList list = {All,       BorcDekontu, AlacakDekontu, GelenHavale, GonderilenHavale,
                                     KartTahsilat, KartOdeme, NakitTahsilat, NakitOdeme};
    return list;
}

// The same captions as the account movement list's field box.
const QStringList& fields()
{
    return MovementListFilter::fields();
}

int defaultField()
{
    return MovementListFilter::DefaultField;
}

} // namespace InstalmentMovementFilter

BoundSql InstalmentMovementsOn(const QDate& day)
{
    return BoundSql{select() + QStringLiteral("Taksitler.Tarih=:Tarih"), {{":Tarih", day}}};
}

BoundSql FilterInstalmentMovements(const QString& kind, const QString& field, const QString& text,
                                   const QDate& first, const QDate& last, const QDate& today)
{
    // The searched columns, in the order of the field captions.
    static const char* const columns[] = {"Taksitler.ID",       "Cari.Unvan",   "Cari.ID",
                                          "Taksitler.Aciklama", "Taksitler.Borc", "Taksitler.Alacak"};
    // The position in MovementListFilter's captions indexes columns, so both lists must keep the
    // same order and length. Position 1, "Ünvan", for example, picks Cari.Unvan.
    const qsizetype column = InstalmentMovementFilter::fields().indexOf(field);
    if (column < 0 || !InstalmentMovementFilter::kinds().contains(kind))
        return BoundSql{select() + QStringLiteral("0"), {}};

    BoundSql bound{select(), {}};
    if (kind != All) {
        bound.sql += QStringLiteral("Taksitler.Tur=:Tur and ");
        bound.params.push_back({":Tur", kind});
    }
    // Backslash is declared the LIKE escape character so that escaped "%" and "_" in the bound
    // pattern match themselves.
    bound.sql += QLatin1String(columns[column]) + QStringLiteral(" Like :Ara ESCAPE '\\'");
    bound.params.push_back({":Ara", LikePrefixPattern(text.trimmed())});

    if (first.isValid())
        addDate(bound, " and Taksitler.Tarih>=:IlkTarih", ":IlkTarih", first);
    if (last.isValid())
        addDate(bound, " and Taksitler.Tarih<=:SonTarih", ":SonTarih", last);
    // With no dates the list falls back to today's rows; a single date leaves the other side open.
    if (!first.isValid() && !last.isValid())
        addDate(bound, " and Taksitler.Tarih=:Tarih", ":Tarih", today);
    return bound;
}

} // namespace ferlo
