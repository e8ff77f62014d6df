/*
 * Tests instalment plans: splitting an amount into rounded monthly instalments, the checks that
 * refuse a bad plan, and saving, changing and deleting plans in a company file. The fixture adds
 * account 5 and builds entries the way the window does. SaveNewInstalmentPlan then writes a Taksit
 * header and one Taksitler row per instalment, takes a number from the TaksitID sequence and
 * updates the account totals. An invoice plan moves the invoice's ledger rows out of Data, and
 * deleting that plan puts one row back. Failures are forced with triggers and checked after
 * reopen(), so only committed data is compared.
 */
#include "TestSupport.h"

#include "accounts/AccountLedger.h"
#include "cheques_instalments/InstalmentPlan.h"
#include "store/Posting.h"
#include "store/Sequences.h"
#include "store/StoreError.h"

using namespace ferlo;
using ferlo::test::tl;
using ferlo::test::CompanyFileTest;

namespace {

const QDate Today(2026, 12, 12);

// Collects the due dates in grid order so month steps can be compared as one list.
QList<QDate> dues(const std::vector<Instalment>& grid)
{
    QList<QDate> found;
    for (const Instalment& row : grid)
        found << row.vade;
    return found;
}

class InstalmentPlanTest : public CompanyFileTest {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        // Account 5 must exist for plans, invoices and totals to refer to.
        runPosting(db(), [&] { db().exec("insert into Cari (ID,Unvan) values (5,'ALİ VELİ')"); });
    }

    // A new plan of `amount` in `count` from `start`, made as "Oluştur" makes it.
    InstalmentPlanEntry plan(PlanSide side, Money amount, int count, const QDate& start)
    {
        InstalmentPlanEntry e;
        e.side = side;
        e.tarih = Today;
        e.saat = QTime(10, 30);
        // The blanks at both ends let the tests check that the stored header description comes out
        // trimmed.
        e.aciklama = QStringLiteral("  peşin yok  ");
        e.cariId = 5;
        e.amount = amount;
        e.countText = QString::number(count);
        // The grid is made from the same amount and count, so totals agree unless a case changes a
        // row.
        e.grid = MakeInstalments(amount, count, start);
        e.today = Today;
        return e;
    }

    // An invoice of 300,00 with Kod `kod` for the account: its header and
    // its ledger row on `side`, the balance recomputed.
    void invoice(qint64 kod, PlanSide side)
    {
        runPosting(db(), [&] {
            Query header = db().query("insert into Fatura (Kod,Tarih,Tur,Tutar,Durum,CariID,FistID) "
                                      "values (:Kod,'2026-12-01','Fatura',300,'',5,2)");
            header.bind(":Kod", kod);
            header.exec();
            // The side picks the ledger column: a debit invoice books its 300 on Borç, a credit
            // invoice books it on Alacak.
            Query ledger = db().query(side == PlanSide::Borc
                                          ? "insert into Data (Tarih,Tur,Borc,CariID,FistKod) "
                                            "values ('2026-12-01','Borç Dekontu',300,5,:Kod)"
                                          : "insert into Data (Tarih,Tur,Alacak,CariID,FistKod) "
                                            "values ('2026-12-01','Alacak Dekontu',300,5,:Kod)");
            ledger.bind(":Kod", kod);
            ledger.exec();
            // Recomputing puts the invoice's 300 into the account totals before any plan takes it
            // over.
            RecomputeAccountBalance(db(), 5, Today);
        });
    }

    // The plan of that invoice, made as the payment window's plan makes it.
    InstalmentPlanEntry invoicePlan(qint64 kod, PlanSide side)
    {
        // 300 in three instalments of 100, due from 15 January 2027.
        InstalmentPlanEntry e = plan(side, tl(300), 3, QDate(2027, 1, 15));
        e.invoiceKod = kod;
        return e;
    }

