/*
 * Runs a keyset-paged table model. readPage wraps the list's statement in a select whose condition
 * starts after an Anchor (an edge row's order value and ID), orders it by the order field then ID,
 * and asks for one row more than needed to learn whether the list goes on. reload, toEnd, reopenAt
 * and showFirstPage replace the held window through reset. fetchMore and fetchPrevious grow the
 * window at one end, trim the other end beyond MaxPages pages, and emit rowsShiftedAtTop so a view
 * keeps its place. takeColumns maps column names to indexes, which anchorOf, value and data read
 * by, and cells are formatted only when data asks for them.
 */
#include "ui/ListModel.h"

#include "store/Database.h"
#include "store/StoreError.h"
#include "store/Values.h"

#include <QFont>
#include <QFontMetrics>
#include <QLocale>
#include <QStringList>
#include <algorithm>

namespace ferlo {

namespace {

// Parameters of the keyset conditions; no list names its own so.
constexpr char KeyValue[] = ":ListeSiraDegeri";
constexpr char KeyId[] = ":ListeSiraID";

// An empty field, or one named ID in any case, orders by ID alone, so no order value enters
// anchors, conditions or parameters.
bool byId(const ListOrder& order)
{
    return order.field.isEmpty() || order.field.compare("ID", Qt::CaseInsensitive) == 0;
}

// Double quotes make SQLite read the field as an identifier rather than as a string.
QString quoted(const QByteArray& field)
{
    return QLatin1Char('"') + QString::fromUtf8(field) + QLatin1Char('"');
}

// "order by" of a scan through the list, ascending or descending.
QString orderClause(const ListOrder& order, bool ascending)
{
    const QString dir = ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    if (byId(order))
        return QStringLiteral(" order by ID") + dir;
    // Example: field Tarih, descending, gives ` order by "Tarih" DESC, ID DESC`; the ID tie-break
    // makes the order total, so a keyset condition neither skips nor repeats rows with equal
    // values.
    return QStringLiteral(" order by ") + quoted(order.field) + dir + QStringLiteral(", ID") + dir;
}

// The rows strictly after (ascending) or before (descending) a row whose
// order value is `valueIsNull` or not, in the ascending order of the field
// then ID, where SQLite puts NULLs first.
QString keysetCondition(const ListOrder& order, bool ascending, bool valueIsNull)
{
    // Example: ascending by a field, after a row with value 5 and ID 9, keeps values above 5 and
    // rows with value 5 and ID above 9; after a NULL it keeps every non-NULL value plus the NULLs
    // with a greater ID. Descending mirrors this, with NULLs coming last.
    if (byId(order))
        return ascending ? QStringLiteral("ID > %1").arg(QLatin1String(KeyId))
                         : QStringLiteral("ID < %1").arg(QLatin1String(KeyId));
    const QString f = quoted(order.field);
    const QString v = QLatin1String(KeyValue);
    const QString id = QLatin1String(KeyId);
    if (ascending)
        return valueIsNull ? QStringLiteral("(%1 IS NOT NULL OR ID > %2)").arg(f, id)
                           : QStringLiteral("(%1 > %2 OR (%1 = %2 AND ID > %3))").arg(f, v, id);
    return valueIsNull ? QStringLiteral("(%1 IS NULL AND ID < %2)").arg(f, id)
                       : QStringLiteral("(%1 < %2 OR (%1 = %2 AND ID < %3) OR %1 IS NULL)").arg(f, v, id);
}

// Turns a held order value back into a bound parameter. Integers and reals keep their type (reals
// wrapped as StoredReal), null stays null, and anything else is bound as text.
ParamValue stored(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::Double:
        return StoredReal{v.toDouble()};
    default:
        return v.isNull() ? ParamValue(null) : ParamValue(v.toString());
    }
}

// Wrapping the list's statement as a subquery lets its output columns, ID and the order field
// among them, be filtered and ordered by name. The list's parameters are carried over, and the
// caller appends the keyset parameters.
BoundSql pageQuery(const BoundSql& list, const ListOrder& order, bool ascending, const QString& condition, int limit)
{
    BoundSql page{QStringLiteral("select * from (") + list.sql + QLatin1Char(')'), list.params};
    if (!condition.isEmpty())
        page.sql += QStringLiteral(" where ") + condition;
    page.sql += orderClause(order, ascending) + QStringLiteral(" limit ") + QString::number(limit);
    return page;
}

} // namespace

