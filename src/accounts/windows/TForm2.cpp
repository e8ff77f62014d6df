/*
 * Account card dialog that enters a new account or changes an existing one. OpenAccountCard loads
 * the card for any mode other than 1 and fills the window with setNewCard or setCard; mode 3 also
 * opens the note. It then runs the window modally and returns the saved id. While the window is
 * open, cardKeyPress tints typed boxes and shapes keys for the title, contact and status boxes.
 * The title box's text feeds twinSearch, which narrows the visible account list and any picker to
 * matching titles. saveCard checks the card and then saves it through SaveAccount; a new card
 * clears for the next entry, and a change closes the window on success.
 */
#include "accounts/windows/TForm2.h"

#include "accounts/AccountSearch.h"
#include "accounts/windows/AccountList.h"
#include "session/Session.h"
#include "ui/AmountBox.h"
#include "ui/DateBox.h"
#include "ui/Gradient.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/NotificationPopup.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTabWidget>

namespace ferlo {

namespace {

// The note's size limit, handed to layOut.
constexpr int kMemoLimit = 100000;
// Background of a box the user has typed into. whitenBoxes turns every box back to white once a
// save's check passes.
constexpr int kTypedColour = 0xF0FBFF; // a box typed into


void setBase(QWidget* box, const QColor& colour)
{
    // Only the Base role changes; the box's other palette colours stay as they were.
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

} // namespace

// --- the window ---------------------------------------------------------------

TForm2::TForm2(Shell& shell, std::function<void(const BoundSql&)> pickerSearch, QWidget* parent)
    : CardWindow(shell, parent), m_pickerSearch(std::move(pickerSearch))
{
    // The session's currency is shown with the risk limit.
    const QString currency = shell.session().settings().ParaBirimi;

    Panel1 = makeFieldPanel();
    auto* form = new QFormLayout(Panel1);

    DateTimePicker1 = new DateBox(QStringLiteral("Tarih"), Panel1);
    DateTimePicker1->setClearsOnClick(false);
    form->addRow(QStringLiteral("Tarih"), DateTimePicker1);

    Edit1 = TextBox(100, Panel1);
    Button1 = PlainButton(QStringLiteral("?"), Panel1);
    Button1->setFixedWidth(24);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(Edit1);
    titleRow->addWidget(Button1);
    form->addRow(QStringLiteral("Ünvan"), titleRow);

    Edit2 = TextBox(100, Panel1);
    form->addRow(QStringLiteral("Yetkili"), Edit2);
    // One validator shared by the three phone boxes and parented to the window. It accepts digits
    // only, and also an empty box.
    const auto digitsOnly = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    Edit3 = TextBox(20, Panel1);
    Edit3->setValidator(digitsOnly);
    form->addRow(QStringLiteral("GSM"), Edit3);
    Edit4 = TextBox(20, Panel1);
    Edit4->setValidator(digitsOnly);
    form->addRow(QStringLiteral("Telefon"), Edit4);
    Edit5 = TextBox(20, Panel1);
    Edit5->setValidator(digitsOnly);
    form->addRow(QStringLiteral("GSM2"), Edit5);
    Edit6 = TextBox(250, Panel1);
    form->addRow(QStringLiteral("Adres"), Edit6);
    Edit7 = TextBox(20, Panel1);
    form->addRow(QStringLiteral("İl"), Edit7);
    Edit8 = TextBox(20, Panel1);
    form->addRow(QStringLiteral("İlçe"), Edit8);
    Edit9 = TextBox(25, Panel1);
    form->addRow(QStringLiteral("Ver.Dair."), Edit9);
    Edit10 = TextBox(25, Panel1);
    form->addRow(QStringLiteral("Ver. No"), Edit10);
    Edit11 = TextBox(50, Panel1);
    form->addRow(QStringLiteral("E-Posta"), Edit11);
    Edit12 = TextBox(100, Panel1);
    form->addRow(QStringLiteral("Web"), Edit12);

    DBEdit1 = new AmountBox(Panel1);
    DBEdit1->setCurrency(currency);
    DBEdit1->setAlignment(Qt::AlignRight);
    DBEdit1->setToolTip(QStringLiteral("'0' seçilmesi bu özelliğin pasif olmasını ve çalışmamasını sağlar."));
    form->addRow(QStringLiteral("Risk Limiti ="), DBEdit1);

    ComboBox1 = PickOnlyBox({AccountStatus::Aktif, AccountStatus::Pasif}, Panel1);
    // activated fires only on a user's pick, so setEditText from setCard or clearForNextEntry does
    // not tint the box.
    connect(ComboBox1, &QComboBox::activated, this, [this] { markTyped(ComboBox1->lineEdit()); });
    form->addRow(QStringLiteral("Aktif - Pasif"), ComboBox1);

    // Builds the shared note, save and exit parts. The lines below read them from parts(), so they
    // must come after this call.
    layOut(kMemoLimit, Edit1);
    Panel3 = parts().notePanel;
    Memo1 = parts().note;
    BitBtn3 = parts().save;
    BitBtn2 = parts().noteButton;
    BitBtn1 = parts().exit;
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);