    // The change of plan 1 as the window hands it over: the stored amount,
    // a new count and grid, a new date, time and description.
    InstalmentPlanEntry change(std::vector<Instalment> grid)
    {
        // A count of 0 gives an empty grid that the lines below replace, and countText then
        // matches the new grid so the count check passes.
        InstalmentPlanEntry e = plan(PlanSide::Borc, tl(1000), 0, Today);
        e.tarih = QDate(2026, 12, 20);
        e.saat = QTime(9, 0);
        e.aciklama = QStringLiteral("yeni vade");
        e.countText = QString::number(grid.size());
        e.grid = std::move(grid);
        e.cariId = 999; // not used: the plan's own account counts
        return e;
    }

    qint64 save(const InstalmentPlanEntry& e)
    {
        // The id stays -1 when the save is refused, and the failed expectation is recorded without
        // stopping the test.
        qint64 id = -1;
        // A save answers std::nullopt on success and the refusal text otherwise, and it writes the
        // new plan's id through the pointer.
        EXPECT_EQ(SaveNewInstalmentPlan(db(), e, &id), std::nullopt);
        return id;
    }

    // The rows of a query, one text each.
    QStringList rows(const char* sql)
    {
        Query q = db().query(sql);
        QStringList found;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.columnCount(); ++i)
                cells << (q.isNull(i) ? QStringLiteral("-") : q.text(i));
            found << cells.join(QLatin1Char('|'));
        }
        return found;
    }
};

} // namespace

TEST(InstalmentMaking, EqualRoundedInstalmentsLeaveTheDifferenceToThePerson)
{
    struct Case {
        Money amount;
        int count;
        Money each;
    };
    // Money::fromUnits counts ten-thousandths, so 10050 is 1,005. Each instalment is the amount
    // divided by the count, rounded half to even to the cent, and any remainder is left out of the
    // grid.
    const Case cases[] = {
        {tl(100), 3, tl(33, 33)},               // 99,99: one instalment is corrected by hand
        {tl(1000), 4, tl(250)},                 // exact
        {Money::fromUnits(10050), 2, tl(0, 50)}, // 1,005 / 2 = 0,5025 rounds down
        {Money::fromUnits(500), 2, tl(0, 2)},    // 0,025: the half goes to the even cent
        {Money::fromUnits(1500), 2, tl(0, 8)},   // 0,075: the half goes to the even cent
        {Money::fromUnits(1010), 2, tl(0, 5)},   // 0,0505: above the half, so up
    };
    for (const Case& c : cases) {
        const auto grid = MakeInstalments(c.amount, c.count, QDate(2027, 1, 1));
        // ASSERT stops the case before the loop below indexes past a short grid.
        ASSERT_EQ(grid.size(), std::size_t(c.count));
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(grid[i].siraNo, i + 1);
            EXPECT_EQ(grid[i].tutar, c.each) << c.amount.toGroupedText().toStdString();
        }
    }
    EXPECT_EQ(InstalmentTotal(MakeInstalments(tl(100), 3, QDate(2027, 1, 1))), tl(99, 99));
}

TEST(InstalmentMaking, DueDatesStepByMonthAndKeepToTheMonthsEnd)
{
    // From 31 January, February is clamped to its last day: the 28th in 2027 and the 29th in the
    // leap year 2028.
    EXPECT_EQ(dues(MakeInstalments(tl(300), 3, QDate(2027, 1, 31))),
              (QList<QDate>{QDate(2027, 1, 31), QDate(2027, 2, 28), QDate(2027, 3, 31)}));
    EXPECT_EQ(dues(MakeInstalments(tl(300), 3, QDate(2028, 1, 31))),
              (QList<QDate>{QDate(2028, 1, 31), QDate(2028, 2, 29), QDate(2028, 3, 31)}));
    // Each date counts from the start, not from the shortened month before it.
    EXPECT_EQ(dues(MakeInstalments(tl(400), 4, QDate(2027, 1, 31))).last(), QDate(2027, 4, 30));
}

TEST(InstalmentMaking, CountsAndAmountAreCheckedBeforeAnythingIsMade)
{
    struct Case {
        std::optional<Money> amount;
        QString count;
        std::optional<QString> refusal;
    };
    // The count text is trimmed, so blanks count as empty. "00" reads as zero, and 1 to 36 are
    // accepted.
    const Case cases[] = {
        {std::nullopt, "3", InstalmentPlanText::AmountEmpty},
        {tl(100), "  ", InstalmentPlanText::CountEmpty},
        {tl(100), "0", InstalmentPlanText::CountZero},
        {tl(100), "00", InstalmentPlanText::CountZero},
        {tl(100), "1", std::nullopt},
        {tl(100), "36", std::nullopt},
        {tl(100), "37", InstalmentPlanText::CountTooHigh},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeInstalmentsRefusal(c.amount, c.count), c.refusal) << c.count.toStdString();
    // The highest accepted count makes all 36 rows.
    EXPECT_EQ(MakeInstalments(tl(100), 36, Today).size(), 36u);
}

