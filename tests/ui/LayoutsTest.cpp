// Window and grid layouts in settings.ini: defaults, the once-per-run load of
// a list grid, the exit save of changed grids only, the reset, the window
// round trip, failures with their tags, and the list grid's wheel zoom and
// changed flag.

#include "TestSupport.h"

#include "session/SettingsIni.h"
#include "ui/Layouts.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QWheelEvent>

#include <memory>

using ferlo::GridLayoutState;
using ferlo::ListGrid;
using ferlo::SettingsIni;

namespace {

constexpr int Columns = 4;

class LayoutsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_model.setRowCount(200);
        m_model.setColumnCount(Columns);
        for (int r = 0; r < m_model.rowCount(); ++r)
            m_model.setItem(r, 0, new QStandardItem(QString::number(r)));
    }

    // A list grid on the test model with a font and widths that no default
    // gives, so a load that does nothing is seen.
    std::unique_ptr<ListGrid> makeGrid()
    {
        auto grid = std::make_unique<ListGrid>();
        grid->setModel(&m_model);
        setFontSize(*grid, 12);
        for (int i = 0; i < Columns; ++i)
            grid->setColumnWidth(i, 55);
        return grid;
    }

    static void setFontSize(QWidget& w, int size)
    {
        QFont f = w.font();
        f.setPointSize(size);
        w.setFont(f);
    }

    std::function<void(const QString&)> collect()
    {
        return [this](const QString& text) { m_reports << text; };
    }

    QString iniPath() const { return QDir(m_home.path()).filePath(QStringLiteral("settings.ini")); }

    QTemporaryDir m_home;
    SettingsIni m_ini{m_home.path()};
    QStandardItemModel m_model;
    QStringList m_reports;
};

// Drags the right edge of column `column` on the header by `dx` pixels, as
// a user sizing the column does.
void dragColumnEdge(QTableView& grid, int column, int dx)
{
    QWidget* vp = grid.horizontalHeader()->viewport();
    const int edge = grid.horizontalHeader()->sectionViewportPosition(column) + grid.columnWidth(column) - 1;
    const QPointF from(edge, 5);
    const QPointF to(edge + dx, 5);
    QMouseEvent press(QEvent::MouseButtonPress, from, vp->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &press);
    QMouseEvent move(QEvent::MouseMove, to, vp->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, vp->mapToGlobal(to), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &release);
}

// One wheel notch over the grid; true when the event was accepted.
bool turnWheel(QTableView& grid, bool down, Qt::KeyboardModifiers modifiers)
{
    const QPointF pos(10, 10);
    QWheelEvent event(pos, grid.viewport()->mapToGlobal(pos), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &event);
    return event.isAccepted();
}

TEST_F(LayoutsTest, MainGridWithoutFileGetsDefaultsAndIsReadOncePerRun)
{
    auto grid = makeGrid();
    GridLayoutState state(QStringLiteral("FTRGrd"));
    state.changed = true;

    state.load(m_ini, grid.get(), collect());
    EXPECT_TRUE(state.loaded);
    EXPECT_FALSE(state.changed);
    EXPECT_EQ(9, grid->font().pointSize());
    for (int i = 0; i < Columns; ++i)
        EXPECT_EQ(100, grid->columnWidth(i)) << "column " << i;
    EXPECT_FALSE(QFile::exists(iniPath())) << "a load writes nothing";

    // Entering the list again does not reread the section.
    m_ini.WriteSettingInt(QStringLiteral("FTRGrd"), QStringLiteral("0"), 222);
    m_ini.WriteSettingInt(QStringLiteral("FTRGrd"), QStringLiteral("F"), 14);
    grid->setColumnWidth(0, 80);
    state.load(m_ini, grid.get(), collect());
    EXPECT_EQ(80, grid->columnWidth(0));
    EXPECT_EQ(9, grid->font().pointSize());

    // A fresh run picks the file up; missing columns keep the default.
    auto next = makeGrid();
    GridLayoutState nextRun(QStringLiteral("FTRGrd"));
    nextRun.load(m_ini, next.get(), collect());
    EXPECT_EQ(222, next->columnWidth(0));
    EXPECT_EQ(100, next->columnWidth(1));
    EXPECT_EQ(14, next->font().pointSize());
    EXPECT_TRUE(m_reports.isEmpty());
}

