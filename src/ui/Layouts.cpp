/*
 * Saves and restores window geometry and grid layouts in settings sections, and holds ListGrid,
 * the table view of the lists. SaveFormLayout and LoadFormLayout write or read the window's size
 * and place, the grid's font size and one width per column. GridLayoutState wraps them for one
 * grid with a loaded flag and a changed flag that ListGrid sets from the person's mouse actions.
 * Over a ListModel, ListGrid asks for the rows before or after those held when the cursor or
 * scroll bar reaches an edge, and it keeps column widths across model resets.
 */
#include "ui/Layouts.h"

#include "session/SettingsIni.h"
#include "ui/ListModel.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <exception>

namespace ferlo {

namespace {

const QString WidthKey = QStringLiteral("Width");
const QString HeightKey = QStringLiteral("Height");
const QString TopKey = QStringLiteral("Top");
const QString LeftKey = QStringLiteral("Left");
const QString FontKey = QStringLiteral("F");

constexpr int DefaultFontSize = 9;
constexpr int DefaultColumnWidth = 100;

// Layout loops count columns in one byte.
constexpr int MaxLayoutColumns = 256;

// The header's column count, capped at MaxLayoutColumns: 300 columns give 256, so columns 256 and
// up are never saved or loaded.
int layoutColumnCount(const QTableView* grid)
{
    return std::min(grid->horizontalHeader()->count(), MaxLayoutColumns);
}

void setFontSize(QWidget* widget, int pointSize)
{
    if (pointSize <= 0)
        return; // not a size a font can have; keep the current one
    QFont font = widget->font();
    font.setPointSize(pointSize);
    widget->setFont(font);
}

void reportFailure(const std::function<void(const QString&)>& report, const char* tag, const std::exception& e)
{
    if (report)
        report(QLatin1String(tag) + QString::fromUtf8(e.what()));
}

// The width a column starts with: room for its caption and usual values
// when the grid shows a list, 100 pixels otherwise.
int defaultColumnWidth(const QTableView* grid, int column)
{
    // Widths are measured with a 9-point copy of the grid's font, so the default does not depend
    // on the current zoom.
    const auto* model = qobject_cast<const ListModel*>(grid->model());
    if (!model)
        return DefaultColumnWidth;
    QFont font = grid->font();
    font.setPointSize(DefaultFontSize);
    return model->defaultWidth(column, QFontMetrics(font));
}

void loadColumnWidths(const SettingsIni& ini, const QString& gridSection, QTableView* grid)
{
    const int count = layoutColumnCount(grid);
    for (int i = 0; i < count; ++i)
        grid->setColumnWidth(i, ini.ReadSettingInt(gridSection, QString::number(i), defaultColumnWidth(grid, i)));
}

void loadFontSize(const SettingsIni& ini, const QString& gridSection, QTableView* grid)
{
    setFontSize(grid, ini.ReadSettingInt(gridSection, FontKey, DefaultFontSize));
}

} // namespace

void SaveFormLayout(const SettingsIni& ini, QWidget* window, const QString& windowSection,
                    const QString& gridSection, QTableView* grid,
                    const std::function<void(const QString&)>& report)
{
    try {
        if (!windowSection.isEmpty() && window) {
            ini.WriteSettingInt(windowSection, WidthKey, window->width());
            ini.WriteSettingInt(windowSection, HeightKey, window->height());
            ini.WriteSettingInt(windowSection, TopKey, window->y());
            ini.WriteSettingInt(windowSection, LeftKey, window->x());
        }
        if (!grid)
            return;
        ini.WriteSettingInt(gridSection, FontKey, grid->font().pointSize());
        const int count = layoutColumnCount(grid);
        for (int i = 0; i < count; ++i)
            ini.WriteSettingInt(gridSection, QString::number(i), grid->columnWidth(i));
    } catch (const std::exception& e) {
        reportFailure(report, "1cikage_", e);
    }
}

void LoadFormLayout(const SettingsIni& ini, QWidget* window, const QString& windowSection,
                    const QString& gridSection, QTableView* grid,
                    const std::function<void(const QString&)>& report)
{
    try {
        if (!windowSection.isEmpty() && window) {
            const int width = ini.ReadSettingInt(windowSection, WidthKey, 1000);
            const int height = ini.ReadSettingInt(windowSection, HeightKey, 600);
            window->resize(width, height);
            // A window without a saved place opens centred on its parent.
            constexpr int unset = std::numeric_limits<int>::min();
            // INT_MIN marks a missing key; any real position, a negative one included, is used as
            // saved.
            const int top = ini.ReadSettingInt(windowSection, TopKey, unset);
            const int left = ini.ReadSettingInt(windowSection, LeftKey, unset);
            // Both keys must be present, otherwise the window is centred. Example: a parent frame
            // centred at (500, 400) and a 1000 by 600 window with rect centre (499, 299) give a
            // move to (1, 101).
            if (top != unset && left != unset)
                window->move(left, top);
            else if (window->isWindow() && window->parentWidget())
                window->move(window->parentWidget()->window()->frameGeometry().center() - window->rect().center());
        }
        if (!grid)
            return;
        loadFontSize(ini, gridSection, grid);
        loadColumnWidths(ini, gridSection, grid);
    } catch (const std::exception& e) {
        reportFailure(report, "1gayge_", e);
    }
}

void ResetGridColumns(QTableView* grid)
{
    const int count = layoutColumnCount(grid);
    for (int i = 0; i < count; ++i)
        grid->setColumnWidth(i, defaultColumnWidth(grid, i));
    // Widths come from defaultColumnWidth: the ListModel's own measure over a list, 100 pixels
    // otherwise.
    setFontSize(grid, DefaultFontSize);
}

void GridLayoutState::load(const SettingsIni& ini, QTableView* grid, const std::function<void(const QString&)>& report)
{
    if (loaded)
        return;
    try {
        // Set before the reads, so a read that throws still leaves the layout marked loaded, and
        // it is not tried again this run.
        loaded = true;
        loadColumnWidths(ini, m_gridSection, grid);
        loadFontSize(ini, m_gridSection, grid);
        // Reached only when both steps succeed; any change marked before the saved layout was
        // applied is dropped.
        changed = false;
    } catch (const std::exception& e) {
        reportFailure(report, "1goraylr_", e);
    }
}

void GridLayoutState::saveIfChanged(const SettingsIni& ini, QTableView* grid,
                                    const std::function<void(const QString&)>& report) const
{
    if (changed)
        SaveFormLayout(ini, nullptr, QString(), m_gridSection, grid, report);
}

void GridLayoutState::reset(QTableView* grid)
{
    ResetGridColumns(grid);
    // A reset counts as a change, so the default layout replaces the saved one at exit.
    changed = true;
}

ListGrid::ListGrid(QWidget* parent) : QTableView(parent)
{
    // Column sizes changed by code (a layout applied, a reset) are not the
    // user's; only those made with the mouse on the header mark the layout.
    horizontalHeader()->viewport()->installEventFilter(this);
    // Code that calls setColumnWidth also emits sectionResized; m_headerMouseDown, kept by
    // eventFilter, marks only drags on the header.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (m_headerMouseDown)
            markChanged();
    });
    // Only what the person does with the scroll bar reads above the rows
    // held, once the bar has moved; a list loaded anew starts at its top
    // without reading further.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
        // Upward actions and dragging only. actionTriggered comes before the new value is set, so
        // the check is queued with a zero timer and sees the bar at its final place.
        if (action == QAbstractSlider::SliderSingleStepSub || action == QAbstractSlider::SliderPageStepSub ||
            action == QAbstractSlider::SliderToMinimum || action == QAbstractSlider::SliderMove)
            QTimer::singleShot(0, this, &ListGrid::readAboveAtTop);
    });
}