TEST_F(InstalmentPlanTest, SaveRefusesEachBadPlanWithItsTextAndWritesNothing)
{
    // 100 over 3 gives 33,33 each, which totals 99,99 and differs from the amount. Raising the
    // last row to 33,34 brings the total to 100.
    auto unequal = plan(PlanSide::Borc, tl(100), 3, Today);
    auto corrected = unequal;
    corrected.grid[2].tutar = tl(33, 34);
    auto invalid = corrected;
    // With this flag set the plan is refused as an invalid instalment amount, even though its rows
    // add up.
    invalid.gridTotalInvalid = true;
    auto empty = corrected;
    empty.amount.reset();
    auto negative = corrected;
    negative.amount = -tl(100);
    auto notMade = corrected;
    notMade.grid.clear();
    // The amount and the grid agree at zero, yet the plan is refused because its amount is zero.
    auto zero = plan(PlanSide::Borc, tl(0), 3, Today);
    auto otherCount = corrected;
    // The count text says 4 against a grid of three rows.
    otherCount.countText = "4";

    // Apart from unequal and zero, each case starts from the corrected plan, so one field alone is
    // wrong.
    const std::pair<InstalmentPlanEntry, QString> cases[] = {
        {unequal, InstalmentPlanText::TotalsDiffer},
        {invalid, InstalmentPlanText::InstalmentAmountInvalid},
        {empty, InstalmentPlanText::AmountEmpty},
        {negative, InstalmentPlanText::AmountNegative},
        {notMade, InstalmentPlanText::NotMade},
        {zero, InstalmentPlanText::AmountZero},
        {otherCount, InstalmentPlanText::CountDiffers},
    };
    for (const auto& [entry, text] : cases)
        EXPECT_EQ(SaveNewInstalmentPlan(db(), entry), text) << text.toStdString();
    EXPECT_EQ(count("select count(*) from Taksit"), 0);
    EXPECT_EQ(count("select count(*) from Taksitler"), 0);
    // A refused save takes no number: the next plan would still be 1.
    EXPECT_EQ(nextNumber(db(), Sequence::TaksitID), 1);

    // PlanSaveRefusal runs the checks without touching the file, and the corrected plan passes
    // them.
    EXPECT_EQ(PlanSaveRefusal(corrected), std::nullopt);
    EXPECT_EQ(save(corrected), 1);
    EXPECT_EQ(rows("select TaksitNo,Borc from Taksitler order by ID"),
              (QStringList{"1|33.33", "2|33.33", "3|33.34"}));
}

TEST_F(InstalmentPlanTest, DebitPlanWritesHeaderAndInstalmentsAndRaisesTheAccountsDebt)
{
    const Money before = ReadAccountTotals(db(), 5)->Borc;
    EXPECT_EQ(save(plan(PlanSide::Borc, tl(1000), 4, QDate(2027, 1, 31))), 1);

    // The account plan's header stores the trimmed description, the count, and the amount on Borç.
    // Alacak and FistKod stay NULL.
    EXPECT_EQ(rows("select ID,Tarih,Saat,Aciklama,TakSayisi,Borc,Alacak,CariID,FistKod from Taksit"),
              QStringList{"1|2026-12-12|10:30:00|peşin yok|4|1000|-|5|-"});
    // Each row takes the header's date and the debit kind. It holds 1000 / 4 = 250, and its due
    // date steps from 31 January, clamped to each month's end.
    EXPECT_EQ(rows("select TaksitNo,Tarih,Tur,Aciklama,Borc,Alacak,Vade,CariID,TaksitID,Kod,BankaKod,KasaKod "
                   "from Taksitler order by ID"),
              (QStringList{"1|2026-12-12|Borç Dekontu|-|250|-|2027-01-31|5|1|-|-|-",
                           "2|2026-12-12|Borç Dekontu|-|250|-|2027-02-28|5|1|-|-|-",
                           "3|2026-12-12|Borç Dekontu|-|250|-|2027-03-31|5|1|-|-|-",
                           "4|2026-12-12|Borç Dekontu|-|250|-|2027-04-30|5|1|-|-|-"}));
    const AccountTotals after = *ReadAccountTotals(db(), 5);
    EXPECT_EQ(after.Borc - before, tl(1000));
    // A balance of +1000 shows debt counts positive.
    EXPECT_EQ(after.Bakiye, tl(1000));
    EXPECT_EQ(nextNumber(db(), Sequence::TaksitID), 2);
}

