/*
 * Exercises the cash-box and bank ledger routines, running each test once per ledger through a
 * parameterised fixture built on the company-file fixture. Writes go through runPosting, which
 * runs a lambda inside a transaction and returns its value. A throw inside that lambda rolls back
 * everything, and the write routines throw StoreError when no transaction is open. Tests insert
 * movement rows, then either recompute a place's Giren, Cikan and Kalan from its rows or add an
 * amount to one stored total, and read the totals back to compare exact Money values. A last plain
 * test pins each movement-kind text to its direction in each ledger.
 */
#include "TestSupport.h"

#include "cash_bank/CashBankLedger.h"
#include "store/Posting.h"

#include <functional>
#include <stdexcept>
#include <utility>

namespace ferlo {
// Readable ledger names in failure messages.
inline void PrintTo(Ledger ledger, std::ostream* os)
{
    *os << (ledger == Ledger::Cash ? "Kasa" : "Banka");
}
} // namespace ferlo

using namespace ferlo;
using ferlo::test::CompanyFileTest;

namespace {

// Parses text with a decimal comma, e.g. "0,25"; unparsable text fails the current test and yields
// a default Money.
Money money(const char* text)
{
    Money m;
    EXPECT_TRUE(Money::parse(QString::fromLatin1(text), &m)) << text;
    return m;
}

// The tables and columns of one ledger, for checking what was written.
struct LedgerNames {
    // Table of the place cards that hold the three totals.
    const char* card;
    // Table of movement rows.
    const char* data;
    // Column linking a row to its own place.
    const char* own;
    // Column naming the other place of a transfer.
    const char* transfer;
    // Column linking a row to a place of the other ledger.
    const char* other;
    // Code column of that other-ledger link.
    const char* otherKod;
};

const LedgerNames kCashNames{"Kasa", "KasaData", "KasaID", "VirKasaID", "BankaID", "BankaKod"};
// The bank names mirror the cash names, with the two ledgers swapped in the last two columns.
const LedgerNames kBankNames{"Banka", "BankaData", "BankaID", "VirBankaID", "KasaID", "KasaKod"};

// The same tests run on the cash boxes and on the bank accounts.
class PlaceLedgerTest : public CompanyFileTest, public ::testing::WithParamInterface<Ledger> {
protected:
    Ledger ledger() const { return GetParam(); }
    bool cash() const { return GetParam() == Ledger::Cash; }
    // Selects the table and column names of the ledger under test.
    const LedgerNames& names() const { return cash() ? kCashNames : kBankNames; }

    // The kind constants for plain in, plain out and the two transfer halves of the current
    // ledger.
    const QString& inKind() const { return cash() ? CashMovementKind::Giris : BankMovementKind::Giris; }
    const QString& outKind() const { return cash() ? CashMovementKind::Cikis : BankMovementKind::Cikis; }
    const QString& transferIn() const { return cash() ? CashMovementKind::VirmanGirisi : BankMovementKind::VirmanGirisi; }
    const QString& transferOut() const
    {
        return cash() ? CashMovementKind::VirmanCikisi : BankMovementKind::VirmanCikisi;
    }

    // Calls the ledger's own public routine, so both twins are exercised.
    bool recompute(qint64 id)
    {
        return cash() ? RecomputeCashBoxBalance(db(), id) : RecomputeBankBalance(db(), id);
    }
    void addTo(qint64 id, const QString& column, Money amount)
    {
        if (cash())
            AddToCashBoxBalance(db(), id, column, amount);
        else
            AddToBankBalance(db(), id, column, amount);
    }

    PlaceTotals totals(qint64 id)
    {
        // A card that does not exist gives no value; the test fails and zeroes are compared
        // instead.
        const std::optional<PlaceTotals> t = ReadPlaceTotals(db(), ledger(), id);
        EXPECT_TRUE(t.has_value()) << id;
        return t.value_or(PlaceTotals{});
    }

