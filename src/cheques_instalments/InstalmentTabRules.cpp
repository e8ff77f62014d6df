/*
 * Judges the plan shown in the instalment tab against the sums of its rows, and derives the
 * collect/pay button from that judgement. It also builds the bound queries of the tab's two grids,
 * deletes one row together with any bank or cash money rows tied to its settlement code, and works
 * out where a go-to from a document or settlement should land. The problem flag from
 * CheckInstalmentPlan is what InstalmentCollectPayButton takes as planProblem.
 * DeleteInstalmentLine does all its work in one runPosting call; FindInstalmentGoTo only reads.
 */
#include "cheques_instalments/InstalmentTabRules.h"

#include "accounts/AccountLedger.h"
#include "cash_bank/CashBankLedger.h"
#include "store/Database.h"
#include "store/Posting.h"

#include <set>

namespace ferlo {

InstalmentPlanCheck CheckInstalmentPlan(const InstalmentPlanRecord& plan, const InstalmentPlanTotals& totals)
{
    InstalmentPlanCheck check;
    const PlanSide side = plan.side();
    const bool sideHasRows = side == PlanSide::Borc ? totals.borcRows : totals.alacakRows;
    // hold is the only place these flags are set, and it always sets unbalanced and problem
    // together. Warnings accumulate in the order the checks run.
    auto hold = [&](const QString& warning) {
        check.warnings << warning;
        check.unbalanced = true;
        check.problem = true;
    };
    if (!sideHasRows) {
        // Every instalment of the plan is gone: nothing else is worth telling.
        hold(InstalmentTabText::RowsDeleted);
        check.redBox = side;
        // Returning here also keeps the totals comparison below from adding a second warning for
        // the same missing rows.
        return check;
    }
    // Worked example: a Borc plan of 1000 whose instalments(Borc) is 900 gets TotalsDiffer and a
    // red Borc box. If its Alacak sum then exceeds its Borc sum, OverCollected is added as a
    // second warning.
    if (totals.instalments(side) != plan.amount()) {
        hold(InstalmentTabText::TotalsDiffer);
        check.redBox = side;
    }
    // This over-settled check compares the two column sums only, never the plan amount, and it
    // leaves redBox as it is.
    if (side == PlanSide::Borc && totals.alacak > totals.borc)
        hold(InstalmentTabText::OverCollected);
    else if (side == PlanSide::Alacak && totals.borc > totals.alacak)
        hold(InstalmentTabText::OverPaid);
    return check;
}

CollectPayButton InstalmentCollectPayButton(bool planProblem, const InstalmentPlanTotals& totals,
                                            const std::optional<InstalmentLineRecord>& row)
{
    CollectPayButton button;
    // The button stays disabled with an empty hint when the plan has a problem, when the two
    // columns already balance, or when no row is selected.
    if (planProblem || totals.borc == totals.alacak || !row)
        return button;
    // Borc is tested first; a row with neither column set gets no hint, so it stays disabled.
    if (row->borc)
        button.hint = InstalmentTabText::Collect;
    else if (row->alacak)
        button.hint = InstalmentTabText::Pay;
    button.enabled = !button.hint.isEmpty();
    return button;
}

BoundSql AccountInstalmentPlans(qint64 cariId)
{
    return {QStringLiteral("select * from Taksit where CariID=:ID"), {{":ID", cariId}}};
}

BoundSql InstalmentPlanLines(qint64 planId)
{
    return {QStringLiteral("select * from Taksitler where TaksitID=:ID"), {{":ID", planId}}};
}

namespace {

// The places whose money row carries settlement code `kod`, then the rows
// themselves deleted; each place's balance recomputed.
void deleteMoneyRows(Database& db, Ledger ledger, qint64 kod)
{
    // Any ledger other than Bank is handled as cash.
    const bool bank = ledger == Ledger::Bank;
    // The place IDs are collected before the delete, because afterwards the rows holding them are
    // gone. The set keeps each bank account or cash box once, so each balance is recomputed once.
    std::set<qint64> places;
    {
        Query q = db.query(bank ? "select BankaID FROM BankaData WHERE TaksitlerKod=:Kod "
                                : "select KasaID FROM KasaData WHERE TaksitlerKod=:Kod ");
        q.bind(":Kod", kod);
        while (q.next())
            places.insert(q.integer(0));
    }
    Query del = db.query(bank ? "DELETE FROM BankaData WHERE TaksitlerKod=:Kod "
                              : "DELETE FROM KasaData WHERE TaksitlerKod=:Kod ");
    del.bind(":Kod", kod);
    del.exec();
    for (const qint64 place : places) {
        if (bank)
            RecomputeBankBalance(db, place);
        else
            RecomputeCashBoxBalance(db, place);
    }
}

} // namespace

bool DeleteInstalmentLine(Database& db, qint64 lineId, const QDate& today)
{
    return runPosting(db, [&] {
        const std::optional<InstalmentLineRecord> line = ReadInstalmentLine(db, lineId);
        // Returning false from inside the posting writes nothing.
        if (!line)
            return false;
        // The balance is the plan's own account's.
        const std::optional<InstalmentPlanRecord> plan = ReadInstalmentPlan(db, line->taksitId);
        // Falls back to the row's own CariID when the plan no longer exists.
        const qint64 cariId = plan ? plan->cariId : line->cariId;
        Query del = db.query("DELETE FROM Taksitler WHERE ID=:ID ");
        del.bind(":ID", lineId);
        del.exec();
        RecomputeAccountBalance(db, cariId, today);
        // Only a row with a settlement code has money rows. A coded row that is neither a bank nor
        // a cash settlement deletes just itself.
        if (line->kod) {
            if (line->bankSettlement())
                deleteMoneyRows(db, Ledger::Bank, *line->kod);
            else if (line->cashSettlement())
                deleteMoneyRows(db, Ledger::Cash, *line->kod);
        }
        return true;
    });
}

std::optional<InstalmentGoTo> FindInstalmentGoTo(Database& db, std::optional<qint64> fistKod,
                                                 std::optional<qint64> taksitlerKod, qint64 cariId)
{
    InstalmentGoTo found;
    found.cariId = cariId;
    std::optional<qint64> planAccount;
    // A document code wins over a settlement code; with neither, the plans of `cariId` are shown.
    if (fistKod) {
        found.plans = {QStringLiteral("select * from Taksit where FistKod=:FistKod"), {{":FistKod", *fistKod}}};
        // When several plans share the document code, the lowest ID supplies the account.
        Query q = db.query("select CariID from Taksit where FistKod=:FistKod order by ID");
        q.bind(":FistKod", *fistKod);
        if (q.next())
            planAccount = q.integer(0);
    } else if (taksitlerKod) {
        // If no row carries the settlement code, planId stays 0 for the plan query and lineId
        // stays empty.
        qint64 planId = 0;
        Query q = db.query("select ID,TaksitID from Taksitler where Kod=:Kod order by ID");
        q.bind(":Kod", *taksitlerKod);
        if (q.next()) {
            found.lineId = q.integer("ID");
            planId = q.integer("TaksitID");
            if (const std::optional<InstalmentPlanRecord> plan = ReadInstalmentPlan(db, planId))
                planAccount = plan->cariId;
        }
        found.plans = {QStringLiteral("select * from Taksit where ID=:ID"), {{":ID", planId}}};
    } else {
        found.plans = AccountInstalmentPlans(cariId);
    }
    // A nonzero `cariId` is kept even if the plan belongs to another account. With 0 and no plan
    // found, including the branch without either code, there is nothing to go to.
    if (found.cariId == 0) {
        if (!planAccount)
            return std::nullopt;
        found.cariId = *planAccount;
    }
    return found;
}

} // namespace ferlo
