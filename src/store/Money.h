#pragma once

#include <QString>
#include <compare>
#include <cstdint>

namespace ferlo {

class Quantity;

// An amount of money as a whole count of 1/10000 (four decimals).
// Addition, subtraction and comparison are exact; every operation that could
// leave the int64 range throws std::overflow_error instead of wrapping.
class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t units) { return Money(units); }
    // Whole currency units and hundredths: fromParts(12, 90) is 12.90.
    // The hundredths (0..99) take the sign of the whole part:
    // fromParts(-1, 50) is -1.50; -0.50 is -fromParts(0, 50).
    // Hundredths outside 0..99 throw std::invalid_argument.
    static Money fromParts(std::int64_t whole, int hundredths);
    // The nearest 1/10000 of a binary floating value (the REAL read from the
    // company file): 33.33 + 33.33 + 33.34 summed in SQL reads back as 100.
    static Money fromDouble(double value);
    // Plain decimal text with either ',' or '.' as the decimal mark and no
    // grouping ("1234,56", "-0.5", "12"). Returns false for anything else.
    static bool parse(const QString& text, Money* out);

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
    std::int64_t m_units = 0;
};

// A quantity or percentage of a DECIMAL(10,2) column: a count of hundredths.
class Quantity {
public:
    static constexpr std::int64_t Scale = 100;

    constexpr Quantity() = default;
    static constexpr Quantity fromHundredths(std::int64_t h) { return Quantity(h); }
    static Quantity fromInt(std::int64_t whole);
    // The binary value is first taken to the nearest 1/10000 (as Money does),
    // then rounded to hundredths, an exact half to the even neighbour.
    static Quantity fromDouble(double value);
    static bool parse(const QString& text, Quantity* out);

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
