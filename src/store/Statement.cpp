/*
 * Wraps SQLite prepared statements in a Query that binds named parameters, steps rows and reads
 * columns by name or position, converting them to the program's types. A Query marks its
 * PreparedStatement in use for its lifetime; on destruction it resets the statement, clears its
 * bindings and frees it if owned. A bind after next resets the statement first, and next and exec
 * keep m_stepped and m_hasRow in line with SQLite's state. Column names are cached per run on the
 * PreparedStatement. Two free helpers build SQL text: a literal LIKE prefix pattern and an
 * aggregate over a list's rows.
 */
#include "store/Statement.h"

#include "store/Database.h"
#include "store/StoreError.h"
#include "store/Values.h"

#include <QRegularExpression>

#include <cstring>
#include <stdexcept>
#include <sqlcipher/sqlite3.h>

namespace ferlo {

namespace detail {
PreparedStatement::~PreparedStatement()
{
    // Finalizing releases SQLite's resources for the statement, so no Query may refer to it
    // afterwards.
    sqlite3_finalize(stmt);
}
} // namespace detail

Query::Query(Database* db, detail::PreparedStatement* stmt) : m_db(db), m_stmt(stmt)
{
    // Flags the statement as taken for as long as this Query lives; the destructor clears the
    // flag.
    m_stmt->inUse = true;
}

Query::Query(Query&& other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_hasRow(other.m_hasRow), m_stepped(other.m_stepped)
{
    // Only the moved-to Query keeps the statement, so just one destructor resets and releases it.
    other.m_stmt = nullptr;
}

Query::~Query()
{
    if (!m_stmt)
        return;
    // The reset and the cleared bindings let the next Query of this text start at its first row
    // with no old values.
    sqlite3_reset(m_stmt->stmt);
    sqlite3_clear_bindings(m_stmt->stmt);
    m_stmt->inUse = false;
    // A statement the connection does not keep is deleted here, and its destructor finalizes it.
    if (m_stmt->owned)
        delete m_stmt;
}

void Query::check(int rc) const
{
    // ROW and DONE are results of a step, not failures. Any other code throws with the
    // connection's message, the first 200 characters of the SQL and the code.
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return;
    const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db->handle()));
    throw StoreError(QStringLiteral("%1 (%2)").arg(msg, QString::fromUtf8(m_stmt->sql).left(200)), rc);
}

int Query::parameter(const char* name)
{
    // SQLite refuses a bind on a statement that was stepped and not reset, so a bind after next
    // starts a new run.
    if (m_stepped) {
        // New values for another run of the same statement.
        sqlite3_reset(m_stmt->stmt);
        m_stepped = false;
        m_hasRow = false;
    }
    // The name must include its prefix, as in ":ID"; index 0 means the statement has no such
    // parameter.
    const int index = sqlite3_bind_parameter_index(m_stmt->stmt, name);
    if (index == 0)
        throw StoreError(QStringLiteral("Bilinmeyen parametre %1 (%2)")
                             .arg(QString::fromUtf8(name), QString::fromUtf8(m_stmt->sql).left(200)));
    return index;
}

Query& Query::bind(const char* name, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt->stmt, parameter(name), value));
    return *this;
}

Query& Query::bind(const char* name, bool value)
{
    return bind(name, qint64(values::boolToInt(value)));
}

