#include "store/Money.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace ferlo {

namespace {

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

// A count of 1/10^decimals as "#,##0" and its decimals, with '.' between
// thousands and ',' before the decimals ("1.234,50" for 123450 and 2).
// Integer arithmetic only, so every int64 is exact.
QString groupedDecimal(std::int64_t count, int decimals)
{
    const bool negative = count < 0;
    // Unsigned magnitude so that the int64 minimum needs no special case.
    std::uint64_t whole = negative ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);

    // Built backwards: decimals, mark, then the whole part in groups of three.
    std::string reversed;
    for (int k = 0; k < decimals; ++k, whole /= 10)
        reversed += static_cast<char>('0' + whole % 10);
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

// How a text writes a number.
enum class Form {
    // "1234,56", "-0.5": ',' or '.' before one up to the allowed number of
    // decimals; no grouping.
    Plain,
    // "1.234.567,8", ",5", "12,": Turkish grouping dots in threes, a decimal
    // comma.
    Typed,
};

// What becomes of decimals beyond the allowed number.
enum class Beyond { Refuse, RoundHalfEven };

// The count of 1/10^decimals that `text` writes in `form`, blanks around it
// ignored; nothing for any other text. Digits are taken one by one into an
// integer; a count far beyond every limit stops growing there, so the
// caller's range check refuses it without any wrapping.
std::optional<__int128> readDecimal(const QString& text, int decimals, Form form, Beyond beyond)
{
    constexpr __int128 Ceiling = __int128(1) << 100;
    const QString t = text.trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    const bool negative = i < n && t[i] == u'-';
    if (negative)
        ++i;

    // The ASCII digit at k, or -1 (any other character, the end).
    auto digitAt = [&](qsizetype k) {
        return k < n && t[k] >= u'0' && t[k] <= u'9' ? t[k].unicode() - u'0' : -1;
    };
    __int128 value = 0;
    auto append = [&](int digit) { value = std::min(value * 10 + digit, Ceiling); };

    // The whole part; a grouping dot follows one to three digits at first,
    // exactly three after an earlier dot, and three more digits follow it.
    int wholeDigits = 0;
    int groupDigits = 0;
    bool grouped = false;
    for (;; ++i) {
        if (const int d = digitAt(i); d >= 0) {
            append(d);
            ++wholeDigits;
            ++groupDigits;
        } else if (form == Form::Typed && i < n && t[i] == u'.') {
            if (grouped ? groupDigits != 3 : groupDigits == 0 || groupDigits > 3)
                return std::nullopt;
            grouped = true;
            groupDigits = 0;
        } else {
            break;
        }
    }
    if (grouped && groupDigits != 3)
        return std::nullopt;

    // The decimals; where they round, the first dropped digit and whether
    // any later one is not zero decide the rounding.
    const bool mark = i < n && (t[i] == u',' || (form == Form::Plain && t[i] == u'.'));
    int fractionDigits = 0;
    int firstDropped = 0;
    bool laterDropped = false;
    if (mark) {
        for (++i; digitAt(i) >= 0; ++i, ++fractionDigits) {
            const int d = digitAt(i);
            if (fractionDigits < decimals)
                append(d);
            else if (beyond == Beyond::Refuse)
                return std::nullopt;
            else if (fractionDigits == decimals)
                firstDropped = d;
            else if (d != 0)
                laterDropped = true;
        }
    }
    if (i != n)
        return std::nullopt;
    if (form == Form::Plain ? wholeDigits == 0 || (mark && fractionDigits == 0)
                            : wholeDigits + fractionDigits == 0)
        return std::nullopt;

    for (int k = std::min(fractionDigits, decimals); k < decimals; ++k)
        append(0);
    if (firstDropped > 5 || (firstDropped == 5 && (laterDropped || value % 2 != 0)))
        ++value;
    return negative ? -value : value;
}

// Four-decimal units rounded to hundredths, half to even; never overflows.
std::int64_t unitsToHundredths(std::int64_t units)
{
    return static_cast<std::int64_t>(divideHalfEven(units, Money::Scale / 100));
}

// The value `text` writes in `form`, with at most as many decimals as T
// holds; false for anything else and for a value beyond ±T::MaxUnits.
template <class T>
bool readValue(const QString& text, Form form, Beyond beyond, T (*make)(std::int64_t), T* out)
{
    int decimals = 0;
    for (std::int64_t s = T::Scale; s > 1; s /= 10)
        ++decimals;
    const std::optional<__int128> count = readDecimal(text, decimals, form, beyond);
    if (!count || !T::inRange(*count))
        return false;
    *out = make(static_cast<std::int64_t>(*count));
    return true;
}

} // namespace