void ListGrid::setModel(QAbstractItemModel* model)
{
    // Drops every connection from the old model to this grid, the lambdas below included, so a
    // replaced model no longer drives it.
    if (QAbstractItemModel* old = this->model())
        disconnect(old, nullptr, this, nullptr);
    QTableView::setModel(model);
    if (!model)
        return;
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Widths are taken just before a reset and set back just after it; example: 5 widths saved
        // and 4 columns after the reset restore columns 0 to 3.
        m_widthsBeforeReset.clear();
        for (int c = 0; c < this->model()->columnCount(); ++c)
            m_widthsBeforeReset.push_back(columnWidth(c));
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        for (int c = 0; c < int(m_widthsBeforeReset.size()) && c < this->model()->columnCount(); ++c)
            setColumnWidth(c, m_widthsBeforeReset[size_t(c)]);
    });
    if (auto* list = qobject_cast<ListModel*>(model))
        connect(list, &ListModel::rowsShiftedAtTop, this, &ListGrid::keepRowsOnScreen);
}

void ListGrid::keepRowsOnScreen(int shift)
{
    QScrollBar* bar = verticalScrollBar();
    // Without this, the bar's maximum still fits the old row count and setValue would clamp; from
    // value 0, a shift of 50 gives 50.
    updateGeometries(); // the scroll range follows the new row count first
    bar->setValue(bar->value() + shift);
}

