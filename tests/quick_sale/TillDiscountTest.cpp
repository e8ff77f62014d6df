/*
 * Tests the till's percentage discount on one basket line and on the whole sale. basketLine builds
 * a line from quantity, unit price and an optional earlier discount, and basketOf appends the
 * lines and recomputes totals, so every line's Toplam and the basket's genel_toplam hold before a
 * test starts. PreviewDiscount must show exactly the figures that ApplyDiscount then stores, and
 * CorrectedDiscountText limits what the percent box may hold.
 */
#include "TillFixture.h"

#include "quick_sale/TillDiscount.h"

namespace ferlo::test {
namespace {

TBasketLine basketLine(const char* miktar, const char* fiyat, std::optional<Quantity> indirim = std::nullopt)
{
    TBasketLine line;
    line.StokNo = 1;
    line.Miktar = qty(miktar);
    line.BirimFiyat = money(fiyat);
    line.Indirim = indirim;
    return line;
}

TillBasket basketOf(std::initializer_list<TBasketLine> lines)
{
    TillBasket basket;
    for (const TBasketLine& l : lines)
        basket.append(l);
    // Totals are recomputed once all lines are in, so tests start from stored Toplam and
    // genel_toplam values.
    RecomputeBasketTotals(basket);
    return basket;
}

TEST(TillDiscountTest, ThePercentBoxKeepsNumbersUpTo99Comma9)
{
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"150", "99,9"}, {"100", "99,9"}, {"99,9", "99,9"}, {"15", "15"}, {"12,", "12,"},
        {"0", "0"},      {"abc", ""},     {"1,2,", ""},     {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QString::fromUtf8(c.kept), CorrectedDiscountText(QString::fromUtf8(c.typed))) << c.typed;
}

TEST(TillDiscountTest, ALineDiscountShowsAndStoresTheSameFigures)
{
    TillBasket basket = basketOf({basketLine("1", "10"), basketLine("2", "3")});
    basket.current = 0;
    const DiscountPreview p = PreviewDiscount(basket, DiscountScope::Line, QStringLiteral("15"));
    EXPECT_EQ(money("10"), p.base);
    EXPECT_EQ(money("1.50"), p.amount);
    EXPECT_EQ(money("8.50"), p.discounted);
    EXPECT_TRUE(p.warning.isEmpty());

    ASSERT_TRUE(ApplyDiscount(basket, DiscountScope::Line, QStringLiteral("15")));
    EXPECT_EQ(qty("15"), basket.lines[0].Indirim);
    EXPECT_EQ(money("8.50"), basket.lines[0].Toplam);
    EXPECT_FALSE(basket.lines[1].Indirim.has_value()) << "only the current line";
    EXPECT_EQ(money("14.50"), basket.genel_toplam);
}

TEST(TillDiscountTest, AnAlreadyDiscountedLineIsPreviewedFromQuantityTimesPrice)
{
    // 3 × 3,33 = 9,99 less 10 % (1,00): 8,99 stored.
    TillBasket basket = basketOf({basketLine("3", "3.33", qty("10"))});
    ASSERT_EQ(money("8.99"), basket.lines[0].Toplam);
    // The new 15 % replaces the old 10 % and is taken from 9,99: 1,4985 rounds to 1,50, leaving
    // 8,49.
    const DiscountPreview p = PreviewDiscount(basket, DiscountScope::Line, QStringLiteral("15"));
    EXPECT_EQ(money("9.99"), p.base);
    EXPECT_EQ(money("1.50"), p.amount);
    EXPECT_EQ(money("8.49"), p.discounted) << "not 15 % of the discounted 8,99";
    ASSERT_TRUE(ApplyDiscount(basket, DiscountScope::Line, QStringLiteral("15")));
    EXPECT_EQ(*p.discounted, basket.lines[0].Toplam);
}

TEST(TillDiscountTest, ASaleDiscountIsTheSumOfTheLinesRoundedOneByOne)
{
    // Half of 1,05 is 0,525: each line's discount rounds to 0,52, so the sale
    // comes to 1,06 and not to half of 2,10.
    TillBasket basket = basketOf({basketLine("1", "1.05"), basketLine("1", "1.05", qty("20"))});
    // The amount, 1,04, is both the two rounded 0,52 discounts together and 2,10 − 1,06; the line
    // already at 20 % is recomputed from 1 × 1,05 as well.
    const DiscountPreview p = PreviewDiscount(basket, DiscountScope::Sale, QStringLiteral("50"));
    EXPECT_EQ(money("2.10"), p.base);
    EXPECT_EQ(money("1.04"), p.amount);
    EXPECT_EQ(money("1.06"), p.discounted);
    ASSERT_TRUE(ApplyDiscount(basket, DiscountScope::Sale, QStringLiteral("50")));
    EXPECT_EQ(*p.discounted, basket.genel_toplam);
    // The sale discount writes the same 50 % into every line's Indirim.
    for (const TBasketLine& l : basket.lines)
        EXPECT_EQ(qty("50"), l.Indirim);
}

TEST(TillDiscountTest, TooLargeTotalsAndAnEmptyBoxApplyNothing)
{
    // A line total of 14 characters.
    TillBasket line = basketOf({basketLine("1", "12345678901.23")});
    // The refusal shows as a warning with no discounted figure, and Apply then leaves the line's
    // Toplam and Indirim unchanged.
    const DiscountPreview p = PreviewDiscount(line, DiscountScope::Line, QStringLiteral("5"));
    EXPECT_EQ(TillDiscountText::LineTooLarge, p.warning);
    EXPECT_FALSE(p.discounted.has_value());
    const TillBasket before = line;
    EXPECT_FALSE(ApplyDiscount(line, DiscountScope::Line, QStringLiteral("5")));
    EXPECT_EQ(before.lines[0].Toplam, line.lines[0].Toplam);
    EXPECT_FALSE(line.lines[0].Indirim.has_value());

    TillBasket plain = basketOf({basketLine("1", "10")});
    // An empty box still previews the base but gives no amount and applies nothing.
    const DiscountPreview empty = PreviewDiscount(plain, DiscountScope::Line, QString());
    EXPECT_EQ(money("10"), empty.base);
    EXPECT_FALSE(empty.amount.has_value());
    EXPECT_FALSE(ApplyDiscount(plain, DiscountScope::Line, QString()));
}

} // namespace
} // namespace ferlo::test
