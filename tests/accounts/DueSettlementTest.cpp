// Settling a due row: the rows written, the account's totals, the kinds a
// row is settled as, the description, the templates of each kind and the
// surcharge computation.

#include "TestSupport.h"

#include "accounts/DueSettlementRules.h"
#include "store/Posting.h"

using namespace ferlo;
using ferlo::test::tl;
namespace Kind = ferlo::AccountMovementType;

namespace {

// Tests of settling a due row: writing the settlement, the account's totals, which rows may be
// settled and as what kind, the captions and cleaned descriptions, the description templates and
// the surcharge. The fixture starts with two accounts. movement() posts a voucher and recomputes
// its account's balance. settlementOf() reads the row back, derives its kind and amount, and fills
// a DueSettlement with a fixed date and time. The tests then call SettleDue and compare every Data
// row and the account totals, often after reopening the file. The rule tests without a fixture
// check the pure functions on hand-made rows and dates.
const QDate Today(2026, 3, 9);

class DueSettlementTest : public ferlo::test::CompanyFileTest {
protected:
    // Both accounts start active with zero debit, credit and balance, so each test's totals come
    // only from the rows it posts.
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        runPosting(db(), [&] { db().exec("insert into Cari (ID,Unvan,Hesap,CLimit,Borc,Alacak,Bakiye) "
                                         "values (1,'AHMET','Aktif',0,0,0,0),(2,'BURAK','Aktif',0,0,0,0)"); });
    }

    // Inserts the row and recomputes the balance in one posting, and returns the new row's ID so
    // the test can settle it later.
    qint64 movement(qint64 cariId, const QString& tur, AccountSide side, Money amount, std::optional<QDate> due)
    {
        return runPosting(db(), [&] {
            AccountMovement m;
            m.tarih = QDate(2026, 2, 1);
            m.saat = QTime(10, 0);
            m.tur = tur;
            m.side = side;
            m.amount = amount;
            m.vadeTarihi = due;
            m.cariId = cariId;
            const qint64 id = InsertAccountMovement(db(), m);
            // Without this, the account's Borc, Alacak and Bakiye would stay at zero, and totals()
            // would not show the posted amount.
            RecomputeAccountBalance(db(), cariId, Today);
            return id;
        });
    }

    // Formats as "Borc / Alacak / Bakiye"; the account must exist, because the optional result is
    // dereferenced without a check.
    QString totals(qint64 cariId)
    {
        const AccountTotals t = *ReadAccountTotals(db(), cariId);
        return t.Borc.toGroupedText() + " / " + t.Alacak.toGroupedText() + " / " + t.Bakiye.toGroupedText();
    }

    static QString orNull(const Query& q, const char* column)
    {
        return q.isNull(column) ? QStringLiteral("NULL") : q.text(column);
    }

    // "ID|Tarih|Saat|Tur|Aciklama|Borc|Alacak|VadeTarihi|CariID" of every row.
    QStringList rows()
    {
        QStringList list;
        // Ordered by ID so that expected lists compare row by row.
        Query q = db().query("select * from Data order by ID");
        while (q.next())
            list << QStringList{QString::number(q.integer("ID")), q.text("Tarih"), q.text("Saat"), q.text("Tur"),
                                q.text("Aciklama"),
                                q.isNull("Borc") ? QStringLiteral("NULL") : q.money("Borc").toGroupedText(),
                                q.isNull("Alacak") ? QStringLiteral("NULL") : q.money("Alacak").toGroupedText(),
                                orNull(q, "VadeTarihi"), QString::number(q.integer("CariID"))}
                        .join(u'|');
        return list;
    }

    // The row must exist and be settleable, because both optionals are dereferenced. The default
    // description has an apostrophe and a "!" to exercise the cleaning, and the fixed time
    // 14:30:05 fixes the expected Saat.
    DueSettlement settlementOf(qint64 id, const QString& description = QStringLiteral("tahsil 'edildi'!"))
    {
        const DueRow row = *ReadDueRow(db(), id);
        const DueSettlementKind kind = *dueSettlementKindOf(row);
        DueSettlement s;
        s.dataId = row.id;
        s.cariId = row.cariId;
        s.kind = kind;
        s.tarih = Today;
        s.saat = QTime(14, 30, 5);
        s.aciklama = description;
        s.amount = dueSettlementAmount(row, kind);
        return s;
    }
};

} // namespace

