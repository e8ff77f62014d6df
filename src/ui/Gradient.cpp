/*
 * Paints the settings-driven two-band vertical gradient behind panels and tool bars.
 * PaintPanelGradient reads the GRS keys on each call, splits the rectangle at 4/10 of its height
 * and fills each part with fillBand. GradientPanel and GradientToolBar keep the settings pointer
 * and report callback from setSettings, and paint after their base class.
 */
#include "ui/Gradient.h"

#include "session/SettingsIni.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRect>

#include <exception>
#include <utility>

namespace ferlo {

namespace {

const QString GradientSection = QStringLiteral("GRS");
constexpr int White = 0xFFFFFF;
constexpr int Silver = 0xC0C0C0;

// A vertical gradient over `band` in which row y (counted from the band's
// top) gets from + (to - from) * y / height, so the first row has `from`
// exactly and the next band starts with `to`.
void fillBand(QPainter& painter, const QRect& band, const QColor& from, const QColor& to)
{
    if (band.isEmpty())
        return;
    // The end points sit half a pixel into the rows, on pixel centres, so the band's first row
    // gets `from` exactly and `to` is reached one row past the band.
    QLinearGradient gradient(QPointF(0, band.top() + 0.5), QPointF(0, band.top() + band.height() + 0.5));
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(band, gradient);
}

} // namespace

QColor fromWindowsColor(int value)
{
    // The low byte is red: 0x0000FF gives (255, 0, 0) and 0xC0C0C0 gives (192, 192, 192).
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int toWindowsColor(const QColor& colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

void PaintPanelGradient(QPainter& painter, const QRect& rect, const SettingsIni& ini,
                        const std::function<void(const QString&)>& report)
{
    try {
        if (!ini.ReadSettingBool(GradientSection, QStringLiteral("R"), true))
            return;
        const QColor top = fromWindowsColor(ini.ReadSettingInt(GradientSection, QStringLiteral("RU"), White));
        const QColor bottom = fromWindowsColor(ini.ReadSettingInt(GradientSection, QStringLiteral("RA"), White));
        const QColor silver = fromWindowsColor(Silver);

        // Integer division: a 100-pixel rect gives 40 rows down to silver and 60 from it; a
        // 1-pixel rect gives 0, so the first band is empty and skipped.
        const int h1 = 4 * rect.height() / 10;
        fillBand(painter, QRect(rect.left(), rect.top(), rect.width(), h1), top, silver);
        fillBand(painter, QRect(rect.left(), rect.top() + h1, rect.width(), rect.height() - h1), silver, bottom);
    } catch (const std::exception& e) {
        if (report)
            report(QStringLiteral("1bo_") + QString::fromUtf8(e.what()));
    }
}

GradientPanel::GradientPanel(QWidget* parent) : QFrame(parent) {}

void GradientPanel::setSettings(const SettingsIni* ini, std::function<void(const QString&)> report)
{
    m_ini = ini;
    m_report = std::move(report);
    // Schedules a repaint, so the new settings show without waiting for another paint.
    update();
}

void GradientPanel::paintEvent(QPaintEvent* event)
{
    // The panel draws itself first; the gradient then covers its background
    // and frame.
    QFrame::paintEvent(event);
    if (!m_ini)
        return;
    QPainter painter(this);
    PaintPanelGradient(painter, rect(), *m_ini, m_report);
}

GradientToolBar::GradientToolBar(QWidget* parent) : QToolBar(parent) {}

void GradientToolBar::setSettings(const SettingsIni* ini, std::function<void(const QString&)> report)
{
    m_ini = ini;
    m_report = std::move(report);
    update();
}

void GradientToolBar::paintEvent(QPaintEvent* event)
{
    QToolBar::paintEvent(event);
    if (!m_ini)
        return;
    QPainter painter(this);
    PaintPanelGradient(painter, rect(), *m_ini, m_report);
}

} // namespace ferlo
