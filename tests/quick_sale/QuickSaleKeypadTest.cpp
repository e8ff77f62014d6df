/*
 * Tests the quick-sale keypad and quantity keys against a one-line basket, all through the one
 * shared Till. ApplyQuickSaleKey is fed one key at a time, and the tests read back what each key
 * did to the current line's quantity or unit price, the tendered amount, the split payment parts
 * and the entry or discount box text. The fixture builds the basket, and keys() points the keypad
 * at a target and drives every key in turn. The separate quantity functions and the line total
 * limit are checked on the same basket.
 */
#include "TillFixture.h"

#include "quick_sale/QuickSaleKeypad.h"

#include <QLocale>

namespace ferlo::test {
namespace {

// A basket of one line: 3 × 20,50 (61,50).
class KeypadTest : public ::testing::Test {
protected:
    // Quantity 3 at 20,50, recomputed so genel_toplam is already 61,50 before any key is pressed.
    void SetUp() override
    {
        TBasketLine line;
        line.StokNo = 1;
        line.Miktar = qty("3");
        line.BirimFiyat = money("20.50");
        till.basket.append(line);
        RecomputeBasketTotals(till.basket);
    }
    // Only the result of the last key is returned. State from earlier keys is visible only through
    // till.
    KeypadResult keys(const QStringList& list, const QString& target)
    {
        till.keypad.target = target;
        KeypadResult last;
        for (const QString& k : list) {
            // A comma is never sent as key text: it raises commaPending and sends an empty key,
            // which the keypad is expected to consume.
            if (k == QLatin1String(",")) {
                till.keypad.commaPending = true;
                last = ApplyQuickSaleKey(till, QString());
            } else {
                last = ApplyQuickSaleKey(till, k);
            }
        }
        return last;
    }
    // Always the first line, so each test needs a non-empty basket.
    const TBasketLine& line() { return till.basket.lines[0]; }
    Till till;
};

// Each row gives the keys, the entry mode, and the quantity, price, basket total and keypad buffer
// expected after the last key.
TEST_F(KeypadTest, BasketQuantityAndPriceFromTheKeys)
{
    struct Case {
        QStringList keys;
        BasketEntryMode mode;
        const char* miktar;
        const char* fiyat;
        const char* total;
        const char* buffer;
    } cases[] = {
        {{"1"}, BasketEntryMode::Miktar, "1", "20.50", "20.50", "1"},
        {{"1", "2", "5"}, BasketEntryMode::Miktar, "125", "20.50", "2562.50", "125"},
        {{"1", "2", ",", "5"}, BasketEntryMode::Miktar, "12.5", "20.50", "256.25", "12,5"},
        {{"1", "2", ",", ",", "5"}, BasketEntryMode::Miktar, "12.5", "20.50", "256.25", "12,5"}, // second comma ignored
        {{"0"}, BasketEntryMode::Miktar, "1", "20.50", "20.50", "0"},              // the line check makes it 1
        {{"0", "5"}, BasketEntryMode::Miktar, "5", "20.50", "102.50", "05"},
        {{"1", ",", "2", "5", "5"}, BasketEntryMode::Miktar, "1.25", "20.50", "25.62", "1,25"}, // two decimals at most
        // The eleventh digit would take the line beyond the limit: refused
        // and not kept; the buffer never takes a twelfth.
        {{"9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9"}, BasketEntryMode::Miktar, "9999999999", "20.50",
         "204999999979.50", "9999999999"},
        {{"7", ",", "2", "5"}, BasketEntryMode::BirimFiyat, "3", "7.25", "21.75", "7,25"},
        {{"1", "2", "Sil"}, BasketEntryMode::BirimFiyat, "3", "1", "3", ""},
        {{"1", "2", "Sil"}, BasketEntryMode::Miktar, "1", "20.50", "20.50", ""},
    };
    // Calling SetUp again appends a fresh 3 × 20,50 line. Erasing the first line drops the one the
    // previous case changed, and current is pointed back at index 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.join(QLatin1Char(' ')).toStdString());
        SetUp();
        till.basket.lines.erase(till.basket.lines.begin());
        till.basket.current = 0;
        RecomputeBasketTotals(till.basket);
        // The keypad is reset so a buffer or pending comma from the previous case cannot leak in,
        // and then the case's mode is set.
        till.keypad = KeypadState();
        till.keypad.mode = c.mode;
        // In the ten-nines row, the total 9999999999 × 20,50 gives 204999999979,50, which is still
        // inside the limit that the next nine would break.
        const KeypadResult r = keys(c.keys, KeypadTarget::DBGridHizliSatis);
        EXPECT_TRUE(r.feedback.error.isEmpty());
        EXPECT_EQ(line().Miktar, qty(c.miktar));
        EXPECT_EQ(line().BirimFiyat, money(c.fiyat));
        EXPECT_EQ(till.basket.genel_toplam, money(c.total));
        EXPECT_EQ(till.keypad.buffer, QString::fromLatin1(c.buffer));
        // The comma flag must be cleared even when the second comma in a row is ignored.
        EXPECT_FALSE(till.keypad.commaPending);
    }
}

// The same key gives one confirm beep in quantity mode and none in price mode.
TEST_F(KeypadTest, AQuantityDigitBeepsAPriceDigitDoesNot)
{
    EXPECT_EQ(keys({"2"}, KeypadTarget::DBGridHizliSatis).feedback.beeps, std::vector<TillBeep>{TillBeep::confirm()});
    till.keypad.mode = BasketEntryMode::BirimFiyat;
    EXPECT_TRUE(keys({"2"}, KeypadTarget::DBGridHizliSatis).feedback.beeps.empty());
}

TEST_F(KeypadTest, TheCommaIsTheDecimalMarkInAnyLocale)
{
    // The default locale is restored before the check, so a failed expectation cannot leave other
    // tests running in US English, where the decimal mark is a dot.
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    keys({"2", ",", "5"}, KeypadTarget::DBGridHizliSatis);
    QLocale::setDefault(old);
    EXPECT_EQ(line().Miktar, qty("2.5"));
}

TEST_F(KeypadTest, EntryAndDiscountBoxes)
{
    till.keypad.target = KeypadTarget::EditBarkod;
    // The third argument is the box's current text. The key is appended to it, focus is requested,
    // and the line buffer is left untouched.
    KeypadResult r = ApplyQuickSaleKey(till, QStringLiteral("000"), QStringLiteral("869123456789"));
    EXPECT_EQ(r.boxText, QStringLiteral("869123456789000")); // entry boxes take every key
    EXPECT_TRUE(r.focusTarget);
    EXPECT_TRUE(till.keypad.buffer.isEmpty());
    till.keypad.commaPending = true;
    // A pending comma with an empty key gives no box text at all, while Sil gives a present but
    // empty text.
    EXPECT_FALSE(ApplyQuickSaleKey(till, QString(), QStringLiteral("12")).boxText);
    EXPECT_EQ(ApplyQuickSaleKey(till, QStringLiteral("Sil"), QStringLiteral("12")).boxText, QString());

    // A discount of 150 is shown as 99,9.
    EXPECT_EQ(keys({"1", "5", "0"}, KeypadTarget::EditIndirim).boxText, QStringLiteral("99,9"));
    // The discount box builds on the shared buffer, so it is cleared before the next box.
    till.keypad.buffer.clear();
    // A trailing comma stays in the box text while a decimal is still to come.
    EXPECT_EQ(keys({"1", "2", ","}, KeypadTarget::EditIndirim1).boxText, QStringLiteral("12,"));
    EXPECT_EQ(keys({"Sil"}, KeypadTarget::EditIndirim1).boxText, QString());
    EXPECT_TRUE(till.keypad.buffer.isEmpty());
}

TEST_F(KeypadTest, TenderedAmountAndBanknotes)
{
    // 100,501 stops at two decimals, so 100,50 is tendered and the change is 100,50 − 61,50 = 39.
    keys({"1", "0", "0", ",", "5", "0", "1"}, KeypadTarget::DBEditAlinanPara);
    EXPECT_EQ(till.basket.AlinanPara, money("100.50")); // a third decimal is not taken
    EXPECT_EQ(till.basket.ParaUstu, money("39"));
    keys({"Sil"}, KeypadTarget::DBEditAlinanPara);
    EXPECT_EQ(till.basket.AlinanPara, Money());
    EXPECT_EQ(till.basket.ParaUstu, Money());

    // Banknotes add up: 50 + 20 = 70 tendered, and the change is 70 − 61,50 = 8,50.
    AddTenderedBanknote(till, money("50"));
    AddTenderedBanknote(till, money("20"));
    EXPECT_EQ(till.basket.AlinanPara, money("70"));
    EXPECT_EQ(till.basket.ParaUstu, money("8.50"));

    // An empty till has a zero total, so the change is the whole banknote.
    Till empty;
    AddTenderedBanknote(empty, money("20"));
    EXPECT_EQ(empty.basket.ParaUstu, money("20"));
}

TEST_F(KeypadTest, SplitPartsAreTheTypedPartAndTheRest)
{
    till.keypad.splitWindowOpen = true;
    // The third decimal 9 is refused, so cash is 40,25 and the card part becomes the rest, 61,50 −
    // 40,25 = 21,25.
    KeypadResult r = keys({"4", "0", ",", "2", "5", "9"}, KeypadTarget::DBEdit31);
    EXPECT_TRUE(r.targetSkyBlue);
    EXPECT_EQ(till.basket.nakit, money("40.25"));
    EXPECT_EQ(till.basket.kkarti, money("21.25"));
    keys({"Sil"}, KeypadTarget::DBEdit31);
    // Sil leaves the cash part unset rather than zero.
    EXPECT_FALSE(till.basket.nakit);
    keys({"1", "0"}, KeypadTarget::DBEdit32);
    EXPECT_EQ(till.basket.kkarti, money("10"));
    // Typing into the card box sets the cash part to the rest instead: 61,50 − 10 = 51,50.
    EXPECT_EQ(till.basket.nakit, money("51.50"));

    // Past six characters of the plain number the part stays: 1234567
    // has seven, its display "1.234.567,00" more.
    till.keypad.buffer.clear();
    keys({"1", "2", "3", "4", "5", "6", "7", "8"}, KeypadTarget::DBEdit31);
    EXPECT_EQ(till.basket.nakit, money("1234567"));
    till.keypad.buffer.clear();
    till.basket.nakit = money("12345.5"); // "12345,5": seven characters
    keys({"9"}, KeypadTarget::DBEdit31);
    EXPECT_EQ(till.basket.nakit, money("12345.5"));

    // Without the split window the boxes take nothing.
    till.keypad.splitWindowOpen = false;
    till.keypad.buffer.clear();
    // The card part is copied before the key so that it can be compared afterwards.
    const std::optional<Money> card = till.basket.kkarti;
    keys({"5"}, KeypadTarget::DBEdit32);
    EXPECT_EQ(till.basket.kkarti, card);
}

TEST_F(KeypadTest, QuantityKeys)
{
    struct Case {
        const char* start;
        std::function<TillFeedback(Till&)> key;
        const char* after;
    } cases[] = {
        {"3", [](Till& t) { return MultiplyBasketQuantity(t, 10); }, "30"},
        {"3", [](Till& t) { return MultiplyBasketQuantity(t, 0); }, "1"},
        {"3", [](Till& t) { return IncrementBasketQuantity(t); }, "4"},
        {"1", [](Till& t) { return DecrementBasketQuantity(t); }, "1"},
        {"1.5", [](Till& t) { return DecrementBasketQuantity(t); }, "0.5"},
    };
    // The rows are not reset between each other. Each case writes its starting quantity straight
    // into the line, so multiplying by 0 or decrementing from 1 leaves 1, and 1,5 − 1 gives 0,5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        till.basket.lines[0].Miktar = qty(c.start);
        c.key(till);
        EXPECT_EQ(line().Miktar, qty(c.after));
    }
}

