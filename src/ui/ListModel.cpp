#include "ui/ListModel.h"

#include <QFontMetrics>
#include <algorithm>

#include "store/Database.h"
#include "store/Values.h"

#include <QLocale>
#include <QStringList>

namespace ferlo {

ListModel::ListModel(std::vector<ListColumn> columns, std::function<QString()> currency, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)), m_currency(std::move(currency))
{
}

ListModel::~ListModel() = default;

void ListModel::setDatabase(Database* db)
{
    if (db == m_db)
        return;
    clear();
    m_db = db;
}

void ListModel::clear()
{
    beginResetModel();
    m_statement.reset();
    m_rows.clear();
    m_open = false;
    m_atEnd = true;
    endResetModel();
}

void ListModel::setQuery(BoundSql query)
{
    m_query = std::move(query);
    reload();
}

void ListModel::reload()
{
    beginResetModel();
    m_statement.reset();
    m_rows.clear();
    m_open = false;
    m_atEnd = true;
    try {
        if (m_db && !m_query.sql.isEmpty()) {
            m_statement.emplace(m_db->query(m_query));
            m_fieldIndex.clear();
            for (int i = 0; i < m_statement->columnCount(); ++i) {
                const QByteArray name = m_statement->columnName(i).toUtf8().toLower();
                if (!m_fieldIndex.contains(name))
                    m_fieldIndex.insert(name, i);
            }
            m_shown.clear();
            for (const ListColumn& c : m_columns)
                m_shown.push_back(m_fieldIndex.value(c.field.toLower(), -1));
            m_open = true;
            m_atEnd = false;
            m_rows = readPage();
        }
    } catch (...) {
        m_statement.reset();
        m_open = false;
        m_atEnd = true;
        endResetModel();
        throw;
    }
    endResetModel();
}

std::vector<std::vector<QVariant>> ListModel::readPage()
{
    std::vector<std::vector<QVariant>> page;
    if (!m_statement || m_atEnd)
        return page;
    const int columns = m_statement->columnCount();
    for (int n = 0; n < PageSize; ++n) {
        if (!m_statement->next()) {
            m_atEnd = true;
            m_statement.reset(); // nothing more to read: the statement is let go
            break;
        }
        std::vector<QVariant> row(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row[size_t(c)] = m_statement->value(c);
        page.push_back(std::move(row));
    }
    return page;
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
    return !parent.isValid() && !m_atEnd;
}

void ListModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || m_atEnd)
        return;
    std::vector<std::vector<QVariant>> page;
    try {
        page = readPage();
    } catch (...) {
        // The statement failed under the list (a rollback, a closed file):
        // what was read stays; the next refresh runs the list again.
        m_statement.reset();
        m_atEnd = true;
    }
    if (page.empty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + int(page.size()) - 1);
    for (auto& row : page)
        m_rows.push_back(std::move(row));
    endInsertRows();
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
            return m_style(*this, index.row(), index.column(), role);
        } catch (const std::exception&) {
            return QVariant(); // a row with a damaged value keeps the plain colours
        }
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    if (source < 0)
        return QVariant();
    const QString unit = column.unit.isEmpty() ? QString() : value(index.row(), column.unit).toString();
    return format(m_rows[size_t(index.row())][size_t(source)], column.format, unit);
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(m_columns.size()))
        return m_columns[size_t(section)].caption;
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
    return value(row, QByteArrayLiteral("ID")).toLongLong();
}

int ListModel::locateId(qint64 id)
{
    const int source = m_fieldIndex.value(QByteArrayLiteral("id"), -1);
    if (source < 0)
        return -1;
    for (int row = 0;; ++row) {
        if (row >= int(m_rows.size())) {
            if (m_atEnd)
                return -1;
            fetchMore(QModelIndex());
            if (row >= int(m_rows.size()))
                return -1;
        }
        if (m_rows[size_t(row)][size_t(source)].toLongLong() == id)
            return row;
    }
}

void ListModel::fetchAll()
{
    while (!m_atEnd)
        fetchMore(QModelIndex());
}

qint64 ListModel::countAll() const
{
    if (!m_db || m_query.sql.isEmpty())
        return 0;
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
    if (!q->next())
        return std::nullopt;
    return q;
}

std::vector<Money> ListModel::sumMoney(const std::vector<QByteArray>& fields) const
{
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
