#pragma once

#include <QColor>
#include <QFrame>
#include <QString>
#include <QToolBar>

#include <functional>

class QPainter;
class QPaintEvent;
class QRect;

namespace ferlo {

class SettingsIni;

// A colour stored as a Windows colour value: blue, green, red from the high
// to the low byte (0x0000FF is red).
QColor fromWindowsColor(int value);
int toWindowsColor(const QColor& colour);

// The background of panels and tool bars: when `GRS`/`R` is on (the
// default), the top 4/10 of `rect` runs from `GRS`/`RU` down to silver and
// the rest from silver down to `GRS`/`RA` (both white unless set). The keys
// are read again on every call. When off, nothing is painted. A failure is
// reported as "1bo_" + the error.
void PaintPanelGradient(QPainter& painter, const QRect& rect, const SettingsIni& ini,
                        const std::function<void(const QString&)>& report = {});

// A panel painted with the gradient over its own background and frame; its
// child controls are drawn over it. Without settings it is a plain frame.
class GradientPanel : public QFrame {
    Q_OBJECT
public:
    explicit GradientPanel(QWidget* parent = nullptr);

    void setSettings(const SettingsIni* ini, std::function<void(const QString&)> report = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const SettingsIni* m_ini = nullptr;
    std::function<void(const QString&)> m_report;
};

// A tool bar painted with the gradient; its buttons are drawn over it.
class GradientToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit GradientToolBar(QWidget* parent = nullptr);

    void setSettings(const SettingsIni* ini, std::function<void(const QString&)> report = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const SettingsIni* m_ini = nullptr;
    std::function<void(const QString&)> m_report;
};

} // namespace ferlo
