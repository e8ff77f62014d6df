/*
 * A voucher dialog for customer accounts. It has two stacked pages: one posts a single-account
 * voucher, the other a transfer between two accounts. Beside them sits a panel of saved
 * description templates. OpenAccountSlip builds the window, fills one page either for a new
 * voucher or from a stored row being changed, and runs it modally. Each Kaydet button turns its
 * page into an AccountSlip or AccountTransfer and passes it to the store's save functions. The
 * account boxes cannot be typed into; a click (or F6) runs the account picker, which writes
 * SelectedCariID and SelectedCariUnvan, and the save and receipt read those fields.
 */
#include "accounts/windows/TFormCariDekont.h"

#include "accounts/windows/AccountChecks.h"
#include "accounts/windows/AccountList.h"
#include "accounts/windows/AccountPicker.h"
#include "session/Session.h"
#include "store/Database.h"
#include "store/DescriptionTemplates.h"
#include "store/Values.h"
#include "ui/AmountBox.h"
#include "ui/DescriptionEditor.h"
#include "ui/Gradient.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace ferlo {

namespace {

// slipOfPage and CheckBox3Click both compare CheckBox3's text against these exact strings, so the
// caption acts as the due box's state: with the first caption a tick adds a date, with the second
// a tick removes one.
const QString DueAddCaption = QStringLiteral("Vade Tarihi Ekle");
const QString DueRemoveCaption = QStringLiteral("Vade Tarini Sil");
// The date the due box holds while it shows "YOK".
const QDate NoDueDate(1900, 1, 1);


// One page of the window: its panel (disabled until the window is set up)
// and the panel's grid.
QGridLayout* addPage(QStackedWidget& pages, QWidget*& page, QWidget*& panel, const QString& name)
{
    // The panel starts disabled, so neither page accepts input until OpenAccountSlip enables the
    // one its mode uses; the grid it returns belongs to the panel.
    page = new QWidget;
    page->setObjectName(name);
    pages.addWidget(page);
    auto* layout = new QVBoxLayout(page);
    panel = new QWidget(page);
    panel->setEnabled(false);
    layout->addWidget(panel);
    return new QGridLayout(panel);
}

// A read-only box with a hand cursor; eventFilter turns a mouse press on it into the account
// picker, so an account title is never typed in.
QLineEdit* accountBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

} // namespace

