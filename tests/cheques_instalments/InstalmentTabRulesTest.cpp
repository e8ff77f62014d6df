/*
 * Tests the instalment tab's rules: the plan check comparing a plan's header amount with its rows,
 * the collect/pay button, deleting a line together with its linked money row, and finding the plan
 * to go to from an invoice or a settlement code. The fixture writes Taksit and Taksitler rows
 * directly through SQL, recomputing account 5's balance after each line. It adds cash or bank
 * movements through InsertPlaceMovement with a balance recompute, so each test builds exactly the
 * rows it needs. Results are read back through ReadPlaceTotals, ReadAccountTotals and the check.
 */
#include "TestSupport.h"

#include "accounts/AccountLedger.h"
#include "cash_bank/CashBankLedger.h"
#include "cheques_instalments/InstalmentTabRules.h"
#include "store/Posting.h"

using namespace ferlo;
using ferlo::test::tl;
using ferlo::test::CompanyFileTest;

namespace {

const QDate Today(2026, 12, 12);

// Account 5 with plans written row by row, as the plan, line and
// settlement windows leave them.
class InstalmentTabRulesTest : public CompanyFileTest {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        // Account 6 owns the invoice plan in the go-to test.
        runPosting(db(), [&] { db().exec("insert into Cari (ID,Unvan) values (5,'ALİ VELİ'),(6,'AYŞE')"); });
    }

    // A plan header on `side` ("Borc" or "Alacak") of `amount`.
    qint64 plan(const char* side, Money amount, std::optional<qint64> fistKod = std::nullopt, qint64 cariId = 5)
    {
        return runPosting(db(), [&] {
            // `side` is spliced in as a column name, so it must name a real column; the amount is
            // bound.
            Query q = db().query(QStringLiteral("insert into Taksit (Tarih,TakSayisi,%1,CariID,FistKod) "
                                                "values ('2026-12-01',3,:Tutar,:CariID,:FistKod)")
                                     .arg(QLatin1String(side)));
            q.bind(":Tutar", amount).bind(":CariID", cariId);
            // A NULL FistKod leaves the plan tied to no invoice.
            if (fistKod)
                q.bind(":FistKod", *fistKod);
            else
                q.bind(":FistKod", null);
            q.exec();
            return db().lastInsertId();
        });
    }

    // One row of plan `planId`: `column` holds `amount`; a settlement has a
    // code and its place mark ("BankaKod" or "KasaKod").
    qint64 line(qint64 planId, const QString& tur, const char* column, Money amount,
                std::optional<qint64> kod = std::nullopt, const char* placeMark = nullptr)
    {
        return runPosting(db(), [&] {
            // With a place mark, its column is added with the value 0, the mark a settlement
            // carries.
            Query q = db().query(QStringLiteral("insert into Taksitler (Kod,Tarih,Tur,%1,Vade,CariID,TaksitID%2) "
                                                "values (:Kod,'2026-12-01',:Tur,:Tutar,:Vade,5,:TaksitID%3)")
                                     .arg(QLatin1String(column),
                                          placeMark ? QStringLiteral(",") + QLatin1String(placeMark) : QString(),
                                          placeMark ? QStringLiteral(",0") : QString()));
            if (kod)
                q.bind(":Kod", *kod);
            else
                q.bind(":Kod", null);
            q.bind(":Tur", tur).bind(":Tutar", amount).bind(":TaksitID", planId);
            // Settlements get no due date; instalments get 2027-01-01.
            if (kod)
                q.bind(":Vade", null);
            else
                q.bind(":Vade", QDate(2027, 1, 1));
            q.exec();
            // Each line is written for account 5 regardless of the plan, and the account is
            // recomputed so its totals follow.
            RecomputeAccountBalance(db(), 5, Today);
            return db().lastInsertId();
        });
    }

    qint64 instalment(qint64 planId, Money amount)
    {
        // Instalments are debit notes in the Borc column.
        return line(planId, InstalmentLineType::BorcDekontu, "Borc", amount);
    }

    InstalmentPlanCheck check(qint64 planId)
    {
        // Reads the plan and its sums and hands both to CheckInstalmentPlan.
        return CheckInstalmentPlan(*ReadInstalmentPlan(db(), planId), SumInstalmentPlan(db(), planId));
    }

    // A money row of a place; `taksitlerKod` links it to a settlement.
    void moneyRow(Ledger ledger, Money amount, std::optional<qint64> taksitlerKod)
    {
        runPosting(db(), [&] {
            PlaceMovement m;
            m.tarih = Today;
            m.tur = ledger == Ledger::Cash ? QStringLiteral("Nakit Tahsilat") : QStringLiteral("Gelen Havale/Eft");
            m.direction = CashDirection::Giren;
            m.amount = amount;
            m.placeId = 1;
            m.cariId = 5;
            m.taksitlerKod = taksitlerKod;
            InsertPlaceMovement(db(), ledger, m);
            // Place balances are stored, so they are recomputed after each insert for
            // ReadPlaceTotals to see.
            if (ledger == Ledger::Bank)
                RecomputeBankBalance(db(), 1);
            else
                RecomputeCashBoxBalance(db(), 1);
        });
    }
};

} // namespace