    // Capitals the Turkish way while typing ("ali" shows "ALİ").
    for (QLineEdit* edit : {Edit1, Edit2})
        CapitalsWhileTyping(edit);
    // The title box's text goes to twinSearch as it changes.
    watchNameBox(Edit1, QStringLiteral("tf2e1c_"), [this](const QString& text) { twinSearch(text); });
}

void TForm2::setNewCard()
{
    beginNewCard(NewCaption);
    // A new card starts with an empty risk limit, today's date and the Aktif status.
    DBEdit1->setValue(Money());
    DateTimePicker1->setDate(QDate::currentDate());
    ComboBox1->setEditText(AccountStatus::Aktif);
}

void TForm2::setCard(qint64 cariId, const AccountCard& card)
{
    beginCard(cariId, ChangeCaption, card.CNot);
    DateTimePicker1->setDate(card.Tarih);
    {
        // Filling the boxes is no typing: the title search stays quiet.
        QSignalBlocker block(Edit1);
        Edit1->setText(card.Unvan);
    }
    Edit2->setText(card.Yetkili);
    Edit3->setText(card.Gsm);
    Edit4->setText(card.Tel);
    Edit5->setText(card.Fax);
    Edit6->setText(card.Adres);
    Edit7->setText(card.il);
    Edit8->setText(card.ilce);
    Edit9->setText(card.VergiDaire);
    Edit10->setText(card.VergiNo);
    Edit11->setText(card.EPosta);
    Edit12->setText(card.Web);
    DBEdit1->setValue(card.CLimit);
    // The status is set as text, not by index.
    ComboBox1->setEditText(card.Hesap);
}

AccountCard TForm2::card() const
{
    AccountCard c;
    c.Tarih = DateTimePicker1->date();
    c.Unvan = Edit1->text();
    c.Yetkili = Edit2->text();
    c.Gsm = Edit3->text();
    c.Tel = Edit4->text();
    c.Fax = Edit5->text();
    c.Adres = Edit6->text();
    c.il = Edit7->text();
    c.ilce = Edit8->text();
    c.VergiDaire = Edit9->text();
    c.VergiNo = Edit10->text();
    c.EPosta = Edit11->text();
    c.Web = Edit12->text();
    c.CLimit = DBEdit1->value();
    c.Hesap = ComboBox1->currentText();
    // The note is read from the memo, so it travels with every save of the card.
    c.CNot = Memo1->toPlainText();
    return c;
}

void TForm2::markTyped(QWidget* box)
{
    setBase(box, fromWindowsColor(kTypedColour));
}

void TForm2::whitenBoxes()
{
    // Covers the combo's line edit and the memo too, every box that markTyped can tint.
    for (QWidget* box : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9,
                                                        Edit10, Edit11, Edit12, DBEdit1, ComboBox1->lineEdit(), Memo1})
        setBase(box, Qt::white);
}

void TForm2::Button1Click()
{
    shell().ShowTimedNotification(4000, QStringLiteral("CARİ NEDİR?"),
                                 QStringLiteral("Müşteri, ürün tedarikcisi, eleman vb. Sizinle parasal alışveriş yapan "
                                                "kişi ya da kurum."));
    if (NotificationPopup* popup = shell().notification()) {
        const QRect frame = shell().mainWidget()->frameGeometry();
        // Only when a popup exists: it is moved 320 pixels left of the main window's right edge
        // and 55 below its top.
        popup->move(frame.left() + frame.width() - 320, frame.top() + 55);
    }
}

