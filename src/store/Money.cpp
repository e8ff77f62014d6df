#include "store/Money.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace ferlo {

namespace {

constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Int64Min = std::numeric_limits<std::int64_t>::min();

[[noreturn]] void throwOverflow(const char* what)
{
    throw std::overflow_error(what);
}

// n / d rounded to the nearest integer, an exact half to the even neighbour.
// d must be positive.
__int128 divideHalfEven(__int128 n, __int128 d)
{
    __int128 q = n / d; // truncates towards zero
    const __int128 r = n % d; // same sign as n
    const __int128 twiceRest = 2 * (r < 0 ? -r : r);
    if (twiceRest > d || (twiceRest == d && (q % 2) != 0))
        q += (n < 0) ? -1 : 1;
    return q;
}

std::int64_t checkedInt64(__int128 v, const char* what)
{
    if (v > Int64Max || v < Int64Min)
        throwOverflow(what);
    return static_cast<std::int64_t>(v);
}

// A count of hundredths as "#,##0.00" with '.' between thousands and ','
// before the decimals. Integer arithmetic only, so every int64 is exact.
QString groupedHundredths(std::int64_t hundredths)
{
    const bool negative = hundredths < 0;
    // Unsigned magnitude so that the int64 minimum needs no special case.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(hundredths)
                                             : static_cast<std::uint64_t>(hundredths);
    std::uint64_t whole = magnitude / 100;
    const unsigned cents = static_cast<unsigned>(magnitude % 100);

    // Built backwards: decimals, mark, then the whole part in groups of three.
    std::string reversed;
    reversed += static_cast<char>('0' + cents % 10);
    reversed += static_cast<char>('0' + cents / 10);
    reversed += ',';
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0)
            reversed += '.';
        reversed += static_cast<char>('0' + whole % 10);
        whole /= 10;
        ++digits;
    } while (whole != 0);
    if (negative)
        reversed += '-';
    return QString::fromLatin1(std::string(reversed.rbegin(), reversed.rend()));
}

// Plain decimal text: optional '-', at least one digit, optionally one ','
// or '.' followed by 1..maxDecimals digits; blanks around it are ignored.
// The result is a count of 1/10^maxDecimals. False on any other text or when
// the value does not fit in an int64.
bool parseDecimal(const QString& text, int maxDecimals, std::int64_t* out)
{
    const QString t = text.trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    const bool negative = i < n && t[i] == u'-';
    if (negative)
        ++i;

    auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };

    std::int64_t value = 0;
    const qsizetype wholeStart = i;
    for (; i < n && isDigit(t[i]); ++i) {
        if (__builtin_mul_overflow(value, 10, &value)
            || __builtin_add_overflow(value, t[i].unicode() - u'0', &value))
            return false;
    }
    if (i == wholeStart)
        return false;

    int decimals = 0;
    if (i < n && (t[i] == u',' || t[i] == u'.')) {
        ++i;
        for (; i < n && isDigit(t[i]); ++i) {
            if (++decimals > maxDecimals)
                return false;
            if (__builtin_mul_overflow(value, 10, &value)
                || __builtin_add_overflow(value, t[i].unicode() - u'0', &value))
                return false;
        }
        if (decimals == 0)
            return false;
    }
    if (i != n)
        return false;

    for (; decimals < maxDecimals; ++decimals) {
        if (__builtin_mul_overflow(value, 10, &value))
            return false;
    }
    *out = negative ? -value : value;
    return true;
}

// Four-decimal units rounded to hundredths, half to even; never overflows.
std::int64_t unitsToHundredths(std::int64_t units)
{
    return static_cast<std::int64_t>(divideHalfEven(units, Money::Scale / Quantity::Scale));
}

} // namespace

// ---------------------------------------------------------------- Money

