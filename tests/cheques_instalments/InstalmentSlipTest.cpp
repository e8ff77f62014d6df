// One instalment added to or changed in a plan: the plan-total questions
// with their currency endings, the rows written with the plan's own
// account, the due date, the template and a save that fails.

#include "TestSupport.h"

#include "accounts/AccountLedger.h"
#include "cheques_instalments/InstalmentSlip.h"
#include "store/Posting.h"

using namespace ferlo;
using ferlo::test::tl;
using ferlo::test::CompanyFileTest;

namespace {

// A fixed date, used as `today` for the saves and for the balance recompute.
const QDate Today(2026, 12, 12);

// Account 5 "ALİ VELİ" with two plans:
//   plan 1, debit 1.000,00: instalments 11..14 of 250,00 (row 14 without a
//           due date) and a cash collection of 100,00 (row 15);
//   plan 2, credit 600,00: instalments 21, 22 of 300,00.
// Account 6 is the account list's row elsewhere; it owns nothing here.
class InstalmentSlipTest : public CompanyFileTest {
protected:
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        runPosting(db(), [&] {
            db().exec("insert into Cari (ID,Unvan) values (5,'ALİ VELİ'),(6,'BAŞKA')");
            // Plan 1 is a debit plan of 1000 in 4 instalments and plan 2 a credit plan of 600 in
            // 2, both on account 5.
            db().exec("insert into Taksit (ID,Tarih,Saat,TakSayisi,Borc,Alacak,CariID) values "
                      "(1,'2026-12-01','10:00:00',4,1000,NULL,5),(2,'2026-12-01','10:00:00',2,NULL,600,5)");
            // Row 15 has Kod 1, KasaKod 0 and no TaksitNo, which marks it as a settlement; the
            // change test expects it to be refused as an instalment.
            db().exec("insert into Taksitler (ID,TaksitNo,Tarih,Saat,Tur,Borc,Alacak,Vade,CariID,TaksitID,Kod,KasaKod) "
                      "values "
                      "(11,1,'2026-12-01','10:00:00','Borç Dekontu',250,NULL,'2026-12-31',5,1,NULL,NULL),"
                      "(12,2,'2026-12-01','10:00:00','Borç Dekontu',250,NULL,'2027-01-31',5,1,NULL,NULL),"
                      "(13,3,'2026-12-01','10:00:00','Borç Dekontu',250,NULL,'2027-02-28',5,1,NULL,NULL),"
                      "(14,4,'2026-12-01','10:00:00','Borç Dekontu',250,NULL,NULL,5,1,NULL,NULL),"
                      "(15,NULL,'2026-12-05','11:00:00','Nakit Tahsilat',NULL,100,NULL,5,1,1,0),"
                      "(21,1,'2026-12-01','10:00:00','Alacak Dekontu',NULL,300,'2026-12-31',5,2,NULL,NULL),"
                      "(22,2,'2026-12-01','10:00:00','Alacak Dekontu',NULL,300,'2027-01-31',5,2,NULL,NULL)");
            // Account totals are stored, so they are recomputed after the raw inserts for totals()
            // to read.
            RecomputeAccountBalance(db(), 5, Today);
        });
    }

    // Dereferenced without a check: the tests ask only for IDs they inserted.
    InstalmentPlanRecord plan(qint64 id) { return *ReadInstalmentPlan(db(), id); }
    InstalmentLineRecord line(qint64 id) { return *ReadInstalmentLine(db(), id); }

    static InstalmentSlipEntry entry(Money amount)
    {
        InstalmentSlipEntry e;
        // Stored as 5 after trimming, as the first expectation in the new-instalment test shows.
        e.taksitNo = QStringLiteral(" 5 ");
        e.tarih = Today;
        e.saat = QTime(9, 15);
        e.aciklama = QStringLiteral("  ek taksit  ");
        e.amount = amount;
        // Optional: nullopt stands for the "Vade Tarihi Yok" box ticked, stored as NULL.
        e.vade = QDate(2027, 3, 31);
        return e;
    }

    // "TaksitNo|Tur|Aciklama|Borc|Alacak|Vade|CariID|TaksitID|Kod|BankaKod|KasaKod" of row `id`.
    QString row(qint64 id)
    {
        // The columns are read by name, so the order of the list below fixes the text whatever the
        // table's column order.
        Query q = db().query("select * from Taksitler where ID=:ID");
        q.bind(":ID", id);
        if (!q.next())
            return QStringLiteral("none");
        QStringList cells;
        for (const char* c : {"TaksitNo", "Tur", "Aciklama", "Borc", "Alacak", "Vade", "CariID", "TaksitID", "Kod",
                              "BankaKod", "KasaKod"})
            cells << (q.isNull(c) ? QStringLiteral("NULL") : q.text(c));
        return cells.join(QLatin1Char('|'));
    }

    QString totals(qint64 cariId)
    {
        const AccountTotals t = *ReadAccountTotals(db(), cariId);
        // Grouped text such as "1.050,00", compared as debit / credit / balance.
        return t.Borc.toGroupedText() + " / " + t.Alacak.toGroupedText() + " / " + t.Bakiye.toGroupedText();
    }

