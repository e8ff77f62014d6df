/*
 * The dialog in which one instalment row of a plan is added or changed by hand. OpenInstalmentSlip
 * reads the plan and, for a change, the row, which must be an instalment row of that plan. It then
 * calls prepareNew or prepareChange to fill the fields and set CurrentSlipOperation, loads the
 * template grid, runs the dialog modally and returns savedId. On "Kaydet", mayPost runs the amount
 * check and the plan-total question, entry() gathers the fields, and the matching save writes the
 * row; savedId is set only then, and the dialog accepts. The due-date picker and its checkbox
 * share state: NoDueDate stands for "YOK", and the checkbox caption records whether the changed
 * row had a due date.
 */
#include "cheques_instalments/windows/InstalmentSlipWindow.h"

#include "accounts/AccountVoucher.h"
#include "accounts/windows/AccountChecks.h"
#include "cheques_instalments/windows/InstalmentOperations.h"
#include "session/Session.h"
#include "store/Database.h"
#include "store/DescriptionTemplates.h"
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
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTimeEdit>

namespace ferlo {

namespace {

// The caption is also state. CheckBoxVadeTarihiniSilChange compares the caption with
// DueRemoveCaption to tell a row that has a due date from one that has none, so the two captions
// must stay different strings.
const QString DueRemoveCaption = QStringLiteral("Vade Tarihini Sil");
const QString NoDueCaption = QStringLiteral("Vade Tarihi Yok");
// The date the due box holds while it shows "YOK".
const QDate NoDueDate(1900, 1, 1);
// The template table handed to ConnectTemplateList; the grid lists and deletes templates of this
// table.
const QString TemplateTable = QStringLiteral("Temp");

} // namespace

TFormTaksitDekont::TFormTaksitDekont(Shell& shell, QWidget* parent) : QDialog(parent), m_shell(shell)
{
    // A fixed-size dialog with no resize or maximise; the layout below is arranged for these
    // dimensions.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(860, 280);
    auto* outer = new QHBoxLayout(this);

    Panel1 = new GradientPanel(this);
    Panel1->setSettings(&shell.session().ini(), [&shell](const QString& text) { shell.ReportError(text); });
    outer->addWidget(Panel1, 1);
    auto* grid = new QGridLayout(Panel1);

    Edit2 = new QLineEdit(Panel1);
    Edit2->setMaxLength(10);
    // Only digits are accepted, and the box may be left empty; entry() trims the text before it is
    // saved.
    Edit2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit2));
    grid->addWidget(new QLabel(QStringLiteral("Taksit No    :"), Panel1), 0, 0);
    grid->addWidget(Edit2, 0, 1);

    const DateTimeRow when = AddDateTimeRow(*grid, 1, Panel1, QStringLiteral("Tarih :"), QStringLiteral("Saat  :"));
    DateTimePicker1 = when.date;
    DateTimePicker2 = when.time;

    // The description rows start at row 2 of the grid, and the amount goes on row 4 below them.
    const DescriptionRows description = AddDescriptionRows(*grid, 2, Panel1);
    Edit1 = description.box;
    Edit1->setMaxLength(150);
    BitBtn5 = description.editorButton;
    CheckBox2 = description.saveAsTemplate;

    DBEdit1 = new AmountBox(Panel1);
    DBEdit1->setCurrency(shell.session().settings().ParaBirimi);
    DBEdit1->setMaxLength(20);
    grid->addWidget(new QLabel(QStringLiteral("Tutar          ="), Panel1), 4, 0);
    grid->addWidget(DBEdit1, 4, 1);

    DateTimePicker3 = DatePicker(Panel1);
    // A QDateEdit shows its special value text when its date equals its minimum, so NoDueDate is
    // shown as "YOK", and no earlier date can be chosen.
    DateTimePicker3->setMinimumDate(NoDueDate);
    DateTimePicker3->setSpecialValueText(QStringLiteral("YOK"));
    // The caption given here is replaced by prepareChange; prepareNew hides the box.
    CheckBoxVadeTarihiniSil = new QCheckBox(DueRemoveCaption, Panel1);
    grid->addWidget(new QLabel(QStringLiteral("Vade Tarihi :"), Panel1), 5, 0);
    grid->addWidget(DateTimePicker3, 5, 1);
    grid->addWidget(CheckBoxVadeTarihiniSil, 5, 2, 1, 2);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = PlainButton(QStringLiteral("İptal"), Panel1);
    BitBtn2 = PlainButton(QStringLiteral("Kaydet"), Panel1);
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    grid->addLayout(buttons, 6, 0, 1, 5);

    const TemplatePanel templates = AddTemplatePanel(*outer, this, shell);
    DBGrid1 = templates.list.grid;
    MenuItem1 = templates.list.sortAll;
    BitBtn4 = templates.deleteButton;

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormTaksitDekont::BitBtn2Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormTaksitDekont::BitBtn5Click);
    ConnectTemplateList(shell, templates.list, BitBtn4, this, {TemplateTable, {Edit1}, false, QStringLiteral("tftdbb4c_")});
    connect(CheckBoxVadeTarihiniSil, &QCheckBox::toggled, this, &TFormTaksitDekont::CheckBoxVadeTarihiniSilChange);
    // Every control: the description and date keys, and Escape, whose
    // release does not travel up from a box.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // The amount box gets the focus when the dialog is shown.
    FocusOnShow(*this, [this]() -> QWidget* { return DBEdit1; });
}

