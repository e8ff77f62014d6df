#pragma once

#include "reports/ListReport.h"
#include "ui/ListModel.h"

#include <QDate>
#include <QKeyCombination>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace ferlo {

class DateBox;
class GradientPanel;
class GradientToolBar;
class GridLayoutState;
class ListTab;
class ListGrid;
class SearchRunner;
class Shell;

// What the filter bar holds when the list is filtered.
struct ListFilter {
    QStringList combos; // the chosen item of each box of the bar, in order
    QString text;       // the search text, guarded and trimmed
    QDate first, last;  // the date boxes; invalid = no limit
    QString typed = {}; // the search text as typed, blanks kept
    QDate due = {};     // the "Vade Tarihi" box; invalid = none
};

// A list report of the list: heading, columns, money sums.
struct ListReportSpec {
    QString title;
    QString heading;
    // The heading as the report is made (the name of the place a list
    // shows); empty: `heading`.
    std::function<QString()> headingOf;
    struct Column {
        QString caption;
        QByteArray field;
        ColumnFormat format = ColumnFormat::Text;
        double weight = 1;
        QByteArray unit = {}; // a quantity's unit: the field of its row that holds it
    };
    std::vector<Column> columns;
    struct Sum {
        QString caption;
        QByteArray field;
        bool quantity = false; // a quantity, shown through the list's quantityText
    };
    std::vector<Sum> sums;        // sums in the footer (money unless quantity)
    bool rowCount = false;        // the number of rows at the left of the footer
    bool difference = false;      // "Borç - Alacak =" of the first two sums
    // Label and value lines under the heading (the account of a statement).
    std::function<std::vector<std::pair<QString, QString>>()> block;
};

// Everything a list plugs into the pattern: its statement, columns,
// filter, report and totals. The pattern does the rest.
struct ListSpec {
    QString name;        // the key dispatcher's context
    QString gridSection; // settings.ini section of the grid's layout
    std::vector<ListColumn> columns;
    std::function<BoundSql()> base; // the whole list, as the reload button loads it
    // The list for the filter bar's state; nothing when the bar holds no
    // filter (the whole list is loaded then).
    std::function<std::optional<BoundSql>(const ListFilter&)> filter;
    // The boxes of the filter bar (kind, search field, position, state...).
    struct Combo {
        QStringList items;
        int initial = 0;
        QString hint;
    };
    std::vector<Combo> combos;
    bool upperCaseSearch = false; // the search text in capitals, the Turkish way
    bool dates = false;       // "İlk Tarih" and "Son Tarih" boxes
    bool dueDate = false;     // a "Vade Tarihi" box after them
    bool keepSearch = true;   // the "Aramayı Koru" box
    bool openAtStart = false; // loaded right after login, not on the first visit
    // On the account tab the window caption names the current account;
    // a list of every account's rows leaves the program title alone.
    bool captionNamesAccount = true;
    // The hint of the show-all action after a search (every search enables
    // it); empty: its own hint.
    QString showAllOnSearchHint;
    // Fields shown first, in this order (the columns a person reads most);
    // the others follow in their own order.
    std::vector<QByteArray> readFirst;
    QString reloadHint = QStringLiteral("Yeniden Yükle");
    std::optional<ListReportSpec> report;
    // The totals line: money (or quantity) fields summed on demand.
    struct Total {
        QString caption;
        QByteArray field;
    };
    std::vector<Total> totals;
    // Colours of a cell (Qt::BackgroundRole / Qt::ForegroundRole); an
    // invalid QVariant leaves the grid's own.
    std::function<QVariant(const ListModel&, int row, int column, int role)> style;
    // Columns sorted by a click on their title: the order field and the
    // notices of the two directions.
    struct Sort {
        int column;
        QByteArray field;  // the column the rows are ordered by
        QString ascending; // "Cari No KÜÇÜKTEN -> BÜYÜĞE sıralandı."
        QString descending;
        // Sorted one way only (the larger first); a second click does
        // nothing until the list is loaded again.
        bool descendingOnly = false;
    };
    std::vector<Sort> sorts;
    // Whether the pop-up menu opens (ListTab::hasRows: only over a list with
    // rows); empty: always.
    std::function<bool(const ListTab&)> popupOpens;
    // "İlk Satıra Git" (PgUp) and "Son Satıra Git" (PgDn) in the pop-up
    // menu; their keys work in the grid.
    bool firstLastRows = false;
    // Runs after the list was built (extra controls, keys).
    std::function<void(ListTab&)> setup;
    // Runs when the current row changes.
    std::function<void(ListTab&)> rowChanged;
    bool totalsQuantity = false;
    // How the list's summed quantities read ("12,50 KG"); empty: "12,50".
    std::function<QString(const Quantity&)> quantityText;
    QKeyCombination totalsKey = QKeyCombination(Qt::ControlModifier, Qt::Key_O);
    bool totalsDifference = false; // a third box: first − second
};

// One list of the main window: tool bar, filter bar, grid, totals line and
// pop-up menu, over a paged model. Loaded lazily: a stale list reloads the
// next time its tab is entered.
class ListTab : public QWidget {
    Q_OBJECT
public:
    ListTab(Shell& shell, ListSpec definition, QWidget* parent = nullptr);
    ~ListTab() override;