Money Money::fromParts(std::int64_t whole, int hundredths)
{
    if (hundredths < 0 || hundredths > 99)
        throw std::invalid_argument("Money::fromParts: hundredths must be 0..99");
    std::int64_t units;
    std::int64_t fraction = static_cast<std::int64_t>(hundredths) * (Scale / 100);
    if (whole < 0)
        fraction = -fraction;
    if (__builtin_mul_overflow(whole, Scale, &units)
        || __builtin_add_overflow(units, fraction, &units))
        throwOverflow("Money::fromParts: out of range");
    return Money(units);
}

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        throwOverflow("Money::fromDouble: not a finite number");
    const double scaled = value * static_cast<double>(Scale);
    // 2^63 is exact as a double; every double below it rounds into range.
    constexpr double Limit = 9223372036854775808.0;
    if (!(scaled >= -Limit && scaled < Limit))
        throwOverflow("Money::fromDouble: out of range");
    return Money(std::llround(scaled));
}

bool Money::parse(const QString& text, Money* out)
{
    std::int64_t units;
    if (!parseDecimal(text, 4, &units))
        return false;
    *out = Money(units);
    return true;
}

Money Money::roundedTo2() const
{
    return Money(checkedInt64(static_cast<__int128>(unitsToHundredths(m_units)) * (Scale / 100),
                              "Money::roundedTo2: out of range"));
}

Money Money::operator+(Money other) const
{
    std::int64_t r;
    if (__builtin_add_overflow(m_units, other.m_units, &r))
        throwOverflow("Money: sum out of range");
    return Money(r);
}

Money Money::operator-(Money other) const
{
    std::int64_t r;
    if (__builtin_sub_overflow(m_units, other.m_units, &r))
        throwOverflow("Money: difference out of range");
    return Money(r);
}

Money Money::operator-() const
{
    std::int64_t r;
    if (__builtin_sub_overflow(std::int64_t{0}, m_units, &r))
        throwOverflow("Money: negation out of range");
    return Money(r);
}

Money Money::operator*(const Quantity& quantity) const
{
    const __int128 product = static_cast<__int128>(m_units) * quantity.hundredths();
    return Money(checkedInt64(divideHalfEven(product, Quantity::Scale),
                              "Money: product out of range"));
}

QString Money::toDisplay(const QString& currency) const
{
    QString text = toGroupedText();
    if (!currency.isEmpty())
        text += u' ' + currency;
    return text;
}

QString Money::toGroupedText() const
{
    // Same rounding as roundedTo2(), kept in hundredths so it cannot overflow.
    return groupedHundredths(unitsToHundredths(m_units));
}

// ------------------------------------------------------------- Quantity

Quantity Quantity::fromInt(std::int64_t whole)
{
    std::int64_t h;
    if (__builtin_mul_overflow(whole, Scale, &h))
        throwOverflow("Quantity::fromInt: out of range");
    return Quantity(h);
}

Quantity Quantity::fromDouble(double value)
{
    return Quantity(unitsToHundredths(Money::fromDouble(value).units()));
}

bool Quantity::parse(const QString& text, Quantity* out)
{
    std::int64_t h;
    if (!parseDecimal(text, 2, &h))
        return false;
    *out = Quantity(h);
    return true;
}

Quantity Quantity::operator+(Quantity other) const
{
    std::int64_t r;
    if (__builtin_add_overflow(m_hundredths, other.m_hundredths, &r))
        throwOverflow("Quantity: sum out of range");
    return Quantity(r);
}

Quantity Quantity::operator-(Quantity other) const
{
    std::int64_t r;
    if (__builtin_sub_overflow(m_hundredths, other.m_hundredths, &r))
        throwOverflow("Quantity: difference out of range");
    return Quantity(r);
}

Quantity Quantity::operator-() const
{
    std::int64_t r;
    if (__builtin_sub_overflow(std::int64_t{0}, m_hundredths, &r))
        throwOverflow("Quantity: negation out of range");
    return Quantity(r);
}

QString Quantity::toDisplay() const
{
    return groupedHundredths(m_hundredths);
}

} // namespace ferlo