TEST_F(InstalmentPlanTest, SecondPlanTakesTheNextIdAndACreditPlanUsesTheOtherSide)
{
    EXPECT_EQ(save(plan(PlanSide::Borc, tl(600), 2, Today)), 1);
    // The credit plan books "Alacak Dekontu" rows of 200 / 2 = 100 on Alacak. The balance becomes
    // 600 - 200 = 400.
    EXPECT_EQ(save(plan(PlanSide::Alacak, tl(200), 2, Today)), 2);
    EXPECT_EQ(nextNumber(db(), Sequence::TaksitID), 3);

    EXPECT_EQ(rows("select ID,Borc,Alacak from Taksit order by ID"), (QStringList{"1|600|-", "2|-|200"}));
    EXPECT_EQ(rows("select TaksitID,Tur,Borc,Alacak from Taksitler where TaksitID=2 order by ID"),
              (QStringList{"2|Alacak Dekontu|-|100", "2|Alacak Dekontu|-|100"}));
    const AccountTotals totals = *ReadAccountTotals(db(), 5);
    EXPECT_EQ(totals.Borc, tl(600));
    EXPECT_EQ(totals.Alacak, tl(200));
    EXPECT_EQ(totals.Bakiye, tl(400));
}

TEST_F(InstalmentPlanTest, FailedSaveLeavesFileAndSequenceAsTheyWere)
{
    // The first plan commits, so the rollback below has a saved state to fall back to.
    save(plan(PlanSide::Borc, tl(100), 1, Today));
    // The last instalment cannot be written: header, earlier rows, sequence
    // and account totals must all go back.
    db().exec("CREATE TRIGGER NoThirdRow BEFORE INSERT ON Taksitler WHEN NEW.TaksitNo=3 "
              "BEGIN SELECT RAISE(ABORT,'yazılamadı'); END");
    // A write failure throws instead of returning a refusal text.
    EXPECT_ANY_THROW(SaveNewInstalmentPlan(db(), plan(PlanSide::Borc, tl(300), 3, Today)));

    // Reopening reads back only what was committed, so anything left over from the failed save
    // would show up here.
    reopen();
    EXPECT_EQ(count("select count(*) from Taksit"), 1);
    EXPECT_EQ(count("select count(*) from Taksitler"), 1);
    EXPECT_EQ(nextNumber(db(), Sequence::TaksitID), 2);
    // The totals keep only the first plan's 100.
    EXPECT_EQ(ReadAccountTotals(db(), 5)->Borc, tl(100));
}

TEST_F(InstalmentPlanTest, EachInstalmentIsStoredRoundedHalfToEvenAsTheGridShowsIt)
{
    auto e = plan(PlanSide::Borc, tl(100), 3, Today);
    e.grid[0].tutar = Money::fromUnits(333350); // 33,335 → 33,34
    e.grid[1].tutar = Money::fromUnits(333250); // 33,325 → 33,32
    e.grid[2].tutar = Money::fromUnits(333401); // 33,3401 → 33,34
    // The grid totals 100 as its rows are shown, so the plan is accepted, and the header keeps the
    // plan amount of 100.
    EXPECT_EQ(InstalmentTotal(e.grid), tl(100));
    EXPECT_EQ(save(e), 1);
    EXPECT_EQ(rows("select Borc from Taksitler order by ID"), (QStringList{"33.34", "33.32", "33.34"}));
    EXPECT_EQ(rows("select Borc from Taksit"), QStringList{"100"});
    EXPECT_EQ(ReadAccountTotals(db(), 5)->Borc, tl(100));
}

