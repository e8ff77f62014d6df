#include "cheques_instalments/InstalmentPlan.h"

#include "accounts/AccountLedger.h"
#include "store/Database.h"
#include "store/Posting.h"
#include "store/Sequences.h"
#include "store/Statement.h"

#include <stdexcept>

namespace ferlo {

namespace {

// The statements of a new plan, one pair per side: the side's column name
// is part of the text, never anything typed.
struct PlanSql {
    const char* header;
    const char* line;
};

const PlanSql& planSql(PlanSide side)
{
    static const PlanSql borc = {
        "insert into Taksit (Tarih,Saat,Aciklama,TakSayisi,Borc,CariID,FistKod) values "
        "(:Tarih,:Saat,:Aciklama,:TakSayisi,:Tutar,:CariID,:FistKod)",
        "insert into Taksitler (TaksitNo,Tarih,Saat,Tur,Borc,Vade,CariID,TaksitID) values "
        "(:TaksitNo,:Tarih,:Saat,:Tur,:Tutar,:Vade,:CariID,:TaksitID)",
    };
    static const PlanSql alacak = {
        "insert into Taksit (Tarih,Saat,Aciklama,TakSayisi,Alacak,CariID,FistKod) values "
        "(:Tarih,:Saat,:Aciklama,:TakSayisi,:Tutar,:CariID,:FistKod)",
        "insert into Taksitler (TaksitNo,Tarih,Saat,Tur,Alacak,Vade,CariID,TaksitID) values "
        "(:TaksitNo,:Tarih,:Saat,:Tur,:Tutar,:Vade,:CariID,:TaksitID)",
    };
    return side == PlanSide::Borc ? borc : alacak;
}

// The typed count; 0 for an empty or unreadable text.
int typedCount(const QString& countText)
{
    return countText.trimmed().toInt();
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
    if (count <= 0)
        return grid;
    // amount / count in whole cents, an exact half to the even cent: the
    // division stays in whole counts of 1/10000, never a binary fraction.
    const std::int64_t divisor = std::int64_t{100} * count;
    const std::int64_t units = amount.units();
    std::int64_t cents = units / divisor;
    const std::int64_t remainder = units % divisor;
    const std::int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
    if (twice > divisor || (twice == divisor && cents % 2 != 0))
        cents += units < 0 ? -1 : 1;
    const Money each = Money::fromUnits(cents * 100);
    grid.reserve(count);
    for (int i = 1; i <= count; ++i)
        grid.push_back({i, start.addMonths(i - 1), each});
    return grid;
}

Money InstalmentTotal(const std::vector<Instalment>& grid)
{
    Money total;
    for (const Instalment& row : grid)
        total = (total + row.tutar.value_or(Money())).roundedTo2();
    return total;
}

std::optional<QString> PlanSaveRefusal(const InstalmentPlanEntry& entry)
{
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
    if (*entry.amount != InstalmentTotal(entry.grid))
        return InstalmentPlanText::TotalsDiffer;
    if (static_cast<int>(entry.grid.size()) != typedCount(entry.countText))
        return InstalmentPlanText::CountDiffers;
    for (const Instalment& row : entry.grid)
        if (row.siraNo <= 0)
            return InstalmentPlanText::CountDiffers;
    return std::nullopt;
}

std::optional<QString> SaveNewInstalmentPlan(Database& db, const InstalmentPlanEntry& entry, qint64* planId)
{
    if (auto refusal = PlanSaveRefusal(entry))
        return refusal;
    const PlanSql& sql = planSql(entry.side);
    const qint64 id = runPosting(db, [&] {
        Query header = db.query(sql.header);
        header.bind(":Tarih", entry.tarih).bind(":Saat", entry.saat).bind(":Aciklama", entry.aciklama.trimmed());
        header.bind(":TakSayisi", typedCount(entry.countText)).bind(":Tutar", InstalmentTotal(entry.grid));
        header.bind(":CariID", entry.cariId).bind(":FistKod", null);
        header.exec();
        // The header's ID is the sequence's value; it is never read back.
        const qint64 taksitId = takeNumber(db, Sequence::TaksitID);
        const QString kind = instalmentKind(entry.side);
        for (const Instalment& row : entry.grid) {
            Query line = db.query(sql.line);
            line.bind(":TaksitNo", row.siraNo).bind(":Tarih", entry.tarih).bind(":Saat", entry.saat);
            line.bind(":Tur", kind).bind(":Tutar", row.tutar.value_or(Money())).bind(":Vade", row.vade);
            line.bind(":CariID", entry.cariId).bind(":TaksitID", taksitId);
            line.exec();
        }
        RecomputeAccountBalance(db, entry.cariId, entry.today);
        return taksitId;
    });
    if (planId)
        *planId = id;
    return std::nullopt;
}

// Placeholder until the plan change and delete are built.
bool DeleteInstalmentPlan(Database&, qint64, const QDate&)
{
    throw std::logic_error("DeleteInstalmentPlan");
}

} // namespace ferlo
