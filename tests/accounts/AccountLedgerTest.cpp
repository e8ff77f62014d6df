// The account ledger and the stored balances of the account cards.

#include "TestSupport.h"

#include "accounts/AccountLedger.h"
#include "store/Posting.h"

#include <functional>
#include <stdexcept>
#include <utility>

using namespace ferlo;
using ferlo::test::tl;
namespace Kind = ferlo::AccountMovementType;

namespace {

class AccountLedgerTest : public ferlo::test::CompanyFileTest {
protected:
    // Creates a bare card that sets only the title and Hesap 'Aktif', so its Borc, Alacak and
    // STarih stay NULL until a routine writes them. Later checks depend on that, such as the count
    // of cards with NULL Borc and STarih. The insert runs inside runPosting, and runPosting hands
    // back the lambda's result, which is the new row's id.
    qint64 newAccount(const char* title)
    {
        return runPosting(db(), [&] {
            Query q = db().query("insert into Cari (Unvan,Hesap) values (:Unvan,'Aktif')");
            q.bind(":Unvan", title);
            q.exec();
            return db().lastInsertId();
        });
    }

    // Every movement gets the same date and time, so the cases differ only in kind, side and
    // amount. The caller must already be inside runPosting, because InsertAccountMovement throws
    // StoreError when no transaction is open.
    qint64 move(qint64 cariId, const QString& tur, AccountSide side, Money amount)
    {
        AccountMovement m;
        m.tarih = QDate(2026, 12, 1);
        m.saat = QTime(10, 0);
        m.tur = tur;
        m.side = side;
        m.amount = amount;
        m.cariId = cariId;
        return InsertAccountMovement(db(), m);
    }

    // Writes an instalment line straight into Taksitler without going through the ledger routines,
    // so only a recomputation can pick it up into the card's totals.
    void instalmentLine(qint64 cariId, qint64 planId, Money borc)
    {
        Query q = db().query("insert into Taksitler (TaksitID,CariID,Borc) values (:TaksitID,:CariID,:Borc)");
        q.bind(":TaksitID", planId).bind(":CariID", cariId).bind(":Borc", borc);
        q.exec();
    }

    // Dereferences the optional without checking it, so callers pass only ids of cards that exist.
    AccountTotals totals(qint64 cariId) { return *ReadAccountTotals(db(), cariId); }

    // STarih is the date stamped by RecomputeAccountBalance. AddToAccountBalance leaves it
    // unchanged, and tests read it back here to check both behaviours.
    QDate storedDate(qint64 cariId)
    {
        Query q = db().query("select STarih from Cari where ID=:ID");
        q.bind(":ID", cariId);
        q.next();
        return q.date("STarih");
    }

    // The date handed to every recomputation in these tests, then compared with storedDate.
    const QDate today{2026, 12, 12};
};

// Checks all three stored columns together, with the expected value first in each comparison.
void expectTotals(const AccountTotals& t, Money borc, Money alacak, Money bakiye)
{
    EXPECT_EQ(borc, t.Borc);
    EXPECT_EQ(alacak, t.Alacak);
    EXPECT_EQ(bakiye, t.Bakiye);
}

} // namespace

