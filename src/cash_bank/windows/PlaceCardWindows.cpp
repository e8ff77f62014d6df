/*
 * Cash-box and bank-account card windows share a base that guards their boxes, and the same
 * openers and delete path serve both. An opener first checks the card limit or loads the stored
 * card. It then builds the window over the picker or the main widget, fills it with setCard or
 * setNewCard, and runs it modally; the result is the window's savedId. Kaydet gathers card(),
 * shows the check's warning or runs the save, and closes the window only when the save succeeds.
 * Deleting a card goes refusal check, question, delete, then moves the session's current place off
 * the deleted card.
 */
#include "cash_bank/windows/PlaceCardWindows.h"

#include "session/Session.h"
#include "store/Posting.h"
#include "ui/Gradient.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/TFormCariStokGoster.h"
#include "ui/WindowParts.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace ferlo {

namespace {

// Passed to layOut as the note's limit; the cash box hides its note button anyway.
constexpr int kNoteLimit = 100000;
constexpr int kBankWindowWidth = 500;

// A child of `widget` counts as `widget`, so events reaching a picker's inner parts are caught
// too.
bool isIn(QObject* watched, QWidget* widget)
{
    if (watched == widget)
        return true;
    // Non-widget objects cast to null and are never inside.
    auto* w = qobject_cast<QWidget*>(watched);
    return w && widget->isAncestorOf(w);
}

// The box of `boxes` that `watched` is; null when it is none of them.
QLineEdit* boxOf(const std::vector<QLineEdit*>& boxes, QObject* watched)
{
    const auto it = std::find(boxes.begin(), boxes.end(), watched);
    return it == boxes.end() ? nullptr : *it;
}

// A key that would change a picked-only date: text, the arrows and the
// keys that edit. Tab still moves on; Alt with a key opens the calendar.
bool changesDate(const QKeyEvent& key)
{
    if (key.modifiers() & Qt::AltModifier)
        return false;
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        // Printable text such as "5" or "." is blocked; Tab ("\t"), Enter and Escape carry
        // non-printable or empty text and pass.
        return !key.text().isEmpty() && key.text().at(0).isPrint();
    }
}

// The card windows open over the picker when one is open.
QWidget* cardParent(Shell& shell)
{
    return FormCariStokGoster ? static_cast<QWidget*>(FormCariStokGoster) : shell.mainWidget();
}

// The limit message of a new card (shown, no window); false when refused.
bool newCardAllowed(Shell& shell, Ledger ledger)
{
    // The refusal text, when there is one, is shown as information and no window opens.
    if (const std::optional<QString> refusal = NewPlaceCardRefusal(*shell.session().db(), ledger)) {
        Information(*refusal, cardParent(shell));
        return false;
    }
    return true;
}

bool deletePlace(Shell& shell, Ledger ledger, qint64 id, QWidget* parent, const QString& errorTag)
{
    Session& session = shell.session();
    Database& db = *session.db();
    // All three steps sit in one try, so a failure anywhere is reported under `errorTag` and
    // leaves the session's current place untouched.
    try {
        if (const std::optional<QString> refusal = PlaceDeletionRefusal(db, ledger, id)) {
            Information(*refusal, parent);
            return false;
        }
        if (!WarningOkCancel(PlaceDeletionQuestion(ledger), parent))
            return false;
        DeletePlaceCard(db, ledger, id);
    } catch (const std::exception& e) {
        // The posting has rolled back (with the one it joined).
        shell.ReportFailure(errorTag, e, parent);
        return false;
    }
    // The tabs never stay on a card that is gone.
    const bool cash = ledger == Ledger::Cash;
    // A reference, so assigning `current` below updates the session itself.
    qint16& current = cash ? session.places.CurrentCashBoxID : session.places.CurrentBankID;
    const qint16 defaultId = cash ? session.settings().VarsayilanKasa : session.settings().VarsayilanBanka;
    // The result is narrowed to the session's 16-bit ID. Views reload only when it changed, so
    // deleting a card other than the current one triggers no refresh.
    const auto next = qint16(CurrentPlaceAfterDeletion(current, defaultId, id));
    if (next != current) {
        current = next;
        shell.RefreshViews();
    }
    return true;
}

} // namespace

// --- the shared card ----------------------------------------------------------

PlaceCardWindow::PlaceCardWindow(Shell& shell, QWidget* parent) : CardWindow(shell, parent) {}

QDateEdit* PlaceCardWindow::addDateRow(QFormLayout& form)
{
    // Kept so the event filters can tell the date picker apart. A second date row would replace
    // it.
    m_date = DatePicker(form.parentWidget());
    form.addRow(QStringLiteral("Tarih"), m_date);
    return m_date;
}