TFormCariDekont::TFormCariDekont(Shell& shell, QWidget* parent) : QDialog(parent), m_shell(shell)
{
    // The currency from the session settings is shown on both amount boxes.
    setFixedSize(910, 330);
    const QString currency = shell.session().settings().ParaBirimi;

    auto* outer = new QHBoxLayout(this);
    PageControl1 = new QStackedWidget(this);
    outer->addWidget(PageControl1, 1);

    // --- single-account page ------------------------------------------
    QGridLayout* cari = addPage(*PageControl1, TabCari, PanelCari, QStringLiteral("TabCari"));
    const DateTimeRow cariWhen =
        AddDateTimeRow(*cari, 0, PanelCari, QStringLiteral("Tarih         :"), QStringLiteral("Saat :"));
    DateTimePicker1 = cariWhen.date;
    DateTimePicker2 = cariWhen.time;

    EditCari = accountBox(PanelCari);
    EditCari->setToolTip(QStringLiteral("F6"));
    cari->addWidget(new QLabel(QStringLiteral("Ünvan      :"), PanelCari), 1, 0);
    cari->addWidget(EditCari, 1, 1, 1, 3);

    const DescriptionRows cariDescription = AddDescriptionRows(*cari, 2, PanelCari);
    Edit1 = cariDescription.box;
    BitBtn5 = cariDescription.editorButton;
    CheckBox1 = cariDescription.saveAsTemplate;

    DBEdit1 = new AmountBox(PanelCari);
    DBEdit1->setCurrency(currency);
    cari->addWidget(new QLabel(QStringLiteral("Tutar       ="), PanelCari), 4, 0);
    cari->addWidget(DBEdit1, 4, 1);
    // The due picker's minimum is NoDueDate, and Qt shows the special text "YOK" while the value
    // equals the minimum; it starts disabled on that date, which dueDate() reads as no due date.
    DateTimePicker5 = DatePicker(PanelCari);
    DateTimePicker5->setMinimumDate(NoDueDate);
    DateTimePicker5->setSpecialValueText(QStringLiteral("YOK"));
    DateTimePicker5->setDate(NoDueDate);
    DateTimePicker5->setEnabled(false);
    // Stays disabled unless the opener enables it, which it does for new single-account vouchers
    // and for changed debit or credit vouchers.
    CheckBox3 = new QCheckBox(DueAddCaption, PanelCari);
    CheckBox3->setEnabled(false);
    cari->addWidget(DateTimePicker5, 4, 2);
    cari->addWidget(CheckBox3, 4, 3);

    auto* cariButtons = new QHBoxLayout;
    BitBtn1 = PlainButton(QStringLiteral("İptal"), PanelCari);
    BitBtn19 = PlainButton(QStringLiteral("Makbuz"), PanelCari);
    BitBtn7 = PlainButton(QStringLiteral("Makbuz (Termal)"), PanelCari);
    BitBtn2 = PlainButton(QStringLiteral("Kaydet"), PanelCari);
    cariButtons->addWidget(BitBtn1);
    cariButtons->addStretch();
    cariButtons->addWidget(BitBtn19);
    cariButtons->addWidget(BitBtn7);
    cariButtons->addStretch();
    cariButtons->addWidget(BitBtn2);
    cari->addLayout(cariButtons, 5, 0, 1, 5);

    // --- transfer page --------------------------------------------------
    QGridLayout* virman = addPage(*PageControl1, TabVirman, PanelVirman, QStringLiteral("TabVirman"));
    const DateTimeRow virmanWhen =
        AddDateTimeRow(*virman, 0, PanelVirman, QStringLiteral("Tarih        :"), QStringLiteral("Saat :"));
    DateTimePicker3 = virmanWhen.date;
    DateTimePicker4 = virmanWhen.time;

    EditCikan = accountBox(PanelVirman);
    EditGiren = accountBox(PanelVirman);
    virman->addWidget(new QLabel(QStringLiteral("Alacak (-):"), PanelVirman), 1, 0);
    virman->addWidget(EditCikan, 1, 1, 1, 3);
    virman->addWidget(new QLabel(QStringLiteral("Borç    (+):"), PanelVirman), 2, 0);
    virman->addWidget(EditGiren, 2, 1, 1, 3);
    // Starts ticked; its state becomes AccountTransfer::appendTitles.
    CheckBox4 = new QCheckBox(QStringLiteral("Açıklamaya Cari Ünvanlarını Ekle"), PanelVirman);
    CheckBox4->setChecked(true);
    virman->addWidget(CheckBox4, 3, 1, 1, 3);

    const DescriptionRows virmanDescription = AddDescriptionRows(*virman, 4, PanelVirman);
    Edit4 = virmanDescription.box;
    BitBtn8 = virmanDescription.editorButton;
    CheckBox2 = virmanDescription.saveAsTemplate;

    DBEdit2 = new AmountBox(PanelVirman);
    DBEdit2->setCurrency(currency);
    virman->addWidget(new QLabel(QStringLiteral("Tutar       ="), PanelVirman), 6, 0);
    virman->addWidget(DBEdit2, 6, 1);

    auto* virmanButtons = new QHBoxLayout;
    BitBtn3 = PlainButton(QStringLiteral("İptal"), PanelVirman);
    BitBtn4 = PlainButton(QStringLiteral("Kaydet"), PanelVirman);
    virmanButtons->addWidget(BitBtn3);
    virmanButtons->addStretch();
    virmanButtons->addWidget(BitBtn4);
    virman->addLayout(virmanButtons, 7, 0, 1, 5);

    // --- template panel -------------------------------------------------
    const TemplatePanel templatePanel = AddTemplatePanel(*outer, this, shell);
    Panel3 = templatePanel.panel;
    DBGrid1 = templatePanel.list.grid;
    MenuHepsiniSirala = templatePanel.list.sortAll;
    BitBtn6 = templatePanel.deleteButton;

    // --- handlers -------------------------------------------------------
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    // Both İptal buttons only reject; cancel() clicks whichever one belongs to the page in view.
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormCariDekont::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormCariDekont::BitBtn4Click);
    connect(BitBtn19, &QPushButton::clicked, this, &TFormCariDekont::BitBtn19Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFormCariDekont::BitBtn7Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormCariDekont::BitBtn5Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TFormCariDekont::BitBtn8Click);
    connect(CheckBox3, &QCheckBox::clicked, this, &TFormCariDekont::CheckBox3Click);
    // A deleted template: the account list stays on the account it showed.
    ConnectTemplateList(shell, templatePanel.list, BitBtn6, this,
                        {AccountTemplateTable, {Edit1, Edit4}, true, QStringLiteral("tfcdbb6c_"), QString(),
                         [&shell] { ShowAccount(shell, shell.session().CurrentAccountID); }});
    // Every control: the account boxes' clicks, the description and date
    // keys, and Escape, whose release does not travel up from a box.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // The amount of the page in view is what a person types first.
    FocusOnShow(*this, [this]() -> QWidget* { return transferPage() ? DBEdit2 : DBEdit1; });
}

