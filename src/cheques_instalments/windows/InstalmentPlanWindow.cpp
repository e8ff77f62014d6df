/*
 * Runs the modal plan window. The user enters an amount, a start date and a count, and "Oluştur"
 * spreads them into instalment rows held in memory. Due dates and amounts can then be edited in
 * the grid, and "Kaydet" checks and saves the plan. InstalmentGridModel holds the rows and rounds
 * every amount to two decimals, and InstalmentGridDelegate supplies the date and amount editors.
 * Editing a header field re-enables "Oluştur" and turns "Kaydet" off until the rows are made
 * again, while a grid edit enables "Kaydet" and recomputes the total. OpenInstalmentPlan runs the
 * window and rethrows a stored invoice-plan failure only after the window is gone.
 */
#include "cheques_instalments/windows/InstalmentPlanWindow.h"

#include "accounts/windows/StatementOperations.h"
#include "cheques_instalments/InstalmentRecords.h"
#include "session/Session.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/Values.h"
#include "ui/AmountBox.h"
#include "ui/DescriptionEditor.h"
#include "ui/Gradient.h"
#include "ui/ListCommands.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <functional>

namespace ferlo {

// The instalment grid (MemTaksit): "Sıra No" read only, the due date and
// the amount editable. An amount is rounded to two decimals as it is
// posted, so the grid shows, sums and saves the same amounts.
class InstalmentGridModel : public QAbstractTableModel {
public:
    // ColumnCount follows the three real columns and gives their number.
    enum Column { SiraNo, Vade, Tutar, ColumnCount };

    // The currency text is used only for the display form of amounts.
    InstalmentGridModel(QString currency, QObject* parent) : QAbstractTableModel(parent), m_currency(std::move(currency))
    {
    }

    const std::vector<Instalment>& rows() const { return m_rows; }
    // Rounding here as well as in setData keeps every amount at two decimals, whether the rows
    // come from MakeInstalments or from the stored plan.
    void setRows(std::vector<Instalment> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        for (Instalment& row : m_rows)
            if (row.tutar)
                row.tutar = row.tutar->roundedTo2();
        endResetModel();
    }
    // While the grid has the focus the amounts show as "##0.00", otherwise
    // with grouping and the currency text.
    void setEditForm(bool editForm)
    {
        // A call with the current state returns early, with no repaint.
        if (editForm == m_editForm)
            return;
        m_editForm = editForm;
        // Only the Tutar column is repainted, since only amounts change form; an empty grid emits
        // nothing, because index(-1, Tutar) would be invalid.
        if (!m_rows.empty())
            emit dataChanged(index(0, Tutar), index(int(m_rows.size()) - 1, Tutar));
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        // The captions are indexed by section, which columnCount keeps at 0 to 2.
        static const char* const captions[] = {"Sıra No", "Vade Tarihi", "Taksit Tutarı"};
        return QString::fromUtf8(captions[section]);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() != SiraNo)
            f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // A row out of range gives an empty variant for every role.
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const Instalment& row = m_rows[std::size_t(index.row())];
        // Amounts are right aligned; the number and the date are centred.
        if (role == Qt::TextAlignmentRole)
            return index.column() == Tutar ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignCenter);
        // EditRole feeds the delegate: the QDate for Vade, the AmountBox edit text for Tutar
        // (empty when there is no amount), and the number for Sıra No.
        if (role == Qt::EditRole) {
            if (index.column() == Vade)
                return row.vade;
            if (index.column() == Tutar)
                return row.tutar ? AmountBox::editText(*row.tutar) : QString();
            return row.siraNo;
        }
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case SiraNo:
            return row.siraNo;
        case Vade:
            return values::shortDate(row.vade);
        default:
            if (!row.tutar)
                return QString();
            // In edit form the grouped text loses its dots, e.g. "1.234,50" shows as "1234,50".
            return m_editForm ? row.tutar->toGroupedText().remove(QLatin1Char('.')) : row.tutar->toDisplay(m_currency);
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // Only EditRole writes, and Sıra No is never written.
        if (role != Qt::EditRole || !index.isValid() || index.column() == SiraNo)
            return false;
        Instalment& row = m_rows[std::size_t(index.row())];
        if (index.column() == Vade) {
            const QDate date = value.toDate();
            // An invalid or unchanged date returns false, so edited() does not run and "Kaydet" is
            // left as it is.
            if (!date.isValid() || date == row.vade)
                return false;
            row.vade = date;
        } else {
            // A text that is no amount leaves the instalment empty.
            std::optional<Money> amount = ReadTypedValue<Money>(value.toString());
            // Rounding before the comparison makes e.g. 10,004 typed over 10,00 count as no
            // change.
            if (amount)
                amount = amount->roundedTo2();
            // Two empty optionals, or two equal amounts, count as no change.
            if (amount == row.tutar)
                return false;
            row.tutar = amount;
        }
        emit dataChanged(index, index);
        // edited may be empty; build sets it to gridEdited.
        if (edited)
            edited();
        return true;
    }

    // Runs when a due date or an amount was changed by hand.
    std::function<void()> edited;