TEST_F(LayoutsTest, ExitSaveWritesOnlyGridsSizedByTheUser)
{
    auto grid = makeGrid();
    grid->resize(600, 300);
    grid->show();
    GridLayoutState state(QStringLiteral("STGrd"));
    grid->setLayoutState(&state);
    state.load(m_ini, grid.get(), collect());

    // Sizes set by code are not the user's.
    grid->setColumnWidth(1, 70);
    EXPECT_FALSE(state.changed);
    state.saveIfChanged(m_ini, grid.get(), collect());
    EXPECT_FALSE(QFile::exists(iniPath())) << "an untouched grid writes nothing";

    dragColumnEdge(*grid, 0, 40);
    EXPECT_EQ(140, grid->columnWidth(0));
    EXPECT_TRUE(state.changed);

    state.saveIfChanged(m_ini, grid.get(), collect());
    EXPECT_EQ(9, m_ini.ReadSettingInt("STGrd", "F", -1));
    const int expected[Columns] = {140, 70, 100, 100};
    for (int i = 0; i < Columns; ++i)
        EXPECT_EQ(expected[i], m_ini.ReadSettingInt("STGrd", QString::number(i), -1)) << "column " << i;
    EXPECT_EQ(-1, m_ini.ReadSettingInt("STGrd", QString::number(Columns), -1));
    EXPECT_FALSE(ferlo::test::fileBytes(iniPath()).contains("Width")) << "no window geometry for a main grid";
    EXPECT_TRUE(m_reports.isEmpty());
}

TEST_F(LayoutsTest, ResetIsWrittenAtExit)
{
    m_ini.WriteSettingInt("BHGrd", "F", 13);
    m_ini.WriteSettingInt("BHGrd", "2", 300);
    auto grid = makeGrid();
    GridLayoutState state(QStringLiteral("BHGrd"));
    state.load(m_ini, grid.get(), collect());
    ASSERT_EQ(300, grid->columnWidth(2));

    state.reset(grid.get());
    EXPECT_TRUE(state.changed);
    EXPECT_EQ(9, grid->font().pointSize());
    state.saveIfChanged(m_ini, grid.get(), collect());
    EXPECT_EQ(9, m_ini.ReadSettingInt("BHGrd", "F", -1));
    for (int i = 0; i < Columns; ++i)
        EXPECT_EQ(100, m_ini.ReadSettingInt("BHGrd", QString::number(i), -1)) << "column " << i;
}

TEST_F(LayoutsTest, FormLayoutRoundTripAndDefaults)
{
    // Without a file: 1000 x 600, not moved (it opens centred on its
    // parent), font 9, columns 100.
    {
        QWidget window;
        auto grid = makeGrid();
        ferlo::LoadFormLayout(m_ini, &window, "MUST", "MUSTGrd", grid.get(), collect());
        EXPECT_EQ(QSize(1000, 600), window.size());
        EXPECT_FALSE(window.testAttribute(Qt::WA_Moved));
        EXPECT_EQ(9, grid->font().pointSize());
        EXPECT_EQ(100, grid->columnWidth(3));
    }

    QWidget window;
    window.resize(640, 480);
    window.move(30, 40);
    auto grid = makeGrid();
    grid->setColumnWidth(2, 0); // hidden column
    ferlo::SaveFormLayout(m_ini, &window, "MUST", "MUSTGrd", grid.get(), collect());
    EXPECT_EQ(640, m_ini.ReadSettingInt("MUST", "Width", -1));
    EXPECT_EQ(480, m_ini.ReadSettingInt("MUST", "Height", -1));
    EXPECT_EQ(40, m_ini.ReadSettingInt("MUST", "Top", -1));
    EXPECT_EQ(30, m_ini.ReadSettingInt("MUST", "Left", -1));

    QWidget again;
    auto other = std::make_unique<ListGrid>();
    other->setModel(&m_model);
    ferlo::LoadFormLayout(m_ini, &again, "MUST", "MUSTGrd", other.get(), collect());
    EXPECT_EQ(QSize(640, 480), again.size());
    EXPECT_EQ(QPoint(30, 40), again.pos());
    EXPECT_EQ(12, other->font().pointSize());
    const int expected[Columns] = {55, 55, 0, 55};
    for (int i = 0; i < Columns; ++i)
        EXPECT_EQ(expected[i], other->columnWidth(i)) << "column " << i;

    // An empty window section writes and reads no geometry.
    QWidget second;
    second.resize(300, 200);
    ferlo::SaveFormLayout(m_ini, &second, "", "KAMPGrd2", grid.get(), collect());
    EXPECT_EQ(12, m_ini.ReadSettingInt("KAMPGrd2", "F", -1));
    EXPECT_EQ(640, m_ini.ReadSettingInt("MUST", "Width", -1));
    EXPECT_EQ(-1, m_ini.ReadSettingInt("", "Width", -1));
    ferlo::LoadFormLayout(m_ini, &second, "", "KAMPGrd2", grid.get(), collect());
    EXPECT_EQ(QSize(300, 200), second.size());
    EXPECT_TRUE(m_reports.isEmpty());
}