// The page in view decides which amount box amount() reads, which İptal the Escape key clicks, and
// whether F6 opens the picker.
bool TFormCariDekont::transferPage() const
{
    return PageControl1->currentWidget() == TabVirman;
}

std::optional<Money> TFormCariDekont::amount() const
{
    // An empty box passes its nullopt through; callers substitute Money() or check it first
    // through CheckAmount.
    return (transferPage() ? DBEdit2 : DBEdit1)->value();
}

std::optional<QDate> TFormCariDekont::dueDate() const
{
    // For example, 1900-01-01 (the "YOK" state) gives nullopt, and any other date is returned as
    // it is.
    if (DateTimePicker5->date() == NoDueDate)
        return std::nullopt;
    return DateTimePicker5->date();
}

void TFormCariDekont::setDueDate(const std::optional<QDate>& date)
{
    // nullopt puts the picker back on NoDueDate, so it shows "YOK".
    DateTimePicker5->setDate(date ? *date : NoDueDate);
}

// --- amount check and saves ------------------------------------------------

bool TFormCariDekont::CheckAmount()
{
    // A false result ends the save or receipt preview before anything is written.
    return ConfirmSlipAmount(amount(), this);
}

AccountSlip TFormCariDekont::slipOfPage() const
{
    // The side comes from AccountSlipColumn, set by the opener. An unrecognised column throws, and
    // the savers catch that inside their try and report it through failedSave.
    const std::optional<AccountSide> side = accountSideFromColumn(AccountSlipColumn);
    if (!side)
        throw StoreError(QStringLiteral("Dekontun tutar sütunu belirsiz: \"%1\"").arg(AccountSlipColumn));
    AccountSlip slip;
    slip.tarih = DateTimePicker1->date();
    slip.saat = DateTimePicker2->time();
    slip.tur = AccountSlipTitle;
    slip.side = *side;
    slip.aciklama = Edit1->text();
    // By now the savers have passed CheckAmount; Money() is only a fallback for an empty box.
    slip.amount = amount().value_or(Money());
    // "Vade Tarini Sil" ticked removes the due date; "Vade Tarihi Ekle"
    // ticked adds the picker's date.
    if (CheckBox3->text() == DueRemoveCaption)
        slip.vadeTarihi = CheckBox3->isChecked() ? std::nullopt : dueDate();
    else
        slip.vadeTarihi = CheckBox3->isChecked() ? dueDate() : std::nullopt;
    // The account is whatever the picker or opener last left in SelectedCariID.
    slip.cariId = SelectedCariID;
    slip.saveTemplate = CheckBox1->isChecked();
    return slip;
}