    // How many of the card's three totals are NULL.
    qint64 nullTotals(qint64 id)
    {
        // Each IS NULL test yields 0 or 1, so the sum runs from 0 to 3.
        Query q = db().query(QStringLiteral("select (Giren is null)+(Cikan is null)+(Kalan is null) as n "
                                            "from %1 where ID=:ID")
                                 .arg(QLatin1String(names().card)));
        q.bind(":ID", id);
        EXPECT_TRUE(q.next());
        return q.integer("n");
    }

    qint64 rowCount()
    {
        return count(QStringLiteral("select count(*) from %1").arg(QLatin1String(names().data)).toUtf8().constData());
    }

    // A second place: a new cash box "KASA2", or the second bank account.
    qint64 secondPlace()
    {
        if (!cash())
            return 2;
        // Inserts the card inside a transaction, as every write here needs, and returns its new
        // ID.
        return runPosting(db(), [&] {
            Query q = db().query("insert into Kasa (Tarih,KasaAdi) values (:Tarih,:KasaAdi)");
            // Only date and name are set, so the new card's three totals start NULL.
            q.bind(":Tarih", QDate(2026, 3, 1)).bind(":KasaAdi", "KASA2");
            q.exec();
            return db().lastInsertId();
        });
    }

    static PlaceMovement movement(const QString& tur, CashDirection direction, Money amount, qint64 placeId)
    {
        PlaceMovement m;
        // Fixed date, time and description, which the insert test reads back.
        m.tarih = QDate(2026, 3, 14);
        m.saat = QTime(10, 30, 0);
        m.tur = tur;
        m.aciklama = QStringLiteral("deneme");
        m.direction = direction;
        m.amount = amount;
        m.placeId = placeId;
        return m;
    }

    qint64 insert(const PlaceMovement& m)
    {
        // Each insert runs in its own transaction.
        return runPosting(db(), [&] { return InsertPlaceMovement(db(), ledger(), m); });
    }
    qint64 moneyIn(qint64 placeId, const char* amount)
    {
        // Pairs the plain money-in kind with the Giren direction; the insert refuses mismatched
        // pairs.
        return insert(movement(inKind(), CashDirection::Giren, money(amount), placeId));
    }
    qint64 moneyOut(qint64 placeId, const char* amount)
    {
        return insert(movement(outKind(), CashDirection::Cikan, money(amount), placeId));
    }
};

void expectTotals(const PlaceTotals& t, const char* giren, const char* cikan, const char* kalan)
{
    // Compares each of the three totals exactly with parsed decimal texts.
    EXPECT_EQ(money(giren), t.Giren) << "Giren";
    EXPECT_EQ(money(cikan), t.Cikan) << "Cikan";
    EXPECT_EQ(money(kalan), t.Kalan) << "Kalan";
}

} // namespace

TEST_P(PlaceLedgerTest, APlaceWithoutRowsRecomputesToZeroNotNull)
{
    ASSERT_EQ(3, nullTotals(1)) << "a new company file leaves the totals NULL";
    // Recompute on a card with no rows writes 0 into all three totals.
    EXPECT_TRUE(runPosting(db(), [&] { return recompute(1); }));
    EXPECT_EQ(0, nullTotals(1));
    expectTotals(totals(1), "0", "0", "0");
}

TEST_P(PlaceLedgerTest, RecomputeSumsOnlyTheOwnRowsOfThePlace)
{
    const qint64 other = secondPlace();
    moneyIn(1, "1000");
    moneyIn(1, "0,25");
    moneyOut(1, "250,5");
    // A row of the other place that names place 1 as its other place (the
    // bank of a cash row, the cash box of a bank row) is not place 1's.
    PlaceMovement foreign = movement(inKind(), CashDirection::Giren, money("99"), other);
    foreign.otherPlaceId = 1;
    insert(foreign);

    runPosting(db(), [&] { recompute(1); });
    // Place 1: 1000 + 0,25 in and 250,5 out, so Kalan is 1000,25 - 250,5 = 749,75; the 99 of the
    // foreign row is not counted.
    expectTotals(totals(1), "1000,25", "250,5", "749,75");
    EXPECT_EQ(3, nullTotals(other)) << "only the place asked for is written";

    runPosting(db(), [&] { recompute(other); });
    // The foreign row belongs to other through its own column: 99 in and nothing out.
    expectTotals(totals(other), "99", "0", "99");
}