TEST_F(LayoutsTest, FailuresAreReportedWithTheirTags)
{
    // A folder where the file should be: every read and write fails.
    ASSERT_TRUE(QDir(m_home.path()).mkdir(QStringLiteral("settings.ini")));
    QWidget window;
    window.resize(321, 123);
    auto grid = makeGrid();
    GridLayoutState state(QStringLiteral("CAGrd"));
    state.changed = true;

    const struct {
        const char* tag;
        std::function<void()> run;
    } cases[] = {
        {"1cikage_", [&] { ferlo::SaveFormLayout(m_ini, &window, "SSFI", "SSFIGrd", grid.get(), collect()); }},
        {"1gayge_", [&] { ferlo::LoadFormLayout(m_ini, &window, "SSFI", "SSFIGrd", grid.get(), collect()); }},
        {"1goraylr_", [&] { state.load(m_ini, grid.get(), collect()); }},
        {"1cikage_", [&] { state.saveIfChanged(m_ini, grid.get(), collect()); }},
    };
    for (const auto& c : cases) {
        m_reports.clear();
        c.run();
        ASSERT_EQ(1, m_reports.size()) << c.tag;
        EXPECT_TRUE(m_reports[0].startsWith(QLatin1String(c.tag))) << m_reports[0].toStdString();
        EXPECT_GT(m_reports[0].size(), qsizetype(qstrlen(c.tag))) << "the error text follows the tag";
    }
    EXPECT_EQ(QSize(321, 123), window.size());
    EXPECT_EQ(12, grid->font().pointSize());
    EXPECT_TRUE(state.loaded) << "a failed load is not tried again";
    EXPECT_TRUE(state.changed);
}

TEST_F(LayoutsTest, CtrlWheelZoomsWithinLimitsAndScrollsAtThem)
{
    auto grid = makeGrid();
    grid->resize(400, 200);
    grid->show();
    GridLayoutState state(QStringLiteral("CAGrd"));
    grid->setLayoutState(&state);
    QScrollBar* bar = grid->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Moves of the scroll bar made by the wheel (a zoom also changes the
    // scroll range, and with it the value).
    int scrollSteps = 0;
    QObject::connect(bar, &QScrollBar::actionTriggered, [&scrollSteps] { ++scrollSteps; });

    const struct {
        int minimum, maximum, size;
        bool down;
        int expectedSize;
        bool scrolls;
    } cases[] = {
        {5, 15, 14, true, 15, false},  // wheel down enlarges
        {5, 15, 15, true, 15, true},   // at the limit the grid scrolls
        {5, 15, 6, false, 5, false},   // wheel up shrinks
        {5, 15, 5, false, 5, true},
        {9, 30, 29, true, 30, false},  // the document window's range
        {9, 30, 30, true, 30, true},
        {9, 25, 9, false, 9, true},    // the picker's range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "range " << c.minimum << ".." << c.maximum << ", size " << c.size
                                        << (c.down ? ", down" : ", up"));
        grid->setFontSizeRange(c.minimum, c.maximum);
        setFontSize(*grid, c.size);
        bar->setValue(c.down ? 0 : bar->maximum());
        const int before = bar->value();
        scrollSteps = 0;
        state.changed = false;

        const bool accepted = turnWheel(*grid, c.down, Qt::ControlModifier);
        EXPECT_EQ(c.expectedSize, grid->font().pointSize());
        if (c.scrolls) {
            EXPECT_NE(before, bar->value());
        } else {
            EXPECT_EQ(0, scrollSteps) << "a zoom does not scroll";
            EXPECT_TRUE(accepted);
        }
        EXPECT_TRUE(state.changed);
    }

    // Without Ctrl the wheel only scrolls, and still marks the layout.
    grid->setFontSizeRange(5, 15);
    setFontSize(*grid, 10);
    bar->setValue(0);
    state.changed = false;
    turnWheel(*grid, true, Qt::NoModifier);
    EXPECT_EQ(10, grid->font().pointSize());
    EXPECT_GT(bar->value(), 0);
    EXPECT_TRUE(state.changed);

    // A grid without a layout zooms just the same.
    grid->setLayoutState(nullptr);
    turnWheel(*grid, true, Qt::ControlModifier);
    EXPECT_EQ(11, grid->font().pointSize());
}

} // namespace