private:
    QString m_currency;
    // One entry per grid row, in grid order.
    std::vector<Instalment> m_rows;
    // True while the grid or one of its editors has the focus; set only through setEditForm.
    bool m_editForm = false;
};

namespace {

bool isPaste(QEvent* event)
{
    // Paste is recognised by the platform's key sequence, not by a fixed key.
    return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste);
}

bool isEscape(QEvent* event)
{
    // Press and release both count, because the dialog acts on the release of Esc.
    return (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
           && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
}

// The editors of the grid: a date picker over "Vade Tarihi" (a picked date
// is posted at once; typing is refused) and an amount box over "Taksit
// Tutarı" (digits and one comma; Esc empties what was typed). Neither
// takes a paste.
class InstalmentGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Each column gets its own editor; Sıra No gets none.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        if (index.column() == InstalmentGridModel::Vade) {
            QDateEdit* picker = DatePicker(parent);
            picker->setContextMenuPolicy(Qt::NoContextMenu);
            picker->setAcceptDrops(false);
            // createEditor is const but commitData is a signal that needs a non-const sender.
            auto* self = const_cast<InstalmentGridDelegate*>(this);
            // Each date change commits at once, so a picked date reaches the model without leaving
            // the cell.
            connect(picker, &QDateEdit::dateChanged, self, [self, picker] { emit self->commitData(picker); });
            return picker;
        }
        if (index.column() == InstalmentGridModel::Tutar) {
            auto* box = new AmountBox(parent);
            // At most 11 characters can be typed into the amount box.
            box->setMaxLength(11);
            return box;
        }
        return nullptr;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* picker = qobject_cast<QDateEdit*>(editor)) {
            // Signals are blocked so that loading the cell's date does not fire dateChanged and
            // commit it back.
            const QSignalBlocker quiet(picker);
            picker->setDate(index.data(Qt::EditRole).toDate());
        } else if (auto* box = qobject_cast<AmountBox*>(editor)) {
            // The cell's edit text is read back into a Money, and selecting it all lets typing
            // replace the old amount.
            box->setValue(ReadTypedValue<Money>(index.data(Qt::EditRole).toString()));
            box->selectAll();
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // The date is posted as a QDate and the amount as the box's raw text, which setData parses
        // and rounds.
        if (auto* picker = qobject_cast<QDateEdit*>(editor))
            model->setData(index, picker->date(), Qt::EditRole);
        else if (auto* box = qobject_cast<AmountBox*>(editor))
            model->setData(index, box->text(), Qt::EditRole);
    }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        // Pastes and refused keys are swallowed before the base filter can act on them.
        if (isPaste(event) || RefusedVoucherKey(editor, event))
            return true;
        // Esc empties the amount box on the press and is eaten on both press and release, so the
        // base filter does not close the editor and the dialog's Esc handling does not see it.
        if (auto* box = qobject_cast<AmountBox*>(editor); box && isEscape(event)) {
            if (event->type() == QEvent::KeyPress)
                box->clear();
            return true;
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }
};