// Each kind text maps to the side it must fill. The two transfer kinds map to no fixed side,
// because one transfer writes a debit on one card and a credit on the other. The lower-case "borç
// dekontu" also maps to no side, which shows that matching is exact and case-sensitive.
TEST(AccountMovementType, EachKindFillsItsSide)
{
    const std::pair<QString, std::optional<AccountSide>> cases[] = {
        {"Borç Dekontu", AccountSide::Borc},         {"Alacak Dekontu", AccountSide::Alacak},
        {"Tahsilat Dekontu", AccountSide::Alacak},   {"Ödeme Dekontu", AccountSide::Borc},
        {"Açılış Borç Dekontu", AccountSide::Borc},  {"Açılış Alacak Dekontu", AccountSide::Alacak},
        {"Nakit Tahsilat", AccountSide::Alacak},     {"Nakit Ödeme", AccountSide::Borc},
        {"Bankadan Tahsilat", AccountSide::Alacak},  {"Bankadan Ödeme", AccountSide::Borc},
        {"Çek Tahsilat", AccountSide::Alacak},       {"Senet Tahsilat", AccountSide::Alacak},
        {"Çek Ödeme", AccountSide::Borc},            {"Senet Ödeme", AccountSide::Borc},
        {"Virman Borç Dekontu", std::nullopt},       {"Virman Alacak Dekontu", std::nullopt},
        {"borç dekontu", std::nullopt},
    };
    for (const auto& [tur, side] : cases)
        EXPECT_EQ(side, Kind::sideOf(tur)) << tur.toStdString();
}

TEST_F(AccountLedgerTest, RowsFillOneSideAndLeaveTheOtherNull)
{
    const qint64 a = newAccount("A");
    runPosting(db(), [&] {
        move(a, Kind::BorcDekontu, AccountSide::Borc, tl(100));
        move(a, Kind::TahsilatDekontu, AccountSide::Alacak, Money()); // 0 is a value, not NULL
    });
    // Rows are read back in insertion order. The first is the debit of 100, so Borc holds a value
    // and Alacak is NULL.
    Query q = db().query("select Borc is null as b, Alacak is null as a, typeof(Borc) as t from Data order by ID");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(0, q.integer("b"));
    EXPECT_EQ(1, q.integer("a"));
    // The second row is the zero credit. Alacak holds 0 and Borc is NULL, so "no amount on this
    // side" is kept apart from "an amount of zero".
    ASSERT_TRUE(q.next());
    EXPECT_EQ(1, q.integer("b"));
    EXPECT_EQ(0, q.integer("a"));

    // Refused before anything is written: a negative amount, a kind on the wrong side.
    EXPECT_THROW(runPosting(db(), [&] { move(a, Kind::BorcDekontu, AccountSide::Borc, -tl(1)); }), StoreError);
    // NakitTahsilat is a credit kind, so asking for it on the Borc side is refused like a negative
    // amount is.
    EXPECT_THROW(runPosting(db(), [&] { move(a, Kind::NakitTahsilat, AccountSide::Borc, tl(1)); }), StoreError);
    // Still two rows, so neither refused movement left anything behind.
    EXPECT_EQ(2, count("select count(*) from Data"));
}