TEST_F(DueSettlementTest, ADueDebitOf250IsCollectedInOnePostingAndLeavesTheDueRows)
{
    // Account 2's due row must keep its due date and totals, which shows the settlement touches
    // only its own row and account.
    movement(2, Kind::BorcDekontu, AccountSide::Borc, tl(40), QDate(2026, 3, 1)); // another account's due row
    const qint64 due = movement(1, Kind::BorcDekontu, AccountSide::Borc, tl(250), QDate(2026, 3, 20));
    ASSERT_EQ("250,00 / 0,00 / 250,00", totals(1));

    const qint64 id = SettleDue(db(), settlementOf(due, QStringLiteral("  ilk taksit'! ödendi  ")), Today);

    // Reading after reopening checks what was stored, not what is cached.
    reopen();
    // The settled row 2 loses its due date, and the new row 3 is a collection credit of 250. Its
    // description is trimmed, upper-cased and stripped of the apostrophe and the "!".
    EXPECT_EQ((QStringList{
                  "1|2026-02-01|10:00:00|Borç Dekontu||40,00|NULL|2026-03-01|2",
                  "2|2026-02-01|10:00:00|Borç Dekontu||250,00|NULL|NULL|1",
                  "3|2026-03-09|14:30:05|Tahsilat Dekontu|İLK TAKSİT ÖDENDİ|NULL|250,00|NULL|1",
              }),
              rows());
    EXPECT_EQ(3, id);
    EXPECT_EQ("250,00 / 250,00 / 0,00", totals(1));
    EXPECT_EQ("40,00 / 0,00 / 40,00", totals(2));
    // Only account 2's row is still due.
    EXPECT_EQ(1, count("select count(*) from Data where VadeTarihi is not null"));
}

TEST_F(DueSettlementTest, ADueCreditIsPaidOnTheDebitSide)
{
    const qint64 due = movement(1, Kind::AlacakDekontu, AccountSide::Alacak, tl(99, 90), QDate(2026, 4, 1));
    // A due credit is settled as a payment, so the new row has 99,90 on the debit side and the
    // balance returns to zero.
    SettleDue(db(), settlementOf(due, QStringLiteral("x")), Today);
    EXPECT_EQ("2|2026-03-09|14:30:05|Ödeme Dekontu|X|99,90|NULL|NULL|1", rows().last());
    EXPECT_EQ("99,90 / 99,90 / 0,00", totals(1));
}

TEST_F(DueSettlementTest, ARowWithoutItsDueDateOrANegativeAmountIsRefusedAndNothingIsWritten)
{
    const qint64 due = movement(1, Kind::BorcDekontu, AccountSide::Borc, tl(250), QDate(2026, 3, 20));
    const DueSettlement s = settlementOf(due);
    SettleDue(db(), s, Today);
    const QStringList once = rows();

    // The first settlement cleared the row's due date, so settling it again must fail.
    EXPECT_THROW(SettleDue(db(), s, Today), StoreError); // settled already
    DueSettlement other = s;
    other.dataId = 999;
    EXPECT_THROW(SettleDue(db(), other, Today), StoreError);
    const qint64 second = movement(1, Kind::BorcDekontu, AccountSide::Borc, tl(10), QDate(2026, 3, 20));
    DueSettlement negative = settlementOf(second);
    // The kind and row are valid, so only the negative amount causes the refusal.
    negative.amount = -tl(1);
    const QStringList before = rows();
    EXPECT_THROW(SettleDue(db(), negative, Today), StoreError);
    EXPECT_EQ(before, rows());
    // The failed calls changed none of the rows written by the first settlement.
    EXPECT_EQ(once, rows().mid(0, once.size()));
    // Debits are 250 + 10 and credits 250 from the settlement, leaving a balance of 10.
    EXPECT_EQ("260,00 / 250,00 / 10,00", totals(1));
}

