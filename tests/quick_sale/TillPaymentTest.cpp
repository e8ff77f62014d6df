/*
 * Tests two till payment rules on baskets built directly: SplitPaymentRefusal checks the cash and
 * card parts of a split payment against the total, and HoldOrRestoreSale moves a whole sale out of
 * the basket into held lines and back. Where lines are involved, totals come from
 * RecomputeBasketTotals.
 */
#include "TillFixture.h"

#include "quick_sale/TillPayment.h"

namespace ferlo::test {
namespace {

struct SplitCase {
    // A null part leaves basket.nakit or basket.kkarti unset.
    const char* cash; // nullptr: not given
    const char* card;
    std::optional<QString> refusal;
};

TEST(SplitPaymentRefusal, TwoPositivePartsAddingUpToTheTotalPass)
{
    // With a total of 100, missing cash is refused first, even when the card part is missing too.
    // Parts that miss 100, or reach it only through a negative part, get PartsNotTotal. A zero
    // card gives CashIsTotal, and a zero cash gives CardIsTotal.
    const SplitCase cases[] = {
        {"30", "70", std::nullopt},
        {"0.01", "99.99", std::nullopt},
        {nullptr, "70", TillPaymentText::NoCash},
        {nullptr, nullptr, TillPaymentText::NoCash},
        {"30", nullptr, TillPaymentText::NoCard},
        {"40", "70", TillPaymentText::PartsNotTotal},
        {"150", "-50", TillPaymentText::PartsNotTotal},
        {"-50", "150", TillPaymentText::PartsNotTotal},
        {"100", "0", TillPaymentText::CashIsTotal},
        {"0", "100", TillPaymentText::CardIsTotal},
    };
    for (const SplitCase& c : cases) {
        TillBasket basket;
        basket.genel_toplam = money("100");
        if (c.cash)
            basket.nakit = money(c.cash);
        if (c.card)
            basket.kkarti = money(c.card);
        EXPECT_EQ(c.refusal, SplitPaymentRefusal(basket))
            << (c.cash ? c.cash : "-") << " / " << (c.card ? c.card : "-");
    }
}

TBasketLine line(qint64 stokNo, const char* quantity, const char* price, const char* discount = nullptr)
{
    TBasketLine l;
    l.StokNo = stokNo;
    l.Miktar = qty(quantity);
    l.BirimFiyat = money(price);
    if (discount)
        l.Indirim = qty(discount);
    return l;
}

TEST(HoldOrRestoreSale, OneSaleIsHeldAndComesBackInItsOrderWithItsTotals)
{
    Till till;
    TillFeedback feedback;
    // An empty basket gives Nothing.
    EXPECT_EQ(HoldOutcome::Nothing, HoldOrRestoreSale(till, feedback)) << "nothing to hold";

    till.basket.append(line(1, "2", "5"));
    till.basket.append(line(2, "1", "20", "10"));
    RecomputeBasketTotals(till.basket);
    ASSERT_EQ(money("28"), till.basket.genel_toplam);
    // Holding moves both lines into till.held and leaves an empty basket with a zero total.
    EXPECT_EQ(HoldOutcome::Held, HoldOrRestoreSale(till, feedback));
    EXPECT_TRUE(till.basket.isEmpty());
    EXPECT_EQ(Money(), till.basket.genel_toplam);
    ASSERT_EQ(2u, till.held.size());

    // Another sale meanwhile: F5 refuses and changes nothing.
    till.basket.append(line(3, "1", "7"));
    RecomputeBasketTotals(till.basket);
    // With a sale in the basket, both the basket and the held lines stay as they were.
    EXPECT_EQ(HoldOutcome::Refused, HoldOrRestoreSale(till, feedback));
    EXPECT_EQ(1u, till.basket.lines.size());
    EXPECT_EQ(2u, till.held.size());

    till.basket.clearSale();
    // Restoring needs an empty basket; the lines come back in order, with 20 less 10 % giving 18
    // and the total 2 × 5 + 18 = 28.
    EXPECT_EQ(HoldOutcome::Restored, HoldOrRestoreSale(till, feedback));
    EXPECT_TRUE(till.held.empty());
    ASSERT_EQ(2u, till.basket.lines.size());
    EXPECT_EQ(1, till.basket.lines[0].StokNo);
    EXPECT_EQ(2, till.basket.lines[1].StokNo);
    EXPECT_EQ(qty("10"), till.basket.lines[1].Indirim);
    EXPECT_EQ(money("18"), till.basket.lines[1].Toplam);
    EXPECT_EQ(money("28"), till.basket.genel_toplam);
    EXPECT_TRUE(feedback.error.isEmpty());
}

} // namespace
} // namespace ferlo::test
