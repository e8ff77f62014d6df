/*
 * Settles one due row of an account and offers a surcharge calculator. SettleDueRow is the entry:
 * it asks about passive accounts, reads the row, sends invoice rows to their invoice, derives the
 * settlement kind and opens TForm4 modally. TForm4 shows the row's amount and due date fixed, lets
 * the user set the date, time and description (with a template list that widens the window), and
 * BitBtn2Click posts through SettleDue, then narrows the account list, refreshes the views and
 * offers a receipt. SurchargeCalculator derives days and a total from a due date, a monthly rate
 * and an amount; OpenSurchargeCalculator presets its inputs.
 */
#include "accounts/windows/DueSettlement.h"

#include "accounts/AccountVoucher.h"
#include "accounts/windows/AccountChecks.h"
#include "accounts/windows/AccountList.h"
#include "accounts/windows/StatementOperations.h"
#include "accounts/windows/TFormCariDekont.h"
#include "session/Session.h"
#include "store/Database.h"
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
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace ferlo {

namespace {

// One fixed height serves both the narrow and the wide window.
constexpr int WindowHeight = 248;
// The settings section holding, per kind, whether a receipt is offered after saving.
const QString ReceiptSection = QStringLiteral("mak");

} // namespace

// --- the settlement window -------------------------------------------------------

TForm4::TForm4(Shell& shell, const DueRow& row, DueSettlementKind kind, const QString& unvan, QWidget* parent)
    : QDialog(parent),
      m_shell(shell),
      m_dataId(row.id),
      m_cariId(row.cariId),
      m_unvan(unvan),
      m_kind(kind),
      m_info(dueSettlementInfo(kind)),
      m_amount(dueSettlementAmount(row, kind))
{
    setWindowTitle(dueSettlementCaption(kind, unvan));
    const QString currency = shell.session().settings().ParaBirimi;
    const SettingsIni* ini = &shell.session().ini();

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    Panel1 = new GradientPanel(this);
    Panel1->setSettings(ini);
    Panel1->setFixedWidth(NarrowWidth - 8);
    outer->addWidget(Panel1);
    auto* grid = new QGridLayout(Panel1);

    // Date and time start at the moment of opening; the same date also goes into the suggested
    // description.
    const DateTimeRow when = AddDateTimeRow(*grid, 0, Panel1, QStringLiteral("Tarih        :"), QStringLiteral("Saat      :"));
    DateTimePicker1 = when.date;
    DateTimePicker2 = when.time;
    const QDateTime now = QDateTime::currentDateTime();
    DateTimePicker1->setDate(now.date());
    DateTimePicker2->setTime(now.time());

    const DescriptionRows description = AddDescriptionRows(*grid, 1, Panel1);
    ComboBox1 = description.box;
    ComboBox1->setMaxLength(MaxSettlementDescription);
    CapitalsWhileTyping(ComboBox1);
    BitBtn5 = description.editorButton;
    CheckBox2 = description.saveAsTemplate;
    CheckBox2->setEnabled(false);

    DBEdit1 = new AmountBox(Panel1);
    DBEdit1->setCurrency(currency);
    // The amount comes from the row and kind in the initialiser list and the box is disabled, so
    // DBEdit1 always shows m_amount and the save posts m_amount.
    DBEdit1->setValue(m_amount);
    DBEdit1->setEnabled(false);
    grid->addWidget(new QLabel(QStringLiteral("Tutar       ="), Panel1), 3, 0);
    grid->addWidget(DBEdit1, 3, 1);
    DateTimePicker3 = DatePicker(Panel1);
    // A row without a due date would show a null date; SettleDueRow never opens the window for
    // such a row.
    DateTimePicker3->setDate(row.vadeTarihi.value_or(QDate()));
    DateTimePicker3->setEnabled(false);
    CheckBox1 = new QCheckBox(QStringLiteral("Vade Tarihini Sil"), Panel1);
    CheckBox1->setChecked(true);
    CheckBox1->setEnabled(false);
    grid->addWidget(DateTimePicker3, 3, 2);
    grid->addWidget(CheckBox1, 3, 3);

    auto* tools = new QHBoxLayout;
    Button1 = PlainButton(QStringLiteral("?"), Panel1);
    BitBtn3 = PlainButton(QStringLiteral("Şablonlar"), Panel1);
    BitBtn3->setToolTip(QStringLiteral("Kayıtlı Açıklamalar  Ctrl+ Shift"));
    tools->addWidget(Button1);
    tools->addStretch();
    tools->addWidget(BitBtn3);
    grid->addLayout(tools, 4, 0, 1, 5);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = PlainButton(QStringLiteral("İptal"), Panel1);
    BitBtn7 = PlainButton(QStringLiteral("Makbuz"), Panel1);
    BitBtn8 = PlainButton(QStringLiteral("Makbuz (Termal)"), Panel1);
    BitBtn2 = PlainButton(QStringLiteral("Kaydet"), Panel1);
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    buttons->addWidget(BitBtn7);
    buttons->addWidget(BitBtn8);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, 5, 0, 1, 5);

    const TemplatePanel templates = AddTemplatePanel(*outer, this, shell);
    Panel2 = templates.panel;
    Panel2->setFixedWidth(WideWidth - NarrowWidth - 4);
    DBGrid1 = templates.list.grid;
    MenuHepsiniGoster = templates.list.sortAll;
    MenuHepsiniGoster->setText(QStringLiteral("Hepsini Göster"));
    BitBtn4 = templates.deleteButton;
    BitBtn4->setText(QStringLiteral("Seçilen Açıklamayı Sil"));

    // The help balloon: yellow, closed by a click anywhere.
    PopupNotifier1 = new QFrame(this, Qt::Popup);
    PopupNotifier1->setStyleSheet(QStringLiteral("background: #ffffe1; color: black;"));
    PopupNotifier1->setFrameShape(QFrame::Box);
    auto* balloon = new QVBoxLayout(PopupNotifier1);
    PopupTitle = new QLabel(m_info.helpTitle, PopupNotifier1);
    QFont bold = PopupTitle->font();
    bold.setBold(true);
    PopupTitle->setFont(bold);
    PopupText = new QLabel(m_info.helpText, PopupNotifier1);
    PopupText->setWordWrap(true);
    PopupText->setFixedWidth(260);
    balloon->addWidget(PopupTitle);
    balloon->addWidget(PopupText);

    // Set before any connect below, so filling the description starts no template query.
    ComboBox1->setText(dueSettlementDescription(kind, row.id, now.date()));
    // The window starts narrow, with the template panel hidden.
    setTemplateListOpen(false);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm4::BitBtn2Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TForm4::BitBtn7Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TForm4::BitBtn8Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm4::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm4::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm4::BitBtn5Click);
    connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    connect(ComboBox1, &QLineEdit::textChanged, this, &TForm4::ComboBox1Change);
    // Enter copies the selected template only while the list is open; otherwise it does nothing
    // here.
    connect(ComboBox1, &QLineEdit::returnPressed, this, [this] {
        if (templateListOpen())
            CopySelectedTemplate();
    });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, &TForm4::CopySelectedTemplate);
    connect(MenuHepsiniGoster, &QAction::triggered, this, &TForm4::MenuHepsiniGosterClick);
    // Every child existing now is filtered, so Escape, the Ctrl+Shift chord and the arrow keys
    // work whichever of them has focus; widgets created later are not filtered.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    FocusOnShow(*this, [this]() -> QWidget* { return ComboBox1; });
}