void TForm2::saveCard()
{
    try {
        // A refused card shows the reason, clears the title and saves nothing. The typed tints
        // stay.
        if (const std::optional<QString> refusal = CheckAccountCard(card())) {
            Information(*refusal, this);
            Edit1->clear();
            return;
        }
        whitenBoxes();
        // The button is disabled while saving. For a new card it comes back on and the window
        // stays open for the next entry.
        BitBtn3->setEnabled(false);
        if (isNewCard()) {
            SaveAccount(1);
            BitBtn3->setEnabled(true);
            Panel1->show();
            Panel3->hide();
            if (Edit1->isEnabled() && Edit1->isVisible())
                Edit1->setFocus();
        } else {
            // A failed change keeps the window open for another try.
            if (SaveAccount(2))
                accept();
        }
    } catch (const std::exception& e) {
        BitBtn3->setEnabled(true);
        shell().ReportFailure(QStringLiteral("2bb3c_"), e, this);
    }
}

bool TForm2::SaveAccount(int mode)
{
    // runSave reports failures under this code and returns false. Mode 1 inserts the card; any
    // other mode updates the account the window was opened with.
    const bool saved = runSave(QStringLiteral("2kdt_"), [this, mode] {
        Database& db = *shell().session().db();
        // Always the account the card was opened with, never a list's row.
        if (mode == 1)
            return SaveNewAccount(db, card());
        UpdateAccount(db, cardId(), card());
        return cardId();
    });
    if (!saved)
        return false;
    // Runs after every successful save, whether new or changed.
    clearForNextEntry();
    // The saved account becomes current in the account list only when that list exists and its
    // model is open.
    if (ListTab* list = shell().list(QString::fromLatin1(AccountListName)); list && list->model()->isOpen())
        list->selectId(*savedId());
    return true;
}

void TForm2::clearForNextEntry()
{
    DateTimePicker1->setDate(QDate::currentDate());
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12})
        edit->clear();
    DBEdit1->setValue(std::nullopt);
    ComboBox1->setEditText(AccountStatus::Aktif);
    // The note keeps its text.
}

void TForm2::twinSearch(const QString& text)
{
    // An existing account is seen before a twin is made.
    const BoundSql search = BuildAccountListQuery(QStringLiteral("Ünvana Göre"), QStringLiteral("İç Kısmında Ara"),
                                                  QStringLiteral("Tümü"), QStringLiteral("Tümü"), TrimCardText(text));
    if (ListTab* list = VisibleAccountList(shell()))
        list->narrow(search, true);
    if (m_pickerSearch)
        m_pickerSearch(search);
}

bool TForm2::cardKeyPress(QObject* watched, QKeyEvent& key)
{
    // Keys that type nothing, such as arrows, give empty text and tint nothing.
    const QString typedText = key.text();
    for (QLineEdit* edit :
         {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, static_cast<QLineEdit*>(DBEdit1)})
        if (watched == edit && !typedText.isEmpty())
            markTyped(edit);
    // Typing in the memo only tints it. The key itself always goes through.
    if (watched == Memo1 || watched == Memo1->viewport()) {
        if (!typedText.isEmpty())
            markTyped(Memo1);
        return false;
    }
    // Single characters typed into the title or contact box go to AppendTurkishCapital. The
    // apostrophe is refused in the title box only.
    if ((watched == Edit1 || watched == Edit2) && typedText.size() == 1) {
        if (AppendTurkishCapital(*static_cast<QLineEdit*>(watched), typedText))
            return true;
        if (watched == Edit1 && typedText == QStringLiteral("'"))
            return true;
    }
    if (watched == ComboBox1 || watched == ComboBox1->lineEdit()) {
        // Pick only: typed letters and Delete do nothing; Tab moves on.
        const bool letter = !typedText.isEmpty() && typedText.at(0).isPrint() && typedText != QStringLiteral(" ");
        if (letter || key.key() == Qt::Key_Delete)
            return true;
    }
    return false;
}

std::optional<qint64> OpenAccountCard(Shell& shell, qint64 cariId, int mode,
                                      std::function<void(const BoundSql&)> pickerSearch)
{
    try {
        std::optional<AccountCard> card;
        // Mode 1 is a new card. Other modes load the account first and return empty, with no
        // window, when it is not found.
        if (mode != 1) {
            card = LoadAccountCard(*shell.session().db(), cariId);
            if (!card)
                return std::nullopt;
        }
        TForm2 window(shell, std::move(pickerSearch));
        if (mode == 1) {
            window.setNewCard();
        } else {
            window.setCard(cariId, *card);
            if (mode == 3)
                window.toggleNote();
        }
        ExecModal(window);
        // Returns whatever the window's saves left in savedId.
        return window.savedId();
    } catch (const std::exception& e) {
        // Failures are reported under this code and give an empty result.
        shell.ReportError(QStringLiteral("1ckg__"), e);
        return std::nullopt;
    }
}

} // namespace ferlo
