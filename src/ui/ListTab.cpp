/*
 * Builds one list page from a ListSpec: a tool bar, a filter bar of combo boxes, a search box and
 * date boxes, a read-only grid over a paged ListModel, an optional totals line and a pop-up menu.
 * The spec's callbacks supply the whole-list statement, the filtered statement, the report and any
 * extra setup. A change in the filter bar goes through runFilter, and typed search text goes
 * through the SearchRunner. Both end in a statement recorded in m_lastSearch, which sortBy reuses
 * with an order. While reload puts the bar back to its first state, m_clearing keeps the bar's
 * change signals from starting searches. Printing reads every row again through the model's
 * ordered statement, and the totals line asks the model for sums.
 */
#include "ui/ListTab.h"

#include "reports/ListReportPrinter.h"
#include "session/Session.h"
#include "store/Database.h"
#include "ui/DateBox.h"
#include "ui/Gradient.h"
#include "ui/Layouts.h"
#include "ui/WindowParts.h"
#include "ui/Messages.h"
#include "ui/SearchRunner.h"
#include "ui/Shell.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ferlo {

namespace {

// The background of a list that shows a search result (BGR 0xC0DCC0).
const char* const kFilteredStyle = "QTableView { background: #C0DCC0; }";


} // namespace

// Members start in the order they are declared, so m_spec already holds the moved definition when
// m_layout reads its gridSection. The menu and tool bar must exist before any addAction call,
// since addAction puts each action into both.
ListTab::ListTab(Shell& shell, ListSpec definition, QWidget* parent)
    : QWidget(parent), m_shell(shell), m_spec(std::move(definition)),
      m_layout(std::make_unique<GridLayoutState>(m_spec.gridSection))
{
    // Sends the settings errors of the gradient widgets to the shell's error report.
    auto reportError = [this](const QString& text) { m_shell.ReportError(text); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolBar = new GradientToolBar(this);
    // A caption beside each button's picture: a button is never a bare icon.
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->setSettings(&m_shell.session().ini(), reportError);
    layout->addWidget(toolBar);

    filterBar = new GradientPanel(this);
    filterBar->setSettings(&m_shell.session().ini(), reportError);
    auto* bar = new QHBoxLayout(filterBar);
    bar->setContentsMargins(4, 2, 4, 2);
    // comboBoxes[i] always matches m_spec.combos[i], and reload relies on this. The initial index
    // is set before the signal is connected, so building a box starts no search.
    for (const ListSpec::Combo& c : m_spec.combos) {
        auto* box = new QComboBox(filterBar);
        box->addItems(c.items);
        box->setCurrentIndex(c.initial);
        box->setToolTip(c.hint);
        bar->addWidget(box);
        comboBoxes.push_back(box);
        // A combo change filters at once, not after the typing delay.
        connect(box, &QComboBox::currentIndexChanged, this, [this] { runFilter(); });
    }
    searchBox = new QLineEdit(filterBar);
    searchBox->setObjectName(QStringLiteral("searchBox"));
    searchBox->setPlaceholderText(QStringLiteral("Ara"));
    searchBox->setClearButtonEnabled(true);
    bar->addWidget(searchBox, 1);
    // textChanged also fires on programmatic changes, such as the capitals rewrite and reload's
    // clear. searchTextChanged returns early for those while m_clearing is set.
    connect(searchBox, &QLineEdit::textChanged, this, &ListTab::searchTextChanged);
    if (m_spec.upperCaseSearch) {
        // Capitals as typed, the Turkish way (i -> İ, ı -> I).
        connect(searchBox, &QLineEdit::textEdited, this, [this](const QString& text) {
            // For example, "istanbul" becomes "İSTANBUL". setText does not emit textEdited, so
            // this handler does not call itself again. The cursor is put back because setText
            // moves it to the end.
            const QString upper = QLocale(QLocale::Turkish).toUpper(text);
            if (upper != text) {
                const int cursor = searchBox->cursorPosition();
                searchBox->setText(upper);
                searchBox->setCursorPosition(cursor);
            }
        });
    }
    if (m_spec.dates) {
        firstDate = new DateBox(QStringLiteral("İlk Tarih"), filterBar);
        lastDate = new DateBox(QStringLiteral("Son Tarih"), filterBar);
        bar->addWidget(firstDate);
        bar->addWidget(lastDate);
        // Either date box re-runs the filter at once.
        connect(firstDate, &DateBox::dateChanged, this, [this] { runFilter(); });
        connect(lastDate, &DateBox::dateChanged, this, [this] { runFilter(); });
    }
    if (m_spec.dueDate) {
        dueDate = new DateBox(QStringLiteral("Vade Tarihi"), filterBar);
        bar->addWidget(dueDate);
        connect(dueDate, &DateBox::dateChanged, this, [this] { runFilter(); });
    }
    // Without this box, keepSearch() is always false and setKeepSearch does nothing.
    if (m_spec.keepSearch) {
        keepSearchBox = new QCheckBox(QStringLiteral("Aramayı Koru"), filterBar);
        keepSearchBox->setToolTip(QStringLiteral("Aramayı Koru"));
        bar->addWidget(keepSearchBox);
    }
    reloadButton = new QToolButton(filterBar);
    SetButtonIcon(reloadButton, "view-refresh", QStringLiteral("Yenile"));
    reloadButton->setToolTip(m_spec.reloadHint);
    bar->addWidget(reloadButton);
    // A failing statement is reported here, so the exception does not escape the Qt slot.
    connect(reloadButton, &QToolButton::clicked, this, [this] {
        try {
            reload();
        } catch (const std::exception& e) {
            report(QStringLiteral("1lyy_"), e);
        }
    });
    layout->addWidget(filterBar);

    // The model calls this callback for the currency, so it reads the session's setting at the
    // time of the call.
    m_model = new ListModel(m_spec.columns, [this] { return m_shell.session().settings().ParaBirimi; }, this);
    if (m_spec.style)
        m_model->setStyle(m_spec.style);
    // The runner is given the model itself. The callback only calls loaded, not load: it records
    // the statement as the base for sorting, colours the list as filtered and selects the first
    // row.
    m_search = new SearchRunner(m_shell.session(), *m_model, [this](const BoundSql& list) {
        loaded(list);
        setFiltered(true);
        afterLoad(0);
    }, this);
    m_grid = new ListGrid(this);
    m_grid->setModel(m_model);
    m_grid->setLayoutState(m_layout.get());
    // The grid is read-only with one selected row. Editing goes through the edit action, which a
    // double click triggers.
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The columns a person reads most come first.
    for (int to = 0; to < int(m_spec.readFirst.size()); ++to) {
        const int column = m_model->columnIndex(m_spec.readFirst[size_t(to)]);
        if (column >= 0)
            m_grid->horizontalHeader()->moveSection(m_grid->horizontalHeader()->visualIndex(column), to);
    }
    layout->addWidget(m_grid, 1);
    // Titles become clickable only when at least one Sort is defined.
    if (!m_spec.sorts.empty()) {
        m_grid->horizontalHeader()->setSectionsClickable(true);
        connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &ListTab::sortBy);
    }
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (m_spec.rowChanged)
            m_spec.rowChanged(*this);
    });
    // Nothing happens unless an edit action was set and is enabled.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_editAction && m_editAction->isEnabled())
            m_editAction->trigger();
    });

    popup = new QMenu(this);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                // A false popupOpens, such as hasRows on an empty list, keeps the menu closed.
                if (m_spec.popupOpens && !m_spec.popupOpens(*this))
                    return;
                // The request position is relative to the viewport, so it is mapped from there to
                // screen coordinates.
                popup->popup(m_grid->viewport()->mapToGlobal(at));
            });

    // The box order in m_totalBoxes is the order of the texts in sum(): one box per Total, then
    // the "=" box when a difference is asked for. The line stays hidden until sum() fills it.
    if (!m_spec.totals.empty()) {
        m_totalsLine = new QWidget(this);
        auto* line = new QHBoxLayout(m_totalsLine);
        line->setContentsMargins(4, 2, 4, 2);
        line->addStretch();
        auto addBox = [&](const QString& caption) {
            line->addWidget(new QLabel(caption, m_totalsLine));
            auto* box = new QLineEdit(m_totalsLine);
            box->setReadOnly(true);
            box->setAlignment(Qt::AlignRight);
            // A long total can be read in the box's tool tip.
            connect(box, &QLineEdit::textChanged, box, [box](const QString& t) { box->setToolTip(t); });
            line->addWidget(box);
            m_totalBoxes.push_back(box);
        };
        for (const ListSpec::Total& t : m_spec.totals)
            addBox(t.caption);
        if (m_spec.totalsDifference)
            addBox(QStringLiteral("="));
        m_totalsLine->hide();
        layout->addWidget(m_totalsLine);
        // Totals are only in the pop-up menu, not on the tool bar.
        totalsAction = addAction(QStringLiteral("Toplam"), QStringLiteral("Toplam"), [this] { sum(); }, false);
        ShowShortcutInMenu(totalsAction, QKeySequence(m_spec.totalsKey));
    }
    if (m_spec.report) {
        printAction = addAction(QStringLiteral("Yazdır"), QStringLiteral("Yazdır   Ctrl + R"), [this] { print(); }, true,
                                "document-print");
        ShowShortcutInMenu(printAction, QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_R)));
    }
    if (m_spec.firstLastRows) {
        popup->addSeparator();
        firstRowAction = addAction(QStringLiteral("İlk Satıra Git"), QStringLiteral("İlk Satıra Git   PgUp"),
                                   [this] { toFirstRow(); }, false);
        lastRowAction = addAction(QStringLiteral("Son Satıra Git"), QStringLiteral("Son Satıra Git   PgDn"),
                                  [this] { toLastRow(); }, false);
        ShowShortcutInMenu(firstRowAction, QKeySequence(Qt::Key_PageUp));
        ShowShortcutInMenu(lastRowAction, QKeySequence(Qt::Key_PageDown));
        // The menu's keys work where the menu belongs: in the grid.
        m_grid->addAction(firstRowAction);
        m_grid->addAction(lastRowAction);
    }
    // The reset-columns item is always added, after the optional groups.
    popup->addSeparator();
    resetColumnsAction = addAction(QStringLiteral("Kolonları Sıfırla"), QStringLiteral("Kolonları Sıfırla"),
                                   [this] { m_layout->reset(m_grid); }, false);
    // setup runs last, so it sees every control and action built above. It may reorder the menu
    // through arrangePopup.
    if (m_spec.setup)
        m_spec.setup(*this);
}

