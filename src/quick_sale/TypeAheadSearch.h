#pragma once

#include "store/Statement.h"

#include <QString>

namespace ferlo {

// The list of the till's type-ahead stock picker: number, name, sale price,
// VAT rate and the campaign mark of the stock cards whose name contains
// `text` (without an order: the list shows them by stock number, a page at
// a time). The text is a bound value taken literally
// ("%", "_" and the backslash match only themselves); it is trimmed of
// blanks and control characters at both ends, and an empty text lists every
// card.
BoundSql TypeAheadStockList(const QString& text);

} // namespace ferlo
