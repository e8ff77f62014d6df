#include "TestSupport.h"

#include "accounts/AccountLedger.h"
#include "cheques_instalments/InstalmentPlan.h"
#include "store/Posting.h"
#include "store/Sequences.h"

using namespace ferlo;
using ferlo::test::CompanyFileTest;

namespace {

const QDate Today(2026, 12, 12);

Money tl(std::int64_t whole, int hundredths = 0)
{
    return Money::fromParts(whole, hundredths);
}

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
        runPosting(db(), [&] { db().exec("insert into Cari (ID,Unvan) values (5,'ALİ VELİ')"); });
    }

    // A new plan of `amount` in `count` from `start`, made as "Oluştur" makes it.
    InstalmentPlanEntry plan(PlanSide side, Money amount, int count, const QDate& start)
    {
        InstalmentPlanEntry e;
        e.side = side;
        e.tarih = Today;
        e.saat = QTime(10, 30);
        e.aciklama = QStringLiteral("  peşin yok  ");
        e.cariId = 5;
        e.amount = amount;
        e.countText = QString::number(count);
        e.grid = MakeInstalments(amount, count, start);
        e.today = Today;
        return e;
    }

    qint64 save(const InstalmentPlanEntry& e)
    {
        qint64 id = -1;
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
    EXPECT_EQ(MakeInstalments(tl(100), 36, Today).size(), 36u);
}

TEST_F(InstalmentPlanTest, SaveRefusesEachBadPlanWithItsTextAndWritesNothing)
{
    auto unequal = plan(PlanSide::Borc, tl(100), 3, Today);
    auto corrected = unequal;
    corrected.grid[2].tutar = tl(33, 34);
    auto invalid = corrected;
    invalid.gridTotalInvalid = true;
    auto empty = corrected;
    empty.amount.reset();
    auto negative = corrected;
    negative.amount = -tl(100);
    auto notMade = corrected;
    notMade.grid.clear();
    auto zero = plan(PlanSide::Borc, tl(0), 3, Today);
    auto otherCount = corrected;
    otherCount.countText = "4";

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
    EXPECT_EQ(nextNumber(db(), Sequence::TaksitID), 1);

    EXPECT_EQ(PlanSaveRefusal(corrected), std::nullopt);
    EXPECT_EQ(save(corrected), 1);
    EXPECT_EQ(rows("select TaksitNo,Borc from Taksitler order by ID"),
              (QStringList{"1|33.33", "2|33.33", "3|33.34"}));
}

TEST_F(InstalmentPlanTest, DebitPlanWritesHeaderAndInstalmentsAndRaisesTheAccountsDebt)
{
    const Money before = ReadAccountTotals(db(), 5)->Borc;
    EXPECT_EQ(save(plan(PlanSide::Borc, tl(1000), 4, QDate(2027, 1, 31))), 1);

    EXPECT_EQ(rows("select ID,Tarih,Saat,Aciklama,TakSayisi,Borc,Alacak,CariID,FistKod from Taksit"),
              QStringList{"1|2026-12-12|10:30:00|peşin yok|4|1000|-|5|-"});
    EXPECT_EQ(rows("select TaksitNo,Tarih,Tur,Aciklama,Borc,Alacak,Vade,CariID,TaksitID,Kod,BankaKod,KasaKod "
                   "from Taksitler order by ID"),
              (QStringList{"1|2026-12-12|Borç Dekontu|-|250|-|2027-01-31|5|1|-|-|-",
                           "2|2026-12-12|Borç Dekontu|-|250|-|2027-02-28|5|1|-|-|-",
                           "3|2026-12-12|Borç Dekontu|-|250|-|2027-03-31|5|1|-|-|-",
                           "4|2026-12-12|Borç Dekontu|-|250|-|2027-04-30|5|1|-|-|-"}));
    const AccountTotals after = *ReadAccountTotals(db(), 5);
    EXPECT_EQ(after.Borc - before, tl(1000));
    EXPECT_EQ(after.Bakiye, tl(1000));
    EXPECT_EQ(nextNumber(db(), Sequence::TaksitID), 2);
}

TEST_F(InstalmentPlanTest, SecondPlanTakesTheNextIdAndACreditPlanUsesTheOtherSide)
{
    EXPECT_EQ(save(plan(PlanSide::Borc, tl(600), 2, Today)), 1);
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
    save(plan(PlanSide::Borc, tl(100), 1, Today));
    // The last instalment cannot be written: header, earlier rows, sequence
    // and account totals must all go back.
    db().exec("CREATE TRIGGER NoThirdRow BEFORE INSERT ON Taksitler WHEN NEW.TaksitNo=3 "
              "BEGIN SELECT RAISE(ABORT,'yazılamadı'); END");
    EXPECT_ANY_THROW(SaveNewInstalmentPlan(db(), plan(PlanSide::Borc, tl(300), 3, Today)));

    reopen();
    EXPECT_EQ(count("select count(*) from Taksit"), 1);
    EXPECT_EQ(count("select count(*) from Taksitler"), 1);
    EXPECT_EQ(nextNumber(db(), Sequence::TaksitID), 2);
    EXPECT_EQ(ReadAccountTotals(db(), 5)->Borc, tl(100));
}