QLineEdit* PlaceCardWindow::addTextRow(QFormLayout& form, const QString& caption, int maxLength, int rules)
{
    QLineEdit* box = TextBox(maxLength, form.parentWidget());
    form.addRow(caption, box);
    // `rules` is a bit mask. A box with both bits, as most bank boxes have, lands in both lists
    // and gets the quote rule first.
    if (rules & Capitals) {
        CapitalsWhileTyping(box);
        m_capitals.push_back(box);
    }
    if (rules & NoQuotes)
        m_noQuotes.push_back(box);
    return box;
}

void PlaceCardWindow::layOutCard(int noteLimit, QWidget* firstBox)
{
    layOut(noteLimit, firstBox);
    // Renamed after layOut, since the exit button exists only once the parts are laid out.
    parts().exit->setText(QStringLiteral("İptal"));
}

void PlaceCardWindow::saveWith(const std::optional<QString>& check, const QString& errorTag,
                               const std::function<qint64()>& save)
{
    // A refused check returns before any save, so the window stays open with its input.
    if (check) {
        Warning(*check, this);
        return;
    }
    // The dialog closes only on a successful save; a failed one leaves it open.
    if (runSave(errorTag, save))
        accept();
}

bool PlaceCardWindow::cardEvent(QObject* watched, QEvent* event)
{
    // The wheel does not turn a picked-only date either.
    return event->type() == QEvent::Wheel && m_date && isIn(watched, m_date);
}

bool PlaceCardWindow::cardKeyPress(QObject* watched, QKeyEvent& key)
{
    // Every key on the picker is settled here, so the quote and capital rules never apply to it.
    if (m_date && isIn(watched, m_date))
        return changesDate(key);
    const QString typed = key.text();
    // Only single-character input is rewritten. Arrows (empty text) and multi-character input pass
    // through unchanged.
    if (typed.size() != 1)
        return false;
    // When the quote rule takes the key, the capital rule is not tried.
    if (QLineEdit* box = boxOf(m_noQuotes, watched); box && TypeQuoteAsDoubleQuote(*box, typed))
        return true;
    QLineEdit* box = boxOf(m_capitals, watched);
    return box && AppendTurkishCapital(*box, typed);
}

// --- the cash-box card ----------------------------------------------------------

TFormKasaEkle::TFormKasaEkle(Shell& shell, QWidget* parent) : PlaceCardWindow(shell, parent)
{
    setWindowTitle(QStringLiteral("KASA EKLE"));
    Panel1 = makeFieldPanel();
    auto* form = new QFormLayout(Panel1);
    DateTimePicker1 = addDateRow(*form);
    Edit1 = addTextRow(*form, QStringLiteral("Kasa Adı"), 25, Capitals);
    Edit2 = addTextRow(*form, QStringLiteral("Açıklama"), 150, NoQuotes);
    layOutCard(kNoteLimit, Edit1);
    // A cash box has no note.
    parts().noteButton->hide();
    // The parts' buttons get the window's field names, so code written against these names can
    // reach them.
    BitBtn1 = parts().exit;
    BitBtn2 = parts().save;
}

void TFormKasaEkle::setNewCard()
{
    beginNewCard(NewCaption);
    DateTimePicker1->setDate(QDate::currentDate());
}

void TFormKasaEkle::setCard(qint64 id, const CashBoxCard& card)
{
    // Cash boxes have no note, so an empty one is passed.
    beginCard(id, ChangeCaption, QString());
    DateTimePicker1->setDate(card.Tarih);
    Edit1->setText(card.KasaAdi);
    Edit2->setText(card.Aciklama);
}

CashBoxCard TFormKasaEkle::card() const
{
    return CashBoxCard{DateTimePicker1->date(), Edit1->text(), Edit2->text()};
}

void TFormKasaEkle::saveCard()
{
    const CashBoxCard c = card();
    // The lambda yields the card's ID: the new one from SaveNewCashBox, or the opened ID after an
    // update.
    saveWith(CheckCashBoxCard(c), QStringLiteral("tfkekdt_"), [this, &c] {
        Database& db = *shell().session().db();
        // Always the card the window was opened with.
        if (isNewCard())
            return SaveNewCashBox(db, c);
        UpdateCashBox(db, cardId(), c);
        return cardId();
    });
}

// --- the bank card ---------------------------------------------------------------