    const ListSpec& definition() const { return m_spec; }
    ListModel* model() const { return m_model; }
    ListGrid* grid() const { return m_grid; }
    GridLayoutState& layoutState() { return *m_layout; }

    // Adds an action to the tool bar and the pop-up menu; `hint` is the
    // tool tip ("Düzenle   Ctrl + D").
    // `iconName`: the desktop theme's picture beside the caption.
    QAction* addAction(const QString& text, const QString& hint, std::function<void()> action, bool toolBar = true,
                       const char* iconName = nullptr);
    // The edit action: double click runs it.
    void setEditAction(QAction* action) { m_editAction = action; }
    // The pop-up menu holds `items` in this order (nullptr: a separator).
    void arrangePopup(const std::vector<QAction*>& items);
    // A pop-up menu's condition: the list has rows.
    static bool hasRows(const ListTab& list);

    // --- state -----------------------------------------------------------
    bool stale = true;
    bool filterInEffect() const { return m_filterInEffect; }
    bool keepSearch() const;
    void setKeepSearch(bool keep);

    // Entering the list's tab: a stale list (without a kept search) loads.
    void enter();
    // Makes the list the shown page of the sub-tabs it sits in (if any).
    void showSubTab();
    // The reload button: the whole list, normal colour, totals hidden.
    void reload();
    // The filter bar's search, at once; the whole list when the bar holds no
    // filter. (Typing in the search box searches after a short delay, off
    // the window's thread: see searchRunner.)
    void runFilter();
    // Runs the list's current statement again and stays on the same row.
    void reopenKeepingRow();
    ListFilter currentFilter() const;

    qint64 currentId() const;
    int currentRow() const;
    bool selectId(qint64 id);
    // The first or the last row of the whole list, read when not held.
    void toFirstRow();
    void toLastRow();

    // Print: the list's report, previewed (nothing for an empty list or a
    // user without the printing right).
    void print();
    // The report of every row of the list as it is loaded now.
    ListReport buildReport() const;
    // Totals line: sums over every row of the list.
    void sum();
    // Ctrl+Space: the number of rows.
    void showRowCount();
    // Shows one statement's rows as a narrowed list (coloured, the show-all
    // action enabled). A search (the card's title search) becomes the base
    // of a title-click sort; one account shown after a posting does not.
    void narrow(const BoundSql& query, bool asSearch = false);
    // "Show all again": enabled while the list is narrowed, it reloads the
    // whole list and stays on the same row. Made by the list that wants it.
    QAction* addShowAllAction(const QString& text, const QString& hint);
    QAction* showAllAction = nullptr;
    bool narrowed() const { return m_narrowed; }
    // The statement of the last reload or search, without an order: the
    // base of a sort by a title click.
    const BoundSql& lastSearch() const { return m_lastSearch; }
    // A title click on `column` (nothing for a column that is not sortable).
    void sortBy(int column);

    QStringList totalsTexts() const;
    bool totalsShown() const;
    // The totals line goes out of view (its sums would be out of date).
    void hideTotals();

    // The search of the text typed in the search box; tests and benchmarks
    // wait for it.
    SearchRunner* searchRunner() const { return m_search; }

    // Controls, for the window's own code and tests.
    GradientToolBar* toolBar = nullptr;
    GradientPanel* filterBar = nullptr;
    std::vector<QComboBox*> comboBoxes;
    QLineEdit* searchBox = nullptr;
    QCheckBox* keepSearchBox = nullptr;
    DateBox* firstDate = nullptr;
    DateBox* lastDate = nullptr;
    DateBox* dueDate = nullptr;
    QToolButton* reloadButton = nullptr;
    QAction* printAction = nullptr;
    QAction* totalsAction = nullptr;
    QAction* firstRowAction = nullptr; // with firstLastRows
    QAction* lastRowAction = nullptr;
    QAction* resetColumnsAction = nullptr;
    QMenu* popup = nullptr;

private:
    void searchTextChanged(const QString& text);
    void setFiltered(bool filtered);
    void load(const BoundSql& query);
    // What a load leaves behind: the base of a sort, no sort yet.
    void loaded(const BoundSql& query);
    // The filter bar's list; nothing, the whole list reloaded, when the bar
    // holds no filter.
    std::optional<BoundSql> filterOrReload();
    void afterLoad(qint64 keepId);
    void report(const QString& tag, const std::exception& e);
    QString quantityText(const Quantity& q) const;

    Shell& m_shell;
    ListSpec m_spec;
    ListModel* m_model = nullptr;
    ListGrid* m_grid = nullptr;
    SearchRunner* m_search = nullptr;
    std::unique_ptr<GridLayoutState> m_layout;
    QWidget* m_totalsLine = nullptr;
    std::vector<QLineEdit*> m_totalBoxes;
    QAction* m_editAction = nullptr;
    bool m_filterInEffect = false;
    bool m_clearing = false;
    bool m_narrowed = false;
    BoundSql m_lastSearch;
    QString m_showAllHint;
    int m_sortColumn = -1;
    bool m_sortAscending = false;
};

} // namespace ferlo