// ---------------------------------------------------------------- Money

Money Money::fromParts(std::int64_t whole, int hundredths)
{
    if (hundredths < 0 || hundredths > 99)
        throw std::invalid_argument("Money::fromParts: hundredths must be 0..99");
    const __int128 fraction = static_cast<__int128>(hundredths) * (Scale / 100);
    const __int128 units = static_cast<__int128>(whole) * Scale + (whole < 0 ? -fraction : fraction);
    return make(units, "Money::fromParts: out of range");
}

Money Money::fromDouble(double value)
{
    // Far beyond the limit, or no number at all: refused before the count is
    // formed, so that it fits an integer.
    constexpr double Far = 2.0 * static_cast<double>(MaxUnits + 1) / Scale;
    if (!(std::fabs(value) < Far))
        throw std::overflow_error("Money::fromDouble: out of range");
    // The nearest count to the exact binary value. The product rounded to a
    // double is not enough: a REAL between 2^38 and 2^39 units lies up to
    // 0.3 of a count from the count it was written from, and rounding the
    // product could carry it past the half. std::fma gives the product's
    // rounding error exactly, and it is added back before deciding.
    const double scaled = value * Scale;
    const double error = std::fma(value, static_cast<double>(Scale), -scaled);
    double nearest = std::round(scaled);
    const double rest = (scaled - nearest) + error;
    if (rest > 0.5)
        nearest += 1;
    else if (rest < -0.5)
        nearest -= 1;
    return make(static_cast<std::int64_t>(nearest), "Money::fromDouble: out of range");
}

bool Money::parse(const QString& text, Money* out)
{
    return readValue(text, Form::Plain, Beyond::Refuse, &Money::fromUnits, out);
}

bool Money::parseTyped(const QString& text, Money* out)
{
    return readValue(text, Form::Typed, Beyond::RoundHalfEven, &Money::fromUnits, out);
}

Money Money::roundedTo2() const
{
    return make(static_cast<__int128>(unitsToHundredths(m_count)) * (Scale / 100), "Money::roundedTo2: out of range");
}

Money Money::operator*(const Quantity& quantity) const
{
    const __int128 product = static_cast<__int128>(m_count) * quantity.thousandths();
    return make(divideHalfEven(product, Quantity::Scale), "Money: product out of range");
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
    return groupedDecimal(unitsToHundredths(m_count), 2);
}

// ------------------------------------------------------------- Quantity

Quantity Quantity::fromInt(std::int64_t whole)
{
    return make(static_cast<__int128>(whole) * Scale, "Quantity::fromInt: out of range");
}

Quantity Quantity::fromDouble(double value)
{
    return make(divideHalfEven(Money::fromDouble(value).units(), Money::Scale / Scale),
                "Quantity::fromDouble: out of range");
}

bool Quantity::parse(const QString& text, Quantity* out)
{
    return readValue(text, Form::Plain, Beyond::Refuse, &Quantity::fromThousandths, out);
}

bool Quantity::parseTyped(const QString& text, Quantity* out)
{
    return readValue(text, Form::Typed, Beyond::Refuse, &Quantity::fromThousandths, out);
}

QString Quantity::toDisplay(const QString& unit) const
{
    // The third decimal only where it is not zero.
    QString text = m_count % 10 != 0 ? groupedDecimal(m_count, 3) : groupedDecimal(m_count / 10, 2);
    if (!unit.isEmpty())
        text += u' ' + unit;
    return text;
}

} // namespace ferlo
