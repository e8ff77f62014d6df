/*
 * Serves the discount page. The percent text is parsed, and the rows are either the current line
 * or every line. The preview recomputes copies of the basket, once with no discount and once with
 * the percent. ApplyDiscount reruns the preview and stores the discounted copy only when a
 * discounted total came out without a warning.
 */
#include "quick_sale/TillDiscount.h"

#include <stdexcept>

namespace ferlo {

namespace {

// 99900 thousandths, the 99,9 that CorrectedDiscountText caps at.
const Quantity kMostPercent = Quantity::fromThousandths(99900);
// A line total of this many characters or more is too large for a discount.
constexpr int kLongestLineTotal = 14;

std::optional<Quantity> percentOf(const QString& text)
{
    Quantity percent;
    if (text.isEmpty() || !Quantity::parseTyped(text, &percent))
        return std::nullopt;
    return percent;
}

// The lines the percent applies to.
std::vector<int> linesOf(const TillBasket& basket, DiscountScope scope)
{
    std::vector<int> rows;
    if (scope == DiscountScope::Line) {
        if (basket.current >= 0 && basket.current < int(basket.lines.size()))
            rows.push_back(basket.current);
    } else {
        for (int i = 0; i < int(basket.lines.size()); ++i)
            rows.push_back(i);
    }
    return rows;
}

// The basket with the percent set on the lines and recomputed, as applying
// leaves it; raises std::overflow_error beyond the limit.
TillBasket discountedBasket(const TillBasket& basket, const std::vector<int>& rows, Quantity percent)
{
    TillBasket changed = basket;
    for (int row : rows)
        changed.lines[size_t(row)].Indirim = percent;
    RecomputeBasketTotals(changed);
    return changed;
}

QString tooLarge(const TillBasket& basket, DiscountScope scope, const std::vector<int>& rows)
{
    if (scope == DiscountScope::Sale) {
        TillFeedback ignored;
        return BasketTotalOverLimit(basket, ignored) ? TillDiscountText::SaleTooLarge : QString();
    }
    for (int row : rows)
        if (plainNumber(basket.lines[size_t(row)].Toplam).size() >= kLongestLineTotal)
            return TillDiscountText::LineTooLarge;
    return QString();
}

} // namespace

QString CorrectedDiscountText(const QString& text)
{
    if (text.isEmpty())
        return text;
    const std::optional<Quantity> percent = percentOf(text);
    if (!percent)
        return QString();
    return *percent > kMostPercent ? QStringLiteral("99,9") : text;
}

DiscountPreview PreviewDiscount(const TillBasket& basket, DiscountScope scope, const QString& percentText)
{
    DiscountPreview preview;
    const std::vector<int> rows = linesOf(basket, scope);
    // Line scope without a current line, or an empty basket, gives a preview with a zero base and
    // nothing else.
    if (rows.empty())
        return preview;
    const std::optional<Quantity> percent = percentOf(percentText);
    if (percent) {
        preview.warning = tooLarge(basket, scope, rows);
        if (!preview.warning.isEmpty())
            return preview;
    }
    try {
        // The base is the rows' totals with the discount set to 0, after the same quantity and
        // price corrections that the recomputation makes.
        const TillBasket undiscounted = discountedBasket(basket, rows, Quantity());
        for (int row : rows)
            preview.base += undiscounted.lines[size_t(row)].Toplam;
        if (!percent)
            return preview;
        const TillBasket discounted = discountedBasket(basket, rows, *percent);
        Money total;
        for (int row : rows)
            total += discounted.lines[size_t(row)].Toplam;
        preview.discounted = total;
        // Example: one line of 100,00 at 12,5 percent gives a discounted total of 87,50 and an
        // amount of 12,50.
        preview.amount = preview.base - total;
    } catch (const std::overflow_error&) {
        preview.warning = scope == DiscountScope::Line ? TillDiscountText::LineTooLarge : TillDiscountText::SaleTooLarge;
    }
    return preview;
}

bool ApplyDiscount(TillBasket& basket, DiscountScope scope, const QString& percentText)
{
    const DiscountPreview preview = PreviewDiscount(basket, scope, percentText);
    if (!preview.discounted || !preview.warning.isEmpty())
        return false;
    // A discounted preview means the text parsed, so percentOf has a value here. The
    // recomputation's feedback is dropped.
    basket = discountedBasket(basket, linesOf(basket, scope), *percentOf(percentText));
    return true;
}

} // namespace ferlo