ListModel::ListModel(std::vector<ListColumn> columns, std::function<QString()> currency, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)), m_currency(std::move(currency))
{
}

ListModel::~ListModel() = default;

void ListModel::setDatabase(Database* db)
{
    // The same database again keeps the window; a different one clears first, so no rows of the
    // old file stay on show.
    if (db == m_db)
        return;
    clear();
    m_db = db;
}

void ListModel::clear()
{
    m_open = false;
    reset({}, true, true);
}

void ListModel::setQuery(BoundSql query, ListOrder order)
{
    m_query = std::move(query);
    m_order = std::move(order);
    reload();
}

BoundSql ListModel::firstPageQuery(const BoundSql& list, const ListOrder& order)
{
    // One row more than a page tells whether the list goes on.
    return pageQuery(list, order, !order.descending, QString(), PageSize + 1);
}

BoundSql ListModel::orderedQuery() const
{
    BoundSql all{QStringLiteral("select * from (") + m_query.sql + QLatin1Char(')'), m_query.params};
    all.sql += orderClause(m_order, !m_order.descending);
    return all;
}

void ListModel::reload()
{
    // m_open stays false until a page has been read, so a failed read leaves canFetchMore false
    // and the model empty while the exception still reaches the caller.
    m_open = false;
    if (!m_db || m_query.sql.isEmpty()) {
        reset({}, true, true);
        return;
    }
    Page page;
    try {
        // Reads forward from the start with no anchor and takes the statement's columns anew.
        page = readPage(true, std::nullopt, PageSize, true);
    } catch (...) {
        reset({}, true, true);
        throw;
    }
    m_open = true;
    reset(std::move(page.rows), true, !page.more);
}

void ListModel::showFirstPage(BoundSql list, ListOrder order, QStringList columns, std::vector<std::vector<QVariant>> rows)
{
    m_query = std::move(list);
    m_order = std::move(order);
    takeColumns(columns);
    m_open = true;
    // The rows were read with PageSize + 1 as the limit. Example: 201 rows mean the list goes on,
    // so the extra row is cut and atEnd is false; 200 or fewer mark the list as ended.
    const bool more = int(rows.size()) > PageSize;
    if (more)
        rows.resize(PageSize);
    reset(std::move(rows), true, !more);
}

// Names are compared in lower case, and the first of any duplicate names wins. A shown column
// whose field the statement lacks maps to -1, and data shows such a cell as empty.
void ListModel::takeColumns(const QStringList& names)
{
    m_fieldIndex.clear();
    for (int i = 0; i < names.size(); ++i) {
        const QByteArray name = names[i].toUtf8().toLower();
        if (!m_fieldIndex.contains(name))
            m_fieldIndex.insert(name, i);
    }
    m_shown.clear();
    for (const ListColumn& c : m_columns)
        m_shown.push_back(m_fieldIndex.value(c.field.toLower(), -1));
}

void ListModel::reset(std::vector<Row> rows, bool atStart, bool atEnd)
{
    beginResetModel();
    m_rows.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    m_atStart = atStart;
    m_atEnd = atEnd;
    endResetModel();
}

// Throws StoreError when the statement has no ID column or lacks the order column, because no
// keyset condition can be built without them; fetchMore and fetchPrevious catch this and stop
// reading in that direction.
ListModel::Anchor ListModel::anchorOf(const Row& row) const
{
    Anchor a;
    const int id = m_fieldIndex.value(QByteArrayLiteral("id"), -1);
    if (id < 0)
        throw StoreError(QStringLiteral("Listenin ID kolonu yok."));
    a.id = row[size_t(id)].toLongLong();
    if (!byId(m_order)) {
        const int field = m_fieldIndex.value(m_order.field.toLower(), -1);
        if (field < 0)
            throw StoreError(QStringLiteral("Listenin sıra kolonu yok: ") + QString::fromUtf8(m_order.field));
        a.value = row[size_t(field)];
    }
    return a;
}