TEST_P(PlaceLedgerTest, OnlyMoneyOutRowsGiveZeroInAndANegativeBalance)
{
    moneyOut(1, "100,5");
    moneyOut(1, "20,25");
    runPosting(db(), [&] { recompute(1); });
    EXPECT_EQ(0, nullTotals(1));
    // 100,5 + 20,25 = 120,75 out and nothing in gives a Kalan of -120,75.
    expectTotals(totals(1), "0", "120,75", "-120,75");
}

TEST_P(PlaceLedgerTest, ATransferKeepsTheSumOfBalancesAndItsRowsAreFound)
{
    const qint64 target = secondPlace();
    moneyIn(1, "500");
    runPosting(db(), [&] {
        recompute(1);
        recompute(target);
    });
    // 500 in place 1 and 0 in target make a sum of 500, which every transfer must keep.
    const Money before = totals(1).Kalan + totals(target).Kalan;

    const struct {
        qint64 kod;
        const char* amount;
    } transfers[] = {{7, "200"}, {8, "0"}};
    for (const auto& tr : transfers) {
        PlaceMovement out = movement(transferOut(), CashDirection::Cikan, money(tr.amount), 1);
        out.kod = tr.kod;
        out.transferPlaceId = target;
        PlaceMovement in = movement(transferIn(), CashDirection::Giren, money(tr.amount), target);
        in.kod = tr.kod;
        in.transferPlaceId = 1;
        // Both halves share the kod and name each other's place; they and both recomputes commit
        // in one transaction.
        const auto [outId, inId] = runPosting(db(), [&] {
            const qint64 o = InsertPlaceMovement(db(), ledger(), out);
            const qint64 i = InsertPlaceMovement(db(), ledger(), in);
            recompute(1);
            recompute(target);
            return std::pair{o, i};
        });

        EXPECT_EQ(before, totals(1).Kalan + totals(target).Kalan) << tr.amount;
        const std::optional<TransferPair> pair = FindTransferPair(db(), ledger(), tr.kod);
        ASSERT_TRUE(pair.has_value()) << tr.amount;
        EXPECT_EQ(outId, pair->outRowId) << tr.amount;
        EXPECT_EQ(inId, pair->inRowId) << tr.amount;
    }
    // After both transfers place 1 has 500 in and 200 out, and target has 200 in.
    expectTotals(totals(1), "500", "200", "300");
    expectTotals(totals(target), "200", "0", "200");

    // A voucher code that is no transfer, an unknown code, and the same code
    // looked up in the other ledger find nothing.
    PlaceMovement voucher = movement(inKind(), CashDirection::Giren, money("5"), 1);
    voucher.kod = 9;
    insert(voucher);
    EXPECT_FALSE(FindTransferPair(db(), ledger(), 9).has_value());
    EXPECT_FALSE(FindTransferPair(db(), ledger(), 10).has_value());
    // Kod 7 exists only in this ledger's movement table.
    EXPECT_FALSE(FindTransferPair(db(), cash() ? Ledger::Bank : Ledger::Cash, 7).has_value());
}

TEST_P(PlaceLedgerTest, TheAddRoutineRaisesFreshNullTotals)
{
    const qint64 other = secondPlace();
    const struct {
        qint64 id;
        const char* column;
        const char* giren;
        const char* cikan;
        const char* kalan;
    } cases[] = {{1, "Giren", "12,5", "0", "12,5"}, {other, "Cikan", "0", "12,5", "-12,5"}};
    for (const auto& c : cases) {
        runPosting(db(), [&] { addTo(c.id, QString::fromLatin1(c.column), money("12,5")); });
        SCOPED_TRACE(c.column);
        expectTotals(totals(c.id), c.giren, c.cikan, c.kalan);
    }

    // Further adds build on what is stored.
    runPosting(db(), [&] {
        addTo(1, directionColumn(CashDirection::Cikan), money("2,5"));
        // 12,5 - 2,5 + 0,0001 gives Giren 12,5001, Cikan 2,5 and Kalan 10,0001, so the smallest
        // unit is kept.
        addTo(1, directionColumn(CashDirection::Giren), money("0,0001"));
    });
    expectTotals(totals(1), "12,5001", "2,5", "10,0001");
}

