#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <stdexcept>

namespace ferlo {

class Quantity;

namespace detail {

// What Money and Quantity share: a whole count of 1/S that stops just below
// 2^39 whole units. A value is stored as a REAL (53 significant bits);
// below 2^39 units two neighbouring counts of 1/10000 never share a REAL, so
// each reads back as itself. From 2^39 units on they can, and the value
// would change on its way through the company file. Addition, subtraction
// and comparison are exact; every operation whose result would lie beyond
// ±MaxUnits throws std::overflow_error.
template <class Self, std::int64_t S>
class FixedCount {
public:
    static constexpr std::int64_t Scale = S;
    // The largest count: 2^39 whole units less one count.
    static constexpr std::int64_t MaxUnits = (std::int64_t{1} << 39) * Scale - 1;

    // Whether a count (of any integer type) lies within ±MaxUnits.
    template <class Int>
    static constexpr bool inRange(Int count)
    {
        return count >= -MaxUnits && count <= MaxUnits;
    }

    double toDouble() const { return static_cast<double>(m_count) / Scale; }
    bool isZero() const { return m_count == 0; }

    Self operator+(Self other) const { return make(static_cast<__int128>(m_count) + other.m_count, "sum out of range"); }
    Self operator-(Self other) const
    {
        return make(static_cast<__int128>(m_count) - other.m_count, "difference out of range");
    }
    Self operator-() const { return make(-static_cast<__int128>(m_count), "negation out of range"); }
    // A failed += or -= leaves the value alone.
    Self& operator+=(Self other) { return static_cast<Self&>(*this) = *this + other; }
    Self& operator-=(Self other) { return static_cast<Self&>(*this) = *this - other; }

    constexpr auto operator<=>(const FixedCount&) const = default;

protected:
    // The one range check of every way a value is made: the value of
    // `count`, or std::overflow_error with `what` beyond ±MaxUnits. In a
    // constant expression a count out of range is a compile error.
    template <class Int>
    static constexpr Self make(Int count, const char* what)
    {
        if (!inRange(count))
            throw std::overflow_error(what);
        Self value;
        value.m_count = static_cast<std::int64_t>(count);
        return value;
    }

    std::int64_t m_count = 0;
};

} // namespace detail

// An amount of money as a whole count of 1/10000 (four decimals), below
// 2^39 currency units.
class Money : public detail::FixedCount<Money, 10000> {
public:
    constexpr Money() = default;
    // A count of 1/10000. Beyond ±MaxUnits it throws std::overflow_error;
    // in a constant expression that is a compile error.
    static constexpr Money fromUnits(std::int64_t units) { return make(units, "Money::fromUnits: out of range"); }
    // Whole currency units and hundredths: fromParts(12, 90) is 12.90.
    // The hundredths (0..99) take the sign of the whole part:
    // fromParts(-1, 50) is -1.50; -0.50 is -fromParts(0, 50).
    // Hundredths outside 0..99 throw std::invalid_argument.
    static Money fromParts(std::int64_t whole, int hundredths);
    // The nearest 1/10000 of a binary floating value (the REAL read from the
    // company file): 33.33 + 33.33 + 33.34 summed in SQL reads back as 100.
    static Money fromDouble(double value);
    // Plain decimal text with either ',' or '.' as the decimal mark, at most
    // four decimals and no grouping ("1234,56", "-0.5", "12"). Returns false
    // for anything else and for an amount beyond ±MaxUnits.
    static bool parse(const QString& text, Money* out);
    // Text as a person types an amount or the program shows one: Turkish
    // grouping dots in threes (optional), a decimal comma, an optional
    // leading '-' ("1.234.567,8", "1234,5", ",5", "12,"). Decimals beyond
    // the fourth round to the nearest 1/10000, an exact half to the even
    // neighbour. Read digit by digit, never through a binary floating
    // value. Returns false for anything else and for an amount beyond
    // ±MaxUnits.
    static bool parseTyped(const QString& text, Money* out);

    constexpr std::int64_t units() const { return m_count; }

    // Rounded to two decimals, an exact half to the even neighbour.
    Money roundedTo2() const;

    // Amount times a quantity, exact, then rounded to four decimals (half
    // to even).
    Money operator*(const Quantity& quantity) const;

    constexpr auto operator<=>(const Money&) const = default;

    // "#,##0.00" with Turkish separators followed by a blank and the currency
    // text: "1.234,56 ₺", "-1.234,56 ₺". An empty currency gives no blank.
    QString toDisplay(const QString& currency) const;
    // The same number without the currency: "1.234,56".
    QString toGroupedText() const;
};

// A quantity of a DECIMAL(10,2) column as a whole count of thousandths: a
// scale label weighs in grams, and 1255 g is 1,255 kg. Stored as a REAL and
// read back rounded to three decimals; the same range as Money, so every
// quantity reads back as itself.
class Quantity : public detail::FixedCount<Quantity, 1000> {
public:
    constexpr Quantity() = default;
    // A count of thousandths; beyond ±MaxUnits std::overflow_error.
    static constexpr Quantity fromThousandths(std::int64_t thousandths)
    {
        return make(thousandths, "Quantity::fromThousandths: out of range");
    }
    static Quantity fromInt(std::int64_t whole);
    // The binary value is first taken to the nearest 1/10000 (as Money does,
    // within the same range), then rounded to thousandths, an exact half to
    // the even neighbour.
    static Quantity fromDouble(double value);
    // As Money::parse, with at most three decimals.
    static bool parse(const QString& text, Quantity* out);
    // As Money::parseTyped, with at most three decimals: a fourth is refused,
    // never rounded away.
    static bool parseTyped(const QString& text, Quantity* out);

    constexpr std::int64_t thousandths() const { return m_count; }

    constexpr auto operator<=>(const Quantity&) const = default;

    // How every window and list shows a quantity: Turkish separators, two
    // decimals, or three when the third is not zero ("5,00", "1,255",
    // "-2,50", "1.234,50"), then a blank and the unit ("5,00 Adet",
    // "1,255 Kg"). An empty unit gives no blank.
    QString toDisplay(const QString& unit = QString()) const;
};

} // namespace ferlo