TEST_F(InstalmentTabRulesTest, EachWarningOfThePlanCheck)
{
    using namespace InstalmentTabText;
    struct Case {
        const char* name;
        const char* side;
        std::vector<std::pair<const char*, Money>> rows; // column and amount, settlements in the other column
        QStringList warnings;
        std::optional<PlanSide> redBox;
    };
    // Every plan is 300. 100 + 100 + 90 = 290 gives TotalsDiffer with the Borc box red. 150 + 150
    // instalments against 300 + 20 collected gives only OverCollected and no red box. With no
    // instalments, a 50 collection still reports just RowsDeleted.
    const Case cases[] = {
        {"300,00 whose only instalment was deleted", "Borc", {}, {RowsDeleted}, PlanSide::Borc},
        {"only a collection left: the missing instalments alone are told",
         "Borc", {{"Alacak", tl(50)}}, {RowsDeleted}, PlanSide::Borc},
        {"100 + 100 + 90", "Borc", {{"Borc", tl(100)}, {"Borc", tl(100)}, {"Borc", tl(90)}}, {TotalsDiffer},
         PlanSide::Borc},
        {"over-collected: 320,00 on 300,00", "Borc",
         {{"Borc", tl(150)}, {"Borc", tl(150)}, {"Alacak", tl(300)}, {"Alacak", tl(20)}}, {OverCollected},
         std::nullopt},
        {"short and over-collected", "Borc", {{"Borc", tl(290)}, {"Alacak", tl(320)}},
         {TotalsDiffer, OverCollected}, PlanSide::Borc},
        {"fully collected adds up", "Borc", {{"Borc", tl(300)}, {"Alacak", tl(300)}}, {}, std::nullopt},
        {"credit plan short by a cent", "Alacak", {{"Alacak", tl(150)}, {"Alacak", tl(149, 99)}}, {TotalsDiffer},
         PlanSide::Alacak},
        {"credit plan over-paid", "Alacak", {{"Alacak", tl(300)}, {"Borc", tl(300, 1)}}, {OverPaid}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a fresh plan; earlier plans stay, but the check sums only this plan's
        // rows.
        const qint64 id = plan(c.side, tl(300));
        for (const auto& [column, amount] : c.rows)
            line(id, QStringLiteral("Borç Dekontu"), column, amount);
        const InstalmentPlanCheck found = check(id);
        EXPECT_EQ(c.warnings, found.warnings);
        // Any warning marks the plan both unbalanced and a problem.
        EXPECT_EQ(!c.warnings.isEmpty(), found.unbalanced);
        EXPECT_EQ(!c.warnings.isEmpty(), found.problem);
        EXPECT_EQ(c.redBox, found.redBox);
    }
}

TEST(InstalmentCollectPay, TheButtonFollowsTheRowAndWhatRemains)
{
    InstalmentLineRecord debit;
    debit.borc = tl(100);
    InstalmentLineRecord credit;
    credit.alacak = tl(100);
    // Open: 300 owed and 100 settled; settled: both columns at 300.
    InstalmentPlanTotals open;
    open.borc = tl(300);
    open.alacak = tl(100);
    InstalmentPlanTotals settled;
    settled.borc = settled.alacak = tl(300);
    struct Case {
        const char* name;
        bool problem;
        InstalmentPlanTotals totals;
        std::optional<InstalmentLineRecord> row;
        bool enabled;
        QString hint;
    };
    // The button is enabled only with no problem, something remaining and a row selected; the hint
    // follows the row's column, Borc for collecting and Alacak for paying.
    const Case cases[] = {
        {"an instalment of a debit plan", false, open, debit, true, QStringLiteral("Tahsilat Yap")},
        {"a credit row", false, open, credit, true, QStringLiteral("Ödeme Yap")},
        {"the plan warned", true, open, debit, false, QString()},
        {"nothing remains", false, settled, debit, false, QString()},
        {"no row", false, open, std::nullopt, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CollectPayButton b = InstalmentCollectPayButton(c.problem, c.totals, c.row);
        EXPECT_EQ(c.enabled, b.enabled);
        EXPECT_EQ(c.hint, b.hint);
    }
}

TEST_F(InstalmentTabRulesTest, DeletingASettlementDeletesItsMoneyRowAndBringsBothBalancesUpToDate)
{
    for (const Ledger ledger : {Ledger::Cash, Ledger::Bank}) {
        SCOPED_TRACE(ledger == Ledger::Cash ? "cash" : "bank");
        // The tables are emptied, so each ledger starts from nothing.
        runPosting(db(), [&] {
            db().exec("delete from Taksit");
            db().exec("delete from Taksitler");
            db().exec("delete from KasaData");
            db().exec("delete from BankaData");
        });
        const qint64 id = plan("Borc", tl(1000));
        instalment(id, tl(500));
        instalment(id, tl(500));
        const bool cash = ledger == Ledger::Cash;
        // The settlement has code 7, and the first money row links to it through taksitlerKod 7.
        const qint64 settlement = line(id, cash ? InstalmentLineType::NakitTahsilat : InstalmentLineType::GelenHavale,
                                       "Alacak", tl(400), 7, cash ? "KasaKod" : "BankaKod");
        moneyRow(ledger, tl(400), 7);
        moneyRow(ledger, tl(50), std::nullopt); // another movement of the place
        // Place 400 + 50 = 450; account 1000 debit − 400 collected = 600.
        ASSERT_EQ(tl(450), ReadPlaceTotals(db(), ledger, 1)->Kalan);
        ASSERT_EQ(tl(600), ReadAccountTotals(db(), 5)->Bakiye);

        // The place drops from 450 to 50 and the account returns to 1000 debit with nothing
        // collected.
        EXPECT_TRUE(DeleteInstalmentLine(db(), settlement, Today));

        EXPECT_EQ(std::nullopt, ReadInstalmentLine(db(), settlement));
        const char* table = cash ? "select count(*) from KasaData" : "select count(*) from BankaData";
        EXPECT_EQ(1, count(table)) << "only the settlement's money row goes";
        EXPECT_EQ(tl(50), ReadPlaceTotals(db(), ledger, 1)->Kalan);
        const AccountTotals account = *ReadAccountTotals(db(), 5);
        EXPECT_EQ(tl(1000), account.Borc);
        EXPECT_EQ(Money(), account.Alacak);
        EXPECT_EQ(tl(1000), account.Bakiye);
    }
}

TEST_F(InstalmentTabRulesTest, DeletingAnInstalmentTouchesNoMoneyTable)
{
    const qint64 id = plan("Borc", tl(1000));
    const qint64 first = instalment(id, tl(500));
    instalment(id, tl(500));
    moneyRow(Ledger::Cash, tl(80), std::nullopt);
    moneyRow(Ledger::Bank, tl(90), std::nullopt);

    EXPECT_TRUE(DeleteInstalmentLine(db(), first, Today));

    EXPECT_EQ(1, count("select count(*) from Taksitler"));
    EXPECT_EQ(1, count("select count(*) from KasaData"));
    EXPECT_EQ(1, count("select count(*) from BankaData"));
    EXPECT_EQ(tl(80), ReadPlaceTotals(db(), Ledger::Cash, 1)->Kalan);
    EXPECT_EQ(tl(90), ReadPlaceTotals(db(), Ledger::Bank, 1)->Kalan);
    // One 500 instalment is left of the 1000 plan.
    EXPECT_EQ(tl(500), ReadAccountTotals(db(), 5)->Borc);
    // The plan now holds the person: one instalment is missing.
    EXPECT_EQ(QStringList{InstalmentTabText::TotalsDiffer}, check(id).warnings);

    // A second delete of the same row returns false and removes nothing.
    EXPECT_FALSE(DeleteInstalmentLine(db(), first, Today)) << "a row already gone";
    EXPECT_EQ(1, count("select count(*) from Taksitler"));
}

TEST_F(InstalmentTabRulesTest, GoToFindsThePlanOfAnInvoiceOrOfASettlement)
{
    const qint64 accountPlan = plan("Borc", tl(300));
    const qint64 invoicePlan = plan("Borc", tl(700), 41, 6);
    instalment(accountPlan, tl(300));
    // Settlement code 12 is what the go-to lookup searches for.
    const qint64 collection = line(accountPlan, InstalmentLineType::NakitTahsilat, "Alacak", tl(100), 12, "KasaKod");

    struct Case {
        const char* name;
        std::optional<qint64> fistKod, taksitlerKod;
        qint64 cariId;
        QList<qint64> plans;
        qint64 account;
        std::optional<qint64> lineId;
    };
    // An account of 0 means none was given. An invoice finds its plan and that plan's account; a
    // settlement code finds its plan, account 5 and the settlement row; an invoice with no plan
    // still returns the given account with no plans.
    const Case cases[] = {
        {"an invoice, its own account", 41, std::nullopt, 0, {invoicePlan}, 6, std::nullopt},
        {"an invoice with the account given", 41, std::nullopt, 6, {invoicePlan}, 6, std::nullopt},
        {"a settlement code, its plan's account", std::nullopt, 12, 0, {accountPlan}, 5, collection},
        {"an invoice without a plan, the account given", 99, std::nullopt, 6, {}, 6, std::nullopt},
        {"neither: every plan of the account", std::nullopt, std::nullopt, 5, {accountPlan}, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<InstalmentGoTo> found = FindInstalmentGoTo(db(), c.fistKod, c.taksitlerKod, c.cariId);
        ASSERT_TRUE(found);
        EXPECT_EQ(c.plans, selectedIds(found->plans));
        EXPECT_EQ(c.account, found->cariId);
        EXPECT_EQ(c.lineId, found->lineId);
    }
    EXPECT_EQ(std::nullopt, FindInstalmentGoTo(db(), std::nullopt, 77, 0)) << "a settlement gone, no account";
    EXPECT_EQ(std::nullopt, FindInstalmentGoTo(db(), 99, std::nullopt, 0)) << "no plan of the invoice, no account";
}