TEST_P(PlaceLedgerTest, TheAddRoutineTrustsTheStoredTotals)
{
    runPosting(db(), [&] {
        Query q = db().query(QStringLiteral("update %1 set Giren=:Giren,Cikan=:Cikan,Kalan=:Kalan where ID=1")
                                 .arg(QLatin1String(names().card)));
        // Stores totals that disagree: 100 in and 0 out, yet Kalan 50.
        q.bind(":Giren", money("100")).bind(":Cikan", money("0")).bind(":Kalan", money("50"));
        q.exec();
        addTo(1, QStringLiteral("Giren"), money("10"));
    });
    // Adding 10 to Giren moves both Giren and Kalan by 10 from what is stored (Kalan 60, not 110 -
    // 0), so the add never recomputes Kalan from the other two.
    expectTotals(totals(1), "110", "0", "60");
}

TEST_P(PlaceLedgerTest, AnUnknownColumnOrCardChangesNothing)
{
    runPosting(db(), [&] { addTo(1, QStringLiteral("Giren"), money("5")); });
    // Column names must match exactly: other case, a trailing space, an unrelated column, Kalan
    // itself and an empty name all leave the totals as they were.
    for (const char* column : {"giren", "CIKAN", "Kalan", "Borc", "Giren ", ""}) {
        runPosting(db(), [&] { addTo(1, QString::fromLatin1(column), money("7")); });
        SCOPED_TRACE(column);
        expectTotals(totals(1), "5", "0", "5");
    }
    EXPECT_EQ(1, nullTotals(1)) << "Cikan stays as it was (NULL)";

    // Card count before the calls, to show the add below creates no card 999.
    const qint64 cards = count(cash() ? "select count(*) from Kasa" : "select count(*) from Banka");
    EXPECT_NO_THROW(runPosting(db(), [&] {
        addTo(999, QStringLiteral("Giren"), money("1"));
        // Recompute of an unknown card still reports true and writes nothing.
        EXPECT_TRUE(recompute(999));
    }));
    EXPECT_EQ(cards, count(cash() ? "select count(*) from Kasa" : "select count(*) from Banka"));
    EXPECT_FALSE(ReadPlaceTotals(db(), ledger(), 999).has_value());
}

TEST_P(PlaceLedgerTest, TenThousandStepsOfOneTenThousandthSumWithoutLoss)
{
    runPosting(db(), [&] {
        // Money::fromUnits(1) is one ten-thousandth, so 10000 of these rows make exactly 1.
        const PlaceMovement step = movement(inKind(), CashDirection::Giren, Money::fromUnits(1), 1);
        for (int i = 0; i < 10000; ++i) {
            InsertPlaceMovement(db(), ledger(), step);
            // Each step also adds one unit to Cikan, so the add routine alone ends at Cikan 1 and
            // Kalan -1 while Giren stays 0.
            addTo(1, QStringLiteral("Cikan"), Money::fromUnits(1));
        }
    });
    {
        SCOPED_TRACE("the add routine, step by step");
        expectTotals(totals(1), "0", "1", "-1");
    }
    // Recompute replaces those totals with the row sums: 10000 money-in rows give Giren 1, Cikan 0
    // and Kalan 1.
    runPosting(db(), [&] { recompute(1); });
    SCOPED_TRACE("the sum in SQL");
    expectTotals(totals(1), "1", "0", "1");
}

TEST_P(PlaceLedgerTest, AFailureAfterRecomputeLeavesNeitherRowsNorTotals)
{
    // The rows, the recomputed totals and the throw share one transaction, so the throw rolls back
    // all of them.
    EXPECT_THROW(runPosting(db(), [&] {
                     moneyIn(1, "75");
                     moneyOut(1, "5");
                     recompute(1);
                     throw std::runtime_error("fault after the recomputation");
                 }),
                 std::runtime_error);
    EXPECT_EQ(0, rowCount());
    // The totals are NULL again, as on a new company file, not the recomputed values.
    EXPECT_EQ(3, nullTotals(1));
}