    QStringList templates()
    {
        QStringList found;
        Query q = db().query("select TurID,Aciklama from Temp order by ID");
        while (q.next())
            found << q.text("TurID") + ":" + q.text("Aciklama");
        return found;
    }
};

} // namespace

TEST(InstalmentSlipQuestions, TextsEndAsTheCurrencyTextAsks)
{
    struct Case {
        Money plan;
        const char* currency;
        const char* exceeded;
        const char* reduced;
    };
    // Amounts are shown without grouping and without trailing zeros (1000,50 becomes "1000,5").
    // The ending after the apostrophe depends on the currency text: 'den, 'dan or 'tan, and a bare
    // apostrophe for "kg".
    const Case cases[] = {
        {tl(1000), "₺", "Taksit Toplam Tutarı Olan \"1000 ₺\" Aşılıyor. Devam Edilsin mi?",
         "Taksit Toplam Tutarı Olan 1000 ₺'den Düşülüyor. Devam Edilsin mi?"},
        {tl(1000, 50), "$", "Taksit Toplam Tutarı Olan \"1000,5 $\" Aşılıyor. Devam Edilsin mi?",
         "Taksit Toplam Tutarı Olan 1000,5 $'dan Düşülüyor. Devam Edilsin mi?"},
        {tl(12345, 67), "€", "Taksit Toplam Tutarı Olan \"12345,67 €\" Aşılıyor. Devam Edilsin mi?",
         "Taksit Toplam Tutarı Olan 12345,67 €'dan Düşülüyor. Devam Edilsin mi?"},
        {tl(300), "₼", "Taksit Toplam Tutarı Olan \"300 ₼\" Aşılıyor. Devam Edilsin mi?",
         "Taksit Toplam Tutarı Olan 300 ₼'tan Düşülüyor. Devam Edilsin mi?"},
        {tl(250, 25), "kg", "Taksit Toplam Tutarı Olan \"250,25 kg\" Aşılıyor. Devam Edilsin mi?",
         "Taksit Toplam Tutarı Olan 250,25 kg' Düşülüyor. Devam Edilsin mi?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        EXPECT_EQ(QString::fromUtf8(c.exceeded), PlanTotalExceededQuestion(c.plan, QString::fromUtf8(c.currency)));
        EXPECT_EQ(QString::fromUtf8(c.reduced), PlanTotalReducedQuestion(c.plan, QString::fromUtf8(c.currency)));
    }
}

TEST_F(InstalmentSlipTest, PlanTotalQuestionByWhatTheSaveWouldLeave)
{
    const QString exceeded = PlanTotalExceededQuestion(tl(1000), QStringLiteral("₺"));
    const QString reduced = PlanTotalReducedQuestion(tl(1000), QStringLiteral("₺"));
    struct Case {
        const char* what;
        qint64 changedRow; // 0: a new instalment
        Money amount;
        bool unbalanced;
        std::optional<QString> question;
    };
    // Plan 1's instalments sum to 4 × 250 = 1000. A new 100 makes 1100, which is exceeded;
    // changing row 12 to 200 makes 950, which is reduced. Holding the plan unbalanced silences
    // only the exceeded question. 249,995 rounds half to even to 250,00, leaving the sum
    // unchanged.
    const Case cases[] = {
        {"a new instalment over the total", 0, tl(100), false, exceeded},
        {"a new instalment while the plan is held unbalanced", 0, tl(100), true, std::nullopt},
        {"a new instalment of 0 leaves the total", 0, tl(0), false, std::nullopt},
        {"a change down", 12, tl(200), false, reduced},
        {"a change down on an unbalanced plan still asks", 12, tl(200), true, reduced},
        {"a change up", 12, tl(300), false, exceeded},
        {"a change to the same amount", 12, tl(250), false, std::nullopt},
        {"a change rounded back to the same cents", 12, Money::fromUnits(2499950), false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Passed as a pointer: null means a new instalment.
        const std::optional<InstalmentLineRecord> changed =
            c.changedRow ? std::optional(line(c.changedRow)) : std::nullopt;
        EXPECT_EQ(c.question, PlanTotalQuestion(db(), plan(1), changed ? &*changed : nullptr, c.amount, c.unbalanced,
                                                QStringLiteral("₺")));
    }

    // A plan one instalment short: adding it back balances the plan; less
    // than it is asked about.
    runPosting(db(), [&] { db().exec("delete from Taksitler where ID=14"); });
    // With row 14 gone the sum is 750: adding 250 gives exactly 1000, while 200 gives 950.
    EXPECT_EQ(std::nullopt, PlanTotalQuestion(db(), plan(1), nullptr, tl(250), false, QStringLiteral("₺")));
    EXPECT_EQ(reduced, PlanTotalQuestion(db(), plan(1), nullptr, tl(200), false, QStringLiteral("₺")));

    // A credit plan counts its Alacak column.
    const InstalmentLineRecord credit = line(21);
    // Plan 2 sums to 600; changing row 21 from 300 to 299 leaves 599.
    EXPECT_EQ(PlanTotalReducedQuestion(tl(600), QStringLiteral("kg")),
              PlanTotalQuestion(db(), plan(2), &credit, tl(299), false, QStringLiteral("kg")));
    EXPECT_EQ(std::nullopt, PlanTotalQuestion(db(), plan(2), &credit, tl(300), false, QStringLiteral("kg")));
}

TEST_F(InstalmentSlipTest, NewInstalmentsStandOnThePlansSideWithThePlansAccount)
{
    InstalmentSlipEntry e = entry(Money::fromUnits(1000050)); // 100,005 -> 100,00
    e.saveTemplate = true;
    // Credit plan 2: the amount lands in Alacak as an Alacak Dekontu, with the plan's account 5
    // and no code or place marks.
    const qint64 credit = SaveNewInstalment(db(), 2, e, Today);
    EXPECT_EQ(QStringLiteral("5|Alacak Dekontu|ek taksit|NULL|100|2027-03-31|5|2|NULL|NULL|NULL"), row(credit));
    EXPECT_EQ(QStringList{"10:ek taksit"}, templates());

    // An empty number is stored as NULL.
    e.taksitNo.clear();
    e.amount = tl(50);
    e.saveTemplate = false;
    const qint64 debit = SaveNewInstalment(db(), 1, e, Today);
    EXPECT_EQ(QStringLiteral("NULL|Borç Dekontu|ek taksit|50|NULL|2027-03-31|5|1|NULL|NULL|NULL"), row(debit));
    // With the box unticked no second template is stored.
    EXPECT_EQ(1, templates().size());

    // The account of the plans: 1.050 debit, 100 collected + 700 credit.
    EXPECT_EQ(QStringLiteral("1.050,00 / 800,00 / 250,00"), totals(5));
    EXPECT_EQ(QStringLiteral("0,00 / 0,00 / 0,00"), totals(6));
}

TEST_F(InstalmentSlipTest, AChangeWritesItsOwnColumnAndTheDueDateAsGiven)
{
    InstalmentSlipEntry e = entry(tl(200));
    e.saveTemplate = true;
    // "Vade Tarihi Yok" ticked on a row without a due date: it stays NULL.
    e.vade = std::nullopt;
    // Row 14 belongs to debit plan 1, so 200 replaces its 250 in Borc.
    SaveChangedInstalment(db(), 14, e, Today);
    EXPECT_EQ(QStringLiteral("5|Borç Dekontu|ek taksit|200|NULL|NULL|5|1|NULL|NULL|NULL"), row(14));
    EXPECT_EQ(QStringList{"11:ek taksit"}, templates());

    // Unticked, the picker's date is written.
    e.vade = Today;
    // Row 21 belongs to credit plan 2, so 200 replaces its 300 in Alacak.
    SaveChangedInstalment(db(), 21, e, Today);
    EXPECT_EQ(QStringLiteral("5|Alacak Dekontu|ek taksit|NULL|200|2026-12-12|5|2|NULL|NULL|NULL"), row(21));
    // Debit 750 + 200 = 950; credit 100 + 300 + 200 = 600; balance 350.
    EXPECT_EQ(QStringLiteral("950,00 / 600,00 / 350,00"), totals(5));
}

TEST_F(InstalmentSlipTest, RefusedAndFailedSavesWriteNothing)
{
    // A snapshot of a row and the totals, compared after all the refused saves.
    const QString before = row(12) + totals(5);
    const qint64 rows = count("select count(*) from Taksitler");

    // A negative amount, an unknown plan, a settlement row and a missing row each throw.
    EXPECT_THROW(SaveNewInstalment(db(), 1, entry(tl(-1)), Today), StoreError);
    EXPECT_THROW(SaveChangedInstalment(db(), 12, entry(tl(-1)), Today), StoreError);
    EXPECT_THROW(SaveNewInstalment(db(), 99, entry(tl(1)), Today), StoreError);
    EXPECT_THROW(SaveChangedInstalment(db(), 15, entry(tl(1)), Today), StoreError) << "a settlement row";
    EXPECT_THROW(SaveChangedInstalment(db(), 99, entry(tl(1)), Today), StoreError);

    // The template, stored last, fails: the row and the balance go back too.
    runPosting(db(), [&] {
        // The trigger aborts every Temp insert, so the template write fails after the row is
        // written.
        db().exec("create trigger NoTemplate before insert on Temp begin select raise(abort,'disk dolu'); end");
    });
    InstalmentSlipEntry e = entry(tl(10));
    e.saveTemplate = true;
    EXPECT_THROW(SaveNewInstalment(db(), 1, e, Today), StoreError);
    EXPECT_THROW(SaveChangedInstalment(db(), 12, e, Today), StoreError);

    // Reopening reads back from the file, so the check covers what was committed rather than state
    // held in the session.
    reopen();
    EXPECT_EQ(rows, count("select count(*) from Taksitler"));
    EXPECT_EQ(before, row(12) + totals(5));
    EXPECT_TRUE(templates().isEmpty());
}
