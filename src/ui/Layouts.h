#pragma once

#include <vector>

#include <QString>
#include <QTableView>

#include <functional>
#include <utility>

class QWheelEvent;
class QWidget;

namespace ferlo {

class SettingsIni;

// Window and grid layouts in settings.ini. A window section holds `Width`,
// `Height`, `Top`, `Left`; a grid section holds `F` (the grid's font point
// size) and one key per column, "0", "1", ..., with the column's width.
// Missing keys read as 1000, 600, 0, 0, font 9 and width 100.

// Writes the window's geometry (only when windowSection is not empty), then
// the grid's font size, then every column's width. A failure is reported as
// "1cikage_" + the error; keys written before it stay written.
void SaveFormLayout(const SettingsIni& ini, QWidget* window, const QString& windowSection,
                    const QString& gridSection, QTableView* grid,
                    const std::function<void(const QString&)>& report);

// The counterpart of SaveFormLayout. A failure is reported as "1gayge_".
void LoadFormLayout(const SettingsIni& ini, QWidget* window, const QString& windowSection,
                    const QString& gridSection, QTableView* grid,
                    const std::function<void(const QString&)>& report);

// "Kolonları Sıfırla": every column 100 wide, font size 9.
void ResetGridColumns(QTableView* grid);

// The layout of one of the main window's list grids: read from its grid
// section the first time its list is entered, written at exit only when it
// changed during the run.
class GridLayoutState {
public:
    explicit GridLayoutState(QString gridSection) : m_gridSection(std::move(gridSection)) {}

    const QString& gridSection() const { return m_gridSection; }

    // GridLayoutChanged: the layout is to be written at exit.
    bool changed = false;
    // GridLayoutLoaded: the saved layout has been applied in this run.
    bool loaded = false;

    // Applies the saved layout once per run: column widths, then the font
    // size; clears `changed`. A failure is reported as "1goraylr_".
    void load(const SettingsIni& ini, QTableView* grid, const std::function<void(const QString&)>& report);

    // The exit save: the grid section without window geometry, only when
    // `changed` is set.
    void saveIfChanged(const SettingsIni& ini, QTableView* grid,
                       const std::function<void(const QString&)>& report) const;

    // ResetGridColumns, and the reset layout is written at exit.
    void reset(QTableView* grid);

private:
    QString m_gridSection;
};

// The grid of every list: Ctrl + wheel down enlarges the font by one point,
// Ctrl + wheel up shrinks it, within the font size range; at the limit, or
// without Ctrl, the wheel scrolls as usual. Every wheel turn over the grid
// and every column sized by the user marks the attached layout changed.
// Over a ListModel, which holds a window of its list, the grid reads the
// page before the window when the view reaches its top, and Ctrl+Home and
// Ctrl+End go to the first and the last row of the whole list.
class ListGrid : public QTableView {
    Q_OBJECT
public:
    explicit ListGrid(QWidget* parent = nullptr);

    // The layout whose `changed` flag this grid sets; may be null.
    void setLayoutState(GridLayoutState* state) { m_layout = state; }
    GridLayoutState* layoutState() const { return m_layout; }

    // Font size limits of the wheel zoom (5 and 15 unless set).
    void setFontSizeRange(int minimum, int maximum);
    int minimumFontSize() const { return m_minFontSize; }
    int maximumFontSize() const { return m_maxFontSize; }

    // A reset of the model (a list loaded again) keeps the column widths the
    // user set or the saved layout gave.
    void setModel(QAbstractItemModel* model) override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void markChanged();
    // Rows came or went above the shown ones: the same rows stay on screen.
    void keepRowsOnScreen(int shift);
    // The person scrolled to the top of the rows held: the page before them.
    void readAboveAtTop();

    GridLayoutState* m_layout = nullptr;
    int m_minFontSize = 5;
    int m_maxFontSize = 15;
    // A mouse button is down on the column header: sizes changed now are
    // the user's.
    bool m_headerMouseDown = false;
    std::vector<int> m_widthsBeforeReset;
};

} // namespace ferlo