ListTab::~ListTab() = default;

// The action's parent is this tab. It always goes into the pop-up menu, in call order, and into
// the tool bar only when inToolBar is set.
QAction* ListTab::addAction(const QString& text, const QString& hint, std::function<void()> action, bool inToolBar,
                            const char* iconName)
{
    auto* a = new QAction(text, this);
    if (iconName)
        a->setIcon(QIcon::fromTheme(QLatin1String(iconName)));
    a->setToolTip(hint);
    connect(a, &QAction::triggered, this, [action = std::move(action)] { action(); });
    if (inToolBar)
        toolBar->addAction(a);
    popup->addAction(a);
    return a;
}

// QMenu::clear deletes the actions the menu itself owns, such as the separators made by
// addSeparator. Actions parented to this tab survive and can be placed again.
void ListTab::arrangePopup(const std::vector<QAction*>& items)
{
    popup->clear();
    for (QAction* item : items) {
        if (item)
            popup->addAction(item);
        else
            popup->addSeparator();
    }
}

// Static, so it can be stored directly as ListSpec::popupOpens.
bool ListTab::hasRows(const ListTab& list)
{
    return list.m_model->rowCount() > 0;
}

bool ListTab::keepSearch() const
{
    return keepSearchBox && keepSearchBox->isChecked();
}