TEST_P(PlaceLedgerTest, TheWriteRoutinesRefuseToRunOutsideATransaction)
{
    const PlaceMovement in = movement(inKind(), CashDirection::Giren, money("5"), 1);
    // Each write routine, called with no transaction open.
    const std::pair<const char*, std::function<void()>> routines[] = {
        {"InsertPlaceMovement", [&] { InsertPlaceMovement(db(), ledger(), in); }},
        {"recompute", [&] { recompute(1); }},
        {"add", [&] { addTo(1, QStringLiteral("Giren"), money("5")); }},
    };
    for (const auto& [name, run] : routines) {
        EXPECT_THROW(run(), StoreError) << name;
        // The refusal must not leave a transaction behind.
        EXPECT_FALSE(db().transaction().isActive()) << name;
    }
    EXPECT_EQ(0, rowCount());
    EXPECT_EQ(3, nullTotals(1));
}

TEST_P(PlaceLedgerTest, InsertWritesEveryLinkAndLeavesTheOtherAmountNull)
{
    // A zero-amount money-out row with every link set and no description.
    PlaceMovement m = movement(outKind(), CashDirection::Cikan, money("0"), 1);
    m.kod = 11;
    m.aciklama.reset();
    m.transferPlaceId = 3;
    m.cariId = 4;
    m.cekSenKod = 5;
    m.otherPlaceId = 2;
    m.otherKod = 6;
    m.fistKod = 7;
    m.taksitlerKod = 8;
    const qint64 id = insert(m);
    const LedgerNames& n = names();

    Query q = db().query(QStringLiteral("select * from %1 where ID=:ID").arg(QLatin1String(n.data)));
    q.bind(":ID", id);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(11, q.integer("Kod"));
    EXPECT_TRUE(q.isNull("OzelKod"));
    EXPECT_EQ(QDate(2026, 3, 14), q.date("Tarih"));
    EXPECT_EQ(QTime(10, 30, 0), q.time("Saat"));
    EXPECT_EQ(outKind(), q.text("Tur"));
    EXPECT_TRUE(q.isNull("Aciklama"));
    // Only the column of the row's direction gets the amount; the other stays NULL.
    EXPECT_TRUE(q.isNull("Giren"));
    ASSERT_FALSE(q.isNull("Cikan")) << "an amount of 0 is still written";
    EXPECT_EQ(Money(), q.money("Cikan"));
    // Own-place and other-place columns come from the ledger's names, so the same checks fit both
    // tables.
    EXPECT_EQ(1, q.integer(n.own));
    EXPECT_EQ(3, q.integer(n.transfer));
    EXPECT_EQ(4, q.integer("CariID"));
    EXPECT_EQ(5, q.integer("CekSenKod"));
    EXPECT_EQ(2, q.integer(n.other));
    EXPECT_EQ(6, q.integer(n.otherKod));
    EXPECT_EQ(7, q.integer("FistKod"));
    EXPECT_EQ(8, q.integer("TaksitlerKod"));

    // A money-in row without links: Cikan and every link stay NULL.
    const qint64 plain = moneyIn(1, "3,75");
    Query p = db().query(QStringLiteral("select * from %1 where ID=:ID").arg(QLatin1String(n.data)));
    p.bind(":ID", plain);
    ASSERT_TRUE(p.next());
    EXPECT_EQ(money("3,75"), p.money("Giren"));
    EXPECT_EQ(QStringLiteral("deneme"), p.text("Aciklama"));
    // Without links, every link column is NULL, as are Kod and OzelKod.
    for (const char* column : {"Cikan", "Kod", "OzelKod", n.transfer, "CariID", "CekSenKod", n.other, n.otherKod,
                               "FistKod", "TaksitlerKod"})
        EXPECT_TRUE(p.isNull(column)) << column;
}

