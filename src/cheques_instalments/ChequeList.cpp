/*
 * Builds the parameterised select statements behind the cheque and note list: a plain select of
 * every paper, one assembled from the list boxes' choices, and one by a single key. The caption
 * lists in ChequeListFilter also serve as the checks on those choices. The position of a field
 * caption picks the column from searchColumns, and the kind and state must each appear in their
 * list. Typed text and dates enter the statement only as bound parameters, never as SQL text.
 */
#include "cheques_instalments/ChequeList.h"

#include "cheques_instalments/ChequeRecord.h"

namespace ferlo {

namespace {

const QString All = QStringLiteral("Tümü");
const QString Select = QStringLiteral("select * from CekSenet");

// The searched columns, in the order of the field captions.
const char* const searchColumns[] = {"Unvan", "CariID", "Borclu", "Aciklama", "Tutar", "GunSayisi"};

} // namespace

namespace ChequeListFilter {

const QStringList& kinds()
{
    static const QStringList list = {All, ChequeKind::CekGirisi, ChequeKind::SenetGirisi, ChequeKind::CekCikisi,
                                     ChequeKind::SenetCikisi};
    return list;
}

const QStringList& fields()
{
    static const QStringList list = {QStringLiteral("Cari Ünvan"), QStringLiteral("Cari No"),
                                     QStringLiteral("Borçlu"),     QStringLiteral("Açıklama"),
                                     QStringLiteral("Tutar"),      QStringLiteral("Gün Sayısı")};
    return list;
}

const QStringList& states()
{
    static const QStringList list = {All, ChequeState::Bekliyor, ChequeState::TahsilatYapildi,
                                     ChequeState::OdemeYapildi};
    return list;
}

} // namespace ChequeListFilter

BoundSql AllCheques()
{
    return BoundSql{Select, {}};
}

BoundSql FilterChequeList(const QString& kind, const QString& field, const QString& text, const QString& state,
                          const QDate& first, const QDate& last, const QDate& due)
{
    using namespace ChequeListFilter;
    // indexOf gives -1 for an unknown caption. "Borçlu", for example, gives 2 and so picks
    // "Borclu", which is why fields() and searchColumns must keep the same order and length.
    const qsizetype column = fields().indexOf(field);
    if (column < 0 || !kinds().contains(kind) || !states().contains(state))
        return BoundSql{Select + QStringLiteral(" where 0"), {}};
    BoundSql bound{Select + QStringLiteral(" where "), {}};
    // Each optional condition is written with a trailing or leading "and" around the one condition
    // that is always present, the Like, so the clause stays well formed whichever of them are
    // added.
    if (kind != All) {
        bound.sql += QStringLiteral("Tur=:Tur and ");
        bound.params.push_back({":Tur", kind});
    }
    bound.sql += QString::fromLatin1(searchColumns[column]) + QStringLiteral(" Like :Ara");
    // A prefix match: a typed "  Ali " becomes "Ali%", and an empty text becomes "%" alone.
    bound.params.push_back({":Ara", text.trimmed() + QLatin1Char('%')});
    if (state != All) {
        bound.sql += QStringLiteral(" and Durum=:Durum");
        bound.params.push_back({":Durum", state});
    }
    // Each invalid date adds neither text nor parameter, so any mix of the three date limits can
    // be used.
    if (due.isValid()) {
        bound.sql += QStringLiteral(" and Vade<=:Vade");
        bound.params.push_back({":Vade", due});
    }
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

std::optional<BoundSql> ChequesByKey(std::optional<qint64> kod, std::optional<qint64> fistKod,
                                     std::optional<QDate> dueBy)
{
    // The keys are tried in order: the paper's code first, then its document's code, then the due
    // day. Only the first one present shapes the statement, and the due search is limited to
    // waiting papers.
    if (kod)
        return BoundSql{Select + QStringLiteral(" where kod=:CekSenKod"), {{":CekSenKod", *kod}}};
    if (fistKod)
        return BoundSql{Select + QStringLiteral(" where FistKod=:FistKod"), {{":FistKod", *fistKod}}};
    if (dueBy)
        return BoundSql{Select + QStringLiteral(" where Durum='Bekliyor' and Vade<=:Vade"), {{":Vade", *dueBy}}};
    return std::nullopt;
}

} // namespace ferlo