bool TForm4::templateListOpen() const
{
    // isHidden is used because isVisible stays false for every child until the dialog itself is
    // shown.
    return !Panel2->isHidden();
}

void TForm4::setTemplateListOpen(bool open)
{
    Panel2->setVisible(open);
    // The fixed size also keeps the user from resizing; opening switches the width from
    // NarrowWidth to WideWidth.
    setFixedSize(open ? WideWidth : NarrowWidth, WindowHeight);
}

bool TForm4::CheckAmount()
{
    return ConfirmSlipAmount(DBEdit1->value(), this);
}

void TForm4::failedSave(const std::exception& e)
{
    // The posting rolled back: the row keeps its due date and the window
    // stays open for another try.
    BitBtn2->setEnabled(true);
    m_shell.ReportFailure(QStringLiteral("4dke_"), e, this);
}

void TForm4::BitBtn2Click()
{
    // The save button stays disabled while posting so a second click cannot post twice; each early
    // exit enables it again.
    BitBtn2->setEnabled(false);
    setTemplateListOpen(false);
    if (!CheckAmount()) {
        BitBtn2->setEnabled(true);
        return;
    }
    Database& db = *m_shell.session().db();
    try {
        // A declined risk question closes the whole window with reject, not just the save.
        if (const auto question = RiskQuestionForNewSlip(db, m_cariId, m_info.side, m_amount);
            question && !WarningOkCancel(*question, this)) {
            BitBtn2->setEnabled(true);
            reject();
            return;
        }
        DueSettlement s;
        s.dataId = m_dataId;
        s.cariId = m_cariId;
        s.kind = m_kind;
        s.tarih = DateTimePicker1->date();
        s.saat = DateTimePicker2->time();
        s.aciklama = ComboBox1->text();
        s.amount = m_amount;
        // Posting happens only after every check; the session's today is passed along with the
        // dialog's own date.
        SettleDue(db, s, m_shell.session().today());
    } catch (const std::exception& e) {
        failedSave(e);
        return;
    }
    // These steps run only after a successful post, so a receipt is offered only for a saved
    // settlement.
    ShowAccount(m_shell, m_cariId);
    m_shell.RefreshViews();
    offerReceipt();
    BitBtn2->setEnabled(true);
    accept();
}