AccountTransfer TFormCariDekont::transferOfPage() const
{
    // Copies the page without checking it; BitBtn4Click asks TransferRefusal before saving.
    AccountTransfer t;
    t.tarih = DateTimePicker3->date();
    t.saat = DateTimePicker4->time();
    t.tur = AccountSlipTitle;
    t.aciklama = Edit4->text();
    t.appendTitles = CheckBox4->isChecked();
    t.fromCariId = TransferFromCariID;
    t.fromUnvan = EditCikan->text();
    t.toCariId = TransferToCariID;
    t.toUnvan = EditGiren->text();
    t.amount = amount().value_or(Money());
    t.saveTemplate = CheckBox2->isChecked();
    return t;
}

void TFormCariDekont::failedSave(const QString& tag, const std::exception& e)
{
    // The posting has rolled its transaction back already; the window stays
    // open with what was typed, for another try.
    BitBtn2->setEnabled(true);
    // Both buttons are enabled again because either save may have disabled its own.
    BitBtn4->setEnabled(true);
    m_shell.ReportFailure(tag, e, this);
}

void TFormCariDekont::BitBtn2Click()
{
    // The mode string set by the opener picks between posting a new row and replacing an edited
    // one.
    if (AccountSlipMode == AccountSlipMode::Change)
        SaveChangedSlip();
    else
        SaveNewSlip();
}

void TFormCariDekont::SaveNewSlip()
{
    // The order is: amount check, passive-account confirmation, risk question, then the save.
    if (!CheckAmount())
        return;
    // Declining the passive-account question closes the window rather than returning to it.
    if (!ConfirmPassiveAccount(m_shell)) {
        reject();
        return;
    }
    try {
        const AccountSlip slip = slipOfPage();
        // A risk question is asked only when one comes back; declining it also closes the window.
        if (const auto question = RiskQuestionForNewSlip(*m_shell.session().db(), slip.cariId, slip.side, slip.amount);
            question && !Confirm(*question, this)) {
            reject();
            return;
        }
        // Disabled before posting so a second click cannot post twice; failedSave enables it
        // again.
        BitBtn2->setEnabled(false);
        SaveNewAccountSlip(*m_shell.session().db(), slip);
        accept();
    } catch (const std::exception& e) {
        failedSave(QStringLiteral("tfcdbb2c_"), e);
    }
}

void TFormCariDekont::SaveChangedSlip()
{
    if (!CheckAmount())
        return;
    if (!ConfirmPassiveAccount(m_shell)) {
        reject();
        return;
    }
    try {
        const AccountSlip slip = slipOfPage();
        // Besides the new values, the risk check also receives the edited row's former amount and
        // account.
        if (const auto question = RiskQuestionForChangedSlip(*m_shell.session().db(), slip.cariId, slip.side, slip.amount,
                                                             EditedSlipAmount, EditedSlipCariID);
            question && !Confirm(*question, this)) {
            reject();
            return;
        }
        BitBtn2->setEnabled(false);
        // EditedSlipID names the row being replaced and EditedSlipCariID its former account, both
        // loaded by the opener.
        SaveChangedAccountSlip(*m_shell.session().db(), EditedSlipID, EditedSlipCariID, slip);
        accept();
    } catch (const std::exception& e) {
        failedSave(QStringLiteral("4dd_"), e);
    }
}

