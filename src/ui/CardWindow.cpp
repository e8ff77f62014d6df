/*
 * Gives the card windows their shared frame. A subclass makes its field panel with makeFieldPanel,
 * fills it, then calls layOut, which builds the note and buttons around it and filters the keys of
 * every control. beginNewCard or beginCard then sets the card being edited. Saving goes through
 * runSave, which keeps the returned ID and leaves the window open on a refusal or failure.
 */
#include "ui/CardWindow.h"

#include "session/Session.h"
#include "store/CardText.h"
#include "ui/Gradient.h"
#include "ui/Messages.h"
#include "ui/Shell.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace ferlo {

CardWindow::CardWindow(Shell& shell, QWidget* parent)
    : QDialog(parent ? parent : shell.mainWidget()), m_shell(shell)
{
}

GradientPanel* CardWindow::makeFieldPanel()
{
    m_fields = new GradientPanel(this);
    // Errors the panel meets with the settings are reported through the shell.
    m_fields->setSettings(&m_shell.session().ini(), [this](const QString& text) { m_shell.ReportError(text); });
    return m_fields;
}

void CardWindow::layOut(int noteLimit, QWidget* firstBox)
{
    // This uses the panel made by makeFieldPanel, so that call must come before layOut.
    m_parts = BuildCardWindow(*this, m_fields, noteLimit);
    FocusOnShow(*this, [firstBox] { return firstBox; });
    setNoteMark(false);
    connect(m_parts.save, &QPushButton::clicked, this, [this] { saveCard(); });
    connect(m_parts.noteButton, &QPushButton::clicked, this, [this] { toggleNote(); });
    connect(m_parts.exit, &QPushButton::clicked, this, [this] { closeCard(); });
    installEventFilter(this);
    // Only the controls that exist now are filtered; a control made after layOut gets none of the
    // card's keys.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void CardWindow::beginNewCard(const QString& caption)
{
    m_cardId = 0;
    m_newCard = true;
    setWindowTitle(caption);
    setNoteMark(false);
}

void CardWindow::beginCard(qint64 id, const QString& caption, const QString& note)
{
    m_cardId = id;
    m_newCard = false;
    setWindowTitle(caption);
    setNoteMark(!note.isEmpty());
    m_parts.note->setPlainText(note);
}

void CardWindow::setNoteMark(bool hasNote)
{
    ShowNoteMark(m_parts.noteButton, hasNote);
}

void CardWindow::toggleNote()
{
    ToggleNotePanel(m_fields, m_parts.notePanel);
}

bool CardWindow::runSave(const QString& errorTag, const std::function<qint64()>& save)
{
    // The button stays disabled while the save runs, and the Enter branch of eventFilter checks
    // it, so neither a click nor Enter starts a second save meanwhile.
    m_parts.save->setEnabled(false);
    try {
        m_savedId = save();
        return true;
    } catch (const CardRefused& refused) {
        m_parts.save->setEnabled(true);
        Information(refused.message(), this);
    } catch (const std::exception& e) {
        // The posting has rolled everything back.
        m_parts.save->setEnabled(true);
        m_shell.ReportFailure(errorTag, e, this);
    }
    return false;
}

void CardWindow::watchNameBox(QLineEdit* box, const QString& errorTag, std::function<void(const QString&)> twinSearch)
{
    connect(box, &QLineEdit::textChanged, this, [this, box, errorTag, twinSearch](const QString& text) {
        if (RejectQuoteInSearchText(text, m_shell.mainWidget())) {
            box->clear();
            return;
        }
        // The card the window was opened with is only edited, so only a new card looks for a twin.
        if (!m_newCard)
            return;
        try {
            twinSearch(text);
        } catch (const std::exception& e) {
            m_shell.ReportError(errorTag, e);
        }
    });
}

bool CardWindow::cardEvent(QObject*, QEvent*)
{
    return false;
}

bool CardWindow::cardKeyPress(QObject*, QKeyEvent&)
{
    return false;
}

bool CardWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Pop-ups (the drop-down lists, the calendar) keep their own keys.
    if (auto* widget = qobject_cast<QWidget*>(watched); !widget || widget->window() != this)
        return QDialog::eventFilter(watched, event);
    // The subclass sees each event of the window's own controls before Escape and Enter, and may
    // take it.
    if (cardEvent(watched, event))
        return true;
    // Escape closes once the key is let go.
    if (TakeEscapeOnRelease(event, [this] { closeCard(); }))
        return true;
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter anywhere saves.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Enter is taken even while "Kaydet" is disabled, so it never reaches the focused control.
        if (m_parts.save->isEnabled())
            saveCard();
        return true;
    }
    if (cardKeyPress(watched, *key))
        return true;
    return QDialog::eventFilter(watched, event);
}

void CardWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Over the till the card takes the till's dark colours in place of the
    // gradient.
    if (m_shell.currentTab() == Shell::TabHizliSatis) {
        // Checked on each show, so the same window takes the till's colours only when it is shown
        // while the till tab is current.
        m_fields->setSettings(nullptr);
        ApplyTillColours(*this, *m_fields);
    }
}

} // namespace ferlo