void TForm4::offerReceipt()
{
    // A missing setting reads as 1, so the receipt is offered unless the section says otherwise.
    if (m_shell.session().ini().ReadSettingInt(ReceiptSection, m_info.receiptKey, 1) != 1)
        return;
    if (!Confirm(QStringLiteral("Yazıcı Hazır Mı ?"), this))
        return;
    // When no print link is set, nothing is printed; the last argument is true only for a
    // collection.
    if (const auto& print = AccountStatementLinks().printReceipt)
        print(m_shell, m_cariId, m_amount, m_kind == DueSettlementKind::Collection);
}

ListReport TForm4::receiptReport(bool thermal) const
{
    // The report is built from the boxes' current values each time a preview is asked for.
    return AccountReceiptReport(m_shell,
                                {m_info.tur, DateTimePicker3->date(), DateTimePicker1->date(), DateTimePicker2->time(),
                                 m_cariId, m_unvan, ComboBox1->text(), m_amount},
                                thermal);
}

void TForm4::previewReceipt(QPushButton* button, bool thermal, const QString& errorTag)
{
    // The amount check and the report are passed as callbacks, so both are evaluated when the
    // preview runs.
    PreviewVoucherReceipt(
        m_shell, button, this, [this] { return CheckAmount(); }, [this, thermal] { return receiptReport(thermal); },
        errorTag, false);
}

void TForm4::BitBtn7Click()
{
    previewReceipt(BitBtn7, false, QStringLiteral("4_bb7c_"));
}

void TForm4::BitBtn8Click()
{
    previewReceipt(BitBtn8, true, QStringLiteral("4_bb8c_"));
}

// --- templates --------------------------------------------------------------------

void TForm4::showTemplates(const QString& text)
{
    try {
        ShowTemplates(*DBGrid1, SettlementTemplates(*m_shell.session().db(), m_kind, text));
    } catch (const std::exception& e) {
        // On failure the grid is emptied so rows of an earlier filter do not stay on screen.
        DBGrid1->setRowCount(0);
        m_shell.ReportError(QStringLiteral("4cb1c_"), e);
    }
}

void TForm4::BitBtn3Click()
{
    // The same button closes an open list; opening fills it from the current description first.
    if (templateListOpen()) {
        setTemplateListOpen(false);
        return;
    }
    showTemplates(ComboBox1->text());
    setTemplateListOpen(true);
    ComboBox1->setFocus();
}

void TForm4::ComboBox1Change()
{
    // Filtering follows typing only while the list is open.
    if (templateListOpen())
        showTemplates(ComboBox1->text());
}

void TForm4::MenuHepsiniGosterClick()
{
    // An empty filter shows every template.
    showTemplates(QString());
}

void TForm4::CopySelectedTemplate()
{
    // With no current item the description is left as it is.
    if (const QTableWidgetItem* item = DBGrid1->currentItem())
        ComboBox1->setText(cleanSettlementDescription(item->text()));
}

