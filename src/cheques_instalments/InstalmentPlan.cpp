/*
 * Validates, builds, saves, changes and deletes instalment plans: a Taksit header with its
 * Taksitler rows, on the Borc or Alacak side of an account. MakeInstalments splits an amount into
 * equal monthly rows, and PlanSaveRefusal checks the window's entry before any write. The save,
 * change and delete each run inside runPosting and end by recomputing the account's balance. A
 * plan made for an invoice deletes the invoice's Data rows and marks the invoice "Taksit";
 * deleting the plan writes one ledger row back and clears that mark.
 */
#include "cheques_instalments/InstalmentPlan.h"

#include "accounts/AccountLedger.h"
#include "cheques_instalments/InstalmentRecords.h"
#include "store/Database.h"
#include "store/Posting.h"
#include "store/Sequences.h"
#include "store/Statement.h"
#include "store/StoreError.h"

#include <algorithm>

namespace ferlo {

namespace {

// The statements of a plan, one set per side: the side's column name is
// part of the text, never anything typed.
struct PlanSql {
    const char* header;
    const char* line;
    const char* updateHeader;
    const char* updateLine;
    const char* readLines;
};

// Any side other than Borc gets the Alacak set. The two sets differ only in the amount column.
const PlanSql& planSql(PlanSide side)
{
    static const PlanSql borc = {
        "insert into Taksit (Tarih,Saat,Aciklama,TakSayisi,Borc,CariID,FistKod) values "
        "(:Tarih,:Saat,:Aciklama,:TakSayisi,:Tutar,:CariID,:FistKod)",
        "insert into Taksitler (TaksitNo,Tarih,Saat,Tur,Borc,Vade,CariID,TaksitID) values "
        "(:TaksitNo,:Tarih,:Saat,:Tur,:Tutar,:Vade,:CariID,:TaksitID)",
        "update Taksit set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,TakSayisi=:TakSayisi,Borc=:Tutar where ID=:ID",
        "update Taksitler set TaksitNo=coalesce(:TaksitNo,TaksitNo),Vade=:Vade,Borc=:Tutar where ID=:ID",
        "select ID,Vade,Borc as Tutar from Taksitler where TaksitID=:ID and Tur=:Tur Order By ID ASC",
    };
    static const PlanSql alacak = {
        "insert into Taksit (Tarih,Saat,Aciklama,TakSayisi,Alacak,CariID,FistKod) values "
        "(:Tarih,:Saat,:Aciklama,:TakSayisi,:Tutar,:CariID,:FistKod)",
        "insert into Taksitler (TaksitNo,Tarih,Saat,Tur,Alacak,Vade,CariID,TaksitID) values "
        "(:TaksitNo,:Tarih,:Saat,:Tur,:Tutar,:Vade,:CariID,:TaksitID)",
        "update Taksit set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,TakSayisi=:TakSayisi,Alacak=:Tutar where ID=:ID",
        "update Taksitler set TaksitNo=coalesce(:TaksitNo,TaksitNo),Vade=:Vade,Alacak=:Tutar where ID=:ID",
        "select ID,Vade,Alacak as Tutar from Taksitler where TaksitID=:ID and Tur=:Tur Order By ID ASC",
    };
    return side == PlanSide::Borc ? borc : alacak;
}

// The typed count; 0 for an empty or unreadable text.
int typedCount(const QString& countText)
{
    // " 12 " gives 12, while "" or "12a" gives 0.
    return countText.trimmed().toInt();
}

// One instalment row of plan `taksitId`, dated with the plan window's date
// and time, on the plan's account.
void insertInstalment(Database& db, PlanSide side, const InstalmentPlanEntry& entry, const Instalment& row,
                      qint64 cariId, qint64 taksitId)
{
    // Each row carries the plan window's date and time and its own due date. Its amount is rounded
    // to two decimals by InstalmentAmount.
    Query line = db.query(planSql(side).line);
    line.bind(":TaksitNo", row.siraNo).bind(":Tarih", entry.tarih).bind(":Saat", entry.saat);
    line.bind(":Tur", instalmentKind(side)).bind(":Tutar", InstalmentAmount(row)).bind(":Vade", row.vade);
    line.bind(":CariID", cariId).bind(":TaksitID", taksitId);
    line.exec();
}

void setInvoiceStatus(Database& db, qint64 kod, const QString& durum)
{
    Query q = db.query("update Fatura set Durum=:Durum where Kod=:Kod");
    q.bind(":Durum", durum).bind(":Kod", kod);
    q.exec();
}

} // namespace

const char* planSideColumn(PlanSide side)
{
    return side == PlanSide::Borc ? "Borc" : "Alacak";
}

QString instalmentKind(PlanSide side)
{
    return side == PlanSide::Borc ? QStringLiteral("Borç Dekontu") : QStringLiteral("Alacak Dekontu");
}

// The checks run in order: missing amount, empty count text, a count of 0 (an unreadable text
// included), then a count above MaxInstalmentCount.
std::optional<QString> MakeInstalmentsRefusal(const std::optional<Money>& amount, const QString& countText)
{
    if (!amount)
        return InstalmentPlanText::AmountEmpty;
    if (countText.trimmed().isEmpty())
        return InstalmentPlanText::CountEmpty;
    const int count = typedCount(countText);
    if (count == 0)
        return InstalmentPlanText::CountZero;
    if (count > MaxInstalmentCount)
        return InstalmentPlanText::CountTooHigh;
    return std::nullopt;
}

std::vector<Instalment> MakeInstalments(Money amount, int count, const QDate& start)
{
    std::vector<Instalment> grid;
    // A zero or negative count gives an empty grid, which PlanSaveRefusal reports as not made.
    if (count <= 0)
        return grid;
    // amount / count in whole cents, an exact half to the even cent: the
    // division stays in whole counts of 1/10000, never a binary fraction.
    const std::int64_t divisor = std::int64_t{100} * count;
    // Money counts 1/10000 units, so 100 units make a cent. With 100.00 (1000000 units) over 3,
    // the divisor is 300, cents is 3333 and the remainder 100 is under half, so each row is 33.33.
    const std::int64_t units = amount.units();
    std::int64_t cents = units / divisor;
    const std::int64_t remainder = units % divisor;
    const std::int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
    // A remainder of exactly half rounds to the even cent. For example, 0.03 over 2 gives 1 cent
    // with half left, which rounds to 2 cents each; 0.05 over 2 stays at 2 cents. Negative amounts
    // round away from zero.
    if (twice > divisor || (twice == divisor && cents % 2 != 0))
        cents += units < 0 ? -1 : 1;
    const Money each = Money::fromUnits(cents * 100);
    grid.reserve(count);
    for (int i = 1; i <= count; ++i)
        grid.push_back({i, start.addMonths(i - 1), each});
    return grid;
}

Money InstalmentAmount(const Instalment& row)
{
    // An empty amount counts as zero.
    return row.tutar.value_or(Money()).roundedTo2();
}

Money InstalmentTotal(const std::vector<Instalment>& grid)
{
    Money total;
    for (const Instalment& row : grid)
        total += InstalmentAmount(row);
    return total;
}

std::optional<QString> PlanSaveRefusal(const InstalmentPlanEntry& entry)
{
    // The checks run in order: grid total invalid, amount missing, negative, grid empty, zero,
    // totals, count, numbers. The first one that fails is reported.
    if (entry.gridTotalInvalid)
        return InstalmentPlanText::InstalmentAmountInvalid;
    if (!entry.amount)
        return InstalmentPlanText::AmountEmpty;
    if (*entry.amount < Money())
        return InstalmentPlanText::AmountNegative;
    if (entry.grid.empty())
        return InstalmentPlanText::NotMade;
    if (entry.amount->isZero())
        return InstalmentPlanText::AmountZero;
    // Equal shares need not add up: 100.00 over 3 gives 3 × 33.33 = 99.99, which is refused until
    // a row is changed to make up the difference.
    if (*entry.amount != InstalmentTotal(entry.grid))
        return InstalmentPlanText::TotalsDiffer;
    if (static_cast<int>(entry.grid.size()) != typedCount(entry.countText))
        return InstalmentPlanText::CountDiffers;
    // Every row number must be positive, and a row that is not is reported as a count mismatch.
    for (const Instalment& row : entry.grid)
        if (row.siraNo <= 0)
            return InstalmentPlanText::CountDiffers;
    return std::nullopt;
}

std::optional<QString> SaveNewInstalmentPlan(Database& db, const InstalmentPlanEntry& entry, qint64* planId)
{
    if (auto refusal = PlanSaveRefusal(entry))
        return refusal;
    // The posting's result is the new plan's ID, which is handed back through planId.
    const qint64 id = runPosting(db, [&] {
        Query header = db.query(planSql(entry.side).header);
        header.bind(":Tarih", entry.tarih).bind(":Saat", entry.saat).bind(":Aciklama", entry.aciklama.trimmed());
        header.bind(":TakSayisi", typedCount(entry.countText)).bind(":Tutar", InstalmentTotal(entry.grid));
        header.bind(":CariID", entry.cariId).bind(":FistKod", entry.invoiceKod);
        header.exec();
        // The header's ID is the sequence's value; it is never read back.
        const qint64 taksitId = takeNumber(db, Sequence::TaksitID);
        for (const Instalment& row : entry.grid)
            insertInstalment(db, entry.side, entry, row, entry.cariId, taksitId);
        if (entry.invoiceKod) {
            // The invoice's debt now stands in the instalments.
            Query ledger = db.query("DELETE FROM Data WHERE FistKod=:Kod ");
            ledger.bind(":Kod", *entry.invoiceKod);
            ledger.exec();
            setInvoiceStatus(db, *entry.invoiceKod, QStringLiteral("Taksit"));
        }
        // Recomputed after the rows change so the balance reflects the instalments instead of the
        // deleted ledger rows.
        RecomputeAccountBalance(db, entry.cariId, entry.today);
        return taksitId;
    });
    if (planId)
        *planId = id;
    return std::nullopt;
}

std::vector<StoredInstalment> ReadPlanInstalments(Database& db, qint64 planId, PlanSide side, int takSayisi)
{
    std::vector<StoredInstalment> rows;
    Query q = db.query(planSql(side).readLines);
    q.bind(":ID", planId).bind(":Tur", instalmentKind(side));
    // At most takSayisi rows are read, in ID order. They are numbered 1, 2, … by position; the
    // stored TaksitNo is ignored.
    while (int(rows.size()) < takSayisi && q.next()) {
        const int siraNo = int(rows.size()) + 1;
        rows.push_back({q.integer("ID"), {siraNo, q.date("Vade"), q.optMoney("Tutar")}});
    }
    return rows;
}

std::optional<QString> SaveInstalmentPlanChange(Database& db, qint64 planId, const InstalmentPlanEntry& entry)
{
    if (auto refusal = PlanSaveRefusal(entry))
        return refusal;
    return runPosting(db, [&]() -> std::optional<QString> {
        const std::optional<InstalmentPlanRecord> plan = ReadInstalmentPlan(db, planId);
        // A missing plan throws StoreError, while a settled one returns a message.
        if (!plan)
            throw StoreError(QStringLiteral("Taksit kaydı bulunamadı."));
        if (InstalmentPlanSettled(db, *plan))
            return InstalmentPlanText::SettledChange;
        const PlanSide side = plan->side();
        const PlanSql& sql = planSql(side);
        const std::vector<StoredInstalment> stored = ReadPlanInstalments(db, planId, side, plan->takSayisi);
        const int count = typedCount(entry.countText);
        std::size_t kept = 0; // the stored rows that take grid rows in place
        // With an unchanged count, stored rows are updated in place. A plan of 4 with only 3
        // stored rows, for example, keeps 3 updated and inserts grid row 4.
        if (count == plan->takSayisi) {
            kept = std::min(stored.size(), entry.grid.size());
            // The rows keep their numbers; where instalments are missing the
            // rows take the grid's numbers, so that the ones inserted after
            // them do not repeat a number.
            const bool renumber = stored.size() < std::size_t(count);
            for (std::size_t i = 0; i < kept; ++i) {
                Query q = db.query(sql.updateLine);
                // A null TaksitNo keeps the stored number through coalesce.
                q.bind(":TaksitNo", renumber ? std::optional<qint64>(entry.grid[i].siraNo) : std::nullopt);
                q.bind(":Vade", entry.grid[i].vade).bind(":Tutar", InstalmentAmount(entry.grid[i]));
                q.bind(":ID", stored[i].id);
                q.exec();
            }
        } else {
            // With another count, only the rows ReadPlanInstalments returned are deleted. Every
            // grid row is then inserted below.
            for (const StoredInstalment& old : stored) {
                Query q = db.query("DELETE FROM Taksitler WHERE ID=:ID");
                q.bind(":ID", old.id);
                q.exec();
            }
        }
        // The grid rows no stored row took: every row of another count, the
        // missing instalments of the same count.
        for (std::size_t i = kept; i < entry.grid.size(); ++i)
            insertInstalment(db, side, entry, entry.grid[i], plan->cariId, planId);

        // The header's total is taken from the grid, which PlanSaveRefusal has already matched to
        // the typed amount.
        Query header = db.query(sql.updateHeader);
        header.bind(":Tarih", entry.tarih).bind(":Saat", entry.saat).bind(":Aciklama", entry.aciklama.trimmed());
        header.bind(":TakSayisi", count).bind(":Tutar", InstalmentTotal(entry.grid)).bind(":ID", planId);
        header.exec();
        RecomputeAccountBalance(db, plan->cariId, entry.today);
        return std::nullopt;
    });
}

bool DeleteInstalmentPlan(Database& db, qint64 planId, const QDate& today)
{
    return runPosting(db, [&] {
        const std::optional<InstalmentPlanRecord> plan = ReadInstalmentPlan(db, planId);
        if (!plan)
            return false;
        // The header and every Taksitler row of the plan, of either kind, are deleted.
        Query header = db.query("DELETE FROM Taksit WHERE ID=:ID ");
        header.bind(":ID", planId);
        header.exec();
        Query lines = db.query("DELETE FROM Taksitler WHERE TaksitID=:ID ");
        lines.bind(":ID", planId);
        lines.exec();
        if (plan->fistKod) {
            // The invoice's debt goes back to the ledger as one row, and the
            // invoice is unpaid again.
            AccountMovement debt;
            // The ledger row is dated with the plan's date and time and is written on the plan's
            // side.
            debt.tarih = plan->tarih;
            debt.saat = plan->saat;
            debt.tur = instalmentKind(plan->side());
            debt.side = plan->side() == PlanSide::Borc ? AccountSide::Borc : AccountSide::Alacak;
            debt.amount = plan->amount();
            debt.cariId = plan->cariId;
            debt.fistKod = plan->fistKod;
            InsertAccountMovement(db, debt);
            setInvoiceStatus(db, *plan->fistKod, QString(""));
        }
        // The balance is recomputed whether or not the plan belonged to an invoice.
        RecomputeAccountBalance(db, plan->cariId, today);
        return true;
    });
}

} // namespace ferlo
