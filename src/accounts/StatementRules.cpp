/*
 * Builds the bound SQL for one account's statement rows in Data and decides how each row looks and
 * which row buttons it offers. AccountStatementFilter starts from a fixed select and appends one
 * optional clause for each filter that was given. It always ends with the CariID clause, so the
 * statement stays well-formed whatever is left out. StatementRowColour and RowButtons are pure
 * decisions over values the caller has already read.
 */
#include "accounts/StatementRules.h"

namespace ferlo {

QStringList StatementKinds()
{
    using namespace StatementKind;
    return {All, Borc, Tahsilat, Alacak, Odeme};
}

BoundSql AccountStatementQuery(qint64 cariId)
{
    return {QStringLiteral("select * from Data where CariID=:ID"), {{":ID", cariId}}};
}

BoundSql AccountStatementFilter(qint64 cariId, const QString& kind, const QString& description, const QDate& first,
                                const QDate& last)
{
    // Each optional clause ends in " and ", and the CariID clause is always last, so no "and" is
    // left dangling. Example: kind "Borç Dekontu", description " ab " and two invalid dates give
    // "select * from Data where Tur=:Tur and Aciklama Like :Aciklama and CariID=:ID", with
    // :Aciklama bound to "ab%".
    BoundSql bound{QStringLiteral("select * from Data where "), {}};
    // An empty kind and "Tümü" both leave Tur unfiltered.
    if (!kind.isEmpty() && kind != StatementKind::All) {
        bound.sql += QStringLiteral("Tur=:Tur and ");
        bound.params.push_back({":Tur", kind});
    }
    const QString text = description.trimmed();
    if (!text.isEmpty()) {
        bound.sql += QStringLiteral("Aciklama Like :Aciklama and ");
        // The appended % makes Like match descriptions that start with the trimmed text.
        bound.params.push_back({":Aciklama", text + QLatin1Char('%')});
    }
    if (first.isValid()) {
        bound.sql += QStringLiteral("Tarih>=:IlkTarih and ");
        bound.params.push_back({":IlkTarih", first});
    }
    if (last.isValid()) {
        bound.sql += QStringLiteral("Tarih<=:SonTarih and ");
        bound.params.push_back({":SonTarih", last});
    }
    bound.sql += QStringLiteral("CariID=:ID");
    bound.params.push_back({":ID", cariId});
    return bound;
}

BoundSql StatementRowQuery(qint64 dataId, qint64 cariId)
{
    return {QStringLiteral("select * from Data where ID=:DataID and CariID=:ID"),
            {{":DataID", dataId}, {":ID", cariId}}};
}

std::optional<int> StatementRowColour(const QDate& dueDate, const QDate& today)
{
    if (!dueDate.isValid())
        return std::nullopt;
    // A due date equal to today counts as overdue, so the 10th seen on the 10th gets
    // OverdueRowColour.
    return dueDate <= today ? OverdueRowColour : NotDueRowColour;
}

StatementRowButtons RowButtons(const StatementRowFacts& row)
{
    StatementRowButtons buttons;
    buttons.goToInvoice = row.hasFistKod;
    // A row with a FistKod offers only the invoice button, and a row without a due date offers no
    // settlement.
    if (row.hasFistKod || !row.hasDueDate)
        return buttons;
    // A caption is set only when the amount column matches the kind: Borc set with "Borç Dekontu"
    // gives Collect, Alacak set with "Alacak Dekontu" gives Pay, and Tahsilat or Ödeme rows get
    // none.
    if (row.hasBorc && row.tur == StatementKind::Borc)
        buttons.settleCaption = StatementSettle::Collect;
    else if (row.hasAlacak && row.tur == StatementKind::Alacak)
        buttons.settleCaption = StatementSettle::Pay;
    return buttons;
}

} // namespace ferlo