const QString Caption = QStringLiteral("TAKSİT");

Database& companyFile(Shell& shell)
{
    return *shell.session().db();
}

} // namespace

// build makes every widget, prepareChange or prepareNew fills them, and the total is computed
// before connectChanges; connecting last keeps the setDate and setTime calls of the preparation
// from reaching inputChanged.
TFormTaksit::TFormTaksit(Shell& shell, const InstalmentPlanOpening& opening, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_shell(shell),
      m_opening(opening), m_currency(shell.session().settings().ParaBirimi)
{
    build();
    if (opening.mode == InstalmentPlanOpening::Change)
        prepareChange();
    else
        prepareNew();
    RecomputePlanTotal();
    connectChanges();
}

TFormTaksit::~TFormTaksit() = default;

const std::vector<Instalment>& TFormTaksit::instalments() const
{
    return m_grid->rows();
}

void TFormTaksit::build()
{
    setModal(true);
    setWindowTitle(Caption);
    Session& session = m_shell.session();

    auto* heading = new GradientPanel(this);
    heading->setSettings(&session.ini());
    auto* headingRow = new QHBoxLayout(heading);
    Label7 = new QLabel(heading);
    QFont bold = Label7->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    Label7->setFont(bold);
    Label7->setAlignment(Qt::AlignCenter);
    headingRow->addWidget(Label7);

    auto* panel = new GradientPanel(this);
    panel->setSettings(&session.ini());
    auto* fields = new QGridLayout(panel);
    // The date and time pickers take row 0 of the field grid.
    const DateTimeRow when = AddDateTimeRow(*fields, 0, panel, QStringLiteral("Tarih :"), QStringLiteral("Saat :"));
    DateTimePicker1 = when.date;
    DateTimePicker2 = when.time;

    fields->addWidget(new QLabel(QStringLiteral("Taksitlendirilecek Tutar   ="), panel), 1, 0);
    // The amount to spread; prepareNew disables it for an invoice plan.
    DBEdit1 = new AmountBox(panel);
    DBEdit1->setCurrency(m_currency);
    fields->addWidget(DBEdit1, 1, 1, 1, 3);
    BitBtn3 = PlainButton(QString(), panel);
    SetButtonIcon(BitBtn3, "x-office-spreadsheet", QStringLiteral("Vade Farkı"));
    BitBtn3->setToolTip(QStringLiteral("Vade Farkı Hesapla"));
    fields->addWidget(BitBtn3, 1, 4);

    fields->addWidget(new QLabel(QStringLiteral("Taksit Başlangıç Tarihi      :"), panel), 2, 0);
    DateTimePicker3 = DatePicker(panel);
    fields->addWidget(DateTimePicker3, 2, 1);
    BitBtn5 = PlainButton(QString(), panel);
    SetButtonIcon(BitBtn5, "accessories-calculator", QStringLiteral("Hesap Makinesi"));
    BitBtn5->setToolTip(QStringLiteral("Hesap Makinesi"));
    fields->addWidget(BitBtn5, 2, 4);

    fields->addWidget(new QLabel(QStringLiteral("Taksit Sayısı                        :"), panel), 3, 0);
    Edit1 = new QLineEdit(panel);
    Edit1->setMaxLength(2);
    // The count takes zero to two digits (0 to 99); anything further is checked by
    // MakeInstalmentsRefusal.
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), Edit1));
    SelectAllOnFocus(*Edit1);
    fields->addWidget(Edit1, 3, 1);

    fields->addWidget(new QLabel(QStringLiteral("Açıklama :"), panel), 4, 0);
    Edit2 = TextBox(150, panel);
    fields->addWidget(Edit2, 4, 1, 1, 3);
    BitBtn7 = PlainButton(QStringLiteral("..."), panel);
    BitBtn7->setToolTip(QStringLiteral("Açıklamayı Gör"));
    fields->addWidget(BitBtn7, 4, 4);

    BitBtn1 = PlainButton(QStringLiteral("Oluştur"), this);

    m_grid = new InstalmentGridModel(m_currency, this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setModel(m_grid);
    DBGrid1->setItemDelegate(new InstalmentGridDelegate(DBGrid1));
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any edit trigger, such as a click or typing, opens an editor.
    DBGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    DBGrid1->setContextMenuPolicy(Qt::PreventContextMenu);
    DBGrid1->setAcceptDrops(false);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    DBGrid1->setMinimumHeight(220);
    // The arrows walk the grid; Tab goes on to "Kaydet".
    DBGrid1->setTabKeyNavigation(false);
    // The grid stays disabled until BitBtn1Click enables it.
    DBGrid1->setEnabled(false);

    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch();
    totalRow->addWidget(new QLabel(QStringLiteral("Taksit Tutarı Toplamı"), this));
    DBEdit2 = new QLineEdit(this);
    DBEdit2->setReadOnly(true);
    DBEdit2->setAlignment(Qt::AlignRight);
    totalRow->addWidget(DBEdit2);

    BitBtn4 = PlainButton(QStringLiteral("İptal"), this);
    BitBtn2 = PlainButton(QStringLiteral("Kaydet"), this);
    // "Kaydet" stays off until some input or grid edit turns it on.
    BitBtn2->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn4);
    buttons->addWidget(BitBtn2);

    auto* all = new QVBoxLayout(this);
    all->addWidget(heading);
    all->addWidget(panel);
    all->addWidget(BitBtn1);
    all->addWidget(DBGrid1, 1);
    all->addLayout(totalRow);
    all->addLayout(buttons);
    // The window keeps the size its layout asks for.
    all->setSizeConstraint(QLayout::SetFixedSize);

    // The tab order goes through the fields, "Oluştur", the grid and "Kaydet" before reaching the
    // side buttons.
    TabChain({DateTimePicker1, DateTimePicker2, DBEdit1, DateTimePicker3, Edit1, Edit2, BitBtn1, DBGrid1, BitBtn2,
              BitBtn4, BitBtn3, BitBtn5, BitBtn7});
    // Enter on the count makes the instalments.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] {
        // Enter on the count does nothing while "Oluştur" is disabled.
        if (BitBtn1->isEnabled())
            BitBtn1Click();
    });

    // A key release does not travel up from a box: every control watches
    // for Esc (the grid's editors, made later, keep Esc for themselves).
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormTaksit::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormTaksit::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormTaksit::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormTaksit::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormTaksit::BitBtn5Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFormTaksit::BitBtn7Click);
    // The model calls this after every change made by hand in the grid.
    m_grid->edited = [this] { gridEdited(); };
    // The application-wide focus signal lets any focus move switch the amounts into or out of edit
    // form.
    connect(qApp, &QApplication::focusChanged, this, &TFormTaksit::gridFocusChanged);
    // The first focus goes to the amount box when it can be typed in; otherwise it goes to the
    // count.
    FocusOnShow(*this, [this]() -> QWidget* { return DBEdit1->isEnabled() ? DBEdit1 : static_cast<QWidget*>(Edit1); });
}

