#pragma once

#include "store/Money.h"
#include "store/Statement.h"

#include <QAbstractTableModel>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class QFontMetrics;

namespace ferlo {

class Database;

// How a list column shows its values.
enum class ColumnFormat { Text, Integer, Money, Quantity, Date, Time };

struct ListColumn {
    QByteArray field; // the column of the list's query
    QString caption;
    ColumnFormat format = ColumnFormat::Text;
    // The column's width before the person sets one (pixels at the grid's
    // default font); 0: wide enough for the caption and the usual values
    // of the format.
    int width = 0;
    QByteArray unit = {}; // a quantity's unit: the field of its row that holds it ("5,00 Adet")
};

// The model behind every list grid: it runs the list's statement and reads
// its rows in pages as the view scrolls, so a list of a million rows opens
// as fast as one of a hundred. Values are kept as read; the formats of the
// columns (money with the currency text, quantities, dates) are applied when
// the view asks for them.
class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int PageSize = 200;

    ListModel(std::vector<ListColumn> columns, std::function<QString()> currency, QObject* parent = nullptr);
    ~ListModel() override;

    void setDatabase(Database* db);
    // Runs `query` and shows its first page. Errors raise (the list reports).
    void setQuery(BoundSql query);
    // Runs the current statement again.
    void reload();
    // Drops the open statement and every row (before the file closes).
    void clear();
    const BoundSql& query() const { return m_query; }
    bool isOpen() const { return m_open; }
    const std::vector<ListColumn>& columns() const { return m_columns; }
    // The shown column of `field` (without case); -1 when none shows it.
    int columnIndex(const QByteArray& field) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // A value of a read row by field name (the query's own columns, also
    // those not shown), as read: qint64, double, QString or null.
    QVariant value(int row, const QByteArray& field) const;
    // The ID of a row; 0 when the query has no ID column.
    qint64 idAt(int row) const;
    // The row of `id`, reading further pages until it is found; -1 when the
    // list does not hold it.
    int locateId(qint64 id);
    // Reads every remaining row (a report walks the whole list).
    void fetchAll();

    // Counted and summed over every row of the statement, not only the read
    // ones; a NULL amount counts as nothing. A damaged sum raises StoreError.
    qint64 countAll() const;
    std::vector<Money> sumMoney(const std::vector<QByteArray>& fields) const;
    std::vector<Quantity> sumQuantity(const std::vector<QByteArray>& fields) const;

    // Colours of cells (background and foreground roles), by the list.
    using Style = std::function<QVariant(const ListModel&, int row, int column, int role)>;
    void setStyle(Style style) { m_style = std::move(style); }

    // What a cell shows for a stored value its format cannot hold (an
    // amount beyond Money's range): the list goes on showing its rows.
    static constexpr char DamagedText[] = "#HATA";

    // The display text of a value in a column's format, a quantity followed
    // by `unit`; DamagedText for a damaged value. Never throws.
    QString format(const QVariant& value, ColumnFormat format, const QString& unit = QString()) const;

    // The width `column` starts with (and "Kolonları Sıfırla" returns to):
    // its own width, or room for its caption and a usual value of its
    // format ("999.999.999,99 ₺" for money), measured with `metrics`.
    int defaultWidth(int column, const QFontMetrics& metrics) const;

private:
    std::vector<std::vector<QVariant>> readPage();
    // The row of "select sum(..),.. from (the list's statement)" over
    // `fields`; nothing without a statement or fields.
    std::optional<Query> sumRow(const std::vector<QByteArray>& fields) const;

    std::vector<ListColumn> m_columns;
    std::function<QString()> m_currency;
    Style m_style;
    Database* m_db = nullptr;
    BoundSql m_query;
    std::optional<Query> m_statement;
    QHash<QByteArray, int> m_fieldIndex; // query column by name (lower case)
    std::vector<int> m_shown;            // query column of each shown column
    std::vector<std::vector<QVariant>> m_rows;
    bool m_open = false;
    bool m_atEnd = true;
};

} // namespace ferlo
