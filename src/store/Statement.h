#pragma once

#include "store/Money.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>
#include <variant>
#include <vector>

struct sqlite3_stmt;

namespace ferlo {

class Database;

namespace detail {
// A prepared statement kept by the connection, with its result columns
// indexed by name (case-insensitive, as SQL names are).
struct PreparedStatement {
    sqlite3_stmt* stmt = nullptr;
    QByteArray sql;
    QHash<QByteArray, int> columns;
    bool columnsKnown = false;
    bool inUse = false;
    bool owned = false; // not kept by the connection: freed after its use
    ~PreparedStatement();
};
} // namespace detail

// Marks a parameter to be bound as SQL NULL.
struct Null {};
inline constexpr Null null{};

// A REAL exactly as it was read from the file, bound back unchanged (a
// list's position: the value of its sort column in a row it shows).
struct StoredReal {
    double value = 0;
};

// A value of a named parameter kept with its statement (a list's filter).
using ParamValue = std::variant<Null, qint64, QString, QDate, Money, Quantity, StoredReal>;
struct Param {
    QByteArray name; // ":ID"
    ParamValue value;
};

// An SQL text with the values of its named parameters: what a list runs.
// The text comes from the program; every typed value is a parameter.
struct BoundSql {
    QString sql;
    std::vector<Param> params;
};

// The statement that computes `aggregates` ("count(*)", "sum(\"Borc\")")
// over every row of `list`. The rows of one table ("select * from T" with at
// most a where clause and a trailing order) are aggregated over the table
// itself, the order dropped: the statement then names only the columns it
// sums, so SQLite answers it from a narrow index. (Over a subquery of
// "select *" SQLite counts every column as used and reads whole rows.) Any
// other list is aggregated as a subquery.
BoundSql aggregateOver(const BoundSql& list, const QString& aggregates);

// A LIKE pattern, for "Like :p ESCAPE '\'", of the texts that begin with
// `text` taken literally: "%", "_" and the backslash in it match only
// themselves.
QString LikePrefixPattern(const QString& text);

// One use of a prepared statement: bind its named parameters, step it, read
// its columns by name. The statement is reset and its bindings cleared when
// the Query ends, so the next use starts clean. While a Query of one text is
// still open (a loop over its rows), another Query of the same text gets a
// statement of its own.
//
//   Query q = db.query("select Borc from Data where CariID=:CariID");
//   q.bind(":CariID", id);
//   while (q.next()) total += q.money("Borc");
class Query {
public:
    Query(Query&& other) noexcept;
    Query& operator=(Query&&) = delete;
    Query(const Query&) = delete;
    ~Query();

    Query& bind(const char* name, qint64 value);
    Query& bind(const char* name, int value) { return bind(name, qint64(value)); }
    Query& bind(const char* name, bool value);
    Query& bind(const char* name, double value) = delete; // use Money or Quantity
    Query& bind(const char* name, const QString& value);
    Query& bind(const char* name, const char* utf8);
    Query& bind(const char* name, Money value);
    Query& bind(const char* name, Quantity value);
    Query& bind(const char* name, const QDate& value);  // invalid date binds NULL
    Query& bind(const char* name, const QTime& value);  // invalid time binds NULL
    Query& bind(const char* name, Null);
    Query& bind(const char* name, StoredReal value);
    Query& bind(const char* name, const ParamValue& value);
    Query& bindAll(const std::vector<Param>& params);
    template <class T>
    Query& bind(const char* name, const std::optional<T>& value)
    {
        return value ? bind(name, *value) : bind(name, null);
    }

    // Steps to the next row; false when there is none.
    bool next();
    // Runs a statement that returns no rows (INSERT, UPDATE, DELETE) to its
    // end. Returns the number of rows it changed.
    int exec();

    // Reads of the current row by column name. A NULL reads as 0, "" or an
    // invalid date; isNull tells them apart.
    bool isNull(const char* column) const;
    qint64 integer(const char* column) const;
    QString text(const char* column) const;
    Money money(const char* column) const;
    Quantity quantity(const char* column) const;
    QDate date(const char* column) const;
    QTime time(const char* column) const;
    bool boolean(const char* column) const;
    // Nothing for a NULL, the value otherwise.
    std::optional<Money> optMoney(const char* column) const;
    std::optional<Quantity> optQuantity(const char* column) const;
    std::optional<qint64> optInteger(const char* column) const;

    // Reads by position, for aggregates ("select max(ID) ...").
    bool isNull(int column) const;
    qint64 integer(int column) const;
    QString text(int column) const;
    Money money(int column) const;
    Quantity quantity(int column) const;

    // The value as SQLite holds it: qint64, double, QString or a null QVariant.
    QVariant value(int column) const;

    int columnCount() const;
    QString columnName(int column) const;

private:
    friend class Database;
    Query(Database* db, detail::PreparedStatement* stmt);

    int parameter(const char* name);
    int column(const char* name) const;
    void check(int rc) const;

    Database* m_db;
    detail::PreparedStatement* m_stmt;
    bool m_hasRow = false;  // the statement stands on a row
    bool m_stepped = false; // stepped since its last reset
};

} // namespace ferlo
