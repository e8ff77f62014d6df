#pragma once

#include <QFrame>

class QLabel;
class QTimer;

namespace ferlo {

// The one pop-up of the program: a title and a text near the main window's
// top-right corner, hidden again after the time the caller chose. A new
// notification replaces the shown one and starts the countdown again.
class NotificationPopup : public QFrame {
    Q_OBJECT
public:
    explicit NotificationPopup(QWidget* mainWindow);

    void showNotification(int milliseconds, const QString& title, const QString& text);

    QString title() const;
    QString text() const;
    QTimer* Timerpopup = nullptr;

private:
    void place();

    QWidget* m_main;
    QLabel* m_title;
    QLabel* m_text;
};

} // namespace ferlo