TEST_F(AccountLedgerTest, RecomputationSumsBothLedgersButNotThePlanHeaders)
{
    struct Case {
        const char* what;
        std::function<void(qint64)> rows;
        Money borc, alacak, bakiye;
    };
    // Worked totals, with Bakiye equal to Borc minus Alacak. Credits of 40 and 2.50 give 0 / 42.50
    // / -42.50. The plan header in Taksit carries 300 and is not counted, while its three
    // Taksitler lines of 100 each add up to 300.
    const Case cases[] = {
        {"no rows", [](qint64) {}, Money(), Money(), Money()},
        {"only credit rows",
         [&](qint64 id) {
             move(id, Kind::AlacakDekontu, AccountSide::Alacak, tl(40));
             move(id, Kind::NakitTahsilat, AccountSide::Alacak, tl(2, 50));
         },
         Money(), tl(42, 50), -tl(42, 50)},
        {"instalment lines count, the plan header does not",
         [&](qint64 id) {
             Query plan = db().query("insert into Taksit (CariID,Borc) values (:CariID,:Borc)");
             plan.bind(":CariID", id).bind(":Borc", tl(300));
             plan.exec();
             for (int i = 0; i < 3; ++i)
                 instalmentLine(id, db().lastInsertId(), tl(100));
         },
         tl(300), Money(), tl(300)},
        {"REAL sums read back exactly",
         [&](qint64 id) {
             // 3333 splits into tl(33, 33) by whole part and hundredths. The three amounts 33.33,
             // 33.33 and 33.34 cannot be held exactly as binary fractions, yet they must add up to
             // exactly 100 plus the single unit from the next line.
             for (int h : {3333, 3333, 3334})
                 move(id, Kind::BorcDekontu, AccountSide::Borc, tl(h / 100, h % 100));
             move(id, Kind::OdemeDekontu, AccountSide::Borc, Money::fromUnits(1));
         },
         tl(100) + Money::fromUnits(1), Money(), tl(100) + Money::fromUnits(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = newAccount(c.what);
        // The rows and the recomputation share one posting, so the recomputation sees rows that
        // are not committed yet.
        runPosting(db(), [&] {
            c.rows(id);
            EXPECT_TRUE(RecomputeAccountBalance(db(), id, today));
        });
        expectTotals(totals(id), c.borc, c.alacak, c.bakiye);
        EXPECT_EQ(today, storedDate(id));
        // A card with no rows at all must still end up with 0, not NULL, in both columns.
        Query nulls = db().query("select count(*) from Cari where ID=:ID and (Borc is null or Alacak is null)");
        nulls.bind(":ID", id);
        nulls.next();
        EXPECT_EQ(0, nulls.integer(0)) << "0, not NULL";
    }
}

TEST_F(AccountLedgerTest, ATransferRecomputesBothSidesAndADeletionTheRest)
{
    const qint64 a = newAccount("A");
    const qint64 b = newAccount("B");
    runPosting(db(), [&] {
        // The outgoing leg is a credit on A that names B as the other party. Kod 1 ties it to the
        // incoming leg.
        AccountMovement out;
        out.tur = Kind::VirmanAlacakDekontu;
        out.side = AccountSide::Alacak;
        out.amount = tl(50);
        out.cariId = a;
        out.virCariId = b;
        out.kod = 1;
        InsertAccountMovement(db(), out);
        // The incoming leg is a copy of the first with the same Kod and amount, booked as a debit
        // on B that points back to A.
        AccountMovement in = out;
        in.side = AccountSide::Borc;
        in.cariId = b;
        in.virCariId = a;
        InsertAccountMovement(db(), in);
        // An extra debit on B, so B expects 50 + 20 = 70 and its deletion check later keeps the
        // 20.
        move(b, Kind::BorcDekontu, AccountSide::Borc, tl(20));
        RecomputeAccountBalance(db(), a, today);
        RecomputeAccountBalance(db(), b, today);
    });
    expectTotals(totals(a), Money(), tl(50), -tl(50));
    expectTotals(totals(b), tl(70), Money(), tl(70));

    runPosting(db(), [&] {
        // Deleting by Kod removes both legs at once. Each card then needs its own recomputation: A
        // goes back to zero and B keeps only the 20.
        db().query("delete from Data where Kod=1").exec();
        RecomputeAccountBalance(db(), a, today);
        RecomputeAccountBalance(db(), b, today);
    });
    expectTotals(totals(a), Money(), Money(), Money());
    expectTotals(totals(b), tl(20), Money(), tl(20));
}

TEST_F(AccountLedgerTest, AddingToTheStoredTotals)
{
    const qint64 a = newAccount("A");
    runPosting(db(), [&] {
        move(a, Kind::BorcDekontu, AccountSide::Borc, tl(100));
        // The recomputation date differs from today, which lets the final check show that
        // AddToAccountBalance never touches STarih.
        RecomputeAccountBalance(db(), a, QDate(2026, 1, 2));
    });
    struct Case {
        QString column;
        Money amount;
        Money borc, alacak, bakiye;
    };
    // The cases run one after another on the same card, starting from 100 / 0 / 100. Adding 30 to
    // Alacak gives 100 / 30 / 70, and adding 5.25 to Borc gives 105.25 / 30 / 75.25. "alacak" in
    // lower case and "Bakiye" are not taken as column names, so nothing changes for them.
    const Case cases[] = {
        {"Alacak", tl(30), tl(100), tl(30), tl(70)},
        {"Borc", tl(5, 25), tl(105, 25), tl(30), tl(75, 25)},
        {"alacak", tl(99), tl(105, 25), tl(30), tl(75, 25)}, // case matters: nothing written
        {"Bakiye", tl(99), tl(105, 25), tl(30), tl(75, 25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column.toStdString());
        runPosting(db(), [&] { AddToAccountBalance(db(), a, c.column, c.amount); });
        expectTotals(totals(a), c.borc, c.alacak, c.bakiye);
    }
    EXPECT_EQ(QDate(2026, 1, 2), storedDate(a)) << "STarih is left alone";

    // A new card with NULL totals starts from 0; a missing card is no error.
    const qint64 fresh = newAccount("YENİ");
    runPosting(db(), [&] {
        // A card whose totals are NULL is treated as starting from 0. Id 9999 has no card, and
        // runPosting still completes without throwing.
        AddToAccountBalance(db(), fresh, "Borc", tl(12));
        AddToAccountBalance(db(), 9999, "Borc", tl(12));
    });
    expectTotals(totals(fresh), tl(12), Money(), tl(12));
}

TEST_F(AccountLedgerTest, TenThousandSmallestStepsSumWithoutLoss)
{
    const qint64 a = newAccount("A");
    runPosting(db(), [&] {
        // Ten thousand steps of the smallest unit must add up to exactly tl(1), so one unit is a
        // ten-thousandth of a lira.
        for (int i = 0; i < 10000; ++i)
            move(a, Kind::BorcDekontu, AccountSide::Borc, Money::fromUnits(1));
        RecomputeAccountBalance(db(), a, today);
    });
    expectTotals(totals(a), tl(1), Money(), tl(1));
}

TEST_F(AccountLedgerTest, TheWriteRoutinesRefuseToRunOutsideATransaction)
{
    const qint64 a = newAccount("A");
    const std::pair<const char*, std::function<void()>> routines[] = {
        {"InsertAccountMovement", [&] { move(a, Kind::BorcDekontu, AccountSide::Borc, tl(10)); }},
        {"RecomputeAccountBalance", [&] { RecomputeAccountBalance(db(), a, today); }},
        {"AddToAccountBalance", [&] { AddToAccountBalance(db(), a, "Borc", tl(10)); }},
    };
    for (const auto& [name, run] : routines) {
        // Each routine is called with no runPosting around it. Each must throw StoreError and must
        // not leave a transaction open behind it.
        EXPECT_THROW(run(), StoreError) << name;
        EXPECT_FALSE(db().transaction().isActive()) << name;
    }
    EXPECT_EQ(0, count("select count(*) from Data"));
    // The card still has NULL Borc and STarih, so neither the recomputation nor the add wrote
    // anything.
    EXPECT_EQ(1, count("select count(*) from Cari where Borc is null and STarih is null"));
}

TEST_F(AccountLedgerTest, AFailureBeforeTheCommitLeavesNeitherRowsNorTotals)
{
    const qint64 a = newAccount("A");
    EXPECT_THROW(runPosting(db(),
                            [&] {
                                move(a, Kind::BorcDekontu, AccountSide::Borc, tl(10));
                                RecomputeAccountBalance(db(), a, today);
                                // The exception is thrown after both the movement and the
                                // recomputation, so both writes have to be rolled back together
                                // when runPosting rethrows it.
                                throw std::runtime_error("yazıcı hatası");
                            }),
                 std::runtime_error);
    // Reopens the company file before counting, so the counts show only what was stored.
    reopen();
    EXPECT_EQ(0, count("select count(*) from Data"));
    EXPECT_EQ(1, count("select count(*) from Cari where Borc is null and STarih is null"));
}
