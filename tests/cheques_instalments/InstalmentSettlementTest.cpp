/*
 * Tests saving new settlements against an instalment plan and changing them. Each test builds a
 * company file with two accounts and two plans, fills a settlement entry the way the bank or cash
 * page would, and then checks several things: the Taksitler row, the BankaData or KasaData row,
 * the place and account totals, and the Kontrol sequence. A new settlement takes the next
 * SonEklenenTaksitlerKod and a change keeps its own. Amounts beyond the plan's remainder or total
 * are refused with a text before anything is written. A failing insert throws StoreError and
 * leaves the file and the sequence as they were.
 */
#include "TestSupport.h"

#include "accounts/AccountLedger.h"
#include "cheques_instalments/InstalmentSettlement.h"
#include "store/Posting.h"
#include "store/Sequences.h"

using namespace ferlo;
using ferlo::test::tl;
using ferlo::test::CompanyFileTest;

namespace {

// A fixed date, so stored Tarih values and the plans' grids come out the same on every run; every
// entry's `today` is set to it.
const QDate Today(2026, 12, 12);

// "ALİ VELİ" (ID 5) with a debit plan of 1.000,00 in 4, "BERK GIDA" (6)
// with a credit plan of 300,00 in 3. The company file has the banks "ZİRAAT BANKASI" (1) and
// "TÜRKİYE İŞ BANKASI" (2) and the cash box "KASA1" (1).
class InstalmentSettlementTest : public CompanyFileTest {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        // The accounts must exist before the plans refer to them, and the insert goes through
        // runPosting like any other write.
        runPosting(db(), [&] { db().exec("insert into Cari (ID,Unvan) values (5,'ALİ VELİ'),(6,'BERK GIDA')"); });
        debitPlan = savePlan(PlanSide::Borc, tl(1000), 4, 5);
        creditPlan = savePlan(PlanSide::Alacak, tl(300), 3, 6);
    }

    // Builds the grid with MakeInstalments, spreading `amount` over `count` instalments from
    // Today, and expects no refusal text; returns the ID written through the out-pointer, 0 if
    // none was written.
    qint64 savePlan(PlanSide side, Money amount, int count, qint64 cariId)
    {
        InstalmentPlanEntry e;
        e.side = side;
        e.tarih = Today;
        e.saat = QTime(9, 0);
        e.cariId = cariId;
        e.amount = amount;
        e.countText = QString::number(count);
        e.grid = MakeInstalments(amount, count, Today);
        e.today = Today;
        qint64 id = 0;
        EXPECT_EQ(std::nullopt, SaveNewInstalmentPlan(db(), e, &id));
        return id;
    }

    // A collection of `amount` through bank 1, as the bank page fills it.
    static InstalmentSettlementEntry collection(Money amount, Ledger ledger = Ledger::Bank)
    {
        InstalmentSettlementEntry e;
        e.ledger = ledger;
        // Alacak column: a collection credits the account, so it reduces a debit plan's remainder.
        e.column = PlanSide::Alacak;
        e.title = ledger == Ledger::Bank ? InstalmentLineType::GelenHavale : InstalmentLineType::NakitTahsilat;
        e.tarih = Today;
        e.saat = QTime(14, 5, 9);
        // The padding checks trimming: the stored text is "peşinat" plus the place or account
        // suffix.
        e.aciklama = QStringLiteral("  peşinat  ");
        e.placeName = ledger == Ledger::Bank ? QStringLiteral("ZİRAAT BANKASI") : QStringLiteral("KASA1");
        // Place 1 is "ZİRAAT BANKASI" in the bank ledger and "KASA1" in the cash ledger.
        e.placeId = 1;
        e.amount = amount;
        e.today = Today;
        return e;
    }

    // Returns the settlement's Taksitler row ID, which later queries select by.
    qint64 collect(qint64 planId, const InstalmentSettlementEntry& e)
    {
        qint64 id = 0;
        EXPECT_EQ(std::nullopt, SaveNewInstalmentSettlement(db(), planId, e, &id));
        return id;
    }

    // One row of a query, its cells joined by "|" ("-" for NULL).
    QString row(const QString& sql)
    {
        Query q = db().query(sql);
        // "none" tells a missing row apart from a row of NULLs, which prints as dashes.
        if (!q.next())
            return QStringLiteral("none");
        QStringList cells;
        for (int i = 0; i < q.columnCount(); ++i)
            cells << (q.isNull(i) ? QStringLiteral("-") : q.text(i));
        return cells.join(QLatin1Char('|'));
    }