void TFormCariDekont::BitBtn4Click()
{
    AccountTransfer t = transferOfPage();
    // The transfer's accounts are checked before its amount, so a refusal is shown without the
    // amount question.
    if (const std::optional<QString> refusal = TransferRefusal(t)) {
        Information(*refusal, this);
        return;
    }
    if (!CheckAmount())
        return;
    // The amount is read again after CheckAmount has accepted it.
    t.amount = *amount();
    BitBtn4->setEnabled(false);
    try {
        // A changed transfer passes the stored code and the former receiving and sending accounts
        // the opener loaded.
        if (AccountSlipMode == AccountSlipMode::Change)
            SaveChangedTransfer(*m_shell.session().db(), EditedSlipKod, EditedTransferFromCariID, EditedSlipCariID, t);
        else
            SaveNewTransfer(*m_shell.session().db(), t);
        accept();
    } catch (const std::exception& e) {
        failedSave(QStringLiteral("tfcdbbt4c_"), e);
    }
}

// --- receipt ------------------------------------------------------------------

ListReport AccountReceiptReport(Shell& shell, const SlipReceipt& receipt, bool thermal)
{
    const QString currency = shell.session().settings().ParaBirimi;
    ListReport r;
    r.title = QStringLiteral("Makbuz");
    r.heading = receipt.heading;
    // The lines appear in this order; the company title comes first with an empty label. On a
    // thermal receipt the Açıklama label is padded and has no space after its colon.
    r.infoLines = {
        {QString(), ReadCompanyRecordUnvan(*shell.session().db())},
        {QStringLiteral("Tarih"), QStringLiteral(": ") + values::shortDate(receipt.date)},
        {QStringLiteral("Saat "), QStringLiteral(": ") + receipt.time.toString(QStringLiteral("HH:mm:ss"))},
        {QStringLiteral("Cari No"), QStringLiteral(": ") + QString::number(receipt.cariId)},
        {QStringLiteral("Cari Ünvan"), QStringLiteral(": ") + receipt.unvan},
        thermal ? ReportInfoLine{QStringLiteral("Açıklama    "), QStringLiteral(":") + receipt.aciklama}
                : ReportInfoLine{QStringLiteral("Açıklama"), QStringLiteral(": ") + receipt.aciklama},
        {QStringLiteral("Tutar "), QStringLiteral(": ") + receipt.amount.toGroupedText() + QLatin1Char(' ') + currency},
        {QStringLiteral("Düzenleyen"), QStringLiteral(": ") + shell.session().currentUser().AdSoyad},
    };
    // When a due row is asked for, it goes in at index 1, right below the company title; its value
    // is blank when there is no due date.
    if (receipt.dueRow)
        r.infoLines.insert(r.infoLines.begin() + 1,
                           {QStringLiteral("Vade Tarihi"),
                            QStringLiteral(": ") + (receipt.due ? values::shortDate(*receipt.due) : QString())});
    return r;
}

// Reads the due picker directly through dueDate(), not the state of the due tick box.
ListReport TFormCariDekont::receiptReport(bool thermal) const
{
    // The voucher's own account: the one the receipt is written for, which
    // the user may have picked inside this window.
    return AccountReceiptReport(m_shell,
                                {AccountSlipTitle, dueDate(), DateTimePicker1->date(), DateTimePicker2->time(),
                                 SelectedCariID, SelectedCariUnvan, Edit1->text(), amount().value_or(Money())},
                                thermal);
}

void TFormCariDekont::previewReceipt(QPushButton* button, bool thermal, const QString& errorTag)
{
    // The amount check and the report builder are handed over as callbacks, so the report is built
    // only when the preview runs.
    PreviewVoucherReceipt(
        m_shell, button, this, [this] { return CheckAmount(); }, [this, thermal] { return receiptReport(thermal); },
        errorTag);
}

void TFormCariDekont::BitBtn19Click()
{
    previewReceipt(BitBtn19, false, QStringLiteral("ftcdbb19c_"));
}

void TFormCariDekont::BitBtn7Click()
{
    previewReceipt(BitBtn7, true, QStringLiteral("ftcd_bb7c_"));
}