void ListGrid::readAboveAtTop()
{
    auto* list = qobject_cast<ListModel*>(model());
    // Reads only when the bar is at its minimum and the model reports rows before those it holds.
    if (list && verticalScrollBar()->value() == verticalScrollBar()->minimum() && list->canFetchPrevious())
        list->fetchPrevious();
}

QModelIndex ListGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (auto* list = qobject_cast<ListModel*>(model())) {
        const int row = currentIndex().row();
        const int column = std::max(currentIndex().column(), 0);
        // Rows per screen from the first row's height, with each divisor at least 1. A 400-pixel
        // viewport with 20-pixel rows gives 20, and a row height of 0 counts as 1.
        const int page = std::max(1, viewport()->height() / std::max(1, rowHeight(0)));
        const bool ctrl = modifiers & Qt::ControlModifier;
        if (action == MoveHome && ctrl) {
            if (list->canFetchPrevious())
                list->toStart();
            // Returned directly, so the base move is skipped; this is row 0 of what the model
            // holds once toStart has run.
            return list->index(0, column);
        }
        if (action == MoveEnd && ctrl) {
            if (list->canFetchMore(QModelIndex()))
                list->toEnd();
            return list->index(list->rowCount() - 1, column);
        }
        // Moving up past the rows held reads the page before them; the
        // current index follows its row.
        if ((action == MoveUp || action == MovePageUp) && row < page && list->canFetchPrevious())
            list->fetchPrevious();
        // The same on the way down: with 100 rows held and page 20, Down from row 80 or later
        // reads more first.
        if ((action == MoveDown || action == MovePageDown) && row >= list->rowCount() - page &&
            list->canFetchMore(QModelIndex()))
            list->fetchMore(QModelIndex());
    }
    return QTableView::moveCursor(action, modifiers);
}

void ListGrid::setFontSizeRange(int minimum, int maximum)
{
    m_minFontSize = minimum;
    m_maxFontSize = maximum;
}

void ListGrid::markChanged()
{
    if (m_layout)
        m_layout->changed = true;
}

void ListGrid::wheelEvent(QWheelEvent* event)
{
    markChanged();
    if (event->modifiers() & Qt::ControlModifier) {
        const int size = font().pointSize();
        const int delta = event->angleDelta().y();
        // A negative delta is the wheel turned toward the person; example: size 15 with maximum 15
        // falls through and scrolls.
        if (delta < 0 && size < m_maxFontSize) {
            setFontSize(this, size + 1);
            event->accept();
            return;
        }
        if (delta > 0 && size > m_minFontSize) {
            setFontSize(this, size - 1);
            event->accept();
            return;
        }
    }
    // Wheel up checks the top before the base class scrolls, so readAboveAtTop reads only when the
    // bar is already at its minimum.
    if (event->angleDelta().y() > 0)
        readAboveAtTop();
    QTableView::wheelEvent(event);
}

void ListGrid::changeEvent(QEvent* event)
{
    // Rows follow the font, so a zoomed font is not cut off.
    if (event->type() == QEvent::FontChange)
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QTableView::changeEvent(event);
}

bool ListGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == horizontalHeader()->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Press and double click both start a header drag, and release ends it, so widths set
            // by code afterwards are not marked.
            m_headerMouseDown = true;
            break;
        case QEvent::MouseButtonRelease:
            m_headerMouseDown = false;
            break;
        default:
            break;
        }
    }
    return QTableView::eventFilter(watched, event);
}

} // namespace ferlo
