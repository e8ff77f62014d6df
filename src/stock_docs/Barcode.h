#pragma once

#include <QString>

namespace ferlo {

// The GS1 check digit of an EAN-8 or EAN-13 body (7 or 12 digits): weights
// 3 and 1 from the right, the digit that makes the sum a multiple of 10.
// -1 for text that is not all digits.
int gs1CheckDigit(const QString& body);

// True for an EAN-8 or EAN-13 code whose last digit is its check digit.
bool isValidEan(const QString& code);

} // namespace ferlo
