#include "ui/Messages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace ferlo {

namespace {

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
    if (kind == MessageKind::Confirmation || withCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    return box.exec() == QMessageBox::Ok;
}

int ExecModal(QDialog& dialog)
{
    if (modalHandler())
        return modalHandler()(dialog);
    // A window opened before the main window is shown (first run, login)
    // stands in the middle of the screen.
    if (!dialog.parentWidget() || !dialog.parentWidget()->isVisible()) {
        dialog.adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    }
    return dialog.exec();
}

std::optional<QString> AskText(const QString& caption, const QString& prompt, bool masked, QWidget* parent)
{
    QInputDialog dialog(parent ? parent : QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    if (ExecModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

bool RejectQuoteInSearchText(const QString& text, QWidget* parent)
{
    if (!text.contains(QLatin1Char('\'')))
        return false;
    Information(QStringLiteral("Uyumsuz."), parent);
    return true;
}

} // namespace ferlo