void TFormTaksit::prepareNew()
{
    const PlanSide side = m_opening.side;
    // The heading shows the plan's side.
    Label7->setText(side == PlanSide::Alacak ? QStringLiteral("Alacak") : QStringLiteral("Borç"));
    // A new plan starts with today's date, the current time and today as its first due date.
    const QDate today = m_shell.session().today();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setTime(QTime::currentTime());
    DateTimePicker3->setDate(today);
    m_cariId = m_opening.cariId;
    // An invoice plan takes its amount from the invoice and cannot change it, so the surcharge
    // button is off too.
    if (m_opening.invoiceKod) {
        setWindowTitle(QStringLiteral("Fatura Taksit Oluştur"));
        DBEdit1->setValue(m_opening.invoiceAmount);
        DBEdit1->setEnabled(false);
        BitBtn3->setEnabled(false);
    } else {
        setWindowTitle(QStringLiteral("Cari Taksit Oluştur"));
    }
}

void TFormTaksit::prepareChange()
{
    Database& db = companyFile(m_shell);
    // A plan missing from the company file throws; OpenInstalmentPlan reports this and returns
    // false.
    const std::optional<InstalmentPlanRecord> plan = ReadInstalmentPlan(db, m_opening.planId);
    if (!plan)
        throw StoreError(QStringLiteral("Taksit kaydı bulunamadı."));
    // The stored plan's side replaces the side given in the opening and is used when the plan is
    // saved.
    m_opening.side = plan->side();
    Label7->setText(plan->side() == PlanSide::Alacak ? QStringLiteral("Alacak") : QStringLiteral("Borç"));
    m_cariId = plan->cariId;
    DateTimePicker1->setDate(plan->tarih);
    DateTimePicker2->setTime(plan->saat);
    // The start date is not stored with the plan, so it defaults to today.
    DateTimePicker3->setDate(m_shell.session().today());
    DBEdit1->setValue(plan->amount());
    QString title = QStringLiteral("Taksit Değiştir");
    if (plan->invoicePlan()) {
        DBEdit1->setEnabled(false);
        BitBtn3->setEnabled(false);
        title += QStringLiteral(" ( FATURA )");
    }
    setWindowTitle(title);
    Edit1->setText(QString::number(plan->takSayisi));
    Edit2->setText(plan->aciklama);
    std::vector<Instalment> rows;
    // The plan's takSayisi rows of its side are read back into the grid.
    for (const StoredInstalment& stored : ReadPlanInstalments(db, plan->id, plan->side(), plan->takSayisi))
        rows.push_back(stored.row);
    m_grid->setRows(std::move(rows));
    // "Oluştur" stays off, so the stored rows are kept until a header field is edited.
    BitBtn1->setEnabled(false);
}