TEST(DueSettlementRules, OnlyVouchersWithTheirOwnSideAreSettled)
{
    // A kind is returned only when a debit voucher has a debit or a credit voucher has a credit.
    // Other kinds, such as an opening voucher, get none.
    struct Case {
        const char* tur;
        std::optional<Money> borc, alacak;
        std::optional<DueSettlementKind> kind;
    } cases[] = {
        {"Borç Dekontu", tl(5), std::nullopt, DueSettlementKind::Collection},
        {"Borç Dekontu", std::nullopt, tl(5), std::nullopt},
        {"Alacak Dekontu", std::nullopt, tl(5), DueSettlementKind::Payment},
        {"Alacak Dekontu", tl(5), std::nullopt, std::nullopt},
        {"Tahsilat Dekontu", std::nullopt, tl(5), std::nullopt},
        {"Açılış Borç Dekontu", tl(5), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        DueRow row;
        row.tur = QString::fromUtf8(c.tur);
        row.borc = c.borc;
        row.alacak = c.alacak;
        EXPECT_EQ(c.kind, dueSettlementKindOf(row)) << c.tur;
    }
}

TEST_F(DueSettlementTest, TheRowIsReadWithItsDueDateAndInvoiceCode)
{
    const qint64 id = movement(1, Kind::BorcDekontu, AccountSide::Borc, tl(250), QDate(2026, 3, 20));
    // Sets FistKod on every row, which here is just the one.
    runPosting(db(), [&] { db().exec("update Data set FistKod=77"); });
    const DueRow row = *ReadDueRow(db(), id);
    EXPECT_EQ(QDate(2026, 3, 20), row.vadeTarihi);
    EXPECT_EQ(77, row.fistKod);
    EXPECT_EQ(tl(250), dueSettlementAmount(row, DueSettlementKind::Collection));
    // An unknown ID gives an empty optional, not an error.
    EXPECT_FALSE(ReadDueRow(db(), 999));
}

TEST(DueSettlementRules, CaptionsAndDescriptionsOfTheTwoKinds)
{
    EXPECT_EQ("Cari Hesaba Tahsilat Ekle ( AHMET )", dueSettlementCaption(DueSettlementKind::Collection, "AHMET"));
    EXPECT_EQ("Cari Hesaba Ödeme Ekle ( AHMET )", dueSettlementCaption(DueSettlementKind::Payment, "AHMET"));
    EXPECT_EQ("--( 12 ) İŞLEM NOLU BORÇ  09.03.2026  TARİHİNDE TAHSİL EDİLDİ--",
              dueSettlementDescription(DueSettlementKind::Collection, 12, Today));
    EXPECT_EQ("--( 7 ) İŞLEM NOLU ALACAK  09.03.2026  TARİHİNDE ÖDENDİ--",
              dueSettlementDescription(DueSettlementKind::Payment, 7, Today));

    EXPECT_EQ("İŞ KIRIŞ \"A\"", cleanSettlementDescription("iş kırış' \"a\"!"));
    // A 200-character text is cut to 150.
    EXPECT_EQ(150, cleanSettlementDescription(QString(200, u'a')).size());
}

TEST_F(DueSettlementTest, TemplatesAreThoseOfTheKindBeginningWithTheBoundText)
{
    runPosting(db(), [&] {
        // TurID 2 rows match collections and the TurID 4 row matches payments. The NULL-kind row
        // matches neither.
        db().exec("insert into Temp (TurID,Aciklama) values (2,'PEŞİN'),(2,'PEŞİNAT'),(2,'KAPORA'),"
                  "(4,'PEŞİN ÖDEME'),(NULL,'PEŞİN HAM'),(2,'x''y')");
    });
    auto texts = [&](DueSettlementKind kind, const QString& text) {
        QStringList list;
        for (const DescriptionTemplate& t : SettlementTemplates(db(), kind, text))
            list << t.aciklama;
        list.sort();
        return list;
    };
    EXPECT_EQ((QStringList{"PEŞİN", "PEŞİNAT"}), texts(DueSettlementKind::Collection, "PEŞ"));
    EXPECT_EQ((QStringList{"PEŞİN ÖDEME"}), texts(DueSettlementKind::Payment, "PEŞ"));
    EXPECT_EQ((QStringList{"KAPORA", "PEŞİN", "PEŞİNAT", "x'y"}), texts(DueSettlementKind::Collection, ""));
    // The apostrophe is matched as text, so "x'" is a prefix of "x'y".
    EXPECT_EQ((QStringList{"x'y"}), texts(DueSettlementKind::Collection, "x'"));
    // The injection is taken as a prefix that no template has, so nothing matches.
    EXPECT_EQ(QStringList{}, texts(DueSettlementKind::Collection, "' or 1=1 --"));
}

TEST(Surcharge, DaysAndTotals)
{
    struct Case {
        int days;
        Money amount, rate;
        const char* total;
    } cases[] = {
        {30, tl(1000), tl(1, 50), "1.015,00"},   // one month at 1,5 %
        {0, tl(1000), tl(1, 50), "1.000,00"},    // due today
        {-30, tl(1000), tl(1, 50), "985,00"},    // a month late
        {45, tl(1000), tl(2), "1.030,00"},       // a month and a half
        {10, tl(100), tl(1, 50), "100,50"},      // months 0,3333: 100 x 0,015 x 0,3333 = 0,49995
        {30, tl(1000), Money(), "1.000,00"},     // an empty rate counts as 0
        {30, Money(), tl(1, 50), "0,00"},        // an empty amount counts as 0
        {30, tl(1000), Money::fromUnits(50), "1.000,00"}, // 0,005 %: the fraction 0,00005 rounds to 0 (half to even)
    };
    const QDate today(2026, 3, 9);
    for (const Case& c : cases) {
        // The due date lies c.days after today. For example, 45 days at 2 % gives 1000 x 0,02 x
        // 45/30 = 30, so 1.030,00.
        const Surcharge s = ComputeSurcharge(today.addDays(c.days), today, c.amount, c.rate);
        EXPECT_EQ(c.days, s.days);
        // Days may be negative, which lowers the total, as in the -30 case with 985,00.
        EXPECT_EQ(c.total, s.total.roundedTo2().toGroupedText()) << c.days << " days";
    }
    // The unrounded surcharge of the fifth case: four decimals, the half
    // going to the even neighbour.
    EXPECT_EQ(tl(100) + Money::fromUnits(5000),
              ComputeSurcharge(today.addDays(10), today, tl(100), tl(1, 50)).total);
}
