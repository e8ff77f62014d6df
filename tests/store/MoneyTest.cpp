/*
 * Checks Money, a signed count of ten-thousandths (units), and Quantity, a count of thousandths,
 * both kept below 2^39 whole units in either sign. Construction from units, parts, doubles and
 * typed or plain text, arithmetic, rounding to hundredths and display with Turkish grouping dots
 * and decimal comma are each exercised through tables of cases run in a loop. Every route past the
 * range must throw std::overflow_error, and a refused parse must leave its output argument as it
 * was. The PrintTo overloads let gtest print failing values as raw counts together with their
 * display text.
 */
#include "store/Money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>

// Readable failure messages.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace ferlo {
// Readable failure messages: the raw count and the grouped text.
void PrintTo(const Money& m, std::ostream* os)
{
    *os << m.units() << "/10000 (" << m.toGroupedText().toStdString() << ")";
}
// Quantity counterpart of the Money printer: raw thousandths, then the display form.
void PrintTo(const Quantity& q, std::ostream* os)
{
    *os << q.thousandths() << "/1000 (" << q.toDisplay().toStdString() << ")";
}
} // namespace ferlo

using ferlo::Money;
using ferlo::Quantity;

namespace {

// Used to show that constructors reject the extreme int64 values instead of wrapping them.
constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
// The largest amount, 549.755.813.887,9999.
constexpr std::int64_t Top = Money::MaxUnits;

// Currency label passed to toDisplay, which puts it after a blank.
const QString Lira = QString::fromUtf8("₺");

// One unit is 0,0001, so units(129000) is 12,90.
Money units(std::int64_t u) { return Money::fromUnits(u); }

// Rounds to a multiple of 100 units: 1250 lies exactly between 1200 and 1300 and goes to 1200
// because 12 is even, while 1350 goes to 1400 because 14 is even; 1251 is past the half, so it
// becomes 1300.
TEST(MoneyTest, RoundedTo2GoesHalfToEven)
{
    struct Case { std::int64_t in; std::int64_t out; };
    const Case cases[] = {
        {1250, 1200},      // 0.125  -> 0.12
        {1350, 1400},      // 0.135  -> 0.14
        {-1250, -1200},    // -0.125 -> -0.12
        {-1350, -1400},    // -0.135 -> -0.14
        {1251, 1300},      // 0.1251 -> 0.13
        {1249, 1200},      // 0.1249 -> 0.12
        {-1251, -1300},    // -0.1251 -> -0.13
        {50, 0},           // 0.005  -> 0.00
        {150, 200},        // 0.015  -> 0.02
        {-50, 0},          // -0.005 -> 0.00
        {123400, 123400},  // already two decimals
        {0, 0},
        {Top - 50, Top - 99},  // ...887,9949 -> ...887,99
        {-(Top - 50), -(Top - 99)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(units(c.in).roundedTo2(), units(c.out)) << "units " << c.in;
}

// fromParts(whole, hundredths) makes whole·10000 + hundredths·100 with the whole part's sign, so
// (-1, 50) is -15000. A zero whole part carries no sign, so a negative amount below one is built
// by negation. Hundredths must lie within 0..99.
TEST(MoneyTest, FromPartsTakesTheSignOfTheWholePart)
{
    EXPECT_EQ(Money::fromParts(12, 90), units(129000));
    EXPECT_EQ(Money::fromParts(-1, 50), units(-15000));
    EXPECT_EQ(Money::fromParts(0, 5), units(500));
    EXPECT_EQ(-Money::fromParts(0, 50), units(-5000));
    EXPECT_THROW(Money::fromParts(1, 100), std::invalid_argument);
    EXPECT_THROW(Money::fromParts(1, -1), std::invalid_argument);
    // Max / 1000 whole units is far above 2^39, so it overflows instead of wrapping.
    EXPECT_THROW(Money::fromParts(Max / 1000, 0), std::overflow_error);
}

// 129000 units × 1250 thousandths / 1000 = 161250 units with nothing lost. Only roundedTo2 halves
// it to 16,12, because 1612 is even.
TEST(MoneyTest, PriceTimesQuantityIsExactThenRoundsHalfToEven)
{
    const Money product = Money::fromParts(12, 90) * Quantity::fromThousandths(1250);
    EXPECT_EQ(product, units(161250)); // 16.125 exactly
    EXPECT_EQ(product.roundedTo2(), Money::fromParts(16, 12));
    EXPECT_EQ(product.toDisplay(Lira), QString::fromUtf8("16,12 ₺"));
    // A scale label: 1,255 kg at 89,90 the kilo.
    EXPECT_EQ(Money::fromParts(89, 90) * Quantity::fromThousandths(1255), units(1128245));

    // Products that fall on a half of 1/10000 go to the even neighbour.
    struct Case { std::int64_t units; std::int64_t thousandths; std::int64_t out; };
    // Each case computes units × thousandths / 1000 and rounds to the nearest unit, ties to even.
    // {5, 500} gives 2,5 and becomes 2, {3, 500} gives 1,5 and becomes 2, and {12345, 1255} gives
    // 15492,975 and becomes 15493. Top is odd, so (Top / 2) × 2 is Top - 1.
    const Case cases[] = {
        {1, 500, 0},        // 0.00005 -> 0.0000
        {3, 500, 2},        // 0.00015 -> 0.0002
        {-3, 500, -2},      // -0.00015 -> -0.0002
        {1, 1500, 2},       // 0.00015 -> 0.0002
        {5, 500, 2},        // 0.00025 -> 0.0002
        {7, 330, 2},        // 0.000231 -> 0.0002
        {1, 2500, 2},       // 0.00025 -> 0.0002
        {12345, 1255, 15493},   // 1,5492975 -> 1,5493
        {1, 5, 0},          // 0.0000005 -> 0.0000
        {-1, 1, 0},
        {10000, -2500, -25000},
        {Top / 2, 2000, Top - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(units(c.units) * Quantity::fromThousandths(c.thousandths), units(c.out))
            << c.units << " x " << c.thousandths;
}

// A million steps of one unit make exactly 1.000.000 units, which is 100,00, with no drift from
// repeated addition.
TEST(MoneyTest, SumsOfSmallAmountsStayExact)
{
    Money sum;
    const Money step = units(1); // 0.0001
    for (int i = 0; i < 1'000'000; ++i)
        sum += step;
    EXPECT_EQ(sum, Money::fromParts(100, 0));

    // A REAL summed in SQL carries binary error; reading it back removes it.
    const double sqlSum = 33.33 + 33.33 + 33.34;
    // fromDouble snaps the double to the nearest unit, so a sum a little off 100 in binary still
    // gives exactly 100,0000.
    EXPECT_EQ(Money::fromDouble(sqlSum), Money::fromParts(100, 0));
    EXPECT_EQ(Money::fromParts(33, 33) + Money::fromParts(33, 33) + Money::fromParts(33, 34),
              Money::fromParts(100, 0));
    EXPECT_EQ(Money::fromParts(100, 0) - Money::fromParts(33, 34), Money::fromParts(66, 66));
}

// 0,00004 is 0,4 of a unit and becomes 0, while 0,00006 is 0,6 of a unit and becomes 1; negative
// zero gives plain zero.
TEST(MoneyTest, FromDoubleTakesTheNearestTenThousandth)
{
    struct Case { double in; std::int64_t out; };
    const Case cases[] = {
        {0.1 + 0.2, 3000},
        {0.3 - 0.1, 2000},
        {1.1 * 3, 33000},
        {12.9, 129000},
        {-12.9, -129000},
        {0.00004, 0},
        {0.00006, 1},
        {-0.00006, -1},
        {-0.0, 0},
        {123456789.1234, 1234567891234},
        // From 2^38 units on, the product by 10000 rounded to a double could
        // tip over the half: the exact product decides.
        {274877906944.0004, 2748779069440004},
        {-274877906944.0004, -2748779069440004},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Money::fromDouble(c.in), units(c.out)) << c.in;
}

// Anything at or beyond 2^39 whole units, such as 9e14 or 1e15, is refused, and so are NaN and
// both infinities.
TEST(MoneyTest, FromDoubleRefusesWhatDoesNotFit)
{
    const double bad[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), 1e15, -1e15, 1e300,
                          9e14, -9e14};
    for (double v : bad)
        EXPECT_THROW(Money::fromDouble(v), std::overflow_error) << v;
}

// Either a comma or a dot is taken as the decimal mark, with up to four decimals, an optional
// leading minus, surrounding blanks and leading zeros; no grouping is allowed.
TEST(MoneyTest, ParseAcceptsPlainDecimalText)
{
    struct Case { const char* text; std::int64_t units; };
    const Case cases[] = {
        {"12", 120000},
        {"1234,56", 12345600},
        {"1234.56", 12345600},
        {"-0.5", -5000},
        {"-0,5", -5000},
        {"0,0001", 1},
        {"-12,3456", -123456},
        {"  7,25\t", 72500},
        {"007", 70000},
        {"-0", 0},
        {"549755813887,9999", Top},
        {"-549755813887,9999", -Top},
    };
    for (const Case& c : cases) {
        // The sentinel value shows that parse overwrote it on success.
        Money m = units(-999);
        EXPECT_TRUE(Money::parse(QString::fromUtf8(c.text), &m)) << c.text;
        EXPECT_EQ(m, units(c.units)) << c.text;
    }
}

// Refused: grouping marks, a fifth decimal, a plus sign, an empty whole or decimal part,
// exponents, hex, inner blanks, values at or past 2^39, and non-ASCII digits.
TEST(MoneyTest, ParseRefusesEverythingElse)
{
    const char* const refused[] = {
        "", "   ", "-", "abc", "12a", "1.234,56", "1,234.56", "1.234.567",
        "12,34567", "+5", "- 5", "5-", ",5", "5,", "1 000", "1e3", "0x10",
        "--5", "12,,3", "549755813888", "-549755813888", "922337203685477,5807",
        "99999999999999999999",
        "١٢", // Arabic-Indic digits
    };
    for (const char* text : refused) {
        // On failure the 42 set before the call must still be there afterwards.
        Money m = units(42);
        EXPECT_FALSE(Money::parse(QString::fromUtf8(text), &m)) << '"' << text << '"';
        EXPECT_EQ(m, units(42)) << "output changed for \"" << text << '"';
    }
}

// What a person types or the program shows: grouping dots, a decimal comma,
// read digit by digit.
TEST(MoneyTest, ParseTypedReadsTurkishTextExactly)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> units; // nothing: refused
    };
    // Unlike parse, a dot here only groups, in threes after a first group of one to three digits,
    // and an empty whole or decimal part is allowed. 12,34565 is 123456,5 units, so it ties and
    // goes to the even 123456, while 12,34575 goes to 123458.
    const Case cases[] = {
        {"0", 0},
        {"0,0001", 1},
        {",5", 5000},
        {"-0,50", -5000},
        {"-,5", -5000},
        {"12,", 120000},               // the comma just typed
        {"1.234,56", 12345600},
        {"1.234.567,8", 12345678000},
        {"1.234", 12340000},           // a dot groups, it is no decimal mark
        {"1234,56", 12345600},         // grouping is optional
        {" 12 ", 120000},
        {"0012,5", 125000},
        {"12,34565", 123456},          // more decimals round half to even...
        {"12,34575", 123458},
        {"12,345650001", 123457},      // ...and a later digit breaks the tie
        {"-12,34567", -123457},
        {"0,00005", 0},
        {"549.755.813.887,9999", Top},
        {"-549.755.813.887,9999", -Top},
        {"549.755.813.887,99995", std::nullopt}, // rounds up to 2^39
        {"549.755.813.888", std::nullopt},
        {"-549755813888", std::nullopt},
        {"99999999999999999999999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {",", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1..2", std::nullopt},
        {"1.2", std::nullopt},
        {"12.34,5", std::nullopt},
        {"1234.567", std::nullopt},
        {".5", std::nullopt},
        {"1.234.", std::nullopt},
        {"12a", std::nullopt},
        {"+5", std::nullopt},
        {"1e3", std::nullopt},
        {"1 234", std::nullopt},
        {"--5", std::nullopt},
        {"٣", std::nullopt},           // an Arabic-Indic digit
        {"1,٣", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Money m = units(42);
        // Success must match whether the case expects a value, and on refusal m keeps its 42.
        EXPECT_EQ(c.units.has_value(), Money::parseTyped(QString::fromUtf8(c.text), &m));
        EXPECT_EQ(m, units(c.units.value_or(42))) << "a refused text leaves the value alone";
    }
}

// Display first rounds to hundredths, ties to even, then groups. -50 units is -0,005 and becomes
// zero, shown without a sign. 9999950 is 999,995 and goes to 1.000,00 because 100000 hundredths is
// even. An empty currency leaves no trailing blank.
TEST(MoneyTest, DisplayGroupsThousandsWithTurkishSeparators)
{
    struct Case { std::int64_t units; const char* currency; const char* text; };
    const Case cases[] = {
        {12345600, "₺", "1.234,56 ₺"},
        {-12345600, "₺", "-1.234,56 ₺"},
        {0, "₺", "0,00 ₺"},
        {-10, "₺", "0,00 ₺"},           // -0.001 rounds to zero, no sign
        {-50, "₺", "0,00 ₺"},           // -0.005 rounds half to even: zero
        {-51, "₺", "-0,01 ₺"},
        {1250, "₺", "0,12 ₺"},          // half to even
        {1350, "TL", "0,14 TL"},
        {9999950, "₺", "1.000,00 ₺"},   // 999,995: rounding carries into a new group
        {9999000, "₺", "999,90 ₺"},
        {1000000, "₺", "100,00 ₺"},
        {10000000, "₺", "1.000,00 ₺"},
        {12345678901200, "₺", "1.234.567.890,12 ₺"},
        {-12345678901200, "$", "-1.234.567.890,12 $"},
        {12345600, "", "1.234,56"},
        {Top, "₺", "549.755.813.888,00 ₺"},  // the largest amount rounds into a new whole
        {-Top, "₺", "-549.755.813.888,00 ₺"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(units(c.units).toDisplay(QString::fromUtf8(c.currency)), QString::fromUtf8(c.text))
            << c.units;
    // toGroupedText is the same rounding and grouping with no currency.
    EXPECT_EQ(units(-12345600).toGroupedText(), QStringLiteral("-1.234,56"));
    EXPECT_EQ(units(0).toGroupedText(), QStringLiteral("0,00"));
}

// Every way of making an amount stops just below 2^39 currency units, the
// last range in which an amount read back from its REAL is the same amount.
TEST(MoneyTest, EveryWayOfMakingAnAmountStopsBelowTwoToTheThirtyNineUnits)
{
    // fromUnits is usable in a constant expression; Top is 2^39·10000 - 1 units.
    static_assert(Money::fromUnits(Top).units() == 5'497'558'138'879'999, "a constant is made at compile time");
    const Money top = units(Top);
    const Money half = units(Top / 2 + 1); // 2^38 units: twice it is 2^39

    struct Case {
        const char* what;
        std::function<Money()> make;
        std::optional<std::int64_t> units; // nothing: refused
    };
    // fromParts can reach only Top - 99, since it has just two decimals. The last double below
    // 2^39 is about 549755813887,99994 and rounds to Top. roundedTo2 of ±Top would round to ±2^39,
    // so it throws.
    const Case cases[] = {
        {"fromUnits top", [] { return Money::fromUnits(Top); }, Top},
        {"fromUnits -top", [] { return Money::fromUnits(-Top); }, -Top},
        {"fromUnits 2^39", [] { return Money::fromUnits(Top + 1); }, std::nullopt},
        {"fromUnits -2^39", [] { return Money::fromUnits(-Top - 1); }, std::nullopt},
        {"fromUnits int64 max", [] { return Money::fromUnits(Max); }, std::nullopt},
        {"fromUnits int64 min", [] { return Money::fromUnits(Min); }, std::nullopt},
        {"fromParts top", [] { return Money::fromParts(549'755'813'887, 99); }, Top - 99},
        {"fromParts 2^39", [] { return Money::fromParts(549'755'813'888, 0); }, std::nullopt},
        {"fromParts -2^39", [] { return Money::fromParts(-549'755'813'888, 0); }, std::nullopt},
        {"fromParts int64 min", [] { return Money::fromParts(Min, 99); }, std::nullopt},
        {"fromDouble top", [] { return Money::fromDouble(549755813887.9999); }, Top},
        {"fromDouble -top", [] { return Money::fromDouble(-549755813887.9999); }, -Top},
        {"fromDouble 2^39", [] { return Money::fromDouble(549755813888.0); }, std::nullopt},
        {"fromDouble -2^39", [] { return Money::fromDouble(-549755813888.0); }, std::nullopt},
        {"the last REAL below 2^39", [] { return Money::fromDouble(std::nextafter(549755813888.0, 0.0)); }, Top},
        {"top + 0,0001", [&] { return top + units(1); }, std::nullopt},
        {"(top - 0,0001) + 0,0001", [&] { return units(Top - 1) + units(1); }, Top},
        {"-top - 0,0001", [&] { return -top - units(1); }, std::nullopt},
        {"-top + -0,0001", [&] { return -top + units(-1); }, std::nullopt},
        {"top - -0,0001", [&] { return top - units(-1); }, std::nullopt},
        {"-top - -0,0001", [&] { return -top - units(-1); }, -Top + 1},
        {"-top", [&] { return -top; }, -Top},
        {"2^38 x 2", [&] { return half * Quantity::fromInt(2); }, std::nullopt},
        {"(2^38 - 0,0001) x 2", [&] { return units(Top / 2) * Quantity::fromInt(2); }, Top - 1},
        {"2^38 x -2", [&] { return half * Quantity::fromInt(-2); }, std::nullopt},
        {"top x 1,001", [&] { return top * Quantity::fromThousandths(1001); }, std::nullopt},
        {"top x 1", [&] { return top * Quantity::fromInt(1); }, Top},
        {"top x the largest quantity", [&] { return top * Quantity::fromThousandths(Quantity::MaxUnits); }, std::nullopt},
        {"top rounded", [&] { return top.roundedTo2(); }, std::nullopt},
        {"-top rounded", [&] { return (-top).roundedTo2(); }, std::nullopt},
    };
    // A case with no expected value must throw std::overflow_error; any other case must produce
    // exactly its units.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.units)
            EXPECT_EQ(c.make(), units(*c.units));
        else
            EXPECT_THROW(c.make(), std::overflow_error);
    }

    Money m = top;
    EXPECT_THROW(m += units(1), std::overflow_error);
    EXPECT_EQ(m, top) << "a failed += must leave the value alone";
}

// The cases fit a first rounding to four decimals and then a half-to-even rounding to three.
// 0,000499 becomes 0,0005 and then 0, and 2,6755 becomes 2,676 because 2676 is even.
TEST(QuantityTest, FromDoubleRoundsToThousandthsHalfToEven)
{
    struct Case { double in; std::int64_t thousandths; };
    const Case cases[] = {
        {1.255, 1255},
        {-0.001, -1},
        {0.0125, 12},     // exact half -> even
        {0.0135, 14},     // 0.0135 after the first step -> even
        {-0.0125, -12},
        {1.0005, 1000},   // 1.0005 -> 1.000
        {1.0015, 1002},   // 1.0015 -> 1.002
        {2.6755, 2676},
        {0.1251, 125},
        {0.1 + 0.2, 300},
        {0.000499, 0},    // 0.0005 after the first step, then even -> 0.000
        {-0.0, 0},
        {3.0, 3000},
        {549755813887.999, Quantity::MaxUnits},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Quantity::fromDouble(c.in), Quantity::fromThousandths(c.thousandths)) << c.in;
    // 549755813887,9996 rounds up to 2^39 whole units, so it is refused like 2^39 itself.
    for (double bad : {std::nan(""), 549755813888.0, 549755813887.9996, -549755813887.9996, 1e300})
        EXPECT_THROW(Quantity::fromDouble(bad), std::overflow_error) << bad;
}

// The decimal mark may be a comma or a dot, with at most three decimals. Grouping, an empty whole
// part and anything at 2^39 or above are refused.
TEST(QuantityTest, ParseAllowsAtMostThreeDecimals)
{
    Quantity q;
    ASSERT_TRUE(Quantity::parse(QStringLiteral(" 1,255 "), &q));
    EXPECT_EQ(q, Quantity::fromThousandths(1255));
    ASSERT_TRUE(Quantity::parse(QStringLiteral("-3.5"), &q));
    EXPECT_EQ(q, Quantity::fromThousandths(-3500));
    ASSERT_TRUE(Quantity::parse(QStringLiteral("12"), &q));
    EXPECT_EQ(q, Quantity::fromInt(12));

    for (const char* text : {"1,2555", "", "1.000,5", "a", ",5", "549755813888"})
        EXPECT_FALSE(Quantity::parse(QString::fromUtf8(text), &q)) << text;
    // The refused texts left q at the 12 from the last successful parse.
    EXPECT_EQ(q, Quantity::fromInt(12));
}

// What a person types in a quantity box: up to three decimals, never a fourth.
TEST(QuantityTest, ParseTypedTakesUpToThreeDecimalsAndRefusesAFourth)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> thousandths; // nothing: refused
    };
    // A fourth decimal is refused even when it is zero, so 1,2550 fails, whereas Money's
    // parseTyped rounds extra decimals. Grouping dots follow the same rules as for Money.
    const Case cases[] = {
        {"5", 5000}, {"5,", 5000}, {"1,2", 1200}, {"1,25", 1250}, {"1,255", 1255}, {"-0,001", -1},
        {",5", 500}, {"1.234,5", 1234500}, {"1234,567", 1234567},
        {"1,2555", std::nullopt}, {"1,2550", std::nullopt}, {"-0,0001", std::nullopt},
        {"549.755.813.887,999", Quantity::MaxUnits}, {"-549755813887,999", -Quantity::MaxUnits},
        {"549.755.813.888", std::nullopt}, {"1.2", std::nullopt}, {"1,2,3", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Quantity q = Quantity::fromInt(42);
        EXPECT_EQ(c.thousandths.has_value(), Quantity::parseTyped(QString::fromUtf8(c.text), &q));
        EXPECT_EQ(q, c.thousandths ? Quantity::fromThousandths(*c.thousandths) : Quantity::fromInt(42));
    }
}

// Two decimals, or three when the third is not zero; the unit after a blank.
TEST(QuantityTest, DisplayWithAndWithoutTheUnit)
{
    struct Case { std::int64_t thousandths; const char* unit; const char* text; };
    // -MaxUnits + 9 ends in ,990, so its third decimal is zero and only two are shown.
    const Case cases[] = {
        {5000, "", "5,00"},
        {1255, "", "1,255"},
        {-2500, "", "-2,50"},
        {1234500, "", "1.234,50"},
        {1234567, "", "1.234,567"},
        {0, "", "0,00"},
        {-1, "", "-0,001"},
        {10, "", "0,01"},
        {100000000, "", "100.000,00"},
        {5000, "Adet", "5,00 Adet"},
        {1255, "Kg", "1,255 Kg"},
        {-2500, "Paket", "-2,50 Paket"},
        {1234500, "Litre", "1.234,50 Litre"},
        {Quantity::MaxUnits, "", "549.755.813.887,999"},
        {-Quantity::MaxUnits + 9, "KG", "-549.755.813.887,99 KG"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Quantity::fromThousandths(c.thousandths).toDisplay(QString::fromUtf8(c.unit)), QString::fromUtf8(c.text))
            << c.thousandths;
    EXPECT_EQ(Quantity::fromThousandths(1255).toDisplay(), QStringLiteral("1,255"));
}

// The same range as Money: below 2^39 whole units, so that every quantity
// reads back from its REAL as itself.
TEST(QuantityTest, ArithmeticStopsBelowTwoToTheThirtyNineUnits)
{
    constexpr std::int64_t TopQ = Quantity::MaxUnits;
    static_assert(Quantity::fromThousandths(TopQ).thousandths() == 549'755'813'887'999);
    EXPECT_EQ(Quantity::fromInt(2) + Quantity::fromThousandths(505), Quantity::fromThousandths(2505));
    EXPECT_EQ(Quantity::fromInt(2) - Quantity::fromInt(5), Quantity::fromInt(-3));
    EXPECT_EQ(-Quantity::fromInt(4), Quantity::fromInt(-4));
    // fromInt takes whole units, so the largest whole number is MaxUnits without its ,999.
    EXPECT_EQ(Quantity::fromInt(549'755'813'887), Quantity::fromThousandths(TopQ - 999));

    // Each of these goes past MaxUnits in one direction or the other and must throw, by
    // construction or by + and -.
    const std::function<Quantity()> refused[] = {
        [] { return Quantity::fromThousandths(TopQ + 1); },
        [] { return Quantity::fromThousandths(-TopQ - 1); },
        [] { return Quantity::fromThousandths(Max); },
        [] { return Quantity::fromInt(549'755'813'888); },
        [] { return Quantity::fromInt(Min); },
        [] { return Quantity::fromThousandths(TopQ) + Quantity::fromThousandths(1); },
        [] { return Quantity::fromThousandths(-TopQ) - Quantity::fromThousandths(1); },
    };
    for (const auto& make : refused)
        EXPECT_THROW(make(), std::overflow_error);

    // Adding one thousandth to MaxUnits throws, and the check after it expects q unchanged.
    Quantity q = Quantity::fromThousandths(TopQ);
    EXPECT_THROW(q += Quantity::fromThousandths(1), std::overflow_error);
    EXPECT_EQ(q, Quantity::fromThousandths(TopQ)) << "a failed += must leave the value alone";
}

} // namespace