void TFormTaksit::connectChanges()
{
    // textEdited fires only on typing, so the setText calls made during preparation do not count.
    connect(DBEdit1, &QLineEdit::textEdited, this, &TFormTaksit::inputChanged);
    connect(Edit1, &QLineEdit::textEdited, this, &TFormTaksit::inputChanged);
    connect(DateTimePicker1, &QDateEdit::dateChanged, this, &TFormTaksit::inputChanged);
    connect(DateTimePicker2, &QTimeEdit::timeChanged, this, &TFormTaksit::inputChanged);
    connect(DateTimePicker3, &QDateEdit::dateChanged, this, &TFormTaksit::inputChanged);
    connect(Edit2, &QLineEdit::textEdited, this, &TFormTaksit::descriptionChanged);
}

// A description change keeps the rows valid, so both buttons can be used.
void TFormTaksit::descriptionChanged()
{
    BitBtn1->setEnabled(true);
    BitBtn2->setEnabled(true);
}

// Any other input makes the rows stale: "Kaydet" turns off until "Oluştur" makes them again.
void TFormTaksit::inputChanged()
{
    BitBtn1->setEnabled(true);
    BitBtn2->setEnabled(false);
}

void TFormTaksit::gridEdited()
{
    // A grid edit makes the rows savable as they stand.
    BitBtn2->setEnabled(true);
    RecomputePlanTotal();
}