void ListTab::setKeepSearch(bool keep)
{
    if (keepSearchBox)
        keepSearchBox->setChecked(keep);
}

// A fresh list, or one whose search is kept, stays as it is. The grid layout is read from the ini
// before the reload, so the columns come back with their saved state.
void ListTab::enter()
{
    if (!stale || keepSearch())
        return;
    stale = false;
    m_layout->load(m_shell.session().ini(), m_grid, [this](const QString& t) { m_shell.ReportError(t); });
    reload();
}

// Walks up to the nearest QTabWidget ancestor. With none, nothing happens.
void ListTab::showSubTab()
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            tabs->setCurrentWidget(this);
            return;
        }
}

// The pending search is cancelled first, so its late result cannot replace the reloaded list. Each
// reset below emits a change signal that m_clearing silences. setFiltered(false) also clears the
// colour and hides the totals.
void ListTab::reload()
{
    m_search->cancel();
    // The filter bar goes back to its first state.
    m_clearing = true;
    for (size_t i = 0; i < comboBoxes.size(); ++i)
        comboBoxes[i]->setCurrentIndex(m_spec.combos[i].initial);
    searchBox->clear();
    if (firstDate)
        firstDate->clear();
    if (lastDate)
        lastDate->clear();
    if (dueDate)
        dueDate->clear();
    m_clearing = false;
    load(m_spec.base());
    setFiltered(false);
    afterLoad(0);
}