    // The last settlement code handed out; 0 before the first settlement.
    qint64 lastKod() { return count("select SonEklenenTaksitlerKod from Kontrol"); }
    Money placeLeft(Ledger ledger, qint64 id) { return ReadPlaceTotals(db(), ledger, id)->Kalan; }
    AccountTotals account() { return *ReadAccountTotals(db(), 5); }
    // Counts both place tables, so a stray write to either ledger shows up.
    qint64 moneyRows() { return count("select (select count(*) from BankaData)+(select count(*) from KasaData)"); }

    qint64 debitPlan = 0;
    qint64 creditPlan = 0;
};

} // namespace

TEST(InstalmentSettlementNames, SuffixesNameThePlaceOnTheLineAndTheAccountOnTheMoneyRow)
{
    // With the box ticked, the settlement line names the place and the money row names the
    // account, each as " ( name ) "; unticked, both suffixes are empty.
    const SettlementSuffixes with = SettlementNameSuffixes(true, QStringLiteral("KASA1"), QStringLiteral("ALİ VELİ"));
    EXPECT_EQ(QStringLiteral(" ( KASA1 ) "), with.line);
    EXPECT_EQ(QStringLiteral(" ( ALİ VELİ ) "), with.money);
    const SettlementSuffixes without = SettlementNameSuffixes(false, QStringLiteral("KASA1"), QStringLiteral("ALİ VELİ"));
    EXPECT_EQ(QString(), without.line);
    EXPECT_EQ(QString(), without.money);
}

TEST_F(InstalmentSettlementTest, ANewSettlementMayTakeWhatIsLeftOfThePlanAndNotACentMore)
{
    // After 400,00 the remainder is 1000 − 400 = 600,00, so the 600,01 below is one cent over.
    collect(debitPlan, collection(tl(400)));
    EXPECT_EQ(1, lastKod());

    // 600,01 is refused before anything is written: no row, no number.
    EXPECT_EQ(InstalmentSettlementText::RemainingExceeded,
              SaveNewInstalmentSettlement(db(), debitPlan, collection(tl(600, 1))));
    EXPECT_EQ(1, moneyRows());
    EXPECT_EQ(1, lastKod());
    // Bank 1 still holds only the first collection.
    EXPECT_EQ(tl(400), placeLeft(Ledger::Bank, 1));

    // Exactly what is left is accepted.
    collect(debitPlan, collection(tl(600)));
    EXPECT_EQ(2, lastKod());
    // 400 + 600 collected equals the plan's 1.000,00, so the balance is zero.
    EXPECT_EQ(tl(1000), account().Alacak);
    EXPECT_EQ(Money(), account().Bakiye);

    // A credit plan's remainder counts the same way, whatever its side.
    InstalmentSettlementEntry pay = collection(tl(300, 1));
    // A payment on the credit plan goes in the Borc column as an outgoing transfer; 300,01 is one
    // cent over that plan's 300,00.
    pay.column = PlanSide::Borc;
    pay.title = InstalmentLineType::GonderilenHavale;
    EXPECT_EQ(InstalmentSettlementText::RemainingExceeded, SaveNewInstalmentSettlement(db(), creditPlan, pay));
    pay.amount = tl(300);
    collect(creditPlan, pay);
    // The payment leaves the bank (Cikan 300, Giren NULL), under the credit plan's account 6 and
    // code 3, since two codes were already taken.
    EXPECT_EQ(QStringLiteral("-|300|6|3"), row("select Giren,Cikan,CariID,TaksitlerKod from BankaData where TaksitlerKod=3"));
    EXPECT_EQ(QStringLiteral("300|-"), row("select Borc,Alacak from Taksitler where Kod=3"));
}

