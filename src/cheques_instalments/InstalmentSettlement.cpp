/*
 * Records collections and payments of an instalment plan through a bank or cash ledger as a pair
 * of rows sharing one code: a money row holding it in TaksitlerKod and a Taksitler settlement row
 * holding it in Kod. New and changed settlements each run inside runPosting, return their refusal
 * before anything is written, then write both rows and recompute the place balances and the plan
 * account's balance. The anonymous helpers map a Ledger to fixed table and column names, so the
 * SQL built here is made only from those texts.
 */
#include "cheques_instalments/InstalmentSettlement.h"

#include "accounts/AccountLedger.h"
#include "store/Database.h"
#include "store/DescriptionTemplates.h"
#include "store/Posting.h"
#include "store/Sequences.h"

namespace ferlo {

namespace {

// The names of one ledger as a settlement uses them; fixed texts only.
struct SettlementLedger {
    const char* rows;   // the money rows: "BankaData"
    const char* place;  // their place column: "BankaID"
    const char* marker; // the settlement row's marker column: "BankaKod"
};

// Any Ledger other than Bank gets the cash names; the tables are function statics, so the returned
// reference stays valid.
const SettlementLedger& namesOf(Ledger ledger)
{
    static const SettlementLedger bank{"BankaData", "BankaID", "BankaKod"};
    static const SettlementLedger cash{"KasaData", "KasaID", "KasaKod"};
    return ledger == Ledger::Bank ? bank : cash;
}

void recomputePlace(Database& db, Ledger ledger, qint64 id)
{
    if (ledger == Ledger::Bank)
        RecomputeBankBalance(db, id);
    else
        RecomputeCashBoxBalance(db, id);
}

// Raising inside the posting makes runPosting roll back what was already written.
InstalmentPlanRecord planOf(Database& db, qint64 planId)
{
    std::optional<InstalmentPlanRecord> plan = ReadInstalmentPlan(db, planId);
    if (!plan)
        throw StoreError(QStringLiteral("Taksit bulunamadı (ID %1).").arg(planId));
    return *plan;
}

InstalmentLineRecord lineOf(Database& db, qint64 lineId)
{
    std::optional<InstalmentLineRecord> line = ReadInstalmentLine(db, lineId);
    if (!line)
        throw StoreError(QStringLiteral("Taksit hareketi bulunamadı (ID %1).").arg(lineId));
    return *line;
}

// The settlement row keeps the column it was saved in; a change writes the amount back there and
// takes the money direction from it, whatever column the entry gives.
PlanSide columnOf(const InstalmentLineRecord& line)
{
    return line.borc ? PlanSide::Borc : PlanSide::Alacak;
}

// The two descriptions as stored: the trimmed text and each row's suffix.
struct StoredTexts {
    QString line, money;
};

// With names on, the settlement row gets the trimmed text plus the place name and the money row
// the trimmed text plus the account title. Example: " Ocak " at place "Merkez" stores "Ocak (
// Merkez ) ". An account without a title still adds " (  ) ".
StoredTexts storedTexts(Database& db, const InstalmentPlanRecord& plan, const InstalmentSettlementEntry& e)
{
    const QString title = ReadAccountUnvan(db, plan.cariId).value_or(QString());
    const SettlementSuffixes suffixes = SettlementNameSuffixes(e.withNames, e.placeName, title);
    const QString text = e.aciklama.trimmed();
    return {text + suffixes.line, text + suffixes.money};
}

void saveTemplate(Database& db, const InstalmentSettlementEntry& e)
{
    // The template is the trimmed text without the suffixes.
    if (e.saveTemplate)
        SaveDescriptionTemplate(db, AccountTemplateTable, e.aciklama.trimmed());
}

} // namespace

CashDirection settlementDirection(PlanSide column)
{
    return column == PlanSide::Alacak ? CashDirection::Giren : CashDirection::Cikan;
}

SettlementSuffixes SettlementNameSuffixes(bool withNames, const QString& placeName, const QString& accountTitle)
{
    if (!withNames)
        return {};
    // Example: "Merkez" becomes " ( Merkez ) ".
    const auto wrap = [](const QString& name) { return QStringLiteral(" ( ") + name + QStringLiteral(" ) "); };
    return {wrap(placeName), wrap(accountTitle)};
}

std::optional<QString> RemainingRefusal(Database& db, qint64 planId, Money amount)
{
    // kalan is borc minus alacak, negative for an Alacak plan. Example: Alacak instalments of 300
    // with 100 paid in Borc give kalan −200, so 200 is left.
    Money remaining = SumInstalmentPlan(db, planId).kalan();
    if (remaining < Money())
        remaining = -remaining;
    // Rounded before comparing, so in that example 200.004 rounds to 200.00 and passes, while
    // 200.01 is refused.
    if (amount.roundedTo2() > remaining)
        return InstalmentSettlementText::RemainingExceeded;
    return std::nullopt;
}

std::optional<QString> PlanTotalRefusal(Database& db, qint64 lineId, Money amount)
{
    const InstalmentLineRecord line = lineOf(db, lineId);
    const InstalmentPlanRecord plan = planOf(db, line.taksitId);
    // The difference is the new amount less the row's stored one, so the row is not counted twice.
    // Example: plan 1000, settled 600 including this row's 200; changing it to 500 gives 900 and
    // passes, to 700 gives 1100 and is refused.
    const Money difference = amount.roundedTo2() - line.amount();
    if (SumInstalmentPlan(db, plan.id).settled(plan.side()) + difference > plan.amount())
        return InstalmentSettlementText::PlanTotalExceeded;
    return std::nullopt;
}

std::optional<QString> SaveNewInstalmentSettlement(Database& db, qint64 planId, const InstalmentSettlementEntry& e,
                                                   qint64* lineId)
{
    return runPosting(db, [&]() -> std::optional<QString> {
        const InstalmentPlanRecord plan = planOf(db, planId);
        const Money amount = e.amount.roundedTo2();
        if (std::optional<QString> refusal = RemainingRefusal(db, planId, amount))
            return refusal;
        // The code is taken only once the refusal check has passed, so a refused save takes no
        // number.
        const qint64 kod = takeNumber(db, Sequence::Taksitler);
        const StoredTexts texts = storedTexts(db, plan, e);

        PlaceMovement money;
        money.tarih = e.tarih;
        money.saat = e.saat;
        money.tur = e.title;
        money.aciklama = texts.money;
        money.direction = settlementDirection(e.column);
        money.amount = amount;
        money.placeId = e.placeId;
        money.cariId = plan.cariId;
        money.taksitlerKod = kod;
        // The money row and its place's balance come before the settlement row; both rows carry
        // code K.
        InsertPlaceMovement(db, e.ledger, money);
        recomputePlace(db, e.ledger, e.placeId);

        const QString column = QLatin1String(planSideColumn(e.column));
        const QString marker = QLatin1String(namesOf(e.ledger).marker);
        // The amount goes in the entry's column, and the ledger's marker column gets 0 to tell
        // which ledger the settlement went through; Kod links it to the money row.
        Query q = db.query(QStringLiteral("insert into Taksitler (Kod,Tarih,Saat,Tur,Aciklama,%1,CariID,TaksitID,%2) "
                                          "values (:Kod,:Tarih,:Saat,:Tur,:Aciklama,:Amount,:CariID,:TaksitID,0)")
                               .arg(column, marker));
        q.bind(":Kod", kod).bind(":Tarih", e.tarih).bind(":Saat", e.saat).bind(":Tur", e.title);
        q.bind(":Aciklama", texts.line).bind(":Amount", amount).bind(":CariID", plan.cariId).bind(":TaksitID", plan.id);
        q.exec();
        // Read right after the insert, before the recompute runs further queries, so it is the
        // settlement row's ID.
        const qint64 id = db.lastInsertId();
        RecomputeAccountBalance(db, plan.cariId, e.today);
        saveTemplate(db, e);
        // Set only on success; a refusal returns earlier and leaves it untouched.
        if (lineId)
            *lineId = id;
        return std::nullopt;
    });
}

std::optional<qint64> SettlementPlace(Database& db, Ledger ledger, qint64 kod)
{
    const SettlementLedger& names = namesOf(ledger);
    Query q = db.query(
        QStringLiteral("select %1 from %2 where TaksitlerKod=:Kod").arg(QLatin1String(names.place), QLatin1String(names.rows)));
    q.bind(":Kod", kod);
    if (!q.next())
        return std::nullopt;
    // A money row whose place column is null also gives nothing.
    return q.optInteger(names.place);
}

std::optional<QString> ChangeInstalmentSettlement(Database& db, qint64 lineId, const InstalmentSettlementEntry& e)
{
    return runPosting(db, [&]() -> std::optional<QString> {
        const InstalmentLineRecord line = lineOf(db, lineId);
        // For Bank the row must carry BankaKod; for cash, KasaKod without BankaKod. Without a Kod
        // its money row cannot be found, so either case raises.
        const bool throughLedger = e.ledger == Ledger::Bank ? line.bankSettlement() : line.cashSettlement();
        if (!throughLedger || !line.kod)
            throw StoreError(QStringLiteral("Taksit hareketi bu yoldan yapılmış bir tahsilat/ödeme değil (ID %1).")
                                 .arg(lineId));
        const InstalmentPlanRecord plan = planOf(db, line.taksitId);
        const Money amount = e.amount.roundedTo2();
        if (std::optional<QString> refusal = PlanTotalRefusal(db, lineId, amount))
            return refusal;
        // The old place is read before the money row's update moves it to the entry's place.
        const std::optional<qint64> oldPlace = SettlementPlace(db, e.ledger, *line.kod);
        if (!oldPlace)
            throw StoreError(QStringLiteral("Taksit tahsilatının/ödemesinin para hareketi bulunamadı (Kod %1).")
                                 .arg(*line.kod));
        const StoredTexts texts = storedTexts(db, plan, e);
        const PlanSide column = columnOf(line);

        Query settlement = db.query(
            QStringLiteral("update Taksitler set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,%1=:Amount where ID=:ID")
                .arg(QLatin1String(planSideColumn(column))));
        settlement.bind(":Tarih", e.tarih).bind(":Saat", e.saat).bind(":Aciklama", texts.line);
        settlement.bind(":Amount", amount).bind(":ID", line.id);
        settlement.exec();
        RecomputeAccountBalance(db, plan.cariId, e.today);

        const SettlementLedger& names = namesOf(e.ledger);
        // The money row's amount column follows the direction of the settlement row's stored
        // column, not the entry's.
        Query money = db.query(QStringLiteral("update %1 set Tarih=:Tarih,Saat=:Saat,Aciklama=:Aciklama,%2=:Amount,"
                                              "%3=:Place where TaksitlerKod=:TaksitlerKod")
                                   .arg(QLatin1String(names.rows), directionColumn(settlementDirection(column)),
                                        QLatin1String(names.place)));
        money.bind(":Tarih", e.tarih).bind(":Saat", e.saat).bind(":Aciklama", texts.money);
        money.bind(":Amount", amount).bind(":Place", e.placeId).bind(":TaksitlerKod", *line.kod);
        money.exec();
        // Both places are recomputed after the update, so the old place loses the amount and the
        // new one gains it; when they are the same it is recomputed once.
        if (*oldPlace != e.placeId)
            recomputePlace(db, e.ledger, *oldPlace);
        recomputePlace(db, e.ledger, e.placeId);
        saveTemplate(db, e);
        return std::nullopt;
    });
}

} // namespace ferlo