void TFormTaksitDekont::prepareNew(const InstalmentPlanRecord& plan, bool planUnbalanced)
{
    // m_line must be reset: dueDate and mayPost read its presence to tell a change from a new
    // instalment.
    m_plan = plan;
    m_line.reset();
    m_planUnbalanced = planUnbalanced;
    // The new-instalment operation follows the plan's side.
    CurrentSlipOperation = newInstalmentOperation(plan.side());
    setWindowTitle(QStringLiteral("Yeni Taksit Ekle"));
    const QDate today = m_shell.session().today();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setTime(QTime::currentTime());
    DateTimePicker3->setDate(today);
    // A new row has no due date to remove, so dueDate always returns the picker's date here (today
    // unless the picker is changed).
    CheckBoxVadeTarihiniSil->hide();
}

void TFormTaksitDekont::prepareChange(const InstalmentPlanRecord& plan, const InstalmentLineRecord& line)
{
    m_plan = plan;
    m_line = line;
    CurrentSlipOperation = InstalmentSlipOperation::Change;
    setWindowTitle(QStringLiteral("Taksit Değiştir"));
    DateTimePicker1->setDate(line.tarih);
    DateTimePicker2->setTime(line.saat);
    // A row without an instalment number shows an empty box.
    Edit2->setText(line.taksitNo ? QString::number(*line.taksitNo) : QString());
    Edit1->setText(line.aciklama);
    DBEdit1->setValue(line.amount());
    // Keeps CheckBoxVadeTarihiniSilChange from running while the caption and the picker are set
    // up; the blocker lasts to the end of the method.
    const QSignalBlocker quiet(CheckBoxVadeTarihiniSil);
    if (line.vade.isValid()) {
        DateTimePicker3->setDate(line.vade);
        CheckBoxVadeTarihiniSil->setText(DueRemoveCaption);
    } else {
        DateTimePicker3->setDate(m_shell.session().today());
        CheckBoxVadeTarihiniSil->setText(NoDueCaption);
    }
    CheckBoxVadeTarihiniSil->show();
}

// --- the due date -------------------------------------------------------------

void TFormTaksitDekont::CheckBoxVadeTarihiniSilChange()
{
    // Only a row with a due date shows the change; on a row without one the
    // tick only tells the save to keep it empty.
    if (CheckBoxVadeTarihiniSil->text() != DueRemoveCaption || !m_line)
        return;
    // Ticking sets the picker to NoDueDate, shown as "YOK", and locks it. Unticking restores the
    // row's stored due date, not any date picked before the tick.
    const bool remove = CheckBoxVadeTarihiniSil->isChecked();
    DateTimePicker3->setDate(remove ? NoDueDate : m_line->vade);
    DateTimePicker3->setEnabled(!remove);
}

std::optional<QDate> TFormTaksitDekont::dueDate() const
{
    // On a changed row a tick means no due date whatever the caption says. On a new row m_line is
    // empty, so the tick is never consulted.
    if (m_line && CheckBoxVadeTarihiniSil->isChecked())
        return std::nullopt;
    return DateTimePicker3->date();
}

// --- saving -------------------------------------------------------------------

InstalmentSlipEntry TFormTaksitDekont::entry() const
{
    InstalmentSlipEntry e;
    e.taksitNo = Edit2->text().trimmed();
    e.tarih = DateTimePicker1->date();
    e.saat = DateTimePicker2->time();
    e.aciklama = Edit1->text();
    // An empty amount box becomes a default Money; mayPost has already asked ConfirmSlipAmount
    // about the box before this runs.
    e.amount = DBEdit1->value().value_or(Money());
    e.vade = dueDate();
    e.saveTemplate = CheckBox2->isChecked();
    return e;
}