TEST_F(InstalmentSettlementTest, BothRowsOfABankAndOfACashCollectionAndTheirCode)
{
    struct Case {
        Ledger ledger;
        const char* line;  // the settlement row
        const char* money; // the money row
    };
    // Both cases select the settlement's own place mark before the other one, so a single expected
    // text fits both: own mark 0, other NULL.
    const Case cases[] = {
        {Ledger::Bank,
         "select Kod,TaksitNo,Vade,Tur,Aciklama,Borc,Alacak,CariID,TaksitID,BankaKod,KasaKod,Tarih,Saat from Taksitler "
         "where ID=%1",
         "select Tur,Aciklama,Giren,Cikan,BankaID,CariID,TaksitlerKod,Tarih,Saat from BankaData"},
        {Ledger::Cash,
         "select Kod,TaksitNo,Vade,Tur,Aciklama,Borc,Alacak,CariID,TaksitID,KasaKod,BankaKod,Tarih,Saat from Taksitler "
         "where ID=%1",
         "select Tur,Aciklama,Giren,Cikan,KasaID,CariID,TaksitlerKod,Tarih,Saat from KasaData"},
    };
    qint64 kod = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ledger == Ledger::Bank ? "bank" : "cash");
        const InstalmentSettlementEntry e = collection(tl(400), c.ledger);
        const Money before = placeLeft(c.ledger, 1);
        const qint64 id = collect(debitPlan, e);
        // One sequence serves both ledgers: the bank settlement gets code 1 and the cash one code
        // 2.
        ++kod;
        EXPECT_EQ(kod, lastKod());
        // The settlement row has no TaksitNo and no Vade, the title as Tur, the place suffix,
        // Alacak 400, account 5 and the plan as TaksitID.
        EXPECT_EQ(QStringLiteral("%1|-|-|%2|peşinat ( %3 ) |-|400|5|%4|0|-|2026-12-12|14:05:09")
                      .arg(kod)
                      .arg(e.title, e.placeName)
                      .arg(debitPlan),
                  row(QString::fromLatin1(c.line).arg(id)));
        // The money row carries the account suffix instead, Giren 400, place 1 and the
        // settlement's code.
        EXPECT_EQ(QStringLiteral("%1|peşinat ( ALİ VELİ ) |400|-|1|5|%2|2026-12-12|14:05:09").arg(e.title).arg(kod),
                  row(QString::fromLatin1(c.money)
                      + QStringLiteral(" where TaksitlerKod=%1").arg(kod)));
        // The cash box (bank account) rises by the amount.
        EXPECT_EQ(before + tl(400), placeLeft(c.ledger, 1));
    }
    // The plan's own account is credited: 1.000,00 owed, 800,00 paid.
    EXPECT_EQ(tl(1000), account().Borc);
    EXPECT_EQ(tl(800), account().Alacak);
    EXPECT_EQ(tl(200), account().Bakiye);

    // Without the names box ticked no suffix is added; a ticked template box
    // keeps the trimmed description.
    InstalmentSettlementEntry plain = collection(tl(100));
    plain.withNames = false;
    plain.saveTemplate = true;
    // This is the third settlement, so its money row has TaksitlerKod 3.
    const qint64 id = collect(debitPlan, plain);
    EXPECT_EQ(QStringLiteral("peşinat"), row(QStringLiteral("select Aciklama from Taksitler where ID=%1").arg(id)));
    EXPECT_EQ(QStringLiteral("peşinat"), row(QStringLiteral("select Aciklama from BankaData where TaksitlerKod=3")));
    // Temp holds the saved template text.
    EXPECT_EQ(QStringLiteral("peşinat"), row(QStringLiteral("select Aciklama from Temp")));
}

TEST_F(InstalmentSettlementTest, AChangeMayBringTheSettledTotalUpToThePlanAmountAndNoFurther)
{
    // On a change, the bound is the plan total with this settlement's own old 400 left out, so
    // 1000,01 is refused and 1000 is accepted.
    const qint64 id = collect(debitPlan, collection(tl(400)));

    EXPECT_EQ(InstalmentSettlementText::PlanTotalExceeded,
              ChangeInstalmentSettlement(db(), id, collection(tl(1000, 1))));
    // A refused change leaves both the row and the bank balance untouched.
    EXPECT_EQ(QStringLiteral("400"), row(QStringLiteral("select Alacak from Taksitler where ID=%1").arg(id)));
    EXPECT_EQ(tl(400), placeLeft(Ledger::Bank, 1));

    // The new amount replaces the old 400 rather than adding to it.
    EXPECT_EQ(std::nullopt, ChangeInstalmentSettlement(db(), id, collection(tl(1000))));
    EXPECT_EQ(QStringLiteral("1000"), row(QStringLiteral("select Alacak from Taksitler where ID=%1").arg(id)));
    EXPECT_EQ(QStringLiteral("1000|-"), row(QStringLiteral("select Giren,Cikan from BankaData where TaksitlerKod=1")));
    EXPECT_EQ(tl(1000), placeLeft(Ledger::Bank, 1));
    EXPECT_EQ(Money(), account().Bakiye);
    EXPECT_EQ(1, lastKod()); // a change takes no number
}