// --- accounts, due date, descriptions --------------------------------------

void TFormCariDekont::CheckBox3Click()
{
    // Acts only under the add caption; under the remove caption the tick is read by slipOfPage
    // alone. Ticking sets today's date and enables the picker; unticking puts it back on "YOK" and
    // disables it.
    if (CheckBox3->text() != DueAddCaption)
        return;
    if (CheckBox3->isChecked()) {
        setDueDate(QDate::currentDate());
        DateTimePicker5->setEnabled(true);
    } else {
        setDueDate(std::nullopt);
        DateTimePicker5->setEnabled(false);
    }
}

void TFormCariDekont::pickAccount()
{
    // A cancelled pick leaves SelectedCariID and SelectedCariUnvan as they were.
    if (const std::optional<PickedAccount> picked = PickAccount(m_shell)) {
        SelectedCariID = picked->id;
        SelectedCariUnvan = picked->unvan;
    }
}

// The box, and *id when given, always receive SelectedCariID and SelectedCariUnvan after the
// picker call, whether or not it returned an account. A pick on either page overwrites those
// shared fields. Errors are reported, and the box keeps its text.
void TFormCariDekont::pickAccountInto(QLineEdit* box, qint64* id, const QString& tag)
{
    try {
        pickAccount();
        box->setText(SelectedCariUnvan);
        if (id)
            *id = SelectedCariID;
    } catch (const std::exception& e) {
        m_shell.ReportError(tag, e);
    }
}

void TFormCariDekont::EditCariClick()
{
    // No separate id here, because slipOfPage reads SelectedCariID itself.
    pickAccountInto(EditCari, nullptr, QStringLiteral("tfcdec_"));
}

void TFormCariDekont::EditCikanClick()
{
    pickAccountInto(EditCikan, &TransferFromCariID, QStringLiteral("tfcdecc_"));
}

void TFormCariDekont::EditGirenClick()
{
    pickAccountInto(EditGiren, &TransferToCariID, QStringLiteral("tfcdegc_"));
}

void TFormCariDekont::loadAllTemplates()
{
    // Triggering the sort-all action fills the template list; the opener calls this just before
    // running the window.
    MenuHepsiniSirala->trigger();
}

void TFormCariDekont::BitBtn5Click()
{
    // Edits the single-account description box in place.
    EditDescriptionOf(*Edit1, this);
}

void TFormCariDekont::BitBtn8Click()
{
    // Edits the transfer description box in place.
    EditDescriptionOf(*Edit4, this);
}

// --- keys and clicks ------------------------------------------------------