Query& Query::bind(const char* name, const QString& value)
{
    // A null QString is stored as empty text, never as SQL NULL; null or an empty optional binds
    // NULL instead.
    if (value.isNull())
        return bind(name, QString(""));
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
    // this method returns.
    check(sqlite3_bind_text(m_stmt->stmt, parameter(name), utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
    return *this;
}

Query& Query::bind(const char* name, const char* utf8)
{
    // Length -1 tells SQLite to read up to the terminating zero byte.
    check(sqlite3_bind_text(m_stmt->stmt, parameter(name), utf8, -1, SQLITE_TRANSIENT));
    return *this;
}

Query& Query::bind(const char* name, Money value)
{
    check(sqlite3_bind_double(m_stmt->stmt, parameter(name), value.toDouble()));
    return *this;
}

Query& Query::bind(const char* name, Quantity value)
{
    check(sqlite3_bind_double(m_stmt->stmt, parameter(name), value.toDouble()));
    return *this;
}

Query& Query::bind(const char* name, const QDate& value)
{
    return value.isValid() ? bind(name, values::dateToText(value)) : bind(name, null);
}

Query& Query::bind(const char* name, const QTime& value)
{
    return value.isValid() ? bind(name, values::timeToText(value)) : bind(name, null);
}

Query& Query::bind(const char* name, Null)
{
    check(sqlite3_bind_null(m_stmt->stmt, parameter(name)));
    return *this;
}

Query& Query::bind(const char* name, StoredReal value)
{
    check(sqlite3_bind_double(m_stmt->stmt, parameter(name), value.value));
    return *this;
}

Query& Query::bind(const char* name, const ParamValue& value)
{
    // Each alternative of ParamValue has its own overload, so the visit dispatches to the typed
    // bind.
    return std::visit([&](const auto& v) -> Query& { return bind(name, v); }, value);
}

Query& Query::bindAll(const std::vector<Param>& params)
{
    for (const Param& p : params)
        bind(p.name.constData(), p.value);
    return *this;
}

bool Query::next()
{
    // The transaction's throwIfFailed check, given the statement text, runs before any step.
    m_db->transaction().throwIfFailed(m_stmt->sql.constData());
    if (m_stepped && !m_hasRow)
        return false; // already at the end: stepping again would re-run it
    if (!m_stepped) {
        // A new run may follow a change of the schema (SQLite prepares the
        // statement again): the columns of "select *" are looked up anew.
        m_stmt->columnsKnown = false;
        m_stmt->columns.clear();
    }
    m_stepped = true;
    const int rc = sqlite3_step(m_stmt->stmt);
    if (rc == SQLITE_ROW) {
        m_hasRow = true;
        return true;
    }
    m_hasRow = false;
    if (rc != SQLITE_DONE) {
        // The reset before throwing leaves the statement idle, so a failed step does not keep it
        // running.
        sqlite3_reset(m_stmt->stmt);
        check(rc);
    }
    return false;
}

int Query::exec()
{
    m_db->transaction().throwIfFailed(m_stmt->sql.constData());
    // A statement read partway with next is reset first, so exec runs it from the start instead of
    // continuing.
    if (m_stepped)
        sqlite3_reset(m_stmt->stmt);
    int rc;
    do {
        rc = sqlite3_step(m_stmt->stmt);
    } while (rc == SQLITE_ROW);
    // Reset at once so that the statement holds no lock; its bindings stay
    // for the caller to change and run it again.
    sqlite3_reset(m_stmt->stmt);
    m_stepped = false;
    m_hasRow = false;
    if (rc != SQLITE_DONE)
        check(rc);
    // sqlite3_changes counts the rows changed by the connection's most recent INSERT, UPDATE or
    // DELETE.
    return sqlite3_changes(m_db->handle());
}

int Query::column(const char* name) const
{
    if (!m_hasRow)
        throw StoreError(QStringLiteral("Okunacak satır yok: %1 (%2)")
                             .arg(QString::fromUtf8(name), QString::fromUtf8(m_stmt->sql).left(200)));
    auto& columns = m_stmt->columns;
    // The name map is built on the first lookup after each new run and reused for every later row.
    if (!m_stmt->columnsKnown) {
        const int n = sqlite3_column_count(m_stmt->stmt);
        for (int i = 0; i < n; ++i) {
            const QByteArray exact(sqlite3_column_name(m_stmt->stmt, i));
            // The first of two equal names wins, as in a lookup by name.
            if (!columns.contains(exact))
                columns.insert(exact, i);
            // Each name is also entered in lowercase: a column Borc is found as "Borc" by the
            // exact key, and as "BORC" through its lowercase form "borc".
            const QByteArray lower = exact.toLower();
            if (!columns.contains(lower))
                columns.insert(lower, i);
        }
        m_stmt->columnsKnown = true;
    }
    // fromRawData wraps name without copying; the wrapper is used only within this call.
    const QByteArray key = QByteArray::fromRawData(name, qsizetype(std::strlen(name)));
    auto it = columns.constFind(key);
    if (it == columns.constEnd())
        it = columns.constFind(key.toLower());
    if (it == columns.constEnd())
        throw StoreError(QStringLiteral("Bilinmeyen sütun %1 (%2)")
                             .arg(QString::fromUtf8(name), QString::fromUtf8(m_stmt->sql).left(200)));
    return it.value();
}

namespace {

bool textIsTrue(const QString& text)
{
    const QString t = text.trimmed();
    // Surrounding spaces are ignored: " 1 " and "TRUE" read as true, while "yes" and "0" read as
    // false.
    return t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool Query::isNull(int column) const
{
    return sqlite3_column_type(m_stmt->stmt, column) == SQLITE_NULL;
}

qint64 Query::integer(int column) const
{
    // A NULL reads as 0, which is what sqlite3_column_int64 returns for it.
    return sqlite3_column_int64(m_stmt->stmt, column);
}

namespace {

// A number column as T (Money, Quantity): NULL and a text that is no number
// read as 0. A stored value T cannot hold is a damaged value of the file,
// reported with `damaged` and the column's name.
template <class T>
T readNumber(sqlite3_stmt* s, int column, const char* damaged)
{
    switch (sqlite3_column_type(s, column)) {
    case SQLITE_NULL:
        return T();
    case SQLITE_TEXT: {
        T value;
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, column)));
        // Text that does not parse reads as 0, the same as NULL.
        return T::parse(text, &value) ? value : T();
    }
    default:
        try {
            // Other storage classes go through double. An overflow_error from fromDouble becomes a
            // StoreError naming the column.
            return T::fromDouble(sqlite3_column_double(s, column));
        } catch (const std::overflow_error&) {
            throw StoreError(QStringLiteral("%1: %2").arg(QString::fromUtf8(damaged),
                                                          QString::fromUtf8(sqlite3_column_name(s, column))));
        }
    }
}

} // namespace

Money Query::money(int column) const
{
    return readNumber<Money>(m_stmt->stmt, column, "Bozuk tutar değeri");
}

Quantity Query::quantity(int column) const
{
    return readNumber<Quantity>(m_stmt->stmt, column, "Bozuk miktar değeri");
}

QString Query::text(int column) const
{
    sqlite3_stmt* s = m_stmt->stmt;
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    // sqlite3_column_text gives a null pointer for NULL, which becomes a null QString.
    if (!data)
        return QString();
    // The byte count is taken after the text so that it measures the UTF-8 form.
    return QString::fromUtf8(data, sqlite3_column_bytes(s, column));
}

bool Query::isNull(const char* name) const { return isNull(column(name)); }
qint64 Query::integer(const char* name) const { return integer(column(name)); }
QString Query::text(const char* name) const { return text(column(name)); }
Money Query::money(const char* name) const { return money(column(name)); }
Quantity Query::quantity(const char* name) const { return quantity(column(name)); }

std::optional<Money> Query::optMoney(const char* name) const
{
    const int c = column(name);
    // The NULL check comes first because money alone would turn NULL into 0.
    if (isNull(c))
        return std::nullopt;
    return money(c);
}

std::optional<Quantity> Query::optQuantity(const char* name) const
{
    const int c = column(name);
    if (isNull(c))
        return std::nullopt;
    return quantity(c);
}

std::optional<qint64> Query::optInteger(const char* name) const
{
    const int c = column(name);
    if (isNull(c))
        return std::nullopt;
    return integer(c);
}

QDate Query::date(const char* name) const
{
    return values::dateFromText(text(column(name)));
}

QTime Query::time(const char* name) const
{
    return values::timeFromText(text(column(name)));
}

bool Query::boolean(const char* name) const
{
    const int c = column(name);
    // A number is true when it is not zero, so 2 is true and 0 is false; text goes through
    // textIsTrue.
    switch (sqlite3_column_type(m_stmt->stmt, c)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_TEXT:
        return textIsTrue(text(c));
    default:
        return sqlite3_column_int64(m_stmt->stmt, c) != 0;
    }
}

QVariant Query::value(int column) const
{
    switch (sqlite3_column_type(m_stmt->stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt->stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt->stmt, column));
    case SQLITE_NULL:
        return QVariant();
    // Text and BLOB values both come back as a QString through text.
    default:
        return QVariant(text(column));
    }
}