TEST_P(PlaceLedgerTest, InsertRefusesANegativeAmountAndAWrongDirection)
{
    // A kind that exists only in the other ledger.
    const QString& foreignKind = cash() ? BankMovementKind::GelenHavaleEft : CashMovementKind::AcilisAlacak;
    const struct {
        QString tur;
        CashDirection direction;
        const char* amount;
    } refused[] = {
        {inKind(), CashDirection::Giren, "-0,0001"},
        {inKind(), CashDirection::Cikan, "1"},
        {outKind(), CashDirection::Giren, "1"},
        {transferIn(), CashDirection::Cikan, "1"},
        {transferOut(), CashDirection::Giren, "1"},
        // Money taken to the bank leaves the cash box and enters the bank.
        {QStringLiteral("Bankaya Yatırılan"), cash() ? CashDirection::Giren : CashDirection::Cikan, "1"},
        {foreignKind, CashDirection::Giren, "1"},
        {QStringLiteral("Virman"), CashDirection::Giren, "1"},
        {QString(), CashDirection::Giren, "1"},
    };
    // Every refused insert throws StoreError, and none may leave a row.
    for (const auto& r : refused)
        EXPECT_THROW(insert(movement(r.tur, r.direction, money(r.amount), 1)), StoreError)
            << r.tur.toStdString() << ' ' << r.amount;
    EXPECT_EQ(0, rowCount());
}

// Names the two instances Kasa and Banka in the test output.
INSTANTIATE_TEST_SUITE_P(Ledgers, PlaceLedgerTest, ::testing::Values(Ledger::Cash, Ledger::Bank),
                         [](const ::testing::TestParamInfo<Ledger>& info) {
                             return info.param == Ledger::Cash ? "Kasa" : "Banka";
                         });