void TFormCariDekont::keyPressEvent(QKeyEvent* event)
{
    // Cancelled when the key is released.
    if (TakeEscapeOnRelease(event, [this] { cancel(); }))
        return;
    // F6 opens the picker only on the single-account page; the transfer boxes are picked by
    // clicking.
    if (event->key() == Qt::Key_F6 && !transferPage()) {
        EditCariClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormCariDekont::keyReleaseEvent(QKeyEvent* event)
{
    if (TakeEscapeOnRelease(event, [this] { cancel(); }))
        return;
    QDialog::keyReleaseEvent(event);
}

// Escape goes through the page's own İptal button, which rejects the dialog.
void TFormCariDekont::cancel()
{
    (transferPage() ? BitBtn3 : BitBtn1)->click();
}

bool TFormCariDekont::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the press on a read-only account box so it only opens the picker.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == EditCari) {
            EditCariClick();
            return true;
        }
        if (watched == EditCikan) {
            EditCikanClick();
            return true;
        }
        if (watched == EditGiren) {
            EditGirenClick();
            return true;
        }
    }
    // Escape cancels once the key is released.
    if (TakeEscapeOnRelease(event, [this] { cancel(); }))
        return true;
    // Descriptions drop the apostrophe and the exclamation mark; dates and
    // times are picked, never typed.
    if (RefusedVoucherKey(watched, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

// --- openers ------------------------------------------------------------------

void OpenAccountSlip(Shell& shell, const QString& column, const QString& title, const QString& mode, int kind,
                     qint64 dataId)
{
    // Any exception while loading or running is reported under "1cdg_"; the window is a local,
    // destroyed when this returns.
    try {
        TFormCariDekont w(shell, shell.mainWidget());
        w.AccountSlipMode = mode;
        w.AccountSlipTitle = title;
        const QDate today = QDate::currentDate();
        const QTime now = QTime::currentTime();

        if (mode == AccountSlipMode::New) {
            w.setWindowTitle(title);
            w.AccountSlipColumn = column;
            // A new voucher starts on the account currently shown; the session and the window each
            // keep a copy of it.
            shell.session().SelectedCariID = shell.session().CurrentAccountID;
            shell.session().SelectedCariUnvan = shell.session().CurrentAccountUnvan;
            w.SelectedCariID = shell.session().SelectedCariID;
            w.SelectedCariUnvan = shell.session().SelectedCariUnvan;
            const auto k = static_cast<AccountSlipKind>(kind);
            if (isTransferKind(k)) {
                w.DateTimePicker3->setDate(today);
                w.DateTimePicker4->setTime(now);
                w.PageControl1->setCurrentWidget(w.TabVirman);
                w.PanelVirman->setEnabled(true);
                // For VirmanBorc the current account is the receiving (Borç +) side; every other
                // transfer kind puts it on the sending side.
                if (k == AccountSlipKind::VirmanBorc) {
                    w.TransferToCariID = w.SelectedCariID;
                    w.EditGiren->setText(w.SelectedCariUnvan);
                } else {
                    w.TransferFromCariID = w.SelectedCariID;
                    w.EditCikan->setText(w.SelectedCariUnvan);
                }
            } else {
                w.DateTimePicker1->setDate(today);
                w.DateTimePicker2->setTime(now);
                // The due tick box is enabled here only for new single-account vouchers.
                w.CheckBox3->setEnabled(true);
                w.PageControl1->setCurrentWidget(w.TabCari);
                w.PanelCari->setEnabled(true);
                w.EditCari->setText(w.SelectedCariUnvan);
            }
        } else {
            w.setWindowTitle(title + QStringLiteral(" Değiştir"));
            const std::optional<AccountSlipRow> row = ReadAccountSlipRow(*shell.session().db(), dataId);
            // A missing row throws, and the catch below reports it.
            if (!row)
                throw StoreError(QStringLiteral("Cari hareket bulunamadı (ID %1).").arg(dataId));
            std::optional<Money> rowAmount;
            // The stored Borc amount takes precedence over Alacak; when neither is set, rowAmount
            // stays empty and so does the amount box.
            if (row->borc) {
                w.AccountSlipColumn = QStringLiteral("Borc");
                rowAmount = row->borc;
                w.EditedSlipAmount = *row->borc;
            } else if (row->alacak) {
                w.AccountSlipColumn = QStringLiteral("Alacak");
                rowAmount = row->alacak;
            }
            w.EditedSlipID = row->id;
            // A missing code becomes 0.
            w.EditedSlipKod = row->kod.value_or(0);
            shell.session().SelectedCariID = row->cariId;
            // An account that cannot be read gives an empty title.
            shell.session().SelectedCariUnvan = ReadAccountUnvan(*shell.session().db(), row->cariId).value_or(QString());
            w.SelectedCariID = shell.session().SelectedCariID;
            w.SelectedCariUnvan = shell.session().SelectedCariUnvan;

            if (isSingleAccountSlipTitle(title)) {
                w.DBEdit1->setValue(rowAmount);
                w.PanelCari->setEnabled(true);
                w.DateTimePicker1->setDate(row->tarih);
                w.DateTimePicker2->setTime(row->saat);
                w.EditCari->setText(w.SelectedCariUnvan);
                w.Edit1->setText(row->aciklama);
                w.EditedSlipCariID = row->cariId;
                // A stored due date sets the remove caption and shows that date. Without one, only
                // debit and credit vouchers get the add caption; other single-account titles leave
                // the tick box disabled.
                if (row->vadeTarihi) {
                    w.CheckBox3->setText(DueRemoveCaption);
                    w.CheckBox3->setEnabled(true);
                    w.DateTimePicker5->setEnabled(true);
                    w.setDueDate(row->vadeTarihi);
                } else if (title == AccountMovementType::BorcDekontu || title == AccountMovementType::AlacakDekontu) {
                    w.CheckBox3->setText(DueAddCaption);
                    w.CheckBox3->setEnabled(true);
                }
                w.PageControl1->setCurrentWidget(w.TabCari);
            } else if (isTransferSlipTitle(title)) {
                // A missing partner gives account 0. For example, a Borc row on account 7 with
                // partner 12 loads as a transfer from 12 to 7; an Alacak row loads as a transfer
                // from 7 to 12.
                const qint64 partner = row->virCariId.value_or(0);
                const QString partnerUnvan = ReadAccountUnvan(*shell.session().db(), partner).value_or(QString());
                QString fromUnvan, toUnvan;
                if (row->borc) {
                    w.TransferToCariID = row->cariId;
                    toUnvan = w.SelectedCariUnvan;
                    w.TransferFromCariID = partner;
                    fromUnvan = partnerUnvan;
                } else {
                    w.TransferFromCariID = row->cariId;
                    fromUnvan = w.SelectedCariUnvan;
                    w.TransferToCariID = partner;
                    toUnvan = partnerUnvan;
                }
                // The receiving and sending accounts are kept as the former pair, which
                // SaveChangedTransfer receives later.
                w.EditedSlipCariID = w.TransferToCariID;
                w.EditedTransferFromCariID = w.TransferFromCariID;
                w.EditCikan->setText(fromUnvan);
                w.EditGiren->setText(toUnvan);
                w.DateTimePicker3->setDate(row->tarih);
                w.DateTimePicker4->setTime(row->saat);
                // The description is cut at its first '(' so the page shows only the typed part;
                // for example "abc (def)" becomes "abc ".
                const qsizetype cut = row->aciklama.indexOf(QLatin1Char('('));
                w.Edit4->setText(cut < 0 ? row->aciklama : row->aciklama.left(cut));
                w.DBEdit2->setValue(rowAmount);
                w.PanelVirman->setEnabled(true);
                w.PageControl1->setCurrentWidget(w.TabVirman);
            } else {
                // A title that matches neither page is reported, and the window is never shown.
                shell.ReportError(QStringLiteral("1bilmynislm_cdg_") + title + QStringLiteral("_"));
                return;
            }
        }
        w.loadAllTemplates();
        ExecModal(w);
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1cdg_"), e);
    }
}

void OpenAccountVoucher(Shell& shell, AccountSlipKind kind)
{
    // Checked before the window is built, and checked again at save time.
    if (!ConfirmPassiveAccount(shell))
        return;
    const AccountSlipKindInfo info = accountSlipKindInfo(kind);
    // The kind travels as an int and is cast back inside OpenAccountSlip.
    OpenAccountSlip(shell, info.column, info.title, AccountSlipMode::New, int(kind));
}

void OpenAccountVoucherChange(Shell& shell, qint64 dataId)
{
    try {
        // The row is read only to learn its title. A missing row passes an empty title, so
        // OpenAccountSlip fails to find the row again, throws, and reports the error itself.
        const std::optional<AccountSlipRow> row = ReadAccountSlipRow(*shell.session().db(), dataId);
        OpenAccountSlip(shell, QString(), row ? row->tur : QString(), AccountSlipMode::Change, 0, dataId);
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1cdg_"), e);
    }
}

} // namespace ferlo
