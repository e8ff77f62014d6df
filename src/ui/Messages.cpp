/*
 * Routes every message box and modal dialog through two replaceable handlers held in
 * function-local statics. While a handler is set, it answers and nothing is shown; otherwise a
 * real Qt dialog is built and run. Before a real dialog runs, a one-shot event filter is installed
 * on it; on the first Show it moves the window over its parent's window or the primary screen,
 * then deletes itself. AskText and the search-text guard are built on ExecModal and ShowMessage,
 * so the test hooks cover them too.
 */
#include "ui/Messages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace ferlo {

namespace {

// A function-local static exists from its first use. An empty std::function means no hook is set.
MessageHandler& messageHandler()
{
    static MessageHandler handler;
    return handler;
}

ModalHandler& modalHandler()
{
    static ModalHandler handler;
    return handler;
}

} // namespace

// Declared here so that CentreOnShow below can call it before its definition further down.
void CentreOnParent(QWidget& window);

namespace {

// Puts a window in the middle of its parent when it shows (of the screen
// while the parent is not on it yet), once its size is known. A window that
// was placed already (a saved layout) keeps its place.
class CentreOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        // Full-screen and maximised windows are left alone and the filter stays installed, so a
        // later normal Show still centres. The event always goes on, because false is returned.
        if (window && event->type() == QEvent::Show && !window->isFullScreen() && !window->isMaximized()) {
            CentreOnParent(*window);
            // deleteLater, because this object is inside its own eventFilter call; removing the
            // filter makes the centring happen only once.
            deleteLater();
        }
        return false;
    }
};

void centreWhenShown(QWidget& window)
{
    // WA_Moved is set once the window was moved or given a geometry explicitly.
    if (window.testAttribute(Qt::WA_Moved))
        return;
    // The filter is a child of the window, so it goes with the window even if the window never
    // shows.
    window.installEventFilter(new CentreOnShow(&window));
}

} // namespace

void SetMessageHandler(MessageHandler handler)
{
    messageHandler() = std::move(handler);
}

void SetModalHandler(ModalHandler handler)
{
    modalHandler() = std::move(handler);
}

bool ShowMessage(MessageKind kind, const QString& text, QWidget* parent, bool withCancel)
{
    // A set handler replaces the box entirely: parent and withCancel are ignored, and its result
    // is the answer.
    if (messageHandler())
        return messageHandler()(kind, text);

    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setText(text);
    switch (kind) {
    case MessageKind::Information:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QStringLiteral("Bilgi"));
        break;
    case MessageKind::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QStringLiteral("Uyarı"));
        break;
    case MessageKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QStringLiteral("Onay"));
        break;
    case MessageKind::Error:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(QStringLiteral("Hata"));
        break;
    }
    // Example: a Warning asked with withCancel gets OK and Cancel; OK is the default, so Enter
    // accepts.
    if (kind == MessageKind::Confirmation || withCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    centreWhenShown(box);
    // Only the OK button's code gives true; Cancel gives false.
    return box.exec() == QMessageBox::Ok;
}

void CentreOnParent(QWidget& window)
{
    // Uses the parent's top-level window, so a box parented to an inner widget centres over the
    // whole window.
    const QWidget* parent = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    QRect area;
    if (parent && parent->isVisible())
        area = parent->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    // Example: an area of 1920x1080 at 0,0 has its centre at (959,539); a 400x200 window moves to
    // (759,439).
    if (area.isValid())
        window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

int ExecModal(QDialog& dialog)
{
    // The handler alone decides the result; the dialog is neither centred nor run here.
    if (modalHandler())
        return modalHandler()(dialog);
    // In the middle of the main window; a window opened before the main
    // window is shown (first run, login) in the middle of the screen.
    centreWhenShown(dialog);
    return dialog.exec();
}

std::optional<QString> AskText(const QString& caption, const QString& prompt, bool masked, QWidget* parent)
{
    QInputDialog dialog(parent ? parent : QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    // Any code other than Accepted gives nothing; accepted empty text gives an empty string.
    if (ExecModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

bool RejectQuoteInSearchText(const QString& text, QWidget* parent)
{
    // Only the apostrophe is checked here; the length limit is applied in SearchTextRefused.
    if (!text.contains(QLatin1Char('\'')))
        return false;
    Information(QStringLiteral("Uyumsuz."), parent);
    return true;
}

} // namespace ferlo