void TFormTaksit::gridFocusChanged()
{
    QWidget* focused = QApplication::focusWidget();
    // Edit form applies only when the focus is on the grid itself or on one of its editors.
    m_grid->setEditForm(focused && (focused == DBGrid1 || DBGrid1->isAncestorOf(focused)));
}

void TFormTaksit::RecomputePlanTotal()
{
    // If InstalmentTotal throws, the total text keeps its old value and the flag is raised;
    // PlanSaveRefusal receives it as gridTotalInvalid.
    try {
        DBEdit2->setText(InstalmentTotal(m_grid->rows()).toDisplay(m_currency));
        m_amountInvalid = false;
    } catch (const std::exception& e) {
        m_amountInvalid = true;
        m_shell.ReportError(QStringLiteral("1tkrpt_"), e);
    }
}

void TFormTaksit::BitBtn1Click()
{
    // The refusal is checked first, so MakeInstalments gets an amount and a count that have passed
    // the check; for example a count of "3" gives three rows starting on the chosen start date.
    if (const std::optional<QString> refusal = MakeInstalmentsRefusal(DBEdit1->value(), Edit1->text())) {
        Information(*refusal, this);
        return;
    }
    // "Oluştur" turns off until an input changes again.
    BitBtn1->setEnabled(false);
    try {
        m_grid->setRows(MakeInstalments(*DBEdit1->value(), Edit1->text().trimmed().toInt(), DateTimePicker3->date()));
        RecomputePlanTotal();
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("1tkolu_"), e);
    }
    // The grid and "Kaydet" are enabled even when making the rows failed.
    DBGrid1->setEnabled(true);
    BitBtn2->setEnabled(true);
}

void TFormTaksit::BitBtn2Click()
{
    // Returns when "Kaydet" is off, for a call that arrives after it was disabled.
    if (!BitBtn2->isEnabled())
        return;
    // An edit of the grid in progress is posted first: its editor loses
    // the focus.
    if (QWidget* focused = focusWidget(); focused && DBGrid1->isAncestorOf(focused))
        BitBtn2->setFocus();

    // The entry collects every field; PlanSaveRefusal and the save functions do the checking.
    InstalmentPlanEntry entry;
    entry.side = m_opening.side;
    entry.tarih = DateTimePicker1->date();
    entry.saat = DateTimePicker2->time();
    entry.aciklama = Edit2->text();
    entry.cariId = m_cariId;
    entry.amount = DBEdit1->value();
    entry.countText = Edit1->text();
    entry.grid = m_grid->rows();
    // A total that could not be computed travels with the entry for PlanSaveRefusal to check.
    entry.gridTotalInvalid = m_amountInvalid;
    entry.today = m_shell.session().today();
    const bool change = m_opening.mode == InstalmentPlanOpening::Change;
    // Only a new plan carries the invoice Kod; a change is saved as a change whatever the opening
    // holds.
    if (!change)
        entry.invoiceKod = m_opening.invoiceKod;
    if (const std::optional<QString> refusal = PlanSaveRefusal(entry)) {
        // A negative amount shows as a warning; every other refusal shows as information.
        ShowMessage(*refusal == InstalmentPlanText::AmountNegative ? MessageKind::Warning : MessageKind::Information,
                    *refusal, this);
        return;
    }

    // "Kaydet" is off during the save, so a second click cannot save twice.
    BitBtn2->setEnabled(false);
    Database& db = companyFile(m_shell);
    std::optional<QString> refusal;
    try {
        refusal = change ? SaveInstalmentPlanChange(db, m_opening.planId, entry) : SaveNewInstalmentPlan(db, entry);
    } catch (const std::exception& e) {
        // The exception is kept and rethrown by OpenInstalmentPlan once the window has closed.
        if (entry.invoiceKod) {
            // The document's posting is lost with the plan: the payment
            // window tells it and discards the document.
            m_invoiceFailure = std::current_exception();
            reject();
            return;
        }
        // Nothing was written: the plan stays as typed for another try.
        m_shell.ReportFailure(QStringLiteral("1tkkay_"), e, this);
        BitBtn2->setEnabled(true);
        return;
    }
    // A refusal returned by the save closes the window with nothing saved.
    if (refusal) {
        Information(*refusal, this);
        reject();
        return;
    }
    // OpenInstalmentPlan reads this flag after the window closes.
    m_saved = true;
    // An invoice plan is committed, and the views refreshed, by the
    // document's opener.
    if (!entry.invoiceKod)
        m_shell.RefreshViews();
    accept();
}