TEST_F(InstalmentPlanTest, InvoicePlanTakesOverTheInvoicesDebtAndItsDeletePutsOneLedgerRowBack)
{
    struct Case {
        PlanSide side;
        qint64 kod;
        const char* kind;
    };
    // Kod 7 is a debit invoice and Kod 8 a credit invoice, so the same steps run on both sides.
    const Case cases[] = {{PlanSide::Borc, 7, "Borç Dekontu"}, {PlanSide::Alacak, 8, "Alacak Dekontu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        invoice(c.kod, c.side);
        // A second ledger row of the invoice (a partial payment) goes too;
        // another invoice's row stays.
        runPosting(db(), [&] {
            Query q = db().query("insert into Data (Tarih,Tur,Borc,CariID,FistKod) values "
                                 "('2026-12-01','Borç Dekontu',1,5,:Kod)");
            // kod + 100 is the code of an unrelated invoice.
            q.bind(":Kod", c.kod + 100);
            q.exec();
            RecomputeAccountBalance(db(), 5, Today);
        });
        const AccountTotals before = *ReadAccountTotals(db(), 5);
        qint64 planId = 0;
        // ASSERT because the queries below need the new plan's id.
        ASSERT_EQ(SaveNewInstalmentPlan(db(), invoicePlan(c.kod, c.side), &planId), std::nullopt);

        Query plan = db().query("select FistKod,CariID,TakSayisi from Taksit where ID=:ID");
        plan.bind(":ID", planId);
        ASSERT_TRUE(plan.next());
        EXPECT_EQ(plan.integer("FistKod"), c.kod);
        Query ledger = db().query("select count(*) from Data where FistKod=:Kod");
        ledger.bind(":Kod", c.kod);
        ASSERT_TRUE(ledger.next());
        EXPECT_EQ(ledger.integer(0), 0) << "the invoice's debt is in the instalments now";
        Query other = db().query("select count(*) from Data where FistKod=:Kod");
        other.bind(":Kod", c.kod + 100);
        ASSERT_TRUE(other.next());
        EXPECT_EQ(other.integer(0), 1) << "another invoice's row stays";
        Query status = db().query("select Durum from Fatura where Kod=:Kod");
        status.bind(":Kod", c.kod);
        ASSERT_TRUE(status.next());
        EXPECT_EQ(status.text("Durum"), QStringLiteral("Taksit"));
        // The 300 moves from Data into the instalments, so Borç, Alacak and the balance are left
        // as they were.
        const AccountTotals after = *ReadAccountTotals(db(), 5);
        EXPECT_EQ(after.Bakiye, before.Bakiye) << "the balance is unchanged";
        EXPECT_EQ(after.Borc, before.Borc);
        EXPECT_EQ(after.Alacak, before.Alacak);

        // Deleting removes the header and the rows. It writes back one ledger row holding the
        // invoice's full 300, dated today at the plan's time, with an empty description and no due
        // date. The invoice's status goes back to empty text, not NULL.
        EXPECT_TRUE(DeleteInstalmentPlan(db(), planId, Today));
        EXPECT_EQ(count("select count(*) from Taksit"), 0);
        EXPECT_EQ(count("select count(*) from Taksitler"), 0);
        Query back = db().query("select Tarih,Saat,Tur,Aciklama,Borc,Alacak,VadeTarihi,CariID from Data "
                                "where FistKod=:Kod");
        back.bind(":Kod", c.kod);
        ASSERT_TRUE(back.next());
        EXPECT_EQ(back.date("Tarih"), Today);
        EXPECT_EQ(back.time("Saat"), QTime(10, 30));
        EXPECT_EQ(back.text("Tur"), QString::fromUtf8(c.kind));
        EXPECT_TRUE(back.text("Aciklama").isEmpty());
        EXPECT_TRUE(back.isNull("VadeTarihi"));
        EXPECT_EQ(back.money(c.side == PlanSide::Borc ? "Borc" : "Alacak"), tl(300));
        EXPECT_TRUE(back.isNull(c.side == PlanSide::Borc ? "Alacak" : "Borc"));
        EXPECT_EQ(back.integer("CariID"), 5);
        EXPECT_FALSE(back.next()) << "one row";
        Query unpaid = db().query("select Durum from Fatura where Kod=:Kod");
        unpaid.bind(":Kod", c.kod);
        ASSERT_TRUE(unpaid.next());
        EXPECT_EQ(unpaid.text("Durum"), QString());
        EXPECT_FALSE(unpaid.isNull("Durum"));
        EXPECT_EQ(ReadAccountTotals(db(), 5)->Bakiye, before.Bakiye);
    }
    EXPECT_FALSE(DeleteInstalmentPlan(db(), 1, Today)) << "a plan that is gone";
}

TEST_F(InstalmentPlanTest, InvoicePlanJoinsTheDocumentsPostingAndGoesWithIt)
{
    // Invoice 7 books 300 as a debt of account 5.
    invoice(7, PlanSide::Borc);
    // Inside the document's posting the plan commits nothing: when a later
    // step of the document fails, document and plan go back together.
    EXPECT_ANY_THROW(runPosting(db(), [&] {
        db().exec("insert into Cari (ID,Unvan) values (6,'BELGE')");
        EXPECT_EQ(SaveNewInstalmentPlan(db(), invoicePlan(7, PlanSide::Borc)), std::nullopt);
        // Inside an outer posting, the plan's save leaves the outer transaction open and commits
        // nothing of its own.
        EXPECT_TRUE(db().transaction().isActive());
        throw StoreError(QStringLiteral("belge yazılamadı"));
    }));
    // And when the plan itself fails, the document's writes go with it.
    db().exec("CREATE TRIGGER NoStatus BEFORE UPDATE ON Fatura BEGIN SELECT RAISE(ABORT,'yazılamadı'); END");
    EXPECT_ANY_THROW(runPosting(db(), [&] {
        db().exec("insert into Cari (ID,Unvan) values (6,'BELGE')");
        // The trigger makes the plan's status update on Fatura fail, so the save throws and the
        // whole posting rolls back, including the new account.
        SaveNewInstalmentPlan(db(), invoicePlan(7, PlanSide::Borc));
    }));

    reopen();
    EXPECT_EQ(count("select count(*) from Cari where ID=6"), 0);
    EXPECT_EQ(count("select count(*) from Taksit"), 0);
    EXPECT_EQ(count("select count(*) from Taksitler"), 0);
    // The invoice's own ledger row is still there, and the plan number taken inside the posting
    // went back with it.
    EXPECT_EQ(count("select count(*) from Data where FistKod=7"), 1);
    EXPECT_EQ(db().scalarText("select Durum from Fatura where Kod=7"), QString());
    EXPECT_EQ(nextNumber(db(), Sequence::TaksitID), 1);
    EXPECT_EQ(ReadAccountTotals(db(), 5)->Borc, tl(300));
}

TEST_F(InstalmentPlanTest, DeletingAnAccountPlanTakesItsRowsOutOfTheBalance)
{
    // Plan 1 is a debit of 600 and plan 2 a credit of 200, both on account 5.
    save(plan(PlanSide::Borc, tl(600), 2, Today));
    save(plan(PlanSide::Alacak, tl(200), 2, Today));
    EXPECT_TRUE(DeleteInstalmentPlan(db(), 1, Today));
    EXPECT_EQ(rows("select ID from Taksit"), QStringList{"2"});
    EXPECT_EQ(rows("select distinct TaksitID from Taksitler"), QStringList{"2"});
    EXPECT_EQ(count("select count(*) from Data"), 0) << "an account plan puts nothing back";
    const AccountTotals totals = *ReadAccountTotals(db(), 5);
    EXPECT_EQ(totals.Borc, tl(0));
    // With the debit plan gone, only the 200 credit is left, so the balance is -200.
    EXPECT_EQ(totals.Bakiye, -tl(200));
    EXPECT_EQ(nextNumber(db(), Sequence::TaksitID), 3) << "numbers are not given back";
}

TEST_F(InstalmentPlanTest, ChangeWithTheSameCountRewritesDueDatesAndAmountsInPlace)
{
    // 1000 in four rows of 250, due from 31 January 2027.
    save(plan(PlanSide::Borc, tl(1000), 4, QDate(2027, 1, 31)));
    // An instalment added by hand beyond the count is no part of the change.
    runPosting(db(), [&] {
        // Row 5 carries the plan's id but a number beyond its count of four.
        db().exec("insert into Taksitler (TaksitNo,Tarih,Tur,Borc,Vade,CariID,TaksitID) values "
                  "(5,'2026-12-13','Borç Dekontu',50,'2027-06-01',5,1)");
    });
    // Only the four numbered instalments are read back, not the fifth added by hand.
    const auto stored = ReadPlanInstalments(db(), 1, PlanSide::Borc, 4);
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[3].id, 4);
    EXPECT_EQ(stored[3].row.siraNo, 4);
    EXPECT_EQ(stored[3].row.vade, QDate(2027, 4, 30));
    EXPECT_EQ(stored[3].row.tutar, tl(250));

    // The grid is remade from 10 February, then the first and last rows are set to 100 and 400,
    // which still totals 1000.
    std::vector<Instalment> grid = MakeInstalments(tl(1000), 4, QDate(2027, 2, 10));
    grid[0].tutar = tl(100);
    grid[3].tutar = tl(400);
    EXPECT_EQ(SaveInstalmentPlanChange(db(), 1, change(grid)), std::nullopt);

    // With the same count, rows 1 to 4 keep their ids, date and time, and only their amounts and
    // due dates change. Row 5 is untouched, so the debt is 1000 + 50 = 1050.
    EXPECT_EQ(rows("select ID,TaksitNo,Tarih,Saat,Borc,Vade,CariID,TaksitID from Taksitler order by ID"),
              (QStringList{"1|1|2026-12-12|10:30:00|100|2027-02-10|5|1", "2|2|2026-12-12|10:30:00|250|2027-03-10|5|1",
                           "3|3|2026-12-12|10:30:00|250|2027-04-10|5|1", "4|4|2026-12-12|10:30:00|400|2027-05-10|5|1",
                           "5|5|2026-12-13|-|50|2027-06-01|5|1"}));
    // The header takes the change's date, time and description, and it keeps account 5 rather than
    // the 999 handed over.
    EXPECT_EQ(rows("select Tarih,Saat,Aciklama,TakSayisi,Borc,CariID from Taksit"),
              QStringList{"2026-12-20|09:00:00|yeni vade|4|1000|5"});
    EXPECT_EQ(ReadAccountTotals(db(), 5)->Borc, tl(1050));
    EXPECT_EQ(nextNumber(db(), Sequence::TaksitID), 2);
}