TFormBanka::TFormBanka(Shell& shell, QWidget* parent) : PlaceCardWindow(shell, parent)
{
    setWindowTitle(QStringLiteral("BANKA EKLE"));
    Panel1 = makeFieldPanel();
    auto* form = new QFormLayout(Panel1);
    DateTimePicker1 = addDateRow(*form);
    Edit1 = addTextRow(*form, QStringLiteral("Hesap Adı"), 100, Capitals | NoQuotes);
    Edit2 = addTextRow(*form, QStringLiteral("Banka Adı"), 25, Capitals | NoQuotes);
    Edit3 = addTextRow(*form, QStringLiteral("Şube"), 100, Capitals | NoQuotes);
    Edit4 = addTextRow(*form, QStringLiteral("Yetkili"), 100, Capitals | NoQuotes);
    Edit5 = addTextRow(*form, QStringLiteral("Telefon"), 20, Plain);
    // Only digits are accepted; an empty box is still valid.
    Edit5->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit5));
    Edit6 = addTextRow(*form, QStringLiteral("Adres"), 250, Capitals | NoQuotes);
    Edit7 = addTextRow(*form, QStringLiteral("Hesap No"), 25, NoQuotes);
    layOutCard(kNoteLimit, Edit1);
    // The note panel and memo come from the shared parts; BitBtn2 is the button that shows the
    // note.
    Panel2 = parts().notePanel;
    Memo1 = parts().note;
    BitBtn1 = parts().exit;
    BitBtn2 = parts().noteButton;
    BitBtn3 = parts().save;
    setFixedWidth(kBankWindowWidth);
}

void TFormBanka::setNewCard()
{
    beginNewCard(NewCaption);
    DateTimePicker1->setDate(QDate::currentDate());
}

void TFormBanka::setCard(qint64 id, const BankCard& card)
{
    // Unlike the cash box, the stored note is handed on to the card.
    beginCard(id, ChangeCaption, card.BNot);
    DateTimePicker1->setDate(card.Tarih);
    Edit1->setText(card.HesapAdi);
    Edit2->setText(card.BankaAdi);
    Edit3->setText(card.Sube);
    Edit4->setText(card.Yetkili);
    Edit5->setText(card.Tel);
    Edit6->setText(card.Adres);
    Edit7->setText(card.HNo);
}

BankCard TFormBanka::card() const
{
    BankCard c;
    c.Tarih = DateTimePicker1->date();
    c.HesapAdi = Edit1->text();
    c.BankaAdi = Edit2->text();
    c.Sube = Edit3->text();
    c.Yetkili = Edit4->text();
    c.Tel = Edit5->text();
    c.Adres = Edit6->text();
    c.HNo = Edit7->text();
    // The note is saved with the fields, whichever panel is showing.
    c.BNot = Memo1->toPlainText();
    return c;
}

void TFormBanka::saveCard()
{
    const BankCard c = card();
    saveWith(CheckBankCard(c), QStringLiteral("tfbkdt_"), [this, &c] {
        Database& db = *shell().session().db();
        if (isNewCard())
            return SaveNewBank(db, c);
        UpdateBank(db, cardId(), c);
        return cardId();
    });
}

// --- openers -----------------------------------------------------------------------

namespace {

// A new card (mode 1) after the count limit, or the stored card `id` for a
// change; the ID of the card saved last.
template <class Window, class Card>
std::optional<qint64> openCard(Shell& shell, Ledger ledger, int mode, qint64 id,
                               std::optional<Card> (*load)(Database&, qint64))
{
    // Stays empty for a new card, and that emptiness picks setNewCard below.
    std::optional<Card> card;
    // Any mode other than 1 loads card `id`.
    if (mode == 1) {
        if (!newCardAllowed(shell, ledger))
            return std::nullopt;
    } else {
        // An unknown `id` gives no card, so no window opens.
        card = load(*shell.session().db(), id);
        if (!card)
            return std::nullopt;
    }
    // The window lives on the stack; ExecModal returns once it closes, and savedId is read after
    // that.
    Window window(shell, cardParent(shell));
    if (card)
        window.setCard(id, *card);
    else
        window.setNewCard();
    ExecModal(window);
    return window.savedId();
}

} // namespace

std::optional<qint64> OpenCashBoxCard(Shell& shell, int mode, qint64 id)
{
    // An error reaches the picker that opened the card.
    return openCard<TFormKasaEkle, CashBoxCard>(shell, Ledger::Cash, mode, id, &LoadCashBoxCard);
}

std::optional<qint64> OpenBankCard(Shell& shell, int mode, qint64 id)
{
    try {
        // Unlike the cash-box opener, exceptions end here: they are reported under this tag and
        // the caller gets nothing.
        return openCard<TFormBanka, BankCard>(shell, Ledger::Bank, mode, id, &LoadBankCard);
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("Tfcsgbkg__"), e);
        return std::nullopt;
    }
}

bool DeleteCashBox(Shell& shell, qint64 id, QWidget* parent)
{
    // Each ledger reports its delete failures under its own tag.
    return deletePlace(shell, Ledger::Cash, id, parent, QStringLiteral("csgks_"));
}

bool DeleteBank(Shell& shell, qint64 id, QWidget* parent)
{
    return deletePlace(shell, Ledger::Bank, id, parent, QStringLiteral("csgbs_"));
}

} // namespace ferlo