void TForm4::BitBtn4Click()
{
    const QTableWidgetItem* item = DBGrid1->currentItem();
    if (!item)
        return;
    try {
        // Each template row keeps its record id in Qt::UserRole, which the delete uses.
        DeleteDescriptionTemplate(*m_shell.session().db(), AccountTemplateTable, item->data(Qt::UserRole).toLongLong());
    } catch (const std::exception& e) {
        m_shell.ReportFailure(QStringLiteral("4bb4c2_"), e, this);
        return;
    }
    // The lists show the file again; the settled row and its account stay
    // those this window was opened for.
    ShowAccount(m_shell, m_cariId);
    m_shell.RefreshViews();
    showTemplates(QString());
}

void TForm4::BitBtn5Click()
{
    EditDescriptionOf(*ComboBox1, this);
    // Text from the editor is cleaned the same way as a copied template.
    ComboBox1->setText(cleanSettlementDescription(ComboBox1->text()));
}

void TForm4::Button1Click()
{
    PopupNotifier1->adjustSize();
    // The balloon appears beside the dialog's right side, 20 pixels below its top.
    PopupNotifier1->move(frameGeometry().left() + width(), frameGeometry().top() + 20);
    PopupNotifier1->show();
}

// --- keys ---------------------------------------------------------------------------

void TForm4::keyPressEvent(QKeyEvent* event)
{
    // Escape is taken on release here and in the event filter, so it closes the dialog whatever
    // widget has focus.
    if (TakeEscapeOnRelease(event, [this] { reject(); }))
        return;
    QDialog::keyPressEvent(event);
}

void TForm4::keyReleaseEvent(QKeyEvent* event)
{
    if (TakeEscapeOnRelease(event, [this] { reject(); }))
        return;
    QDialog::keyReleaseEvent(event);
}