TEST_F(InstalmentPlanTest, ChangeWithAnotherCountReplacesTheInstalments)
{
    save(plan(PlanSide::Borc, tl(1000), 4, QDate(2027, 1, 31)));
    save(plan(PlanSide::Borc, tl(10), 1, Today)); // another plan stays as it is
    // A count of 2 against 4 deletes the old rows and inserts new ones. They get ids 6 and 7,
    // carry the change's date and time, and hold 500 each from 1 March. Plan 2's row stays, so the
    // debt is 1000 + 10 = 1010.
    EXPECT_EQ(SaveInstalmentPlanChange(db(), 1, change(MakeInstalments(tl(1000), 2, QDate(2027, 3, 1)))),
              std::nullopt);
    EXPECT_EQ(rows("select ID,TaksitNo,Tarih,Saat,Tur,Borc,Vade,CariID from Taksitler where TaksitID=1 order by ID"),
              (QStringList{"6|1|2026-12-20|09:00:00|Borç Dekontu|500|2027-03-01|5",
                           "7|2|2026-12-20|09:00:00|Borç Dekontu|500|2027-04-01|5"}));
    EXPECT_EQ(count("select count(*) from Taksitler where TaksitID=2"), 1);
    EXPECT_EQ(rows("select TakSayisi,Borc from Taksit where ID=1"), QStringList{"2|1000"});
    EXPECT_EQ(ReadAccountTotals(db(), 5)->Borc, tl(1010));
    EXPECT_EQ(nextNumber(db(), Sequence::TaksitID), 3) << "a change takes no new plan number";
}

