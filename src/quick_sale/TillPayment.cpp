/*
 * Checks a split payment's parts and swaps the basket with the single held sale.
 */
#include "quick_sale/TillPayment.h"

namespace ferlo {

std::optional<QString> SplitPaymentRefusal(const TillBasket& basket)
{
    if (!basket.nakit)
        return TillPaymentText::NoCash;
    if (!basket.kkarti)
        return TillPaymentText::NoCard;
    const Money cash = *basket.nakit;
    const Money card = *basket.kkarti;
    // The checks run in this order. So with a total of 100, cash 100 and card 0 passes the sum
    // test and is then refused as CashIsTotal.
    if (card < Money() || cash < Money() || cash + card != basket.genel_toplam)
        return TillPaymentText::PartsNotTotal;
    if (cash == basket.genel_toplam)
        return TillPaymentText::CashIsTotal;
    if (card == basket.genel_toplam)
        return TillPaymentText::CardIsTotal;
    return std::nullopt;
}

HoldOutcome HoldOrRestoreSale(Till& till, TillFeedback& feedback)
{
    TillBasket& basket = till.basket;
    if (till.held.empty()) {
        if (basket.isEmpty())
            return HoldOutcome::Nothing;
        till.held = basket.lines;
        basket.lines.clear();
        basket.current = -1;
        basket.genel_toplam = Money();
        return HoldOutcome::Held;
    }
    if (!basket.isEmpty())
        return HoldOutcome::Refused;
    for (const TBasketLine& line : till.held)
        basket.append(line);
    till.held.clear();
    feedback.append(RecomputeBasketTotals(basket));
    return HoldOutcome::Restored;
}

} // namespace ferlo
