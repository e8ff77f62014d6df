/*
 * Builds a frameless, always-on-top tooltip frame that shows without taking focus, with a bold
 * title over a wrapped text, 300 pixels wide. showNotification restarts a single-shot timer whose
 * timeout hides the frame, fills both labels, and sizes and places the frame near the main
 * window's top-right corner.
 */
#include "ui/NotificationPopup.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace ferlo {

NotificationPopup::NotificationPopup(QWidget* mainWindow)
    : QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_main(mainWindow)
{
    // The popup never steals focus from the window the user is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("QFrame { background: #FFFFE1; } QLabel#title { font-weight: bold; }"));
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("title"));
    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    layout->addWidget(m_title);
    layout->addWidget(m_text);
    setFixedWidth(300);

    Timerpopup = new QTimer(this);
    Timerpopup->setSingleShot(true);
    // A restart by a later notification replaces the pending hide, so only the latest duration
    // counts.
    connect(Timerpopup, &QTimer::timeout, this, &QWidget::hide);
}

QString NotificationPopup::title() const
{
    return m_title->text();
}

QString NotificationPopup::text() const
{
    return m_text->text();
}

void NotificationPopup::showNotification(int milliseconds, const QString& title, const QString& text)
{
    // The duration is clamped to 0..65535 ms; with 0, the popup hides on the next pass of the
    // event loop.
    Timerpopup->start(qBound(0, milliseconds, 65535));
    m_title->setText(title.left(255));
    // A title that is empty hides its label, so the text moves up.
    m_title->setVisible(!title.isEmpty());
    m_text->setText(text);
    // The height is taken from the wrapped text before place() uses it.
    adjustSize();
    place();
    show();
    raise();
}

void NotificationPopup::place()
{
    const QRect main = m_main->frameGeometry();
    // Example: a main frame at left 100 with width 800 gives x = 580; the 300-wide popup ends 20
    // pixels short of the main window's right edge.
    QPoint pos(main.left() + main.width() - 320, main.top() + 33);
    // Kept on the screen: moved left or up by its own size, not beyond 0.
    if (const QScreen* screen = m_main->screen() ? m_main->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Example: on a screen whose right edge is 1919, x = 1700 overflows (1700+300 > 1919), so
        // x becomes 1400.
        if (pos.x() + width() > area.right())
            pos.setX(qMax(0, pos.x() - width()));
        if (pos.y() + height() > area.bottom())
            pos.setY(qMax(0, pos.y() - height()));
    }
    move(pos);
}

} // namespace ferlo