TEST_F(InstalmentPlanTest, ChangeOfAPlanMissingInstalmentsWritesEachGridRowOnce)
{
    save(plan(PlanSide::Borc, tl(1000), 4, QDate(2027, 1, 31)));
    runPosting(db(), [&] {
        // Removing instalment 2 leaves rows with ids 1, 3 and 4.
        db().exec("delete from Taksitler where TaksitNo=2");
        RecomputeAccountBalance(db(), 5, Today);
    });
    // Rows read back are numbered by their position, so id 3, stored as number 3, comes back as
    // number 2.
    const auto stored = ReadPlanInstalments(db(), 1, PlanSide::Borc, 4);
    ASSERT_EQ(stored.size(), 3u) << "only the rows there are";
    EXPECT_EQ(stored[1].id, 3);
    EXPECT_EQ(stored[1].row.siraNo, 2);

    // "Oluştur" again with the same count: three rows rewritten in place,
    // the fourth instalment inserted; numbers 1..4 once each.
    EXPECT_EQ(SaveInstalmentPlanChange(db(), 1, change(MakeInstalments(tl(1000), 4, QDate(2027, 2, 1)))),
              std::nullopt);
    // The three rows are rewritten in place, numbers included, and the missing fourth instalment
    // is inserted as id 5. Numbers 1 to 4 appear once each.
    EXPECT_EQ(rows("select ID,TaksitNo,Borc,Vade from Taksitler order by ID"),
              (QStringList{"1|1|250|2027-02-01", "3|2|250|2027-03-01", "4|3|250|2027-04-01", "5|4|250|2027-05-01"}));
    EXPECT_EQ(ReadAccountTotals(db(), 5)->Borc, tl(1000));
}