bool TFormTaksitDekont::mayPost()
{
    if (!ConfirmSlipAmount(DBEdit1->value(), this))
        return false;
    // The amount is dereferenced here, after ConfirmSlipAmount has passed. The changed row, if
    // any, and the unbalanced flag go to PlanTotalQuestion.
    const std::optional<QString> question =
        PlanTotalQuestion(*m_shell.session().db(), m_plan, m_line ? &*m_line : nullptr, *DBEdit1->value(),
                          m_planUnbalanced, m_shell.session().settings().ParaBirimi);
    // No question means the save goes on; a question must be confirmed.
    return !question || Confirm(*question, this);
}

void TFormTaksitDekont::BitBtn2Click()
{
    // The button is disabled at once so that a second click cannot post twice. Every path that
    // keeps the window open enables it again.
    BitBtn2->setEnabled(false);
    // The mode is read before the try so that the catch can choose its report tag.
    const bool change = CurrentSlipOperation == InstalmentSlipOperation::Change;
    try {
        if (!mayPost()) {
            BitBtn2->setEnabled(true);
            return;
        }
        Database& db = *m_shell.session().db();
        const QDate today = m_shell.session().today();
        if (change) {
            // A change keeps the row's own id, which becomes savedId.
            SaveChangedInstalment(db, m_line->id, entry(), today);
            savedId = m_line->id;
        } else {
            savedId = SaveNewInstalment(db, m_plan.id, entry(), today);
        }
        // accept runs only after savedId is set, so OpenInstalmentSlip returns an id only after a
        // successful save.
        accept();
    } catch (const std::exception& e) {
        // The posting has rolled back; the window stays open with what was
        // typed, for another try.
        BitBtn2->setEnabled(true);
        m_shell.ReportFailure(change ? QStringLiteral("tftdus_") : QStringLiteral("tftdis_"), e, this);
    }
}

// --- description templates ----------------------------------------------------

void TFormTaksitDekont::loadAllTemplates()
{
    // Fires the "Hepsini Sırala" action, which fills the grid with every template.
    MenuItem1->trigger();
}

void TFormTaksitDekont::BitBtn5Click()
{
    EditDescriptionOf(*Edit1, this);
}

// --- keys -----------------------------------------------------------------------

void TFormTaksitDekont::keyPressEvent(QKeyEvent* event)
{
    // Escape, whether taken on press or on release, clicks "İptal", which rejects the dialog.
    if (TakeEscapeOnRelease(event, [this] { BitBtn1->click(); }))
        return;
    QDialog::keyPressEvent(event);
}

void TFormTaksitDekont::keyReleaseEvent(QKeyEvent* event)
{
    if (TakeEscapeOnRelease(event, [this] { BitBtn1->click(); }))
        return;
    QDialog::keyReleaseEvent(event);
}

bool TFormTaksitDekont::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed on every child, so Escape caught in a box cancels as well.
    if (TakeEscapeOnRelease(event, [this] { BitBtn1->click(); }))
        return true;
    // "'" and "!" typed into the description go in as a double quote.
    if (watched == Edit1 && event->type() == QEvent::KeyPress
        && TypeQuoteAsDoubleQuote(*Edit1, static_cast<QKeyEvent*>(event)->text()))
        return true;
    // Dates and times are picked, never typed.
    if (RefusedVoucherKey(watched, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

// --- opener -------------------------------------------------------------------

std::optional<qint64> OpenInstalmentSlip(Shell& shell, qint64 planId, qint64 lineId, bool planUnbalanced)
{
    // Any exception, such as a missing plan, a refused row or a read failure, is reported, and
    // nothing is returned.
    try {
        Database& db = *shell.session().db();
        const std::optional<InstalmentPlanRecord> plan = ReadInstalmentPlan(db, planId);
        if (!plan)
            throw StoreError(QStringLiteral("Taksit kaydı bulunamadı (ID %1).").arg(planId));
        // The dialog lives on the stack; savedId is read from it before it is destroyed.
        TFormTaksitDekont w(shell, shell.mainWidget());
        if (lineId == 0) {
            w.prepareNew(*plan, planUnbalanced);
        } else {
            const std::optional<InstalmentLineRecord> line = ReadInstalmentLine(db, lineId);
            // The row must exist, must be an instalment row and must belong to this plan. A
            // settlement row or a row of another plan is refused.
            if (!line || !line->instalment() || line->taksitId != planId)
                throw StoreError(QStringLiteral("Değiştirilecek taksit bulunamadı (ID %1).").arg(lineId));
            w.prepareChange(*plan, *line);
        }
        w.loadAllTemplates();
        ExecModal(w);
        // Nothing when the dialog was cancelled.
        return w.savedId;
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1tdg_"), e);
    }
    return std::nullopt;
}

} // namespace ferlo
