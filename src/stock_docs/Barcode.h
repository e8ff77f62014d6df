#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace ferlo {

// The GS1 check digit of an EAN-8 or EAN-13 body (7 or 12 digits): weights
// 3 and 1 from the right, the digit that makes the sum a multiple of 10.
// -1 for text that is not all digits.
int gs1CheckDigit(const QString& body);

// True for an EAN-8 or EAN-13 code whose last digit is its check digit.
bool isValidEan(const QString& code);

// The codes the stock card makes for a card without one.
enum class EanKind {
    Ean8,  // "8" + 6 drawn digits + check digit
    Ean13, // "392" + 9 drawn digits + check digit
};

// One drawn digit, 0 to 8 (a 9 is never drawn). The default draws uniformly
// at random; tests give their own.
using EanDigitSource = std::function<int()>;

// A code of `kind` from drawn digits. A source giving a digit outside 0 to
// 8 raises std::invalid_argument.
QString MakeEan(EanKind kind, const EanDigitSource& digit = {});

// How many drawn codes GenerateEan tries before it gives up.
inline constexpr int kEanAttempts = 1000;

// Draws codes until one is not `taken`; nothing when `attempts` codes in a
// row were taken (the drawable codes of the kind are as good as used up).
std::optional<QString> GenerateEan(EanKind kind, const std::function<bool(const QString&)>& taken,
                                   const EanDigitSource& digit = {}, int attempts = kEanAttempts);

} // namespace ferlo