int Query::columnCount() const
{
    return sqlite3_column_count(m_stmt->stmt);
}

QString Query::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt->stmt, column));
}

QString LikePrefixPattern(const QString& text)
{
    QString escaped = text;
    // Backslashes are doubled first so that the escapes added for % and _ are not escaped again;
    // "50%_a" becomes "50\%\_a%".
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return escaped + QLatin1Char('%');
}

BoundSql aggregateOver(const BoundSql& list, const QString& aggregates)
{
    const auto options = QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;
    // "select * from T", a where clause, a trailing order by column names
    // (an order with a parenthesis belongs to a subquery of the where).
    static const QRegularExpression oneTable(
        QStringLiteral(R"(^\s*select\s+\*\s+(from\s+"?\w+"?(?:\s+where\s.*?)?)(?:\s+order\s+by\s[\w\s".,]*)?\s*$)"),
        options);
    // Words that make the list's rows other than the matching rows of T; one
    // inside a subquery of the where only sends the list the longer way.
    static const QRegularExpression reshaped(
        QStringLiteral(R"(\b(limit|offset|group|having|union|intersect|except)\b)"), options);
    // Example: "select * from Data where CariID=:C order by Tarih" with count(*) becomes "select
    // count(*) from Data where CariID=:C". A list with limit becomes "select count(*) from (...)".
    const QRegularExpressionMatch plain = oneTable.match(list.sql);
    if (plain.hasMatch() && !list.sql.contains(reshaped))
        return BoundSql{QStringLiteral("select %1 %2").arg(aggregates, plain.captured(1)), list.params};
    // The subquery form keeps the list text whole, so its parameter names and values carry over as
    // they are.
    return BoundSql{QStringLiteral("select %1 from (%2)").arg(aggregates, list.sql), list.params};
}

} // namespace ferlo
