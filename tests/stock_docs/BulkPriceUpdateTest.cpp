// The bulk price update's rules: new prices by rate and by amount, the
// limits, refusals that write nothing, the till's shortcut buttons, and a
// run narrowed to a search.

#include "TestSupport.h"

#include "stock_docs/BulkPriceUpdate.h"
#include "stock_docs/StockLookup.h"
#include "store/Posting.h"

#include <stdexcept>

using namespace ferlo;

namespace {

using Action = BulkPriceAction;
using Mode = BulkPriceMode;
using Status = BulkPriceResult::Status;

Money amount(const char* text)
{
    Money m;
    if (!Money::parse(QString::fromLatin1(text), &m))
        throw std::invalid_argument(text);
    return m;
}

// Card 1 "ELMA" at 100,00 (sale and purchase) comes first in every list;
// card 2 "ARMUT" holds the price of the case; card 3 "ARMUT KURU" comes
// last. Cards 1 and 2 have till buttons, card 2 two of them.
class BulkPriceUpdateTest : public ferlo::test::CompanyFileTest {
protected:
    // Every test starts from these rows. The update reads card 2's NULL prices as zero. Card 2's
    // two till buttons, one per group, hold 0 until a sale price run writes the card's new price
    // into them.
    void SetUp() override
    {
        CompanyFileTest::SetUp();
        runPosting(db(), [this] {
            db().exec("insert into Stok (ID,StokAdi,AlisFiyati,SatisFiyati) values "
                      "(1,'ELMA',100,100),(2,'ARMUT',NULL,NULL),(3,'ARMUT KURU',20,30)");
            db().exec("insert into HSKisayol (SiraNo,stokNo,StokAdi,SatisFiyati,GrupAdi) values "
                      "(1,1,'ELMA',100,'MEYVE'),(2,2,'ARMUT',0,'MEYVE'),(1,2,'ARMUT',0,'İNDİRİM')");
        });
    }

    // Card 2's sale and purchase price as stored ("NULL" for none).
    void setPrice(const char* column, const char* price)
    {
        // The column name is spliced into the SQL because only values can be bound, and only card
        // 2 is touched. The literal "NULL" binds a null, and any other text goes through amount().
        Query q = db().query(QStringLiteral("update Stok set %1=:p where ID=2").arg(QLatin1String(column)));
        q.bind(":p", qstrcmp(price, "NULL") == 0 ? ParamValue(null) : ParamValue(amount(price)));
        q.exec();
    }

    QString price(qint64 id, const char* column)
    {
        // Returns column of card id as grouped text, e.g. "11,50", or "NULL" when it is null, so a
        // null price is told apart from a zero one.
        Query q = db().query(QStringLiteral("select %1 from Stok where ID=:ID").arg(QLatin1String(column)));
        q.bind(":ID", id);
        q.next();
        return q.isNull(0) ? QStringLiteral("NULL") : q.money(0).toGroupedText();
    }

    // The sale prices the buttons of card `id` show, joined.
    QString shortcuts(qint64 id)
    {
        // Ordering by the button row's ID keeps the joined text in a fixed order, e.g.
        // "11,50|11,50" for card 2's two buttons.
        Query q = db().query("select SatisFiyati from HSKisayol where stokNo=:ID order by ID");
        q.bind(":ID", id);
        QStringList prices;
        while (q.next())
            prices << q.money(0).toGroupedText();
        return prices.join(QLatin1Char('|'));
    }

