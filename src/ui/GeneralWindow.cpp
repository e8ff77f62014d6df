/*
 * The frame for modal pages. The constructor makes a GradientPanel the page, and a page builds its
 * controls on page(). run then fits the window to the page, centres it and shows it through
 * ExecModal. Esc goes through TakeEscapeOnRelease from the window's own key events and, after run
 * has installed the filter, from every child control.
 */
#include "ui/GeneralWindow.h"

#include "ui/Gradient.h"
#include "ui/Messages.h"
#include "ui/WindowParts.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace ferlo {

GeneralWindow::GeneralWindow(const QString& caption, const SettingsIni* ini, QWidget* parent)
    : QDialog(parent), m_page(new GradientPanel(this))
{
    setWindowTitle(caption);
    m_page->setSettings(ini);
}

QWidget* GeneralWindow::page() const
{
    return m_page;
}

void GeneralWindow::fitToPage(int margin)
{
    m_page->adjustSize();
    // The larger of the adjusted size and the size hint on each side; example: margin 7 and a 486
    // by 206 page give a fixed 500 by 220 window.
    const QSize pageSize = m_page->size().expandedTo(m_page->sizeHint());
    m_page->setGeometry(margin, margin, pageSize.width(), pageSize.height());
    setFixedSize(pageSize + QSize(2 * margin, 2 * margin));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Moving by the difference of the centres puts the window's centre on the centre of the
        // screen's available area.
        move(area.center() - rect().center());
    }
}

int GeneralWindow::run(int margin)
{
    fitToPage(margin);
    // A key release does not travel up from a box: every control watches
    // for Esc.
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
    return ExecModal(*this);
}

void GeneralWindow::keyPressEvent(QKeyEvent* event)
{
    if (!TakeEscapeOnRelease(event, [this] { reject(); }))
        QDialog::keyPressEvent(event);
}

void GeneralWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (!TakeEscapeOnRelease(event, [this] { reject(); }))
        QDialog::keyReleaseEvent(event);
}

bool GeneralWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Esc in any control of the page closes the window once released.
    if (watched != this && TakeEscapeOnRelease(event, [this] { reject(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace ferlo
