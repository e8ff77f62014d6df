/*
 * Saves one instalment row of a plan from the line window, either as a new row on the plan's side
 * or as a rewrite of an existing row. It also builds the yes/no question asked when the plan's
 * instalments would no longer add up to the plan amount. PlanTotalQuestion only reads: it takes
 * the plan's current column sums and applies the same rounding the save will use. Both save
 * functions refuse a negative amount before a posting is opened. Each then runs its insert or
 * update, the account recompute and the optional template inside one runPosting call, so a throw
 * at any step undoes the whole save.
 */
#include "cheques_instalments/InstalmentSlip.h"

#include "accounts/AccountLedger.h"
#include "accounts/AccountVoucher.h"
#include "store/Database.h"
#include "store/DescriptionTemplates.h"
#include "store/Posting.h"
#include "store/Statement.h"

namespace ferlo {

namespace {

// The two plan-total questions share this start and end; only the middle part differs between the
// exceeded and reduced forms.
const QString QuestionLead = QStringLiteral("Taksit Toplam Tutarı Olan ");
const QString QuestionEnd = QStringLiteral(" Devam Edilsin mi?");

// The statements of one amount column: its name is part of the text,
// never anything typed.
struct SlipSql {
    const char* insert;
    const char* update;
};

// Returns a reference to one of two function-local statics, so the statement text lives for the
// whole run. Any side other than Borc gets the Alacak pair. Both updates leave Tur, CariID and
// TaksitID untouched, which is why a changed row keeps its kind, account and plan.
const SlipSql& slipSql(PlanSide column)
{
    static const SlipSql borc = {
        "insert into Taksitler (TaksitNo,Tarih,Saat,Tur,Aciklama,Borc,Vade,CariID,TaksitID) values "
        "(:TaksitNo,:Tarih,:Saat,:Tur,:Aciklama,:Tutar,:Vade,:CariID,:TaksitID)",
        "update Taksitler set TaksitNo=:TaksitNo,Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,Borc=:Tutar,"
        "Vade=:Vade where ID=:ID",
    };
    static const SlipSql alacak = {
        "insert into Taksitler (TaksitNo,Tarih,Saat,Tur,Aciklama,Alacak,Vade,CariID,TaksitID) values "
        "(:TaksitNo,:Tarih,:Saat,:Tur,:Aciklama,:Tutar,:Vade,:CariID,:TaksitID)",
        "update Taksitler set TaksitNo=:TaksitNo,Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,Alacak=:Tutar,"
        "Vade=:Vade where ID=:ID",
    };
    return column == PlanSide::Borc ? borc : alacak;
}

// The column a row's amount stands in.
PlanSide rowColumn(const InstalmentLineRecord& row)
{
    // A row whose borc tests true is treated as a Borc row; every other row is handled as Alacak.
    return row.borc ? PlanSide::Borc : PlanSide::Alacak;
}

// The plan amount as the questions write it: digits, a decimal comma only
// when there are decimals, no grouping.
QString plainAmount(Money amount)
{
    return FormatRiskLimit(amount);
}

void refuseNegative(Money amount)
{
    // Zero passes. Only an amount below a default Money is refused, and both callers do this
    // before runPosting, so a refusal touches nothing.
    if (amount < Money())
        throw StoreError(AccountSlipText::AmountNegative);
}

// The values both statements share.
void bindEntry(Query& q, const InstalmentSlipEntry& entry)
{
    // The number is trimmed first. For example, " 12 " binds as 12 and a blank entry binds null,
    // while "12a" throws before the statement runs; inside the posting, that throw undoes the
    // save.
    const QString number = entry.taksitNo.trimmed();
    bool isNumber = false;
    const qint64 taksitNo = number.toLongLong(&isNumber);
    if (!number.isEmpty() && !isNumber)
        throw StoreError(QStringLiteral("Taksit No bir sayı değil: %1").arg(number));
    q.bind(":TaksitNo", number.isEmpty() ? std::nullopt : std::optional<qint64>(taksitNo));
    q.bind(":Tarih", entry.tarih).bind(":Saat", entry.saat).bind(":Aciklama", entry.aciklama.trimmed());
    // The same instalmentAmount rounding that PlanTotalQuestion applies, so the question and the
    // stored row see the same cents.
    q.bind(":Tutar", instalmentAmount(entry.amount)).bind(":Vade", entry.vade);
}

// The description template of the window, kept with its operation code.
void saveTemplate(Database& db, const InstalmentSlipEntry& entry, InstalmentSlipOperation code)
{
    // Runs inside the posting, so a failing template save also undoes the row. The operation code
    // is stored with the text, which keeps templates from new Borc, new Alacak and changes apart.
    if (entry.saveTemplate)
        SaveDescriptionTemplate(db, QStringLiteral("Temp"), entry.aciklama.trimmed(), qint64(code));
}

} // namespace

InstalmentSlipOperation newInstalmentOperation(PlanSide side)
{
    return side == PlanSide::Borc ? InstalmentSlipOperation::NewBorc : InstalmentSlipOperation::NewAlacak;
}

// Matching is exact text comparison, so "TL" or "USD" gets an empty suffix and the reduced
// question ends the amount with a bare apostrophe.
QString CurrencySuffix(const QString& currency)
{
    if (currency == QStringLiteral("$") || currency == QStringLiteral("€"))
        return QStringLiteral("dan");
    if (currency == QStringLiteral("₺"))
        return QStringLiteral("den");
    if (currency == QStringLiteral("₼"))
        return QStringLiteral("tan");
    return QString();
}

QString PlanTotalExceededQuestion(Money planAmount, const QString& currency)
{
    return QuestionLead + QLatin1Char('"') + plainAmount(planAmount) + QLatin1Char(' ') + currency + QLatin1Char('"')
           + QStringLiteral(" Aşılıyor.") + QuestionEnd;
}

QString PlanTotalReducedQuestion(Money planAmount, const QString& currency)
{
    return QuestionLead + plainAmount(planAmount) + QLatin1Char(' ') + currency + QLatin1Char('\'')
           + CurrencySuffix(currency) + QStringLiteral(" Düşülüyor.") + QuestionEnd;
}

std::optional<QString> PlanTotalQuestion(Database& db, const InstalmentPlanRecord& plan,
                                         const InstalmentLineRecord* changed, Money amount, bool planUnbalanced,
                                         const QString& currency)
{
    // A new instalment on a plan already held as unbalanced asks nothing; a change is still
    // checked.
    if (!changed && planUnbalanced)
        return std::nullopt;
    // A changed row is measured in its own column, which need not be the plan's side.
    const PlanSide column = changed ? rowColumn(*changed) : plan.side();
    const InstalmentPlanTotals totals = SumInstalmentPlan(db, plan.id);
    Money total = column == PlanSide::Borc ? totals.borc : totals.alacak;
    // Worked example: plan amount 1000, Borc rows summing 1000, changed row stored at 300, typed
    // 350.004. That gives 1000 − 300 + 350.00 = 1050 > 1000, so the exceeded question is asked. A
    // typed 300 gives 1000 and no question.
    if (changed)
        total -= changed->amount();
    total += instalmentAmount(amount);
    const Money planAmount = plan.amount();
    if (total > planAmount)
        return PlanTotalExceededQuestion(planAmount, currency);
    if (total < planAmount)
        return PlanTotalReducedQuestion(planAmount, currency);
    return std::nullopt;
}

qint64 SaveNewInstalment(Database& db, qint64 planId, const InstalmentSlipEntry& entry, const QDate& today)
{
    refuseNegative(entry.amount);
    return runPosting(db, [&] {
        // The plan is read inside the posting, so the row takes the plan's current side, account
        // and ID. A missing plan throws and nothing is written.
        const std::optional<InstalmentPlanRecord> plan = ReadInstalmentPlan(db, planId);
        if (!plan)
            throw StoreError(QStringLiteral("Taksit kaydı bulunamadı (ID %1).").arg(planId));
        const PlanSide side = plan->side();
        Query q = db.query(slipSql(side).insert);
        bindEntry(q, entry);
        q.bind(":Tur", instalmentKind(side)).bind(":CariID", plan->cariId).bind(":TaksitID", plan->id);
        q.exec();
        // Read straight after the insert, before the recompute and template statements run their
        // own queries on the same connection.
        const qint64 id = db.lastInsertId();
        // Recomputed after the insert so the new row is counted.
        RecomputeAccountBalance(db, plan->cariId, today);
        saveTemplate(db, entry, newInstalmentOperation(side));
        return id;
    });
}

void SaveChangedInstalment(Database& db, qint64 lineId, const InstalmentSlipEntry& entry, const QDate& today)
{
    refuseNegative(entry.amount);
    runPosting(db, [&] {
        const std::optional<InstalmentLineRecord> row = ReadInstalmentLine(db, lineId);
        // A row for which instalment() is false is refused with the same text as a missing row.
        if (!row || !row->instalment())
            throw StoreError(QStringLiteral("Değiştirilecek taksit bulunamadı (ID %1).").arg(lineId));
        // The column comes from the stored row, not the plan, so the amount is rewritten in the
        // column it already stands in.
        Query q = db.query(slipSql(rowColumn(*row)).update);
        bindEntry(q, entry);
        q.bind(":ID", row->id);
        q.exec();
        // The plan's own account; the row's CariID is the same on rows this
        // program writes.
        const std::optional<InstalmentPlanRecord> plan = ReadInstalmentPlan(db, row->taksitId);
        // If the plan is gone, the row's own CariID is used instead.
        RecomputeAccountBalance(db, plan ? plan->cariId : row->cariId, today);
        saveTemplate(db, entry, InstalmentSlipOperation::Change);
    });
}

} // namespace ferlo