TEST_F(InstalmentSettlementTest, AChangedBankRecomputesBothBanksAndWritesTheNewTexts)
{
    const qint64 id = collect(debitPlan, collection(tl(400)));
    InstalmentSettlementEntry moved = collection(tl(500));
    moved.placeId = 2;
    moved.placeName = QStringLiteral("TÜRKİYE İŞ BANKASI");
    moved.aciklama = QStringLiteral("ikinci taksit");
    moved.tarih = Today.addDays(1);
    moved.saat = QTime(8, 0);
    // The bank, amount, description, date and time all change at once.
    EXPECT_EQ(std::nullopt, ChangeInstalmentSettlement(db(), id, moved));

    // The old bank is recomputed down to zero and the new one up to 500.
    EXPECT_EQ(Money(), placeLeft(Ledger::Bank, 1));
    EXPECT_EQ(tl(500), placeLeft(Ledger::Bank, 2));
    EXPECT_EQ(tl(500), account().Alacak);
    // Kod stays 1 and BankaKod stays 0; the Tur text is GelenHavale's.
    EXPECT_EQ(QStringLiteral("1|Gelen Havale/Eft|ikinci taksit ( TÜRKİYE İŞ BANKASI ) |500|2026-12-13|08:00:00|0"),
              row(QStringLiteral("select Kod,Tur,Aciklama,Alacak,Tarih,Saat,BankaKod from Taksitler where ID=%1")
                      .arg(id)));
    EXPECT_EQ(QStringLiteral("ikinci taksit ( ALİ VELİ ) |500|2|2026-12-13|08:00:00"),
              row(QStringLiteral("select Aciklama,Giren,BankaID,Tarih,Saat from BankaData where TaksitlerKod=1")));

    // The same bank kept: its balance follows the new amount.
    moved.amount = tl(250);
    EXPECT_EQ(std::nullopt, ChangeInstalmentSettlement(db(), id, moved));
    EXPECT_EQ(tl(250), placeLeft(Ledger::Bank, 2));
    EXPECT_EQ(Money(), placeLeft(Ledger::Bank, 1));
}

TEST_F(InstalmentSettlementTest, AFailedSaveLeavesFileAndSequenceAsTheyWere)
{
    // A cash kind through a bank account is no bank movement: the insert
    // refuses it after the number was taken, and everything goes back.
    InstalmentSettlementEntry wrong = collection(tl(100));
    wrong.title = InstalmentLineType::NakitTahsilat;
    EXPECT_THROW(SaveNewInstalmentSettlement(db(), debitPlan, wrong), StoreError);
    // The code taken before the failed insert is given back, so the sequence reads 0 again.
    EXPECT_EQ(0, lastKod());
    EXPECT_EQ(0, moneyRows());
    EXPECT_EQ(0, count("select count(*) from Taksitler where Kod is not null"));
    EXPECT_EQ(Money(), account().Alacak);

    // A cash settlement changed as if it were a bank one raises too, with
    // nothing written.
    const qint64 cash = collect(debitPlan, collection(tl(100), Ledger::Cash));
    // The entry names the bank ledger but the row is a cash settlement.
    EXPECT_THROW(ChangeInstalmentSettlement(db(), cash, collection(tl(50))), StoreError);
    EXPECT_EQ(QStringLiteral("100"), row(QStringLiteral("select Alacak from Taksitler where ID=%1").arg(cash)));
    // A plan that is gone.
    EXPECT_THROW(SaveNewInstalmentSettlement(db(), 999, collection(tl(1))), StoreError);
}

TEST_F(InstalmentSettlementTest, AmountsAreStoredRoundedToTheCentHalfToEven)
{
    // 100,005 lies midway between 100,00 and 100,01; half to even picks 100,00, which is stored as
    // 100 in both tables.
    const qint64 id = collect(debitPlan, collection(Money::fromUnits(1000050))); // 100,005
    EXPECT_EQ(QStringLiteral("100"), row(QStringLiteral("select Alacak from Taksitler where ID=%1").arg(id)));
    EXPECT_EQ(QStringLiteral("100"), row(QStringLiteral("select Giren from BankaData")));
}