TEST_F(InstalmentPlanTest, ChangeIsRefusedOnceSettledAndAFailedChangeLeavesThePlanAsItWas)
{
    save(plan(PlanSide::Borc, tl(1000), 4, QDate(2027, 1, 31)));
    // This snapshot is what every failed or refused change must leave behind.
    const QStringList before = rows("select * from Taksitler order by ID");

    // 1000 over 3 gives 333,33 each, which totals 999,99, so the change is refused before anything
    // is written.
    auto unequal = change(MakeInstalments(tl(1000), 3, Today));
    EXPECT_EQ(SaveInstalmentPlanChange(db(), 1, unequal), InstalmentPlanText::TotalsDiffer);

    // The trigger makes the header update fail, so the change throws and its row writes must roll
    // back.
    db().exec("CREATE TRIGGER NoHeader BEFORE UPDATE ON Taksit BEGIN SELECT RAISE(ABORT,'yazılamadı'); END");
    EXPECT_ANY_THROW(SaveInstalmentPlanChange(db(), 1, change(MakeInstalments(tl(1000), 2, Today))));
    db().exec("DROP TRIGGER NoHeader");
    EXPECT_ANY_THROW(SaveInstalmentPlanChange(db(), 9, change(MakeInstalments(tl(1000), 2, Today))))
        << "a plan that is gone";
    // After reopening, the rows equal the snapshot, proving neither failed change kept anything.
    reopen();
    EXPECT_EQ(rows("select * from Taksitler order by ID"), before);
    EXPECT_EQ(ReadAccountTotals(db(), 5)->Borc, tl(1000));

    // A cash collection of 100 booked against plan 1 marks the plan as partly paid.
    runPosting(db(), [&] {
        db().exec("insert into Taksitler (Kod,Tarih,Tur,Alacak,CariID,TaksitID,KasaKod) values "
                  "(1,'2026-12-13','Nakit Tahsilat',100,5,1,0)");
    });
    // Once the plan is partly paid, a change is refused, and its four debit rows and count of 4
    // stay as they were.
    EXPECT_EQ(SaveInstalmentPlanChange(db(), 1, change(MakeInstalments(tl(1000), 2, Today))),
              InstalmentPlanText::SettledChange);
    EXPECT_EQ(count("select count(*) from Taksitler where Tur='Borç Dekontu'"), 4);
    EXPECT_EQ(rows("select TakSayisi from Taksit"), QStringList{"4"});
}
