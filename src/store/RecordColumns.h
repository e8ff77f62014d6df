#pragma once

// Reading a row into a record by column name, from one table per record of
// {column, member}: the member's type picks the read of Query, so every
// field is read with its exact type.
//
//   const ColumnField<AccountCard> kColumns[] = {
//       {"Tarih", &AccountCard::Tarih}, {"Unvan", &AccountCard::Unvan}, ...};
//   return nextRecord(q, kColumns);

#include "store/Statement.h"

#include <cstddef>
#include <optional>
#include <variant>

namespace ferlo {

namespace detail {

// A pointer to a member of one of the types T or of std::optional<T>.
template <class Record, class... T>
using MemberOfTypes = std::variant<T Record::*..., std::optional<T> Record::*...>;

inline void readColumn(const Query& q, const char* column, QString& value) { value = q.text(column); }
inline void readColumn(const Query& q, const char* column, Money& value) { value = q.money(column); }
inline void readColumn(const Query& q, const char* column, Quantity& value) { value = q.quantity(column); }
inline void readColumn(const Query& q, const char* column, QDate& value) { value = q.date(column); }
inline void readColumn(const Query& q, const char* column, QTime& value) { value = q.time(column); }
inline void readColumn(const Query& q, const char* column, qint64& value) { value = q.integer(column); }

// An optional member stays empty for a NULL.
template <class T>
void readColumn(const Query& q, const char* column, std::optional<T>& value)
{
    value.reset();
    if (q.isNull(column))
        return;
    readColumn(q, column, value.emplace());
}

} // namespace detail

// One field of a record: the column it is read from and the member it
// fills. A NULL reads as Query's reads give it (0, "", an invalid date) into
// a plain member, and as nothing into an optional one.
template <class Record>
struct ColumnField {
    const char* column;
    detail::MemberOfTypes<Record, QString, Money, Quantity, QDate, QTime, qint64> member;
};

// Steps `q` to its next row and reads every field of `fields` from it into
// a new record; nothing when there is no further row.
template <class Record, std::size_t N>
std::optional<Record> nextRecord(Query& q, const ColumnField<Record> (&fields)[N])
{
    if (!q.next())
        return std::nullopt;
    std::optional<Record> record(std::in_place);
    for (const ColumnField<Record>& field : fields)
        std::visit([&](auto member) { detail::readColumn(q, field.column, (*record).*member); }, field.member);
    return record;
}

} // namespace ferlo
