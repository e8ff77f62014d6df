#pragma once

#include "store/Money.h"

#include <QString>
#include <optional>
#include <vector>

namespace ferlo {

// One line of a document (TDocumentLine) as the document window holds it.
struct DocumentLine {
    std::optional<qint64> sn;         // stock number (Stok.ID); empty: a line not filled yet
    QString ac;                       // stock name
    std::optional<Quantity> mi;       // quantity; empty or 0 counts as 1
    QString bi;                       // unit text
    std::optional<Money> bif;         // unit price; empty counts as 0
    std::optional<Quantity> in;       // discount percent (two decimals at most); empty: none
    qint64 k = 0;                     // VAT rate
    QString kd;                       // VAT-included flag text of the card
    Money t;                          // line total, never stored
};

// The limits that keep a document's amounts inside what the file holds.
namespace DocumentLimits {
// A digit is refused in the quantity or price box when the value the box
// would then hold times the other factor is above this.
inline const Money LineProduct = Money::fromParts(99999999999, 0);
// No line is added or raised while the total (or the raised line) would be
// above this: the largest amount the file keeps exactly, which lies below
// the 9.999.999.999.999 the messages speak of.
inline const Money Total = Money::fromUnits(Money::MaxUnits);
} // namespace DocumentLimits

// RecomputeLineTotal: an empty or zero quantity becomes 1, an empty price 0;
// t := the quantity times the price rounded to two decimals (half to even),
// less the discount, itself t × discount / 100 rounded to two decimals.
void RecomputeLineTotal(DocumentLine& line);

// The line total of that rule (the till's basket uses it too): round2(mi ×
// bif) less round2(that × in / 100) when there is a discount. Raises
// std::overflow_error beyond what Money holds.
Money LineTotal(const Quantity& mi, const Money& bif, const std::optional<Quantity>& in);

// RecomputeTotals: every line recomputed, lines without a stock dropped;
// the document total (genel_toplam) is the sum of the line totals, each
// step rounded to two decimals. Never VAT.
Money RecomputeTotals(std::vector<DocumentLine>& lines);

// A percentage of an amount: amount × percent / 100 to four decimals, an
// exact half to the even neighbour. Raises std::overflow_error beyond what
// Money holds.
Money PercentOf(const Money& amount, const Money& percent);

// A quantity times a price rounded to two decimals, or nothing when it is
// above `limit` or beyond what Money holds.
std::optional<Money> LineAmountWithin(const Quantity& quantity, const Money& price, const Money& limit);

} // namespace ferlo