// The database is set again on every load, using the session's current one.
void ListTab::load(const BoundSql& query)
{
    m_model->setDatabase(m_shell.session().db());
    m_model->setQuery(query);
    loaded(query);
}

// The new rows are in their statement's own order, so any earlier sort state and indicator are
// cleared.
void ListTab::loaded(const BoundSql& query)
{
    m_lastSearch = query;
    m_sortColumn = -1;
    m_grid->horizontalHeader()->setSortIndicatorShown(false);
}

// Only with asSearch does the statement become m_lastSearch. Otherwise a title click still sorts
// the earlier list. m_filterInEffect is left as it was.
void ListTab::narrow(const BoundSql& query, bool asSearch)
{
    m_search->cancel();
    if (asSearch) {
        load(query);
    } else {
        m_model->setDatabase(m_shell.session().db());
        m_model->setQuery(query);
    }
    m_narrowed = true;
    if (showAllAction) {
        showAllAction->setEnabled(true);
        showAllAction->setToolTip(m_showAllHint);
    }
    m_grid->setStyleSheet(QString::fromLatin1(kFilteredStyle));
    afterLoad(0);
}

// The action is on the tool bar (default) and disabled until a search or narrow. It reloads, then
// selects the remembered row again. If that id is gone, reload has already selected the first row.
QAction* ListTab::addShowAllAction(const QString& text, const QString& hint)
{
    m_showAllHint = hint;
    showAllAction = addAction(text, QString(), [this] {
        try {
            const qint64 id = currentId();
            reload();
            selectId(id);
        } catch (const std::exception& e) {
            report(QStringLiteral("1crler_"), e);
        }
    });
    showAllAction->setEnabled(false);
    return showAllAction;
}

// If several Sorts name the same column, the last one wins. The sort is applied to m_lastSearch,
// so it orders the last loaded or searched rows.
void ListTab::sortBy(int column)
{
    const ListSpec::Sort* sort = nullptr;
    for (const ListSpec::Sort& s : m_spec.sorts)
        if (s.column == column)
            sort = &s;
    if (!sort || m_model->rowCount() == 0)
        return;
    try {
        // A descending-only column ignores a repeated click until the next load resets
        // m_sortColumn.
        if (sort->descendingOnly && m_sortColumn == column)
            return;
        // Ascending first; a second click on the same title turns it round.
        const bool ascending = !sort->descendingOnly && !(m_sortColumn == column && m_sortAscending);
        m_model->setDatabase(m_shell.session().db());
        m_model->setQuery(m_lastSearch, ListOrder{sort->field, !ascending});
        m_sortColumn = column;
        m_sortAscending = ascending;
        m_grid->horizontalHeader()->setSortIndicatorShown(true);
        m_grid->horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        m_shell.ShowTimedNotification(4000, QStringLiteral("SIRALAMA"), ascending ? sort->ascending : sort->descending);
        afterLoad(0);
    } catch (const std::exception& e) {
        report(QStringLiteral("1dbg1tc_"), e);
    }
}