ListModel::Page ListModel::readPage(bool forward, const std::optional<Anchor>& anchor, int limit, bool newColumns)
{
    // Forward through a descending list is a descending scan, and so on.
    const bool ascending = forward != m_order.descending;
    const QString condition = anchor ? keysetCondition(m_order, ascending, anchor->value.isNull()) : QString();
    // limit + 1 rows are asked for; the loop below stops at limit and sets more when a row is left
    // over.
    BoundSql page = pageQuery(m_query, m_order, ascending, condition, limit + 1);
    if (anchor) {
        // The ID is bound whenever there is an anchor. The value is bound only when the condition
        // names it: ID orders never use it, and a NULL anchor's condition uses IS NULL instead.
        page.params.push_back({KeyId, anchor->id});
        if (!byId(m_order) && !anchor->value.isNull())
            page.params.push_back({KeyValue, stored(anchor->value)});
    }
    Query q = m_db->query(page);
    const int columns = q.columnCount();
    // Only a new window reads the column names again; pages added to a held window keep the
    // mapping, so anchorOf and m_shown stay consistent with the held rows.
    if (newColumns) {
        QStringList names;
        for (int c = 0; c < columns; ++c)
            names << q.columnName(c);
        takeColumns(names);
    }
    Page read;
    while (q.next()) {
        if (int(read.rows.size()) == limit) {
            read.more = true;
            break;
        }
        Row row(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row[size_t(c)] = q.value(c);
        read.rows.push_back(std::move(row));
    }
    return read;
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

bool ListModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_open && !m_atEnd;
}

void ListModel::fetchMore(const QModelIndex& parent)
{
    // With no held row there is nothing to anchor the next page to.
    if (parent.isValid() || !m_open || m_atEnd || m_rows.empty())
        return;
    std::vector<Row> page;
    try {
        Page read = readPage(true, anchorOf(m_rows.back()), PageSize, false);
        m_atEnd = !read.more;
        page = std::move(read.rows);
    } catch (...) {
        // The list failed under the view (a closed file): what is held
        // stays; the next refresh runs the list again.
        m_atEnd = true;
        return;
    }
    if (page.empty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + int(page.size()) - 1);
    for (Row& row : page)
        m_rows.push_back(std::move(row));
    endInsertRows();
    // Example: holding 2000 rows (MaxPages × PageSize) and adding 200 gives an excess of 200, so
    // the top 200 rows are removed, atStart becomes false, and the signal carries -200.
    const int excess = int(m_rows.size()) - MaxPages * PageSize;
    if (excess > 0) {
        beginRemoveRows(QModelIndex(), 0, excess - 1);
        m_rows.erase(m_rows.begin(), m_rows.begin() + excess);
        m_atStart = false;
        endRemoveRows();
        emit rowsShiftedAtTop(-excess);
    }
}

void ListModel::fetchPrevious()
{
    // A failed backward read sets m_atStart, which stops further attempts until the window is
    // replaced.
    if (!m_open || m_atStart || m_rows.empty())
        return;
    std::vector<Row> page;
    try {
        Page read = readPage(false, anchorOf(m_rows.front()), PageSize, false);
        m_atStart = !read.more;
        page = std::move(read.rows);
    } catch (...) {
        m_atStart = true;
        return;
    }
    if (page.empty())
        return;
    beginInsertRows(QModelIndex(), 0, int(page.size()) - 1);
    // Read nearest first: the farthest goes on top.
    for (Row& row : page)
        m_rows.push_front(std::move(row));
    endInsertRows();
    const int excess = int(m_rows.size()) - MaxPages * PageSize;
    // Trimming here drops rows from the bottom, so the list no longer ends inside the window.
    if (excess > 0) {
        const int count = int(m_rows.size());
        beginRemoveRows(QModelIndex(), count - excess, count - 1);
        m_rows.erase(m_rows.end() - excess, m_rows.end());
        m_atEnd = false;
        endRemoveRows();
    }
    // The signal is emitted even without trimming, because rows were added above the ones in view.
    emit rowsShiftedAtTop(int(page.size()));
}

void ListModel::toEnd()
{
    if (!m_open)
        return;
    // The last page is read as a backward scan from the end, nearest the end first, and is then
    // reversed into display order. atStart is true only when that page was the whole list, and an
    // error propagates to the caller.
    Page page = readPage(false, std::nullopt, PageSize, true);
    std::reverse(page.rows.begin(), page.rows.end());
    reset(std::move(page.rows), !page.more, true);
}

int ListModel::reopenAt(qint64 id)
{
    if (!m_db || m_query.sql.isEmpty()) {
        reload();
        return -1;
    }
    std::optional<Anchor> at;
    // With an order field, the row's own order value is looked up inside the list; a row the list
    // does not hold gives no anchor and falls back to the first page.
    if (byId(m_order)) {
        at = Anchor{QVariant(), id};
    } else {
        // The row's own value of the order's column, if the list holds it.
        BoundSql find{QStringLiteral("select ") + quoted(m_order.field) + QStringLiteral(" from (") + m_query.sql +
                          QStringLiteral(") where ID = ") + QLatin1String(KeyId),
                      m_query.params};
        find.params.push_back({KeyId, id});
        Query q = m_db->query(find);
        if (q.next())
            at = Anchor{q.value(0), id};
    }
    if (!at) {
        reload();
        return -1;
    }
    m_open = false;
    Page before;
    Page from;
    try {
        // The backward read from the row's own anchor is strict, so it excludes the row itself and
        // reads at most half a page.
        before = readPage(false, at, PageSize / 2, true);
        // From the row itself on: after the ID next to it in the scan's way.
        Anchor self = *at;
        // Moving the ID one step against the scan makes the strict condition include the row.
        // Example: ascending by ID from 42 becomes ID > 41; with an order field, the equal value
        // together with the shifted ID also lets the row through first.
        self.id = m_order.descending ? id + 1 : id - 1;
        from = readPage(true, self, PageSize, false);
    } catch (...) {
        reset({}, true, true);
        throw;
    }
    m_open = true;
    // The first row read forward must be the row itself; otherwise the list starts over from its
    // first page and -1 is returned.
    if (from.rows.empty() || anchorOf(from.rows.front()).id != id) {
        reload();
        return -1;
    }
    // Example: with 100 rows before it, the row lands at index 100, since the backward rows are
    // reversed to read top-down and are followed by the row and the rows after it.
    const int row = int(before.rows.size());
    std::vector<Row> rows = std::move(before.rows);
    std::reverse(rows.begin(), rows.end());
    for (Row& r : from.rows)
        rows.push_back(std::move(r));
    reset(std::move(rows), !before.more, !from.more);
    return row;
}

int ListModel::heldRow(qint64 id) const
{
    // A linear scan over the held window only; without an ID column nothing can match.
    const int source = m_fieldIndex.value(QByteArrayLiteral("id"), -1);
    if (source < 0)
        return -1;
    for (size_t row = 0; row < m_rows.size(); ++row)
        if (m_rows[row][size_t(source)].toLongLong() == id)
            return int(row);
    return -1;
}

int ListModel::locateId(qint64 id)
{
    const int held = heldRow(id);
    // Reopening reads from the database only when the row is outside the held window.
    return held >= 0 ? held : reopenAt(id);
}

void ListModel::fetchAll()
{
    // Each fetchMore trims the window beyond MaxPages, so only the last pages remain held; a
    // failed read sets m_atEnd, which ends the loop.
    while (canFetchMore(QModelIndex()))
        fetchMore(QModelIndex());
}

int ListModel::columnIndex(const QByteArray& field) const
{
    for (size_t c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return int(c);
    return -1;
}

int ListModel::defaultWidth(int column, const QFontMetrics& metrics) const
{
    // Example: a caption 60 pixels wide needs 92 with padding on both sides, so a width of 80
    // becomes 92 while a width of 120 stays 120. An out-of-range column gets 100, and a Text
    // column gets at least 100.
    if (column < 0 || column >= int(m_columns.size()))
        return 100;
    const ListColumn& c = m_columns[size_t(column)];
    constexpr int padding = 16;
    const int caption = metrics.horizontalAdvance(c.caption) + 2 * padding;
    if (c.width > 0)
        return std::max(c.width, caption);
    QString usual;
    switch (c.format) {
    case ColumnFormat::Money:
        // The sample amount is shown with the current currency text, so the width follows the
        // currency setting.
        usual = Money::fromParts(999999999, 99).toDisplay(m_currency ? m_currency() : QString());
        break;
    case ColumnFormat::Quantity:
        usual = QStringLiteral("99.999,999 Paket");
        break;
    case ColumnFormat::Date:
        usual = QStringLiteral("00.00.0000");
        break;
    case ColumnFormat::Time:
        usual = QStringLiteral("00:00:00");
        break;
    case ColumnFormat::Integer:
        usual = QStringLiteral("9999999");
        break;
    case ColumnFormat::Text:
        return std::max(caption, 100);
    }
    return std::max(caption, metrics.horizontalAdvance(usual) + padding);
}

QString ListModel::format(const QVariant& v, ColumnFormat format, const QString& unit) const
{
    if (v.isNull())
        return QString();
    // A view asks for its cells from Qt's event loop, which must never see an
    // exception: a value the format cannot hold shows as damaged.
    try {
        switch (format) {
        case ColumnFormat::Money:
            return Money::fromDouble(v.toDouble()).toDisplay(m_currency ? m_currency() : QString());
        case ColumnFormat::Quantity:
            return Quantity::fromDouble(v.toDouble()).toDisplay(unit);
        case ColumnFormat::Date: {
            const QDate d = values::dateFromText(v.toString());
            return d.isValid() ? values::shortDate(d) : v.toString();
        }
        case ColumnFormat::Time: {
            const QTime t = values::timeFromText(v.toString());
            return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : v.toString();
        }
        case ColumnFormat::Integer:
        case ColumnFormat::Text:
            break;
        }
    } catch (const std::exception&) {
        return QString::fromLatin1(DamagedText);
    }
    return v.toString();
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()) || index.column() >= int(m_columns.size()))
        return QVariant();
    const ListColumn& column = m_columns[size_t(index.column())];
    // m_shown gives the statement column that holds this shown column, or -1 when the statement
    // lacks it.
    const int source = m_shown[size_t(index.column())];
    if (role == Qt::TextAlignmentRole) {
        switch (column.format) {
        case ColumnFormat::Money:
        case ColumnFormat::Quantity:
        case ColumnFormat::Integer:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
        if (!m_style)
            return QVariant();
        try {
            // The list's style function decides both colour roles; without one, cells keep the
            // view's default colours.
            return m_style(*this, index.row(), index.column(), role);
        } catch (const std::exception&) {
            return QVariant(); // a row with a damaged value keeps the plain colours
        }
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    if (source < 0)
        return QVariant();
    // The unit is read from the same row by field name through value, so its field does not need
    // to be a shown column.
    const QString unit = column.unit.isEmpty() ? QString() : value(index.row(), column.unit).toString();
    return format(m_rows[size_t(index.row())][size_t(source)], column.format, unit);
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < int(m_columns.size())) {
        if (role == Qt::DisplayRole)
            return m_columns[size_t(section)].caption;
        // Returns a default font with bold set; the view applies it only to the header sections
        // whose column asks for it.
        if (role == Qt::FontRole && m_columns[size_t(section)].boldTitle) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant ListModel::value(int row, const QByteArray& field) const
{
    const int source = m_fieldIndex.value(field.toLower(), -1);
    if (row < 0 || row >= int(m_rows.size()) || source < 0)
        return QVariant();
    return m_rows[size_t(row)][size_t(source)];
}

qint64 ListModel::idAt(int row) const
{
    // A missing ID column gives a null QVariant, which converts to 0.
    return value(row, QByteArrayLiteral("ID")).toLongLong();
}

qint64 ListModel::countAll() const
{
    if (!m_db || m_query.sql.isEmpty())
        return 0;
    // aggregateOver wraps count(*) around the whole statement, so rows that were never read are
    // counted as well.
    Query q = m_db->query(aggregateOver(m_query, QStringLiteral("count(*)")));
    return q.next() ? q.integer(0) : 0;
}

std::optional<Query> ListModel::sumRow(const std::vector<QByteArray>& fields) const
{
    if (!m_db || m_query.sql.isEmpty() || fields.empty())
        return std::nullopt;
    // The field names are the list's own columns, never typed text.
    QStringList parts;
    for (const QByteArray& f : fields)
        parts << QStringLiteral("sum(\"%1\")").arg(QString::fromUtf8(f));
    std::optional<Query> q(m_db->query(aggregateOver(m_query, parts.join(QLatin1Char(',')))));
    // The Query is returned positioned on its single result row, so callers read the sum columns
    // directly by index.
    if (!q->next())
        return std::nullopt;
    return q;
}

std::vector<Money> ListModel::sumMoney(const std::vector<QByteArray>& fields) const
{
    // Each position keeps a default-constructed Money when there is no statement or no result row;
    // otherwise the i-th sum comes from the i-th result column.
    std::vector<Money> result(fields.size());
    if (const std::optional<Query> q = sumRow(fields))
        for (size_t i = 0; i < fields.size(); ++i)
            result[i] = q->money(int(i));
    return result;
}

std::vector<Quantity> ListModel::sumQuantity(const std::vector<QByteArray>& fields) const
{
    std::vector<Quantity> result(fields.size());
    if (const std::optional<Query> q = sumRow(fields))
        for (size_t i = 0; i < fields.size(); ++i)
            result[i] = q->quantity(int(i));
    return result;
}

} // namespace ferlo
