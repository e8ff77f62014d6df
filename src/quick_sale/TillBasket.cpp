/*
 * Keeps the till basket's lines, totals and feedback consistent. Amounts that can pass
 * TillAmountLimit go through RecomputeBasketTotals, which works on a copy and stores nothing when
 * it raises. ChangeBasketWithinLimit and commitChanged build on that to keep or drop a whole
 * change. TillFeedback::append merges what several steps ask the window to show. plainNumber gives
 * the decimal-comma text that the discount check measures.
 */
#include "quick_sale/TillBasket.h"

#include "stock_docs/DocumentTotals.h"

#include <algorithm>

namespace ferlo {

namespace {

const Quantity kLeastQuantity = Quantity::fromThousandths(10);
const Money kLeastPrice = Money::fromParts(0, 1);

Money checkedWithinLimit(Money amount)
{
    // Both signs are checked, so a negative amount beyond the limit raises just as a positive one
    // does.
    if (amount > TillAmountLimit() || -amount > TillAmountLimit())
        throw std::overflow_error("till amount beyond the limit");
    return amount;
}

} // namespace

TBasketLine& TillBasket::append(TBasketLine line)
{
    // clearSale and EmptyBasket leave lastLineId untouched, so line numbers keep rising across
    // sales.
    line.id = ++lastLineId;
    lines.push_back(std::move(line));
    current = int(lines.size()) - 1;
    return lines.back();
}

void TillBasket::clearSale()
{
    lines.clear();
    current = -1;
    genel_toplam = Money();
    TenderedBanknoteTotal = Money();
    AlinanPara.reset();
    ParaUstu.reset();
}

void TillFeedback::append(const TillFeedback& later)
{
    // Flags are ORed. The flash and its caption come from the later feedback only when it flashes,
    // and the first non-empty error wins.
    criticalStock = criticalStock || later.criticalStock;
    if (later.flash != TillFlash::None) {
        flash = later.flash;
        caption = later.caption;
    }
    entryBoxRed = entryBoxRed || later.entryBoxRed;
    notifications.insert(notifications.end(), later.notifications.begin(), later.notifications.end());
    beeps.insert(beeps.end(), later.beeps.begin(), later.beeps.end());
    if (error.isEmpty())
        error = later.error;
}

TillFeedback DeleteCurrentLine(TillBasket& basket)
{
    if (basket.current < 0 || basket.current >= int(basket.lines.size()))
        return {};
    basket.lines.erase(basket.lines.begin() + basket.current);
    // The unchanged index now points at the following line. If the last line went, min moves it to
    // the new last one. Example: with 3 lines and current 2, the erase leaves 2 lines and current
    // 1.
    basket.current = std::min(basket.current, int(basket.lines.size()) - 1);
    return RecomputeBasketTotals(basket);
}

void EmptyBasket(TillBasket& basket)
{
    basket.lines.clear();
    basket.current = -1;
    basket.genel_toplam = Money();
}

void ResetAfterFailedLookup(EntryIndicators& indicators)
{
    for (EntryColour* box : {&indicators.barcodeBox, &indicators.stockNumberBox})
        if (*box == EntryColour::Red)
            *box = EntryColour::SkyBlue;
    indicators.frame = EntryColour::Default;
    indicators.caption.clear();
}

namespace {
QString plainCount(std::int64_t count, std::int64_t scale, int decimals)
{
    const bool negative = count < 0;
    // Negating in unsigned arithmetic keeps the smallest int64 value from overflowing.
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(count) : std::uint64_t(count);
    QString text = QString::number(magnitude / std::uint64_t(scale));
    // Leading zeros keep the fraction's place, and trailing zeros are then trimmed. With a scale
    // of 1000 and 3 decimals, 1005 gives "1" and "005", so "1,005". 12500 gives "12,5".
    QString fraction = QString::number(magnitude % std::uint64_t(scale)).rightJustified(decimals, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char(',') + fraction;
    return negative ? QLatin1Char('-') + text : text;
}
} // namespace

QString plainNumber(Money value)
{
    return plainCount(value.units(), Money::Scale, 4);
}

QString plainNumber(Quantity value)
{
    return plainCount(value.thousandths(), Quantity::Scale, 3);
}

Money TillAmountLimit()
{
    return DocumentLimits::Total;
}

TillFeedback RecomputeBasketTotals(TillBasket& basket)
{
    // Computed aside and stored only when every amount is within the limit.
    std::vector<TBasketLine> lines = basket.lines;
    TillFeedback feedback;
    bool priceCorrected = false;
    Money total;
    for (TBasketLine& line : lines) {
        if (!line.Miktar || *line.Miktar < kLeastQuantity)
            line.Miktar = Quantity::fromInt(1);
        if (!line.BirimFiyat || *line.BirimFiyat < kLeastPrice) {
            line.BirimFiyat = Money::fromParts(1, 0);
            priceCorrected = true;
        }
        line.Toplam = checkedWithinLimit(LineTotal(*line.Miktar, *line.BirimFiyat, line.Indirim));
        // The running total is rounded and checked after each line, so the first partial sum over
        // the limit raises.
        total = checkedWithinLimit((total + line.Toplam).roundedTo2());
    }
    if (priceCorrected)
        feedback.notifications.push_back({TillText::PriceTitle, TillText::PriceText});
    basket.lines = std::move(lines);
    basket.genel_toplam = total;
    if (basket.lines.empty())
        basket.current = -1;
    else if (basket.current < 0 || basket.current >= int(basket.lines.size()))
        basket.current = 0;
    return feedback;
}

TillFeedback LimitRefusal()
{
    TillFeedback f;
    f.flash = TillFlash::Red;
    f.notifications.push_back({TillText::LimitTitle, TillText::LimitText});
    f.beeps.push_back(TillBeep::error());
    return f;
}

bool BasketTotalOverLimit(const TillBasket& basket, TillFeedback& feedback)
{
    // A total exactly at the limit is accepted.
    if (basket.genel_toplam <= TillAmountLimit())
        return false;
    feedback.append(LimitRefusal());
    return true;
}

namespace detail {

bool commitChanged(TillBasket& basket, TillBasket& changed, TillFeedback& feedback)
{
    TillFeedback shown;
    try {
        shown = RecomputeBasketTotals(changed);
    } catch (const std::overflow_error&) {
        feedback.append(LimitRefusal());
        return false;
    }
    // Reached only when the recomputation did not raise. `changed` is moved from, so the caller
    // must not use it afterwards.
    basket = std::move(changed);
    feedback.append(shown);
    return true;
}

} // namespace detail

} // namespace ferlo