// Missing date boxes give an invalid QDate, which means no limit. text is trimmed; typed keeps the
// blanks.
ListFilter ListTab::currentFilter() const
{
    ListFilter f;
    for (const QComboBox* box : comboBoxes)
        f.combos << box->currentText();
    f.typed = searchBox->text();
    f.text = f.typed.trimmed();
    f.first = firstDate ? firstDate->date() : QDate();
    f.last = lastDate ? lastDate->date() : QDate();
    f.due = dueDate ? dueDate->date() : QDate();
    return f;
}

// No filter callback, or an empty result, means the whole list: reload also puts the bar back to
// its first state.
std::optional<BoundSql> ListTab::filterOrReload()
{
    std::optional<BoundSql> filtered = m_spec.filter ? m_spec.filter(currentFilter()) : std::nullopt;
    if (!filtered)
        reload();
    return filtered;
}

// Cancels any delayed typed search so it cannot later replace this result.
void ListTab::runFilter()
{
    if (m_clearing)
        return;
    m_search->cancel();
    try {
        if (std::optional<BoundSql> filtered = filterOrReload()) {
            load(*filtered);
            setFiltered(true);
            afterLoad(0);
        }
    } catch (const std::exception& e) {
        report(QStringLiteral("1lfl_"), e);
    }
}

void ListTab::searchTextChanged(const QString& text)
{
    if (m_clearing)
        return;
    // The guard: an apostrophe is refused, an over-long text dropped; the
    // box is emptied and the list filtered without it at once.
    if (SearchTextRefused(text, m_shell.mainWidget())) {
        // m_clearing keeps the clear from re-entering this method through textChanged.
        m_clearing = true;
        searchBox->clear();
        m_clearing = false;
        runFilter();
        return;
    }
    // A typed text is searched after a short delay, off the window's thread.
    m_search->schedule([this] { return filterOrReload(); },
                       [this](const std::exception& e) { report(QStringLiteral("1lfl_"), e); });
}

// A reload or search replaces any narrowed list, so m_narrowed is always false afterwards. The
// totals are hidden because their sums no longer fit the rows.
void ListTab::setFiltered(bool filtered)
{
    m_filterInEffect = filtered;
    m_narrowed = false;
    if (showAllAction) {
        // A search narrows the list: the way back to the whole list opens.
        showAllAction->setEnabled(filtered);
        // After a search, showAllOnSearchHint is used when it is set; otherwise the hint given to
        // addShowAllAction.
        const QString& hint = m_spec.showAllOnSearchHint.isEmpty() ? m_showAllHint : m_spec.showAllOnSearchHint;
        showAllAction->setToolTip(filtered ? hint : QString());
    }
    m_grid->setStyleSheet(filtered ? QString::fromLatin1(kFilteredStyle) : QString());
    hideTotals();
}

// With no current row (id 0), the whole model is reloaded. If reopenAt cannot find the id (-1),
// the list is not read again and the first row is selected.
void ListTab::reopenKeepingRow()
{
    const qint64 id = currentId();
    m_model->setDatabase(m_shell.session().db());
    // The rows around the row that was current, read anew.
    const int row = id > 0 ? m_model->reopenAt(id) : -1;
    if (row < 0) {
        if (id <= 0)
            m_model->reload();
        afterLoad(0);
        return;
    }
    m_grid->selectRow(row);
    m_grid->scrollTo(m_model->index(row, 0), QAbstractItemView::PositionAtCenter);
}

