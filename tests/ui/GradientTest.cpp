// Panel gradient: Windows colour values, the two bands split at 4/10 of the
// height, the switch, keys read on every paint, the panel and tool bar
// widgets, and a failure with its tag.

#include "TestSupport.h"

#include "session/SettingsIni.h"
#include "ui/Gradient.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdlib>

using ferlo::SettingsIni;

namespace {

// Each test gets a fresh temporary home folder and a SettingsIni on it; m_home is declared first
// so it exists before m_ini is built from its path.
class GradientTest : public ::testing::Test {
protected:
    // Later steps write settings.ini into this folder, so a failed temporary folder must stop the
    // test.
    void SetUp() override { ASSERT_TRUE(m_home.isValid()); }

    QTemporaryDir m_home;
    SettingsIni m_ini{m_home.path()};
};

// Colour of row y in a band of `height` rows running from `from` to `to`.
QColor bandColour(QColor from, QColor to, int y, int height)
{
    // Integer linear mix that truncates: from 255 to 192 at y=1 of 3 gives 255 + (-63)*1/3 = 234,
    // and the rounding is why callers compare with a tolerance.
    auto mix = [&](int a, int b) { return a + (b - a) * y / height; };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

::testing::AssertionResult near(const QColor& expected, const QColor& actual, int tolerance)
{
    // Compares channel by channel and ignores alpha; a failure prints both colours as #rrggbb
    // names.
    if (std::abs(expected.red() - actual.red()) <= tolerance && std::abs(expected.green() - actual.green()) <= tolerance
        && std::abs(expected.blue() - actual.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected.name().toStdString() << ", got "
                                         << actual.name().toStdString();
}

TEST(GradientColour, WindowsValuesAreBlueGreenRedFromHighToLowByte)
{
    // Low byte is red, middle byte green, high byte blue: 0x0000FF is pure red, and 0xBFFFFF gives
    // red FF, green FF, blue BF.
    EXPECT_EQ(QColor(255, 0, 0), ferlo::fromWindowsColor(0x0000FF));
    EXPECT_EQ(QColor(0, 0, 255), ferlo::fromWindowsColor(0xFF0000));
    EXPECT_EQ(QColor(0xC0, 0xDC, 0xC0), ferlo::fromWindowsColor(0xC0DCC0));
    EXPECT_EQ(QColor(0xFF, 0xFF, 0xBF), ferlo::fromWindowsColor(0xBFFFFF));
}

TEST_F(GradientTest, PanelNineRowsHighShowsBothBandsFromTheKeysOfEachPaint)
{
    const QColor silver(192, 192, 192);
    const QColor white(255, 255, 255);
    ferlo::GradientPanel panel;
    panel.setFrameShape(QFrame::Box);
    panel.setSettings(&m_ini);
    panel.resize(20, 9);

    const struct {
        int ru, ra; // -1: key not written
        QColor top, bottom;
    } cases[] = {
        {-1, -1, white, white},                          // no settings.ini
        {255, 16711680, QColor(255, 0, 0), QColor(0, 0, 255)}, // Windows red on top, blue below
        {65535, 8388608, QColor(255, 255, 0), QColor(0, 0, 128)},
    };
    // The cases share one panel and one ini and run in order, so the first case relies on nothing
    // having been written yet, and each later grab must see the keys written just before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "RU " << c.ru << ", RA " << c.ra);
        if (c.ru >= 0) {
            m_ini.WriteSettingInt("GRS", "RU", c.ru);
            m_ini.WriteSettingInt("GRS", "RA", c.ra);
        }
        // grab() paints the panel now, and the paint reads the keys at that moment.
        const QImage image = panel.grab().toImage();
        ASSERT_EQ(9, image.height());
        // Rows 0 to 2 run from the top colour to silver (4 * 9 / 10 = 3),
        // rows 3 to 8 from silver to the bottom colour.
        EXPECT_EQ(c.top, image.pixelColor(0, 0));
        EXPECT_EQ(c.top, image.pixelColor(19, 0)) << "the gradient covers the frame";
        for (int y = 1; y < 3; ++y)
            EXPECT_TRUE(near(bandColour(c.top, silver, y, 3), image.pixelColor(10, y), 2)) << "row " << y;
        // Row 3 starts the lower band, where y - 3 = 0, so the colour is exactly silver.
        EXPECT_EQ(silver, image.pixelColor(10, 3));
        // For a blue bottom at row 8 (5 of 6): red and green are 192 - 192*5/6 = 32, and blue is
        // 192 + 63*5/6 = 244.
        for (int y = 4; y < 9; ++y)
            EXPECT_TRUE(near(bandColour(silver, c.bottom, y - 3, 6), image.pixelColor(10, y), 2)) << "row " << y;
    }
}

TEST_F(GradientTest, SwitchedOffOrUnreadablePaintsNothing)
{
    QImage image(30, 10, QImage::Format_RGB32);
    // Refills the image green before every paint, so untouched() sees only what this call drew.
    auto paintOver = [&](const SettingsIni& ini, QStringList& reports) {
        image.fill(Qt::green);
        QPainter painter(&image);
        ferlo::PaintPanelGradient(painter, image.rect(), ini, [&](const QString& t) { reports << t; });
    };
    auto untouched = [&] {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != QColor(Qt::green))
                    return false;
        return true;
    };

    QStringList reports;
    m_ini.WriteSettingInt("GRS", "RU", 255);
    // RU is written, so only the R switch can account for a blank image.
    m_ini.WriteSettingBool("GRS", "R", false);
    paintOver(m_ini, reports);
    EXPECT_TRUE(untouched());

    // With R back on and RU still 255, the top-left corner turns red, and a readable file reports
    // nothing.
    m_ini.WriteSettingBool("GRS", "R", true);
    paintOver(m_ini, reports);
    EXPECT_EQ(QColor(255, 0, 0), image.pixelColor(0, 0));
    EXPECT_TRUE(reports.isEmpty());

    // A folder where settings.ini should be cannot be read.
    QTemporaryDir other;
    ASSERT_TRUE(QDir(other.path()).mkdir(QStringLiteral("settings.ini")));
    // A SettingsIni whose settings.ini is a folder: the paint leaves the image green and reports
    // exactly once.
    paintOver(SettingsIni(other.path()), reports);
    EXPECT_TRUE(untouched());
    ASSERT_EQ(1, reports.size());
    // Only the tag prefix is checked, so the text after it may vary.
    EXPECT_TRUE(reports[0].startsWith(QLatin1String("1bo_"))) << reports[0].toStdString();
}

TEST_F(GradientTest, ToolBarPaintsBehindItsButtonsAndPlainWhenOff)
{
    m_ini.WriteSettingInt("GRS", "RU", 255);
    ferlo::GradientToolBar bar;
    QAction* action = bar.addAction(QStringLiteral("Yeni"));
    bar.setSettings(&m_ini);
    bar.resize(200, 40);

    QImage image = bar.grab().toImage();
    // Near the right edge, where no button sits: red at row 0, and silver at row 16 because 4 * 40
    // / 10 = 16.
    EXPECT_EQ(QColor(255, 0, 0), image.pixelColor(190, 0));
    EXPECT_EQ(QColor(192, 192, 192), image.pixelColor(190, 16));
    // The button's caption is drawn over the gradient.
    const QRect button = bar.widgetForAction(action)->geometry();
    ASSERT_TRUE(button.isValid());
    bool caption = false;
    // Any pixel inside the button with a gray below 100 counts as caption text drawn over the
    // light gradient.
    for (int y = button.top(); y <= button.bottom(); ++y)
        for (int x = button.left(); x <= button.right(); ++x)
            caption = caption || qGray(image.pixel(x, y)) < 100;
    EXPECT_TRUE(caption);

    m_ini.WriteSettingBool("GRS", "R", false);
    image = bar.grab().toImage();
    // With R false the bar keeps its normal background, so neither gradient colour shows at these
    // points.
    EXPECT_NE(QColor(255, 0, 0), image.pixelColor(190, 0));
    EXPECT_NE(QColor(192, 192, 192), image.pixelColor(190, 16)) << "the plain tool bar background";
}

} // namespace