    // The whole stock list with no bound values. The narrowed test passes a search's BoundSql in
    // its place.
    static BoundSql allCards() { return {QStringLiteral("select ID,Tarih,StokAdi,AlisFiyati,SatisFiyati,Birim from stok"), {}}; }
};

// Pure calculation with no file. Each result is shown as grouped text plus units(), because the
// grouped text keeps two decimals and would hide a difference in the third or fourth, such as
// 0,6173 against 0,6174. Worked: 10 raised by 15 % is 10 + 1,5 = 11,5. 549755813887 plus 0,9999 is
// still allowed, but plus 1 is refused. 300000000000 raised by 100 % gives 600000000000, which is
// refused.
TEST(BulkPriceRules, NewPricesByRateAndAmount)
{
    const struct {
        Action action;
        Mode mode;
        const char* price;
        const char* value;
        const char* expected; // nullptr: above the limit
    } cases[] = {
        {Action::RaiseSale, Mode::Rate, "10", "15", "11.5"},
        // 9,99 × 99,8 / 100 = 9,97002, taken to 9,9700.
        {Action::LowerSale, Mode::Rate, "9.99", "99.8", "0.02"},
        // The change is rounded once to four decimals, a half to even:
        // 1,2345 × 50 / 100 = 0,61725 → 0,6172; 1,2347 → 0,61735 → 0,6174.
        {Action::RaisePurchase, Mode::Rate, "1.2345", "50", "1.8517"},
        {Action::LowerPurchase, Mode::Rate, "1.2347", "50", "0.6173"},
        // Four decimals are kept, not rounded to cents.
        {Action::RaiseSale, Mode::Rate, "10", "12.345", "11.2345"},
        {Action::RaiseSale, Mode::Rate, "10", "1000", "110"},
        {Action::RaiseSale, Mode::Amount, "10", "2.5", "12.5"},
        {Action::LowerSale, Mode::Amount, "5", "5", "0"},
        {Action::LowerSale, Mode::Amount, "5", "6", "-1"},
        {Action::LowerPurchase, Mode::Rate, "0", "50", "0"},
        // The limit is checked on the new price, not the old one.
        {Action::RaiseSale, Mode::Amount, "549755813887", "0.9999", "549755813887.9999"},
        {Action::RaiseSale, Mode::Amount, "549755813887", "1", nullptr},
        {Action::RaisePurchase, Mode::Rate, "300000000000", "100", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<Money> got = NewBulkPrice(c.action, c.mode, amount(c.price), amount(c.value));
        const QString shown = got ? got->toGroupedText() + "/" + QString::number(got->units()) : QStringLiteral("limit");
        const QString expected =
            c.expected ? amount(c.expected).toGroupedText() + "/" + QString::number(amount(c.expected).units())
                       : QStringLiteral("limit");
        EXPECT_EQ(expected, shown) << c.price << " by " << c.value;
    }
}

// In Rate mode the value box caps a lowering of either price at 99,8 and a purchase raise at 1000.
// The message writes the cap in grouped form, e.g. "1.000". Amount mode has no cap, so the bound
// is empty.
TEST(BulkPriceRules, RateBoundsOfTheValueBox)
{
    const auto lower = BulkValueBoundOf(Action::LowerSale, Mode::Rate);
    ASSERT_TRUE(lower);
    EXPECT_EQ(amount("99.8"), lower->bound);
    EXPECT_EQ(QStringLiteral("En Fazla \"99,8\" Olabilir."), lower->message);
    EXPECT_EQ(lower->bound, BulkValueBoundOf(Action::LowerPurchase, Mode::Rate)->bound);
    const auto raise = BulkValueBoundOf(Action::RaisePurchase, Mode::Rate);
    ASSERT_TRUE(raise);
    EXPECT_EQ(amount("1000"), raise->bound);
    EXPECT_EQ(QStringLiteral("En Fazla \"1.000\" Olabilir."), raise->message);
    EXPECT_FALSE(BulkValueBoundOf(Action::LowerSale, Mode::Amount));
    EXPECT_FALSE(BulkValueBoundOf(Action::RaiseSale, Mode::Amount));
}

// Each case first resets card 1 to 100 and card 3 to 1000 and sets card 2 in the column the action
// changes, so no case sees another's result. Card 2 is the one refused in every failing case, so
// card 1 keeps 100,00 even though its own new price passed. Worked: lowering by 6 takes card 1 to
// 94 and card 3 to 994, but card 2 from 5 to -1.
TEST_F(BulkPriceUpdateTest, RunsAsATable)
{
    const struct {
        Action action;
        Mode mode;
        const char* price; // card 2's price before
        const char* value;
        Status status;
        const char* after1; // card 1's price after
        const char* after2; // card 2's price after
    } cases[] = {
        {Action::RaiseSale, Mode::Rate, "10", "15", Status::Updated, "115,00", "11,50"},
        {Action::LowerSale, Mode::Rate, "9.99", "99.8", Status::Updated, "0,20", "0,02"},
        {Action::LowerSale, Mode::Amount, "5", "5", Status::Updated, "95,00", "0,00"},
        {Action::RaisePurchase, Mode::Amount, "NULL", "2", Status::Updated, "102,00", "2,00"},
        // Card 1 would have been lowered: the whole run is rolled back.
        {Action::LowerSale, Mode::Amount, "5", "6", Status::BelowZero, "100,00", "5,00"},
        {Action::LowerPurchase, Mode::Amount, "NULL", "0.01", Status::BelowZero, "100,00", "NULL"},
        {Action::RaiseSale, Mode::Amount, "549755813887", "1", Status::AboveLimit, "100,00", "549.755.813.887,00"},
        {Action::RaisePurchase, Mode::Rate, "300000000000", "100", Status::AboveLimit, "100,00", "300.000.000.000,00"},
    };
    for (const auto& c : cases) {
        // Sale actions change SatisFiyati and purchase actions change AlisFiyati, and the checks
        // below read the same column.
        const char* column = IsSalePrice(c.action) ? "SatisFiyati" : "AlisFiyati";
        runPosting(db(), [&] {
            db().exec("update Stok set AlisFiyati=100, SatisFiyati=100 where ID=1");
            db().exec("update Stok set AlisFiyati=1000, SatisFiyati=1000 where ID=3");
            setPrice(column, c.price);
        });
        const BulkPriceResult r = RunBulkPriceUpdate(db(), allCards(), c.action, c.mode, amount(c.value));
        const std::string what = std::string(c.price) + " by " + c.value;
        EXPECT_EQ(c.status, r.status) << what;
        EXPECT_EQ(QString::fromUtf8(c.after1), price(1, column)) << what;
        EXPECT_EQ(QString::fromUtf8(c.after2), price(2, column)) << what;
        // A successful run counts all three cards, and a refused one counts none.
        EXPECT_EQ(c.status == Status::Updated ? 3 : 0, r.updatedCards) << what;
        if (c.status != Status::Updated) {
            EXPECT_EQ(2, r.refusedId) << what;
        }
    }
}

// A sale price run writes the card's new price into each of its buttons, both of card 2's, rather
// than raising the buttons' own 0. A purchase price run leaves the buttons alone.
TEST_F(BulkPriceUpdateTest, SalePricesReachTheShortcutButtonsPurchasePricesDoNot)
{
    runPosting(db(), [this] { setPrice("SatisFiyati", "10"); });
    RunBulkPriceUpdate(db(), allCards(), Action::RaiseSale, Mode::Rate, amount("15"));
    EXPECT_EQ(QStringLiteral("11,50|11,50"), shortcuts(2));
    EXPECT_EQ(QStringLiteral("115,00"), shortcuts(1));

    RunBulkPriceUpdate(db(), allCards(), Action::RaisePurchase, Mode::Amount, amount("7"));
    EXPECT_EQ(QStringLiteral("107,00"), price(1, "AlisFiyati"));
    EXPECT_EQ(QStringLiteral("11,50|11,50"), shortcuts(2));
    EXPECT_EQ(QStringLiteral("115,00"), shortcuts(1));

    // A refused run leaves the buttons too.
    RunBulkPriceUpdate(db(), allCards(), Action::LowerSale, Mode::Amount, amount("50"));
    // Lowering card 2's 11,50 by 50 goes below zero, so that run was refused and the buttons kept
    // 11,50.
    EXPECT_EQ(QStringLiteral("11,50|11,50"), shortcuts(2));
}

TEST_F(BulkPriceUpdateTest, RefusalsNameTheCard)
{
    runPosting(db(), [this] {
        setPrice("SatisFiyati", "5");
        setPrice("AlisFiyati", "50");
    });
    // Lowering the sale prices by 6 takes card 2 from 5 to -1, and the message names card 2 and
    // the sale price column.
    BulkPriceResult r = RunBulkPriceUpdate(db(), allCards(), Action::LowerSale, Mode::Amount, amount("6"));
    EXPECT_EQ(QStringLiteral("[2] Nolu Kaydın \"Satış Fiyati\" \"-\" ye Düşüyor! İşlem İptal Edildi."),
              r.message(Action::LowerSale));
    // Lowering the purchase prices by 30 takes card 1 to 70 and card 2 to 20, but card 3 from 20
    // to -10, so card 3 is named with the purchase column.
    r = RunBulkPriceUpdate(db(), allCards(), Action::LowerPurchase, Mode::Amount, amount("30"));
    EXPECT_EQ(3, r.refusedId);
    EXPECT_EQ(QStringLiteral("[3] Nolu Kaydın \"Alış Fiyatı\" \"-\" ye Düşüyor! İşlem İptal Edildi."),
              r.message(Action::LowerPurchase));

    // A stored price beyond what the file keeps exactly refuses any run.
    db().exec("update Stok set SatisFiyati=1e14 where ID=3");
    // Even a lowering by 1 is refused, so the stored price itself is checked as it is read, not
    // only the new price. This message names the card by code and name instead of the column.
    for (const Action action : {Action::RaiseSale, Action::LowerSale}) {
        r = RunBulkPriceUpdate(db(), allCards(), action, Mode::Amount, amount("1"));
        EXPECT_EQ(Status::AboveLimit, r.status);
        EXPECT_EQ(QStringLiteral("\"3\" Stok Nolu \"ARMUT KURU\" Stok Adlı Kaydın Fiyatı Sınırı Aşıyor. "
                                 "İşlem İptal Edildi."),
                  r.message(action));
    }
    // None of the refused runs wrote card 1.
    EXPECT_EQ(QStringLiteral("100,00"), price(1, "SatisFiyati"));
    // A default-built result gives an empty message.
    EXPECT_EQ(QString(), BulkPriceResult{}.message(Action::RaiseSale));
}

TEST_F(BulkPriceUpdateTest, ANarrowedRunUpdatesOnlyTheListedCards)
{
    runPosting(db(), [this] { setPrice("SatisFiyati", "10"); });
    // Names beginning with ARMUT match cards 2 and 3 only. They go from 10 to 11 and from 30 to
    // 31, while card 1 and its button keep 100,00.
    const BoundSql armut = FilterStockList(QStringLiteral("Stok Adı"), QStringLiteral("ARMUT"), QStringLiteral("Başında"));
    const BulkPriceResult r = RunBulkPriceUpdate(db(), armut, Action::RaiseSale, Mode::Amount, amount("1"));
    EXPECT_EQ(2, r.updatedCards);
    EXPECT_EQ(QStringLiteral("100,00"), price(1, "SatisFiyati"));
    EXPECT_EQ(QStringLiteral("11,00"), price(2, "SatisFiyati"));
    EXPECT_EQ(QStringLiteral("31,00"), price(3, "SatisFiyati"));
    EXPECT_EQ(QStringLiteral("100,00"), shortcuts(1));
}

TEST_F(BulkPriceUpdateTest, AValueOutsideItsBoundIsNoRun)
{
    // Values past the box's bound throw std::invalid_argument before anything is written: 99,9 is
    // above the 99,8 cap, 1000,0001 is above 1000, and an amount may not be negative.
    EXPECT_THROW(RunBulkPriceUpdate(db(), allCards(), Action::LowerSale, Mode::Rate, amount("99.9")),
                 std::invalid_argument);
    EXPECT_THROW(RunBulkPriceUpdate(db(), allCards(), Action::RaiseSale, Mode::Rate, amount("1000.0001")),
                 std::invalid_argument);
    EXPECT_THROW(RunBulkPriceUpdate(db(), allCards(), Action::RaiseSale, Mode::Amount, amount("-1")),
                 std::invalid_argument);
    EXPECT_EQ(QStringLiteral("100,00"), price(1, "SatisFiyati"));
}

TEST_F(BulkPriceUpdateTest, AFailedWriteRollsTheWholeRunBack)
{
    // A trigger that fails on card 3: cards 1 and 2 were already written.
    db().exec("create trigger stop_armut before update of SatisFiyati on Stok when new.ID=3 "
              "begin select raise(abort, 'kilitli'); end");
    // The trigger's abort comes out of the run as StoreError. Card 1's price and button being back
    // at 100,00 shows the run's earlier writes were undone.
    EXPECT_THROW(RunBulkPriceUpdate(db(), allCards(), Action::RaiseSale, Mode::Amount, amount("1")), StoreError);
    EXPECT_EQ(QStringLiteral("100,00"), price(1, "SatisFiyati"));
    EXPECT_EQ(QStringLiteral("100,00"), shortcuts(1));
}

} // namespace
