/*
 * A modal editor for a description on the general window. The constructor puts a plain-text box
 * and a "Tamam" button on the page. "Tamam" stores the trimmed, cut text in the editor and in one
 * run-wide string. ShowDescriptionEditor and EditDescriptionOf run the editor and pass the text on
 * only after "Tamam".
 */
#include "ui/DescriptionEditor.h"

#include "ui/Messages.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ferlo {

namespace {

QString& sharedText()
{
    // A function-local static: built on first use, it lasts the whole run and every editor shares
    // it.
    static QString text;
    return text;
}

} // namespace

const QString& SharedDescriptionText()
{
    return sharedText();
}

DescriptionEditor::DescriptionEditor(const QString& description, QWidget* parent)
    : GeneralWindow(QStringLiteral("AÇIKLAMA"), nullptr, parent)
{
    auto* layout = new QVBoxLayout(page());
    Memo7 = new QPlainTextEdit(page());
    Memo7->setPlainText(description);
    Memo7->installEventFilter(this);
    layout->addWidget(Memo7);
    BitBtn3 = new QPushButton(QStringLiteral("Tamam"), page());
    BitBtn3->setAutoDefault(false);
    layout->addWidget(BitBtn3, 0, Qt::AlignRight);
    connect(BitBtn3, &QPushButton::clicked, this, &DescriptionEditor::BitBtn3Click);
    page()->resize(486, 206);
    fitToPage();
}

void DescriptionEditor::BitBtn3Click()
{
    // Example: "  ab  " becomes "ab", and a 300-character text keeps its first 255.
    m_confirmed = Memo7->toPlainText().trimmed().left(255);
    sharedText() = m_confirmed;
    accept();
}

bool DescriptionEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo7 && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        // The key's text is compared, so only these two characters are swallowed; returning true
        // keeps the key from the box.
        if (typed == QLatin1String("'") || typed == QLatin1String("!"))
            return true;
    }
    return GeneralWindow::eventFilter(watched, event);
}

std::optional<QString> ShowDescriptionEditor(const QString& description, QWidget* parent)
{
    DescriptionEditor editor(description, parent);
    if (editor.run() != QDialog::Accepted)
        return std::nullopt;
    return editor.confirmedText();
}

void EditDescriptionOf(QLineEdit& box, QWidget* parent)
{
    if (const std::optional<QString> text = ShowDescriptionEditor(box.text().trimmed(), parent))
        box.setText(*text);
}

} // namespace ferlo
