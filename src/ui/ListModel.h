#pragma once

#include "store/Money.h"
#include "store/Statement.h"

#include <QAbstractTableModel>
#include <QVariant>
#include <deque>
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
    bool boldTitle = false; // the column's title in bold (a title that sorts the list)
};

// The order of a list's rows: by one of its columns, ties (and a list
// without a column) by ID, which every list has.
struct ListOrder {
    QByteArray field; // empty: by ID
    bool descending = false;
};

// The model behind every list grid. A list is its statement (without an
// order) and its order; the model shows a window of its rows, read page by
// page around a row by keyset queries ("the next rows after this one" by the
// order's column and ID), so that opening a list, scrolling, and reopening it
// on a row all cost about one page whatever the size of the list. At most
// MaxPages pages are kept: rows far from the view are let go and read again
// when the view comes back to them. No statement stays open between pages.
// Values are kept as read; the formats of the columns (money with the
// currency text, quantities, dates) are applied when the view asks for them.
class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int PageSize = 200;
    static constexpr int MaxPages = 10;

    ListModel(std::vector<ListColumn> columns, std::function<QString()> currency, QObject* parent = nullptr);
    ~ListModel() override;

    void setDatabase(Database* db);
    // Shows the first page of `query` in `order`. Errors raise (the list
    // reports). The statement must not have an ORDER BY of its own.
    void setQuery(BoundSql query, ListOrder order = {});
    // Shows the first page of the current statement again.
    void reload();
    // Drops every row (before the file closes).
    void clear();
    // The list's statement, without its order.
    const BoundSql& query() const { return m_query; }
    const ListOrder& order() const { return m_order; }
    // Every row of the list in its order (a report walks them).
    BoundSql orderedQuery() const;
    bool isOpen() const { return m_open; }
    const std::vector<ListColumn>& columns() const { return m_columns; }
    // The shown column of `field` (without case); -1 when none shows it.
    int columnIndex(const QByteArray& field) const;

    // The statement whose rows make the first page of `list` in `order`:
    // what a reader on another connection runs for showFirstPage.
    static BoundSql firstPageQuery(const BoundSql& list, const ListOrder& order = {});
    // Shows rows read elsewhere (by firstPageQuery on another connection) as
    // the first page of `list`; later pages are read by the model itself.
    // `columns` are the statement's column names; each row holds the values
    // as Query::value gives them.
    void showFirstPage(BoundSql list, ListOrder order, QStringList columns, std::vector<std::vector<QVariant>> rows);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The next page after the last row held (the view asks at its bottom).
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // The page before the first row held (the view asks at its top).
    bool canFetchPrevious() const { return !m_atStart; }
    void fetchPrevious();
    // The first or the last page of the list.
    void toStart() { reload(); }
    void toEnd();

    // A value of a held row by field name (the query's own columns, also
    // those not shown), as read: qint64, double, QString or null.
    QVariant value(int row, const QByteArray& field) const;
    // The ID of a row; 0 when the query has no ID column.
    qint64 idAt(int row) const;
    // The row of `id` among the held rows; -1 when it is not held.
    int heldRow(qint64 id) const;
    // Shows the rows around `id` (a page before it, a page from it on) and
    // returns its row; when the list does not hold `id`, shows the first page
    // and returns -1.
    int reopenAt(qint64 id);
    // The row of `id`: a held one, or the list reopened around it; -1 when
    // the list does not hold it.
    int locateId(qint64 id);
    // Reads on to the end of the list (the last pages stay held).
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

signals:
    // Rows were added above the held ones (a positive count) or let go from
    // the top (a negative count): a view keeps the same rows on screen by
    // moving its scroll position by that many rows.
    void rowsShiftedAtTop(int rows);

private:
    using Row = std::vector<QVariant>;
    // Where a page starts: the order's value and the ID of a row.
    struct Anchor {
        QVariant value;
        qint64 id = 0;
    };
    // Up to `limit` rows of the list after (`forward`) or before `anchor`
    // in the list's order, nearest first; from the start or the end without
    // an anchor. `more`: the list goes on beyond them. `newColumns`: the
    // statement's columns are taken anew (a new window).
    struct Page {
        std::vector<Row> rows;
        bool more = false;
    };
    Page readPage(bool forward, const std::optional<Anchor>& anchor, int limit, bool newColumns);
    Anchor anchorOf(const Row& row) const;
    void takeColumns(const QStringList& names);
    // Replaces every held row.
    void reset(std::vector<Row> rows, bool atStart, bool atEnd);
    // The row of the sums of `fields` over the list's statement (through
    // aggregateOver, so that a covering index serves them); nothing without
    // a statement or fields.
    std::optional<Query> sumRow(const std::vector<QByteArray>& fields) const;

    std::vector<ListColumn> m_columns;
    std::function<QString()> m_currency;
    Style m_style;
    Database* m_db = nullptr;
    BoundSql m_query;
    ListOrder m_order;
    QHash<QByteArray, int> m_fieldIndex; // query column by name (lower case)
    std::vector<int> m_shown;            // query column of each shown column
    std::deque<Row> m_rows;
    bool m_open = false;
    bool m_atStart = true;
    bool m_atEnd = true;
};

} // namespace ferlo