TEST_F(KeypadTest, OverTheLimitOnlyTheResetsWork)
{
    // With this price and quantity 1 the line sits where doubling, adding one or typing 2 would
    // all cross the limit.
    till.basket.lines[0].BirimFiyat = Money::fromParts(500000000000, 0);
    till.basket.lines[0].Miktar = qty("1");
    RecomputeBasketTotals(till.basket);
    for (auto key : {std::function<TillFeedback()>([&] { return MultiplyBasketQuantity(till, 2); }),
                     std::function<TillFeedback()>([&] { return IncrementBasketQuantity(till); }),
                     std::function<TillFeedback()>([&] { return keys({"2"}, KeypadTarget::DBGridHizliSatis).feedback; })}) {
        // The buffer is cleared so the typed 2 starts a new number and is not appended to an
        // earlier one.
        till.keypad.buffer.clear();
        const TillFeedback f = key();
        // Every refused key gives exactly one notification, the limit text, and the quantity stays
        // at 1.
        ASSERT_EQ(f.notifications.size(), 1u);
        EXPECT_EQ(f.notifications[0].text, TillText::LimitText);
        EXPECT_EQ(line().Miktar, qty("1"));
    }
    // Sil still works at the limit and resets the quantity to 1.
    keys({"Sil"}, KeypadTarget::DBGridHizliSatis);
    EXPECT_EQ(line().Miktar, qty("1"));
}

} // namespace
} // namespace ferlo::test