TEST(CashBankKinds, EveryStoredKindWithItsColumn)
{
    using D = CashDirection;
    // constant points at the library's kind text, text is its expected UTF-8 spelling, and
    // direction is the column it fills.
    struct Kind {
        const QString* constant;
        const char* text;
        D direction;
    };
    // Cash and bank both define "Bankaya Yatırılan" and "Bankadan Çekilen" with opposite
    // directions, as money leaves one ledger and enters the other.
    const Kind cashKinds[] = {
        {&CashMovementKind::Giris, "Giriş", D::Giren},
        {&CashMovementKind::Cikis, "Çıkış", D::Cikan},
        {&CashMovementKind::AcilisAlacak, "Açılış Alacak", D::Giren},
        {&CashMovementKind::AcilisBorc, "Açılış Borç", D::Cikan},
        {&CashMovementKind::NakitTahsilat, "Nakit Tahsilat", D::Giren},
        {&CashMovementKind::NakitOdeme, "Nakit Ödeme", D::Cikan},
        {&CashMovementKind::BankadanCekilen, "Bankadan Çekilen", D::Giren},
        {&CashMovementKind::BankayaYatirilan, "Bankaya Yatırılan", D::Cikan},
        {&CashMovementKind::VirmanGirisi, "Virman Girişi", D::Giren},
        {&CashMovementKind::VirmanCikisi, "Virman Çıkışı", D::Cikan},
        {&CashMovementKind::NakitKKartiIleTahsilat, "Nakit-K.Kartı İle Tahsilat", D::Giren},
        {&CashMovementKind::NakitKKartiIleOdeme, "Nakit-K.Kartı İle Ödeme", D::Cikan},
        {&CashMovementKind::CekTahsilat, "Çek Tahsilat", D::Giren},
        {&CashMovementKind::SenetTahsilat, "Senet Tahsilat", D::Giren},
        {&CashMovementKind::CekOdeme, "Çek Ödeme", D::Cikan},
        {&CashMovementKind::SenetOdeme, "Senet Ödeme", D::Cikan},
    };
    // The bank list keeps near-identical texts as separate kinds, such as "Gön. Havale/Eft" beside
    // "Gönderilen Havale/Eft" and "K.Karti İle Odeme" beside "K.Kartı İle Ödeme".
    const Kind bankKinds[] = {
        {&BankMovementKind::Giris, "Giriş", D::Giren},
        {&BankMovementKind::Cikis, "Çıkış", D::Cikan},
        {&BankMovementKind::AcilisAlacakGirisi, "Açılış Alacak Girişi", D::Giren},
        {&BankMovementKind::AcilisBorcCikisi, "Açılış Borç Çıkışı", D::Cikan},
        {&BankMovementKind::GelenHavaleEft, "Gelen Havale/Eft", D::Giren},
        {&BankMovementKind::GonHavaleEft, "Gön. Havale/Eft", D::Cikan},
        {&BankMovementKind::GonderilenHavaleEft, "Gönderilen Havale/Eft", D::Cikan},
        {&BankMovementKind::KKartiIleTahsilat, "K.Kartı İle Tahsilat", D::Giren},
        {&BankMovementKind::KKartiIleOdemeDekont, "K.Karti İle Odeme", D::Cikan},
        {&BankMovementKind::KKartiIleOdeme, "K.Kartı İle Ödeme", D::Cikan},
        {&BankMovementKind::HavaleEftIleTahsilat, "Havale/Eft İle Tahsilat", D::Giren},
        {&BankMovementKind::HavaleEftIleOdeme, "Havale/Eft İle Ödeme", D::Cikan},
        {&BankMovementKind::BankayaYatirilan, "Bankaya Yatırılan", D::Giren},
        {&BankMovementKind::BankadanCekilen, "Bankadan Çekilen", D::Cikan},
        {&BankMovementKind::VirmanGirisi, "Virman Girişi", D::Giren},
        {&BankMovementKind::VirmanCikisi, "Virman Çıkışı", D::Cikan},
        {&BankMovementKind::NakitKKartiIleTahsilat, "Nakit-K.Kartı İle Tahsilat", D::Giren},
        {&BankMovementKind::NakitKKartiIleOdeme, "Nakit-K.Kartı İle Ödeme", D::Cikan},
        {&BankMovementKind::CekTahsilat, "Çek Tahsilat", D::Giren},
        {&BankMovementKind::SenetTahsilat, "Senet Tahsilat", D::Giren},
        {&BankMovementKind::CekOdeme, "Çek Ödeme", D::Cikan},
        {&BankMovementKind::SenetOdeme, "Senet Ödeme", D::Cikan},
    };
    for (const Kind& k : cashKinds) {
        const QString text = QString::fromUtf8(k.text);
        EXPECT_EQ(text, *k.constant);
        // The ledger-specific lookup and the generic one taking a Ledger must agree.
        EXPECT_EQ(k.direction, cashKindDirection(text)) << k.text;
        EXPECT_EQ(k.direction, kindDirection(Ledger::Cash, text)) << k.text;
    }
    for (const Kind& k : bankKinds) {
        const QString text = QString::fromUtf8(k.text);
        EXPECT_EQ(text, *k.constant);
        EXPECT_EQ(k.direction, bankKindDirection(text)) << k.text;
        EXPECT_EQ(k.direction, kindDirection(Ledger::Bank, text)) << k.text;
    }

    // Texts of the other ledger only, and near misses, are no kind.
    for (const char* text : {"Gelen Havale/Eft", "K.Karti İle Odeme", "Gönderilen Havale/Eft", "Giris", "giriş",
                             "Virman Girisi", ""})
        EXPECT_EQ(std::nullopt, cashKindDirection(QString::fromUtf8(text))) << text;
    // Cash-only texts, and a spelling that mixes the two card-payment variants, are not bank
    // kinds.
    for (const char* text : {"Açılış Alacak", "Açılış Borç", "Nakit Tahsilat", "Nakit Ödeme", "K.Kartı İle Odeme",
                             "Gonderilen Havale/Eft", ""})
        EXPECT_EQ(std::nullopt, bankKindDirection(QString::fromUtf8(text))) << text;

    // These are the column names the add routine accepts, as used in the tests above.
    EXPECT_EQ(QStringLiteral("Giren"), directionColumn(D::Giren));
    EXPECT_EQ(QStringLiteral("Cikan"), directionColumn(D::Cikan));
}
