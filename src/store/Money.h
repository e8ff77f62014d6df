#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <stdexcept>

namespace ferlo {

class Quantity;

// An amount of money as a whole count of 1/10000 (four decimals).
// Addition, subtraction and comparison are exact; every operation whose
// result would lie beyond ±MaxUnits throws std::overflow_error.
class Money {
public:
    static constexpr std::int64_t Scale = 10000;
    // The largest count: 2^39 currency units less 1/10000. An amount is
    // stored as a REAL (53 significant bits); below 2^39 units two
    // neighbouring counts never share a REAL, so each reads back as itself.
    // From 2^39 units on they can, and the amount would change on its way
    // through the company file.
    static constexpr std::int64_t MaxUnits = (std::int64_t{1} << 39) * Scale - 1;

    // Whether a count (of any integer type) lies within ±MaxUnits.
    template <class Int>
    static constexpr bool inRange(Int units)
    {
        return units >= -MaxUnits && units <= MaxUnits;
    }

    constexpr Money() = default;
    // A count of 1/10000. Beyond ±MaxUnits it throws std::overflow_error;
    // in a constant expression that is a compile error.
    static constexpr Money fromUnits(std::int64_t units)
    {
        return Money(checked(units, "Money::fromUnits: out of range"));
    }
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

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const { return static_cast<double>(m_units) / Scale; }
    bool isZero() const { return m_units == 0; }

    // Rounded to two decimals, an exact half to the even neighbour.
    Money roundedTo2() const;

    Money operator+(Money other) const;
    Money operator-(Money other) const;
    Money operator-() const;
    Money& operator+=(Money other) { return *this = *this + other; }
    Money& operator-=(Money other) { return *this = *this - other; }
    // Amount times a quantity, rounded to four decimals (half to even).
    Money operator*(const Quantity& quantity) const;

    constexpr auto operator<=>(const Money&) const = default;

    // "#,##0.00" with Turkish separators followed by a blank and the currency
    // text: "1.234,56 ₺", "-1.234,56 ₺". An empty currency gives no blank.
    QString toDisplay(const QString& currency) const;
    // The same number without the currency: "1.234,56".
    QString toGroupedText() const;

private:
    constexpr explicit Money(std::int64_t units) : m_units(units) {}

    // The one range check of every way a Money is made: the count as an
    // int64, or std::overflow_error with `what` beyond ±MaxUnits.
    template <class Int>
    static constexpr std::int64_t checked(Int units, const char* what)
    {
        if (!inRange(units))
            throw std::overflow_error(what);
        return static_cast<std::int64_t>(units);
    }

    std::int64_t m_units = 0;
};

// A quantity or percentage of a DECIMAL(10,2) column: a count of hundredths.
class Quantity {
public:
    static constexpr std::int64_t Scale = 100;

    constexpr Quantity() = default;
    static constexpr Quantity fromHundredths(std::int64_t h) { return Quantity(h); }
    static Quantity fromInt(std::int64_t whole);
    // The binary value is first taken to the nearest 1/10000 (as Money does,
    // within the same range), then rounded to hundredths, an exact half to
    // the even neighbour.
    static Quantity fromDouble(double value);
    // As Money::parse, with at most two decimals.
    static bool parse(const QString& text, Quantity* out);
    // As Money::parseTyped; decimals beyond the second round to hundredths,
    // an exact half to the even neighbour.
    static bool parseTyped(const QString& text, Quantity* out);

    constexpr std::int64_t hundredths() const { return m_hundredths; }
    double toDouble() const { return static_cast<double>(m_hundredths) / Scale; }
    bool isZero() const { return m_hundredths == 0; }

    Quantity operator+(Quantity other) const;
    Quantity operator-(Quantity other) const;
    Quantity operator-() const;
    Quantity& operator+=(Quantity other) { return *this = *this + other; }
    Quantity& operator-=(Quantity other) { return *this = *this - other; }

    constexpr auto operator<=>(const Quantity&) const = default;

    // "#,##0.00" with Turkish separators: "1.234,50".
    QString toDisplay() const;

private:
    constexpr explicit Quantity(std::int64_t h) : m_hundredths(h) {}
    std::int64_t m_hundredths = 0;
};

} // namespace ferlo
