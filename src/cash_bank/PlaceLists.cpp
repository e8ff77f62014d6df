/*
 * Builds the SQL text and bound values (BoundSql) of the cash-box and bank movement lists without
 * running them, except in PlaceOfFirstMovement. names() gives each ledger's table and column
 * names, so both ledgers share one set of templates. The helpers append condition fragments to
 * bound.sql and push their values into bound.params. A kind or field caption is checked against
 * the fixed lists of PlaceListFilter before any text enters the SQL, and an unknown one yields
 * nothing(), a statement that matches no row.
 */
#include "cash_bank/PlaceLists.h"

#include "store/Database.h"

namespace ferlo {

namespace {

// "Tümü" heads every kind list and adds no condition.
const QString All = QStringLiteral("Tümü");

// The names of one ledger's tables and columns.
struct LedgerNames {
    QString data;    // the movement table
    QString place;   // the card table
    QString placeId; // the movement's card column
    QString name;    // the card's name column
};

const LedgerNames& names(Ledger ledger)
{
    static const LedgerNames cash{QStringLiteral("KasaData"), QStringLiteral("Kasa"), QStringLiteral("KasaID"),
                                  QStringLiteral("KasaAdi")};
    static const LedgerNames bank{QStringLiteral("BankaData"), QStringLiteral("Banka"), QStringLiteral("BankaID"),
                                  QStringLiteral("BankaAdi")};
    return ledger == Ledger::Cash ? cash : bank;
}

// "select ... From KasaData INNER JOIN Kasa ON Kasa.ID=KasaData.KasaID where "
QString allMovementsSelect(Ledger ledger)
{
    const LedgerNames& n = names(ledger);
    // %1 is the movement table, %2 the card table, %3 the card column and %4 the name column. For
    // cash this joins KasaData to Kasa on Kasa.ID=KasaData.KasaID and selects Kasa.KasaAdi. ID is
    // qualified because both tables have one.
    return QStringLiteral("select %1.ID,%1.Tarih,%1.Saat,%1.Tur,%2.%4,%1.Aciklama,%1.Giren,%1.Cikan "
                          "From %1 INNER JOIN %2 ON %2.ID=%1.%3 where ")
        .arg(n.data, n.place, n.placeId, n.name);
}

void addPrefix(BoundSql& bound, const QString& column, const QString& text)
{
    // '\\' in the C++ source is one backslash in SQL, the escape character that
    // LikePrefixPattern's pattern is read with. No joining " and " is added here, so callers
    // supply it.
    bound.sql += column + QStringLiteral(" Like :Ara ESCAPE '\\'");
    bound.params.push_back({":Ara", LikePrefixPattern(text)});
}

// "Tur=:Tur and " for a kind of the list other than "Tümü"; false for a
// text that is no kind of the list.
bool addKind(BoundSql& bound, const QStringList& kinds, const QString& kind, const QString& column)
{
    // "Tümü" counts as valid but adds nothing. A kind missing from the given list returns false,
    // and the caller then returns nothing().
    if (kind == All)
        return true;
    if (!kinds.contains(kind))
        return false;
    // The fragment ends in " and " because every caller appends another condition after it.
    bound.sql += column + QStringLiteral("=:Tur and ");
    bound.params.push_back({":Tur", kind});
    return true;
}

void addDates(BoundSql& bound, const QString& column, const QDate& first, const QDate& last)
{
    // An invalid date adds no limit, and both limits are inclusive. Each fragment starts with "
    // and ", so it must follow an existing condition.
    if (first.isValid()) {
        bound.sql += QStringLiteral(" and ") + column + QStringLiteral(">=:IlkTarih");
        bound.params.push_back({":IlkTarih", first});
    }
    if (last.isValid()) {
        bound.sql += QStringLiteral(" and ") + column + QStringLiteral("<=:SonTarih");
        bound.params.push_back({":SonTarih", last});
    }
}

// The list that finds nothing.
BoundSql nothing(const QString& select)
{
    // "where 0" is false for every row but still a valid statement with the same columns.
    return BoundSql{select + QStringLiteral("0"), {}};
}

QString placeSelect(Ledger ledger)
{
    return QStringLiteral("select * from ") + names(ledger).data + QStringLiteral(" where ");
}

} // namespace

namespace PlaceListFilter {

const QStringList& kinds(Ledger ledger, bool allPlaces)
{
    using namespace PlaceMovementKind;
    static const QStringList cash = {All,
                                     Giris,
                                     Cikis,
                                     CashMovementKind::NakitTahsilat,
                                     CashMovementKind::NakitOdeme,
                                     BankayaYatirilan,
                                     BankadanCekilen,
                                     VirmanGirisi,
                                     VirmanCikisi,
                                     CashMovementKind::AcilisBorc,
                                     CashMovementKind::AcilisAlacak,
                                     CekTahsilat,
                                     CekOdeme,
                                     SenetTahsilat,
                                     SenetOdeme,
                                     NakitKKartiIleTahsilat,
                                     NakitKKartiIleOdeme};
    static const QStringList bank = {All,
                                     Giris,
                                     Cikis,
                                     BankMovementKind::GelenHavaleEft,
                                     BankMovementKind::GonHavaleEft,
                                     BankMovementKind::HavaleEftIleOdeme,
                                     BankMovementKind::HavaleEftIleTahsilat,
                                     BankMovementKind::KKartiIleTahsilat,
                                     BankMovementKind::KKartiIleOdemeDekont,
                                     CekTahsilat,
                                     CekOdeme,
                                     SenetTahsilat,
                                     SenetOdeme,
                                     VirmanGirisi,
                                     VirmanCikisi,
                                     BankMovementKind::AcilisAlacakGirisi,
                                     BankMovementKind::AcilisBorcCikisi,
                                     NakitKKartiIleTahsilat,
                                     NakitKKartiIleOdeme};
    // The list is taken by value, so the static lists above stay whole.
    auto withoutNotes = [](QStringList list) {
        list.removeAll(SenetTahsilat);
        list.removeAll(SenetOdeme);
        return list;
    };
    static const QStringList cashAll = withoutNotes(cash);
    static const QStringList bankAll = withoutNotes(bank);
    if (ledger == Ledger::Cash)
        return allPlaces ? cashAll : cash;
    return allPlaces ? bankAll : bank;
}

const QStringList& fields(Ledger ledger)
{
    // The order of these captions matches the columns array of FilterAllPlaceMovements, which is
    // indexed by a caption's position here.
    static const QStringList cash = {QStringLiteral("İşlem No"), QStringLiteral("Kasa Adı"), QStringLiteral("Açıklama"),
                                     QStringLiteral("Giren"), QStringLiteral("Çıkan")};
    static const QStringList bank = {QStringLiteral("İşlem No"), QStringLiteral("Banka Adı"),
                                     QStringLiteral("Açıklama"), QStringLiteral("Giren"), QStringLiteral("Çıkan")};
    return ledger == Ledger::Cash ? cash : bank;
}

} // namespace PlaceListFilter

BoundSql PlaceMovementList(Ledger ledger, qint64 placeId)
{
    return BoundSql{placeSelect(ledger) + names(ledger).placeId + QStringLiteral("=:ID"), {{":ID", placeId}}};
}

BoundSql FilterPlaceMovements(Ledger ledger, qint64 placeId, const QString& kind, const QString& text,
                              const QDate& first, const QDate& last)
{
    BoundSql bound{placeSelect(ledger), {}};
    // The one-place list checks against the full kind list, note kinds included.
    if (!addKind(bound, PlaceListFilter::kinds(ledger, false), kind, QStringLiteral("Tur")))
        return nothing(placeSelect(ledger));
    const QString typed = text.trimmed();
    // With kind "Tümü", text " kira " and no dates, the cash statement is "select * from KasaData
    // where Aciklama Like :Ara ESCAPE '\' and KasaID=:ID".
    if (!typed.isEmpty()) {
        addPrefix(bound, QStringLiteral("Aciklama"), typed);
        bound.sql += QStringLiteral(" and ");
    }
    bound.sql += names(ledger).placeId + QStringLiteral("=:ID");
    bound.params.push_back({":ID", placeId});
    addDates(bound, QStringLiteral("Tarih"), first, last);
    return bound;
}

BoundSql AllPlaceMovementsOn(Ledger ledger, const QDate& day)
{
    return BoundSql{allMovementsSelect(ledger) + names(ledger).data + QStringLiteral(".Tarih=:Tarih"),
                    {{":Tarih", day}}};
}

BoundSql FilterAllPlaceMovements(Ledger ledger, const QString& kind, const QString& field, const QString& text,
                                 const QDate& first, const QDate& last, const QDate& today)
{
    const LedgerNames& n = names(ledger);
    const QString select = allMovementsSelect(ledger);
    // The search columns, in the order of the field captions.
    const QString columns[] = {n.data + QStringLiteral(".ID"), n.place + QLatin1Char('.') + n.name,
                               n.data + QStringLiteral(".Aciklama"), n.data + QStringLiteral(".Giren"),
                               n.data + QStringLiteral(".Cikan")};
    // indexOf gives -1 for an unknown caption, which yields nothing().
    const qsizetype column = PlaceListFilter::fields(ledger).indexOf(field);
    BoundSql bound{select, {}};
    if (column < 0 || !addKind(bound, PlaceListFilter::kinds(ledger, true), kind, n.data + QStringLiteral(".Tur")))
        return nothing(select);
    // Unlike the one-place list, the LIKE condition is always added, even for an empty trimmed
    // text.
    addPrefix(bound, columns[column], text.trimmed());
    const QString date = n.data + QStringLiteral(".Tarih");
    // A single valid date is enough to drop the default; then only the given limits apply.
    if (first.isValid() || last.isValid()) {
        addDates(bound, date, first, last);
    } else {
        bound.sql += QStringLiteral(" and ") + date + QStringLiteral("=:Tarih");
        bound.params.push_back({":Tarih", today});
    }
    return bound;
}

std::optional<BoundSql> PlaceMovementsByKey(Ledger ledger, std::optional<qint64> kod, std::optional<qint64> fistKod,
                                            std::optional<qint64> cekSenKod)
{
    const QString select = placeSelect(ledger);
    // Kod is checked first, then FistKod, then CekSenKod; once one key is present, the later ones
    // are ignored.
    if (kod)
        return BoundSql{select + QStringLiteral("Kod=:Kod"), {{":Kod", *kod}}};
    if (fistKod)
        return BoundSql{select + QStringLiteral("FistKod=:FistKod"), {{":FistKod", *fistKod}}};
    if (cekSenKod)
        return BoundSql{select + QStringLiteral("CekSenKod=:CekSenKod"), {{":CekSenKod", *cekSenKod}}};
    return std::nullopt;
}

std::optional<qint64> PlaceOfFirstMovement(Database& db, Ledger ledger, const BoundSql& found)
{
    // The found statement becomes a subquery with its own values reused. It selects * from the
    // movement table, so ID orders by movement ID and the card column is present.
    Query q = db.query(BoundSql{QStringLiteral("select ") + names(ledger).placeId + QStringLiteral(" from (") +
                                    found.sql + QStringLiteral(") order by ID limit 1"),
                                found.params});
    if (!q.next())
        return std::nullopt;
    // Column 0 is the KasaID or BankaID of the lowest-ID row.
    return q.integer(0);
}

} // namespace ferlo