void TFormTaksit::BitBtn4Click()
{
    // "İptal" clears the saved flag and closes the window.
    m_saved = false;
    reject();
}

void TFormTaksit::BitBtn3Click()
{
    // The button is off while the calculator runs, so it cannot be opened twice.
    BitBtn3->setEnabled(false);
    OpenSurchargeCalculator(m_shell, std::nullopt, DBEdit1->value(), Money::fromParts(1, 50));
    BitBtn3->setEnabled(true);
}

void TFormTaksit::BitBtn5Click()
{
    StartCalculator(m_shell);
}

void TFormTaksit::BitBtn7Click()
{
    EditDescriptionOf(*Edit2, this);
}

bool TFormTaksit::eventFilter(QObject* watched, QEvent* event)
{
    // Esc released on any watched control presses "İptal".
    if (TakeEscapeOnRelease(event, [this] { BitBtn4->click(); }))
        return true;
    if (watched == BitBtn2 && event->type() == QEvent::Enter && BitBtn2->isEnabled()) {
        // Reaching for "Kaydet" ends an edit of the grid, so the total is
        // recomputed before the click.
        BitBtn2->setFocus(Qt::MouseFocusReason);
        // Returning false lets the Enter event still reach the button.
        return false;
    }
    if (watched == DBGrid1 && isPaste(event))
        return true;
    if (watched == DBGrid1->viewport() && event->type() == QEvent::Wheel && DBGrid1->currentIndex().isValid()) {
        // Turning the wheel ends an edit in progress: the focus goes to
        // the row's number.
        DBGrid1->setCurrentIndex(m_grid->index(DBGrid1->currentIndex().row(), InstalmentGridModel::SiraNo));
        // Returning false lets the wheel still scroll the grid.
        return false;
    }
    // The typed key is eaten and its replacement inserted, so descriptionChanged is called
    // directly.
    if (watched == Edit2 && event->type() == QEvent::KeyPress
        && TypeQuoteAsDoubleQuote(*Edit2, static_cast<QKeyEvent*>(event)->text())) {
        descriptionChanged();
        return true;
    }
    if (RefusedVoucherKey(watched, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TFormTaksit::keyPressEvent(QKeyEvent* event)
{
    // Esc that reaches the dialog itself also presses "İptal"; every other key goes to QDialog.
    if (!TakeEscapeOnRelease(event, [this] { BitBtn4->click(); }))
        QDialog::keyPressEvent(event);
}

void TFormTaksit::keyReleaseEvent(QKeyEvent* event)
{
    // The release of Esc is handled here too, because the release is the step that presses
    // "İptal".
    if (!TakeEscapeOnRelease(event, [this] { BitBtn4->click(); }))
        QDialog::keyReleaseEvent(event);
}

bool OpenInstalmentPlan(Shell& shell, const InstalmentPlanOpening& opening)
{
    std::exception_ptr failure;
    bool saved = false;
    try {
        // The window lives inside the try, so a constructor exception such as a missing plan is
        // reported and gives false.
        TFormTaksit window(shell, opening, shell.mainWidget());
        ExecModal(window);
        saved = window.saved();
        failure = window.invoiceFailure();
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1tkac_"), e);
        return false;
    }
    // The invoice failure is rethrown only after the window is destroyed, and it is not reported
    // here.
    if (failure)
        std::rethrow_exception(failure);
    return saved;
}

} // namespace ferlo