// Every call here passes 0, which selects the first row of a non-empty list.
void ListTab::afterLoad(qint64 keepId)
{
    if (keepId > 0 && selectId(keepId))
        return;
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

int ListTab::currentRow() const
{
    const QModelIndex index = m_grid->currentIndex();
    return index.isValid() ? index.row() : -1;
}

// 0 means no current row.
qint64 ListTab::currentId() const
{
    const int row = currentRow();
    return row >= 0 ? m_model->idAt(row) : 0;
}

// When the id is not found, the selection stays as it was.
bool ListTab::selectId(qint64 id)
{
    const int row = m_model->locateId(id);
    if (row < 0)
        return false;
    m_grid->selectRow(row);
    m_grid->scrollTo(m_model->index(row, 0));
    return true;
}

// If earlier pages are not held, the model goes back to the start before row 0 is selected.
void ListTab::toFirstRow()
{
    try {
        if (m_model->canFetchPrevious())
            m_model->toStart();
        if (m_model->rowCount() > 0) {
            m_grid->selectRow(0);
            m_grid->scrollToTop();
        }
    } catch (const std::exception& e) {
        report(QStringLiteral("1lisg_"), e);
    }
}

// If later pages can still be fetched, the model goes to the end, so the selection lands on the
// true last row.
void ListTab::toLastRow()
{
    try {
        if (m_model->canFetchMore(QModelIndex()))
            m_model->toEnd();
        const int last = m_model->rowCount() - 1;
        if (last >= 0) {
            m_grid->selectRow(last);
            m_grid->scrollToBottom();
        }
    } catch (const std::exception& e) {
        report(QStringLiteral("1lssg_"), e);
    }
}

// Requires m_spec.report; print checks this before calling.
ListReport ListTab::buildReport() const
{
    const ListReportSpec& definition = *m_spec.report;
    ListReport report;
    report.title = definition.title;
    report.heading = definition.headingOf ? definition.headingOf() : definition.heading;
    report.showRowCount = definition.rowCount;
    if (definition.block)
        for (const auto& [label, value] : definition.block())
            report.infoLines.push_back({label, value});
    for (const ListReportSpec::Column& c : definition.columns) {
        // Money and quantity columns are right-aligned.
        const bool right = c.format == ColumnFormat::Money || c.format == ColumnFormat::Quantity;
        report.columns.push_back({c.caption, c.weight, right ? Qt::AlignRight : Qt::AlignLeft, false});
    }
    // Every row of the list's statement, read anew; the sums are of the
    // printed rows.
    std::vector<Money> sums(definition.sums.size());
    std::vector<Quantity> quantities(definition.sums.size());
    // orderedQuery includes the current sort, so the printout follows the grid's order.
    Query q = m_shell.session().db()->query(m_model->orderedQuery());
    std::vector<int> source;
    while (q.next()) {
        // The column map is built on the first row. A report field matches a query column by name,
        // ignoring case, so "tutar" finds "TUTAR"; no match (-1) gives an empty cell. With no
        // rows, the footer sums stay at zero.
        if (source.empty())
            for (const ListReportSpec::Column& c : definition.columns) {
                int index = -1;
                for (int i = 0; i < q.columnCount() && index < 0; ++i)
                    if (q.columnName(i).compare(QString::fromUtf8(c.field), Qt::CaseInsensitive) == 0)
                        index = i;
                source.push_back(index);
            }
        QStringList cells;
        for (size_t i = 0; i < definition.columns.size(); ++i) {
            const ListReportSpec::Column& c = definition.columns[i];
            // The unit is read from the row's own unit field and formatted with the value.
            const QString unit = c.unit.isEmpty() ? QString() : q.text(c.unit.constData());
            cells << (source[i] < 0 ? QString() : m_model->format(q.value(source[i]), c.format, unit));
        }
        for (size_t i = 0; i < definition.sums.size(); ++i) {
            if (definition.sums[i].quantity)
                quantities[i] += q.quantity(definition.sums[i].field.constData());
            else
                sums[i] += q.money(definition.sums[i].field.constData());
        }
        report.rows.push_back(cells);
    }
    const QString currency = m_shell.session().settings().ParaBirimi;
    for (size_t i = 0; i < definition.sums.size(); ++i)
        report.footer.push_back({definition.sums[i].caption,
                                 definition.sums[i].quantity ? quantityText(quantities[i]) : sums[i].toDisplay(currency),
                                 true});
    // The difference uses the first two money sums.
    if (definition.difference && sums.size() >= 2)
        report.footer.push_back({QStringLiteral("Borç - Alacak ="), (sums[0] - sums[1]).toDisplay(currency), true});
    return report;
}

// The print action is disabled and the grid hidden during the modal preview. Both come back after
// an error as well, because the catch does not rethrow.
void ListTab::print()
{
    if (!m_spec.report || m_model->rowCount() == 0 || !MayPrint(m_shell.session().currentUser()))
        return;
    if (printAction)
        printAction->setEnabled(false);
    m_grid->hide();
    try {
        previewListReport(buildReport(), m_shell.mainWidget(), [](QDialog& d) { return ExecModal(d); });
    } catch (const std::exception& e) {
        ErrorBox(QStringLiteral("Rapor Görüntülenemiyor!"), this);
        report(QStringLiteral("1lyz_"), e);
    }
    m_grid->show();
    if (printAction)
        printAction->setEnabled(true);
}

// The fields are summed in Total order. For example, Borç 150 and Alacak 100 with totalsDifference
// fill three boxes: 150, 100 and 50.
void ListTab::sum()
{
    if (m_model->rowCount() == 0 || m_spec.totals.empty())
        return;
    try {
        std::vector<QByteArray> fields;
        for (const ListSpec::Total& t : m_spec.totals)
            fields.push_back(t.field);
        QStringList texts;
        if (m_spec.totalsQuantity) {
            const std::vector<Quantity> sums = m_model->sumQuantity(fields);
            for (const Quantity& q : sums)
                texts << quantityText(q);
            if (m_spec.totalsDifference && sums.size() >= 2)
                texts << quantityText(sums[0] - sums[1]);
        } else {
            const QString currency = m_shell.session().settings().ParaBirimi;
            const std::vector<Money> sums = m_model->sumMoney(fields);
            for (const Money& m : sums)
                texts << m.toDisplay(currency);
            if (m_spec.totalsDifference && sums.size() >= 2)
                texts << (sums[0] - sums[1]).toDisplay(currency);
        }
        // Bounded by both sizes, so extra texts or boxes are left out.
        for (size_t i = 0; i < m_totalBoxes.size() && i < size_t(texts.size()); ++i)
            m_totalBoxes[i]->setText(texts[qsizetype(i)]);
        m_totalsLine->show();
    } catch (const std::exception& e) {
        report(QStringLiteral("1ltp_"), e);
    }
}

// Without a spec formatter, the quantity's own display text is used.
QString ListTab::quantityText(const Quantity& q) const
{
    return m_spec.quantityText ? m_spec.quantityText(q) : q.toDisplay();
}

// Returns the boxes' texts even while the line is hidden.
QStringList ListTab::totalsTexts() const
{
    QStringList texts;
    for (const QLineEdit* box : m_totalBoxes)
        texts << box->text();
    return texts;
}

void ListTab::hideTotals()
{
    if (m_totalsLine)
        m_totalsLine->hide();
}

// isHidden reflects only this line's own hidden state, not whether its tab is on screen.
bool ListTab::totalsShown() const
{
    return m_totalsLine && !m_totalsLine->isHidden();
}

void ListTab::showRowCount()
{
    try {
        // countAll asks the model for the full count. rowCount may cover only the rows fetched so
        // far, because the model can fetch more (canFetchMore).
        Information(QString::number(m_model->countAll()), this);
    } catch (const std::exception& e) {
        report(QStringLiteral("1lsay_"), e);
    }
}

// Every caught error in this tab goes to the shell with its tag.
void ListTab::report(const QString& tag, const std::exception& e)
{
    m_shell.ReportError(tag, e);
}

} // namespace ferlo
