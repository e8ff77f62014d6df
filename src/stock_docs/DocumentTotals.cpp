#include "stock_docs/DocumentTotals.h"

#include <stdexcept>

namespace ferlo {

namespace {

using Int128 = __int128;

// Money counts 1/10000, Quantity 1/1000: a product of the two counts
// 1/10^7, which is 10^5 to the hundredth.
constexpr std::int64_t kProductPerCent = 100000;
constexpr std::int64_t kUnitsPerCent = Money::Scale / 100;

// numerator / divisor rounded to the nearest whole number, an exact half to
// the even neighbour (divisor > 0).
Int128 roundHalfEven(Int128 numerator, std::int64_t divisor)
{
    Int128 quotient = numerator / divisor;
    Int128 remainder = numerator % divisor;
    if (remainder < 0) {
        remainder += divisor;
        quotient -= 1;
    }
    const Int128 twice = remainder * 2;
    if (twice > divisor || (twice == divisor && quotient % 2 != 0))
        quotient += 1;
    return quotient;
}

// The hundredths of numerator / divisor (a count of 1/(divisor × 100)),
// rounded half to even; nothing beyond what Money holds.
std::optional<Money> centsOf(Int128 numerator, std::int64_t divisor)
{
    const Int128 units = roundHalfEven(numerator, divisor) * kUnitsPerCent;
    if (!Money::inRange(units))
        return std::nullopt;
    return Money::fromUnits(static_cast<std::int64_t>(units));
}

// A quantity times a price, exact, rounded to two decimals.
std::optional<Money> productTo2(const Quantity& quantity, const Money& price)
{
    return centsOf(Int128(price.units()) * quantity.thousandths(), kProductPerCent);
}

Money requireInRange(std::optional<Money> value)
{
    if (!value)
        throw std::overflow_error("document line amount out of range");
    return *value;
}

} // namespace

void RecomputeLineTotal(DocumentLine& line)
{
    if (!line.mi || line.mi->isZero())
        line.mi = Quantity::fromInt(1);
    if (!line.bif)
        line.bif = Money();
    line.t = LineTotal(*line.mi, *line.bif, line.in);
}

Money LineTotal(const Quantity& mi, const Money& bif, const std::optional<Quantity>& in)
{
    Money t = requireInRange(productTo2(mi, bif));
    if (in) {
        // The discount is taken from the rounded amount: t × in / 100.
        const Money discount = requireInRange(centsOf(Int128(t.units()) * in->thousandths(), kProductPerCent * 100));
        t -= discount;
    }
    return t;
}

Money RecomputeTotals(std::vector<DocumentLine>& lines)
{
    Money total;
    for (auto it = lines.begin(); it != lines.end();) {
        if (!it->sn) {
            it = lines.erase(it);
            continue;
        }
        RecomputeLineTotal(*it);
        // Line totals carry two decimals, so their sum does as well.
        total += it->t;
        ++it;
    }
    return total;
}

Money PercentOf(const Money& amount, const Money& percent)
{
    // Units of 1/10000 times units of 1/10000 percent: 10^4 × 100 of them
    // make one unit of the result.
    const Int128 units = roundHalfEven(Int128(amount.units()) * percent.units(), Money::Scale * 100);
    if (!Money::inRange(units))
        throw std::overflow_error("percentage out of range");
    return Money::fromUnits(static_cast<std::int64_t>(units));
}

std::optional<Money> LineAmountWithin(const Quantity& quantity, const Money& price, const Money& limit)
{
    const std::optional<Money> amount = productTo2(quantity, price);
    if (!amount || (*amount > limit || -*amount > limit))
        return std::nullopt;
    return amount;
}

} // namespace ferlo