bool TForm4::eventFilter(QObject* watched, QEvent* event)
{
    if (TakeEscapeOnRelease(event, [this] { reject(); }))
        return true;
    // Refused keys are consumed before the chord and arrow handling can see them.
    if (RefusedVoucherKey(watched, event))
        return true;
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl and Shift held together open or close the template list.
        const bool chord = (key->key() == Qt::Key_Shift && (key->modifiers() & Qt::ControlModifier))
                           || (key->key() == Qt::Key_Control && (key->modifiers() & Qt::ShiftModifier));
        if (chord && !key->isAutoRepeat()) {
            BitBtn3Click();
            return true;
        }
        // Up and Down in the description move the template selection instead; the key is swallowed
        // even when the list is empty or the key repeats.
        if (templateListOpen() && watched == ComboBox1 && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            if (!key->isAutoRepeat() && DBGrid1->rowCount() > 0) {
                const int step = key->key() == Qt::Key_Up ? -1 : 1;
                // The row is clamped: with no current row (-1), Up gives -2 and is clamped to 0,
                // and Down on the last row stays there.
                const int at = qBound(0, DBGrid1->currentRow() + step, DBGrid1->rowCount() - 1);
                DBGrid1->setCurrentCell(at, 0);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- opening ------------------------------------------------------------------------

void SettleDueRow(Shell& shell, qint64 dataId)
{
    try {
        // A declined passive question ends here before anything is read.
        if (!ConfirmPassiveAccount(shell))
            return;
        Database& db = *shell.session().db();
        const std::optional<DueRow> row = ReadDueRow(db, dataId);
        // A missing row or a row without a due date opens nothing.
        if (!row || !row->vadeTarihi)
            return;
        // A row that belongs to an invoice is not settled here; the user may only go to that
        // invoice.
        if (row->fistKod) {
            if (Confirm(InvoiceDueRowQuestion, shell.mainWidget()))
                if (const auto& goToInvoice = AccountStatementLinks().goToInvoice)
                    goToInvoice(*row->fistKod);
            return;
        }
        const std::optional<DueSettlementKind> kind = dueSettlementKindOf(*row);
        if (!kind)
            return;
        // A missing account title leaves the window's title without a name.
        TForm4 window(shell, *row, *kind, ReadAccountUnvan(db, row->cariId).value_or(QString()), shell.mainWidget());
        ExecModal(window);
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1tb22c_"), e);
    }
}

// --- the surcharge calculator ---------------------------------------------------

SurchargeCalculator::SurchargeCalculator(Shell& shell, QWidget* parent)
    : GeneralWindow(QStringLiteral("Vade Farkı Hesapla"), &shell.session().ini(), parent), m_shell(shell)
{
    const QString currency = shell.session().settings().ParaBirimi;
    auto* grid = new QGridLayout(page());
    DateTimePicker1 = DatePicker(page());
    DateTimePicker1->setDate(shell.session().today());
    Label12 = new QLabel(QStringLiteral("Gün"), page());
    Label12->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label12->setMinimumWidth(80);
    DBEdit1 = new QLineEdit(page());
    // The monthly rate box takes at most four characters.
    DBEdit1->setMaxLength(4);
    DBEdit2 = new AmountBox(page());
    DBEdit2->setCurrency(currency);
    DBEdit3 = new AmountBox(page());
    DBEdit3->setCurrency(currency);
    DBEdit3->setEnabled(false);
    BitBtn13 = PlainButton(QStringLiteral("Hesapla"), page());

    grid->addWidget(new QLabel(QStringLiteral("Vade Tarihi :"), page()), 0, 0);
    grid->addWidget(DateTimePicker1, 0, 1);
    grid->addWidget(Label12, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Aylık Vade Farkı Oranı % :"), page()), 1, 0);
    grid->addWidget(DBEdit1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tutar ="), page()), 2, 0);
    grid->addWidget(DBEdit2, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Toplam Tutar ="), page()), 3, 0);
    grid->addWidget(DBEdit3, 3, 1);
    grid->addWidget(BitBtn13, 3, 2);

    connect(DBEdit1, &QLineEdit::textChanged, this, [this] {
        // Invalid text in the rate box is cleared with the same rule as amounts, then the input
        // counts as changed.
        ClearInvalidAmountText(*DBEdit1, m_shell.session().settings().ParaBirimi);
        inputChanged();
    });
    connect(DBEdit2, &QLineEdit::textChanged, this, &SurchargeCalculator::inputChanged);
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, &SurchargeCalculator::inputChanged);
    connect(BitBtn13, &QPushButton::clicked, this, &SurchargeCalculator::BitBtn13Click);
    FocusOnShow(*this, [this]() -> QWidget* { return DBEdit2; });
}

void SurchargeCalculator::inputChanged()
{
    // Any change enables Hesapla again; a successful calculation disables it, so an enabled button
    // means the shown result is stale.
    BitBtn13->setEnabled(true);
}

void SurchargeCalculator::BitBtn13Click()
{
    try {
        // An empty rate or amount counts as 0.
        const Money rate = ReadTypedValue<Money>(DBEdit1->text()).value_or(Money());
        const Money amount = DBEdit2->value().value_or(Money());
        // Days and total are derived from the picked due date and the session's today, with the
        // amount and rate read above.
        const Surcharge s = ComputeSurcharge(DateTimePicker1->date(), m_shell.session().today(), amount, rate);
        Label12->setText(QString::number(s.days) + QStringLiteral(" Gün"));
        DBEdit3->setValue(s.total);
        BitBtn13->setEnabled(false);
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("5bb13c"), e);
    }
}

bool SurchargeCalculator::eventFilter(QObject* watched, QEvent* event)
{
    // The due date is picked, never typed.
    if (RefusedVoucherKey(watched, event))
        return true;
    return GeneralWindow::eventFilter(watched, event);
}

void OpenSurchargeCalculator(Shell& shell, std::optional<QDate> dueDate, std::optional<Money> amount,
                             std::optional<Money> rate)
{
    try {
        SurchargeCalculator window(shell, shell.mainWidget());
        if (dueDate)
            window.DateTimePicker1->setDate(*dueDate);
        window.DBEdit2->setValue(amount);
        // Without a given rate the box shows Money::fromParts(1, 50) in the amount box's edit
        // format.
        window.DBEdit1->setText(AmountBox::editText(rate.value_or(Money::fromParts(1, 50))));
        window.run();
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1bb7c"), e);
    }
}

} // namespace ferlo
