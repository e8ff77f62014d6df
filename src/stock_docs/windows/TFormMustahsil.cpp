/*
 * Shows, edits and saves a producer document (a receipt or a dispatch note) in a modal window,
 * with a small dialog for its three deduction rates and three opener functions. Each opener builds
 * a DocumentState, gives the window an OpenerPosting, runs it modally and commits the posting only
 * when the window was not cancelled. Inside the window the lines live in a DocumentLinesModel, and
 * every change to the lines or the rates ends in RecomputeTotals, which works from the lines and
 * from the rates parsed out of the three rate button captions. Two flags, ProducerHeaderChanged
 * and ProducerLinesChanged, record what was touched and steer a changed save, while m_loading
 * keeps programmatic filling from setting them. Keys and clicks of the child widgets all pass
 * through one event filter.
 */
#include "stock_docs/windows/TFormMustahsil.h"

#include "accounts/windows/AccountPicker.h"
#include "reports/ListReportPrinter.h"
#include "session/Session.h"
#include "stock_docs/StockLookup.h"
#include "stock_docs/windows/DocumentOpeners.h"
#include "stock_docs/windows/StockPicker.h"
#include "stock_docs/windows/TFormStok.h"
#include "store/Database.h"
#include "store/Posting.h"
#include "store/Sequences.h"
#include "ui/DateBox.h"
#include "ui/Gradient.h"
#include "ui/Layouts.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace ferlo {

namespace {

// Shown whenever an action is refused because quantity or price was typed into the line boxes but
// not yet applied with Uygula.
const QString PendingEditMessage = QStringLiteral("Öncelikle Satırda Yapılan Değişikliği Uygulayınız.");
// Settings section names under which the window geometry and the grid columns are read in
// buildWindow and written back in writeLayout.
const QString FormSection = QStringLiteral("MUST");
const QString GridSection = QStringLiteral("MUSTGrd");
// The light blue of a box or grid that has the focus (BGR 0xF0CAA6).

enum Column { ColSn, ColAc, ColMi, ColBi, ColBif, ColT, ColumnCount };

// Builds one of the five total boxes: read-only and without focus, so Tab skips it and only
// RecomputeTotals ever writes into it.
QLineEdit* TotalBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

// --- the rates dialog -------------------------------------------------------------

TFormMustahsilOran::TFormMustahsilOran(Shell& shell, const QString& stopaj, const QString& sgk, const QString& borsa,
                                       QWidget* parent)
    : QDialog(parent)
{
    // The three rates arrive as the caption texts of the window's rate buttons, and the chosen
    // values go back out as texts through rateText.
    setWindowTitle(QStringLiteral("Müstahsil Oranları"));
    auto* outer = new QVBoxLayout(this);
    auto* panel = new GradientPanel(this);
    panel->setSettings(&shell.session().ini());
    outer->addWidget(panel);
    auto* grid = new QGridLayout(panel);
    // The texts always carry the decimal comma, whatever the system's locale.
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // Builds one rate row. A caption text that ParseProducerRate cannot read starts the box at
    // zero, and the range clamps any value to 0 to 99.9. The filter on each box lets Escape close
    // the dialog from inside a spin box too.
    auto spin = [&](const char* caption, const QString& rate, int row) {
        auto* box = new QDoubleSpinBox(panel);
        box->setLocale(turkish);
        box->setRange(0, 99.9);
        box->setSingleStep(0.1);
        box->setDecimals(2);
        box->setValue(ParseProducerRate(rate).value_or(Money()).toDouble());
        box->installEventFilter(this);
        grid->addWidget(new QLabel(QString::fromUtf8(caption), panel), row, 0);
        grid->addWidget(box, row, 1);
        return box;
    };
    FloatSpinEdit1 = spin("Müstahsil Stopaj Kesintisi % :", stopaj, 0);
    FloatSpinEdit2 = spin("Müstahsil SGK Kesintisi     % :", sgk, 1);
    FloatSpinEdit3 = spin("Müstahsil Borsa Kesintisi  % :", borsa, 2);
    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    BitBtn1 = PlainButton(QStringLiteral("İptal"), this);
    BitBtn2 = PlainButton(QStringLiteral("Tamam"), this);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    // m_accepted is set only by Tamam, so Escape, İptal and the title bar all leave the caller's
    // rates untouched.
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        m_accepted = true;
        accept();
    });
    installEventFilter(this);
    // The dialog keeps the size its layout asks for and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Index 0 is stopaj, 1 is SGK and any other value is borsa. cleanText gives the number in the
// Turkish locale without prefix or suffix, for example 2 becomes "2,00", and the window then shows
// that text as the button caption.
QString TFormMustahsilOran::rateText(int which) const
{
    const QDoubleSpinBox* box = which == 0 ? FloatSpinEdit1 : which == 1 ? FloatSpinEdit2 : FloatSpinEdit3;
    return box->cleanText();
}

bool TFormMustahsilOran::eventFilter(QObject* watched, QEvent* event)
{
    // An Escape that TakeEscapeOnRelease takes rejects the dialog and is swallowed, and every
    // other event goes the normal way.
    if (TakeEscapeOnRelease(event, [this] { reject(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

// --- the window -------------------------------------------------------------------

TFormMustahsil::TFormMustahsil(Shell& shell, DocumentState state, OpenerPosting& posting,
                               DocumentWindowServices services, QWidget* parent)
    : QDialog(parent ? parent : shell.mainWidget()), m_shell(shell), m_state(std::move(state)), m_posting(posting),
      m_services(services)
{
    // Only a new, non-converted document asks the database for its code. If that fails, the error
    // is reported and the window still opens with whatever nextCode the state already held.
    try {
        // A new document takes the code after the last one; a conversion
        // keeps its note's.
        if (!m_state.conversion && m_state.mode == DocumentWindowMode::New)
            m_state.nextCode = nextNumber(*m_shell.session().db(), Sequence::Fist);
    } catch (const std::exception& e) {
        report(QStringLiteral("fmufc_"), e);
    }
    // applyMode hides, fills and disables widgets, so the widgets must exist first.
    buildWindow();
    applyMode();
}

TFormMustahsil::~TFormMustahsil() = default;

void TFormMustahsil::buildWindow()
{
    const QString currency = m_shell.session().settings().ParaBirimi;
    // The starting size, which LoadFormLayout below may replace with a saved one.
    resize(812, 472);
    auto* layout = new QVBoxLayout(this);

    // The header: account, descriptions, date, time, due date.
    auto* headerPanel = new GradientPanel(this);
    headerPanel->setSettings(&m_shell.session().ini());
    layout->addWidget(headerPanel);
    auto* header = new QGridLayout(headerPanel);
    // The account box is read-only. A mouse release on it or F6 anywhere (see eventFilter) opens
    // the account picker, which is the only way to set m_account.
    Edit1 = new QLineEdit(this);
    Edit1->setReadOnly(true);
    Edit1->setCursor(Qt::PointingHandCursor);
    Edit1->setToolTip(QStringLiteral("F6"));
    header->addWidget(new QLabel(QStringLiteral("Cari Ünvan           :"), this), 0, 0);
    header->addWidget(Edit1, 0, 1);
    Label10 = new QLabel(QStringLiteral("Cari Açıklaması   :"), this);
    Edit2 = TextBox(150, this);
    Edit2->setToolTip(QStringLiteral("Cari Hesabı Bölümünde Görünür"));
    header->addWidget(Label10, 1, 0);
    header->addWidget(Edit2, 1, 1);
    Edit4 = TextBox(100, this);
    Edit4->setToolTip(QStringLiteral("Fatura Bölümünde Görünür"));
    header->addWidget(new QLabel(QStringLiteral("İşlem Açıklaması : "), this), 2, 0);
    header->addWidget(Edit4, 2, 1);

    DateTimePicker1 = new DateBox(QStringLiteral("Tarih"), this);
    DateTimePicker1->setClearsOnClick(false);
    DateTimePicker2 = TimePicker(this);
    header->addWidget(new QLabel(QStringLiteral("Tarih  :"), this), 0, 2);
    header->addWidget(DateTimePicker1, 0, 3);
    header->addWidget(new QLabel(QStringLiteral(" Saat  :"), this), 1, 2);
    header->addWidget(DateTimePicker2, 1, 3);
    CheckBoxVade = new QCheckBox(QStringLiteral("Vade Tarihi Ekle"), this);
    // The due date stays disabled with an empty "YOK" text until the checkbox is ticked.
    DateTimePicker3 = new DateBox(QStringLiteral("Vade Tarihi"), this);
    DateTimePicker3->setClearsOnClick(false);
    DateTimePicker3->textBox()->setPlaceholderText(QStringLiteral("YOK"));
    DateTimePicker3->setEnabled(false);
    header->addWidget(CheckBoxVade, 2, 2);
    header->addWidget(DateTimePicker3, 2, 3);
    header->setColumnStretch(1, 1);

    // The lines.
    Panel5 = new QWidget(this);
    auto* gridPanel = new QVBoxLayout(Panel5);
    gridPanel->setContentsMargins(2, 2, 2, 2);
    // The column list follows the order of the Column enum, which the print and the default widths
    // index by number.
    m_model = new DocumentLinesModel(currency, {DocumentLinesModel::Sn, DocumentLinesModel::Ac, DocumentLinesModel::Mi,
                                               DocumentLinesModel::Bi, DocumentLinesModel::Bif, DocumentLinesModel::T},
                                     this);
    DBGrid1 = new ListGrid(Panel5);
    DBGrid1->setFontSizeRange(9, 30);
    DBGrid1->setModel(m_model);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid itself is never edited: a line's quantity and price are changed in DBEdit8 and
    // DBEdit6 below and take effect through Uygula.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: yellow; }"));
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    gridPanel->addWidget(DBGrid1);
    layout->addWidget(Panel5, 1);

    // The line edit, then the totals with the rate buttons.
    auto* lower = new QHBoxLayout;
    layout->addLayout(lower);
    auto* edits = new QGridLayout;
    lower->addLayout(edits);
    // The quantity and price boxes also get each other's value in currentLineChanged.
    DBEdit8 = new DocumentQuantityBox(this);
    DBEdit6 = new DocumentPriceBox(this);
    DBEdit6->setCurrency(currency);
    BitBtn5 = PlainButton(QStringLiteral("Uygula"), this);
    BitBtn5->setToolTip(QStringLiteral("Değişikliği Uygula"));
    // The enabled state of Uygula doubles as the "line edit pending" flag read by lineEditPending,
    // so it starts off.
    BitBtn5->setEnabled(false);
    edits->addWidget(new QLabel(QStringLiteral("Miktar ="), this), 0, 0);
    edits->addWidget(DBEdit8, 0, 1);
    edits->addWidget(new QLabel(QStringLiteral("Birim Fiyat ="), this), 1, 0);
    edits->addWidget(DBEdit6, 1, 1);
    edits->addWidget(BitBtn5, 2, 1);
    lower->addStretch();

    auto* totals = new QGridLayout;
    lower->addLayout(totals);
    // The rate buttons' captions are the rates themselves. rates() parses them back, and these
    // texts are the starting values until setRates or the rates dialog replaces them.
    Button1 = PlainButton(QStringLiteral("2,0"), this);
    Button2 = PlainButton(QStringLiteral("1,0"), this);
    Button3 = PlainButton(QStringLiteral("0,10"), this);
    DBEdit1 = TotalBox(this);
    DBEdit2 = TotalBox(this);
    DBEdit3 = TotalBox(this);
    DBEdit4 = TotalBox(this);
    DBEdit5 = TotalBox(this);
    totals->addWidget(new QLabel(QStringLiteral("Toplam                   ="), this), 0, 0, 1, 3);
    totals->addWidget(DBEdit1, 0, 3);
    const std::pair<const char*, QPushButton*> rateRows[] = {
        {"Stopaj %", Button1}, {"SGK     %", Button2}, {"Borsa  %", Button3}};
    int row = 1;
    for (const auto& [caption, button] : rateRows) {
        totals->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
        totals->addWidget(button, row, 1);
        totals->addWidget(new QLabel(QStringLiteral("="), this), row, 2);
        // All three buttons open the same dialog, which edits all three rates at once.
        connect(button, &QPushButton::clicked, this, &TFormMustahsil::Button1Click);
        ++row;
    }
    // The deduction amounts sit on rows 1 to 3 next to their rate buttons, between the gross total
    // and the grand total.
    totals->addWidget(DBEdit2, 1, 3);
    totals->addWidget(DBEdit3, 2, 3);
    totals->addWidget(DBEdit4, 3, 3);
    totals->addWidget(new QLabel(QStringLiteral("Genel Toplam        ="), this), 4, 0, 1, 3);
    totals->addWidget(DBEdit5, 4, 3);

    // Entry and the buttons.
    auto* bottomPanel = new GradientPanel(this);
    bottomPanel->setSettings(&m_shell.session().ini());
    layout->addWidget(bottomPanel);
    auto* bottom = new QHBoxLayout(bottomPanel);
    EditBarkod = MakeBarcodeBox(this);
    EditStokNo = MakeStockNoBox(this);
    BitBtn2 = PlainButton(QString(), this);
    SetButtonIcon(BitBtn2, "list-add", QStringLiteral("Ekle"));
    BitBtn2->setToolTip(QStringLiteral("Ctrl + E"));
    BitBtn1 = PlainButton(QStringLiteral("İptal"), this);
    BitBtn1->setToolTip(QStringLiteral("Esc"));
    BitBtn3 = PlainButton(QStringLiteral("Yazdır"), this);
    BitBtn3->setToolTip(QStringLiteral("Ctrl + Y"));
    BitBtn4 = PlainButton(QStringLiteral("Kaydet"), this);
    BitBtn4->setToolTip(QStringLiteral("Ctrl + K"));
    bottom->addWidget(EditBarkod);
    bottom->addWidget(EditStokNo);
    bottom->addWidget(BitBtn2);
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn3);
    bottom->addWidget(BitBtn4);

    PopupMenu1 = new QMenu(this);
    // Adds a context menu item that shows its keys. With the widget shortcut context the keys only
    // act while the menu has focus, so the same keys are also handled directly in eventFilter.
    auto addItem = [this](const QString& caption, const QKeySequence& keys, void (TFormMustahsil::*handler)()) {
        QAction* a = PopupMenu1->addAction(caption, this, handler);
        a->setShortcut(keys);
        a->setShortcutVisibleInContextMenu(true);
        a->setShortcutContext(Qt::WidgetShortcut); // the window's own keys run them
        return a;
    };
    addItem(QStringLiteral("Sil"), QKeySequence(Qt::Key_Delete), &TFormMustahsil::MenuItemSilClick);
    addItem(QStringLiteral("Ekle"), QKeySequence(Qt::CTRL | Qt::Key_E), &TFormMustahsil::BitBtn2Click);
    addItem(QStringLiteral("Yazdır"), QKeySequence(Qt::CTRL | Qt::Key_Y), &TFormMustahsil::BitBtn3Click);
    // Puts the grid columns back to their defaults and marks the layout changed so writeLayout
    // stores the reset on close.
    PopupMenu1->addAction(QStringLiteral("Kolonları Sıfırla"), this, [this] {
        m_gridLayout->reset(DBGrid1);
        m_layoutChanged = true;
    });
    addItem(QStringLiteral("İptal"), QKeySequence(Qt::Key_Escape), &TFormMustahsil::BitBtn1Click);
    addItem(QStringLiteral("Kaydet"), QKeySequence(Qt::CTRL | Qt::Key_K), &TFormMustahsil::BitBtn4Click);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });

    connect(BitBtn1, &QPushButton::clicked, this, &TFormMustahsil::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormMustahsil::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormMustahsil::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormMustahsil::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormMustahsil::BitBtn5Click);
    connect(Edit2, &QLineEdit::textChanged, this, &TFormMustahsil::headerEdited);
    connect(Edit4, &QLineEdit::textChanged, this, &TFormMustahsil::headerEdited);
    connect(DateTimePicker1, &DateBox::dateChanged, this, &TFormMustahsil::headerEdited);
    connect(DateTimePicker2, &QTimeEdit::timeChanged, this, &TFormMustahsil::headerEdited);
    connect(DateTimePicker3, &DateBox::dateChanged, this, &TFormMustahsil::headerEdited);
    // clicked fires only for a user's click, not for setChecked during loading, so the header
    // always counts as changed here. Ticking sets the due date to today and unticking clears it.
    connect(CheckBoxVade, &QCheckBox::clicked, this, [this](bool ticked) {
        if (m_state.mode != DocumentWindowMode::Delete) {
            DateTimePicker3->setEnabled(ticked);
            DateTimePicker3->setDate(ticked ? m_shell.session().today() : QDate());
        }
        ProducerHeaderChanged = true;
    });
    // Each change of the current row refills the line boxes.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFormMustahsil::currentLineChanged);
    // After a model reset the row signal is connected again, and UniqueConnection keeps it from
    // being connected twice when the old connection survived.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                &TFormMustahsil::currentLineChanged, Qt::UniqueConnection);
    });

    // Every child that exists at this point reports its events to eventFilter, which is where the
    // window's keys are handled.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // m_loading keeps headerEdited from treating the starting date and time as a change.
    m_loading = true;
    DateTimePicker1->setDate(m_shell.session().today());
    DateTimePicker2->setTime(QTime::currentTime());
    m_loading = false;

    m_gridLayout = std::make_unique<GridLayoutState>(GridSection);
    DBGrid1->setLayoutState(m_gridLayout.get());
    LoadFormLayout(m_shell.session().ini(), this, FormSection, GridSection, DBGrid1,
                   [this](const QString& t) { m_shell.ReportError(t); });
    // A width of zero or less stored for column 0 means no usable saved layout, so the default
    // widths are applied.
    if (m_shell.session().ini().ReadSettingInt(GridSection, QStringLiteral("0"), 0) <= 0) {
        const int widths[ColumnCount] = {80, 300, 85, 85, 100, 100};
        for (int c = 0; c < ColumnCount; ++c)
            DBGrid1->setColumnWidth(c, widths[c]);
    }
    // Loading the layout is not a change of it, so both flags are cleared and nothing is written
    // on close unless the user changes the layout later.
    m_gridLayout->changed = false;
    m_layoutChanged = false;
    // Fills the total boxes (all zero with no lines yet) and sets up the line boxes.
    RecomputeTotals();

    // The focus goes where the settings say a person starts.
    FocusOnShow(*this, [this]() -> QWidget* {
        if (m_state.mode == DocumentWindowMode::Delete)
            return BitBtn4;
        switch (m_shell.session().settings().FistImlecKonum) {
        case 0:
            return DateTimePicker1->textBox();
        case 1:
            return DBGrid1;
        case 2:
            return EditStokNo->isEnabled() ? static_cast<QWidget*>(EditStokNo) : BitBtn4;
        default:
            return EditBarkod->isEnabled() ? static_cast<QWidget*>(EditBarkod) : BitBtn4;
        }
    });
}

void TFormMustahsil::applyMode()
{
    // A dispatch note has no account row and no due date.
    const bool receipt = m_state.table == DocumentTable::Fatura;
    for (QWidget* w : std::initializer_list<QWidget*>{Label10, Edit2, DateTimePicker3, CheckBoxVade})
        w->setVisible(receipt);
    if (m_state.mode == DocumentWindowMode::New) {
        m_loading = true;
        // A new document gets an account description built from its code and table, under
        // m_loading so it is not counted as a user edit.
        Edit2->setText(ProducerAccountText(m_state.nextCode, m_state.table));
        m_loading = false;
    }
    if (m_state.mode == DocumentWindowMode::Delete) {
        // Delete mode freezes every input and leaves only the save button, which now reads SİL,
        // and İptal.
        for (QWidget* w : std::initializer_list<QWidget*>{DateTimePicker1, DateTimePicker2, CheckBoxVade, Edit1, Edit2,
                                                          Edit4, DateTimePicker3, EditBarkod, EditStokNo, DBEdit6,
                                                          DBEdit8, BitBtn2, Button1, Button2, Button3})
            w->setEnabled(false);
        SetButtonIcon(BitBtn4, "edit-delete", QStringLiteral("SİL"));
    }
    // Whatever applyMode filled in is the starting state, not a change.
    ProducerHeaderChanged = false;
    ProducerLinesChanged = false;
}

void TFormMustahsil::setRates(const ProducerRates& rates)
{
    Button1->setText(ProducerRateText(rates.stopaj));
    Button2->setText(ProducerRateText(rates.sgk));
    Button3->setText(ProducerRateText(rates.borsa));
}

ProducerRates TFormMustahsil::rates() const
{
    const ProducerRates defaults;
    // Each rate whose caption cannot be parsed falls back to its own default, so one bad caption
    // does not affect the other two.
    return {ParseProducerRate(Button1->text()).value_or(defaults.stopaj),
            ParseProducerRate(Button2->text()).value_or(defaults.sgk),
            ParseProducerRate(Button3->text()).value_or(defaults.borsa)};
}

void TFormMustahsil::loadDocument(const LoadedProducerDocument& loaded)
{
    const LoadedDocument& document = loaded.document;
    m_loading = true;
    // The lines are copied into the model under m_loading, and RecomputeTotals below shows them.
    m_model->lines() = document.lines;
    // The loaded data is kept for SaveChangedProducerDocument and DeleteProducerDocument.
    m_loaded = document.loaded;
    m_account = document.header.cariId;
    setRates(loaded.rates);
    Edit1->setText(document.header.unvan);
    Edit4->setText(document.header.description);
    DateTimePicker1->setDate(document.header.tarih);
    DateTimePicker2->setTime(document.header.saat);
    // Only a receipt has an account description and a due date. The due date box is editable only
    // when a due date exists and the document is not being deleted.
    if (m_state.table == DocumentTable::Fatura) {
        Edit2->setText(document.header.accountDescription);
        CheckBoxVade->setChecked(document.header.vade.has_value());
        DateTimePicker3->setEnabled(document.header.vade.has_value() && m_state.mode != DocumentWindowMode::Delete);
        DateTimePicker3->setDate(document.header.vade.value_or(QDate()));
    }
    m_loading = false;
    RecomputeTotals();
    // Loading ends with both flags clear, so a changed save that touches nothing is dropped in
    // save.
    ProducerHeaderChanged = false;
    ProducerLinesChanged = false;
}

void TFormMustahsil::loadConversion(const LoadedProducerDocument& note, const QString& description)
{
    m_loading = true;
    m_model->lines() = note.document.lines;
    m_account = note.document.header.cariId;
    setRates(note.rates);
    Edit1->setText(note.document.header.unvan);
    DateTimePicker1->setDate(note.document.header.tarih);
    DateTimePicker2->setTime(note.document.header.saat);
    // The description comes from the caller and replaces the note's own one.
    Edit4->setText(description);
    m_loading = false;
    RecomputeTotals();
    // A conversion takes the note's lines, rates and account as they are, so those and every way
    // of adding lines are locked. Date, time and the descriptions stay editable.
    for (QWidget* w : std::initializer_list<QWidget*>{Button1, Button2, Button3, Edit1, DBGrid1, EditBarkod, EditStokNo,
                                                      BitBtn2, DBEdit6, DBEdit8})
        w->setEnabled(false);
}

bool TFormMustahsil::lineEditPending() const
{
    return BitBtn5->isEnabled();
}

void TFormMustahsil::headerEdited()
{
    if (!m_loading)
        ProducerHeaderChanged = true;
}

// Whatever changes the lines or the rates changes the amounts of the header
// and of the account row too.
void TFormMustahsil::bothChanged()
{
    ProducerHeaderChanged = ProducerLinesChanged = true;
}

void TFormMustahsil::report(const QString& tag, const std::exception& e)
{
    m_shell.ReportError(tag, e);
}

// Returns true after showing the message when an unapplied line edit exists, and the caller then
// drops its action.
bool TFormMustahsil::refusePendingEdit()
{
    if (!lineEditPending())
        return false;
    Information(PendingEditMessage, this);
    return true;
}

// Returns true, after a beep and a four-second notification, when the grand total has reached the
// document limit. The check is at or above the limit, so a total equal to it already blocks.
bool TFormMustahsil::MemToplamBuyukluguKontrol()
{
    if (m_totals.genelToplam < DocumentLimits::Total)
        return false;
    QApplication::beep();
    m_shell.ShowTimedNotification(4000, QStringLiteral("EKLEME YAPILMADI!"), DocumentText::TotalLimit);
    return true;
}

// --- lines ----------------------------------------------------------------------

void TFormMustahsil::RecomputeTotals()
{
    // The current row's sn is remembered so the same line can be selected again after the totals
    // and the model are refreshed.
    const int row = DBGrid1->currentIndex().row();
    const qint64 keep = row >= 0 && row < int(lines().size()) ? lines()[size_t(row)].sn.value_or(0) : 0;
    try {
        // If the computation throws, the error is reported and the previous totals stay on screen.
        m_totals = RecomputeProducerTotals(lines(), rates());
    } catch (const std::exception& e) {
        report(QStringLiteral("fmutoh_"), e);
    }
    m_model->changed();
    const QString currency = m_shell.session().settings().ParaBirimi;
    DBEdit1->setText(m_totals.toplam.toDisplay(currency));
    DBEdit2->setText(m_totals.stopaj.toDisplay(currency));
    DBEdit3->setText(m_totals.sgk.toDisplay(currency));
    DBEdit4->setText(m_totals.borsa.toDisplay(currency));
    DBEdit5->setText(m_totals.genelToplam.toDisplay(currency));
    // Picks the row to select again. Example: row 3 with sn 17 was current and row 1 was deleted,
    // so sn 17 is found at index 2. If sn 17 itself is gone and three lines remain, the row
    // becomes min(3, 2) = 2. With no current row it falls back to row 0.
    int back = -1;
    for (size_t i = 0; i < lines().size() && back < 0; ++i)
        if (keep > 0 && lines()[i].sn.value_or(0) == keep)
            back = int(i);
    if (back < 0 && !lines().empty())
        back = row >= 0 ? std::min(row, int(lines().size()) - 1) : 0;
    if (back >= 0)
        DBGrid1->selectRow(back);
    // Any pending line edit is dropped: the Uygula button goes off and currentLineChanged refills
    // the boxes from the selected line, replacing values that were typed but not applied.
    m_editedRow = -1;
    BitBtn5->setEnabled(false);
    currentLineChanged();
}

void TFormMustahsil::AddStockLine(const FoundStock& stock)
{
    try {
        // A stock without a positive ID adds nothing.
        if (stock.ID <= 0)
            return;
        // The line is added against the current rates and lines, and the result says whether it
        // was refused, whether a campaign caused the refusal and which row holds the line.
        const ProducerLineResult added =
            AddProducerStockLine(*m_shell.session().db(), m_state, stock, rates(), lines());
        // A refused line clears both entry boxes. A campaign refusal gets a warning, and any other
        // refusal gets the same notice as the total limit.
        if (added.outcome == StockLineOutcome::Refused) {
            EditBarkod->clear();
            EditStokNo->clear();
            if (added.campaign) {
                Warning(ProducerText::CampaignRefused, this);
                return;
            }
            QApplication::beep();
            m_shell.ShowTimedNotification(4000, QStringLiteral("EKLEME YAPILMADI!"), DocumentText::TotalLimit);
            return;
        }
        EditBarkod->clear();
        EditStokNo->clear();
        bothChanged();
        RecomputeTotals();
        // Selects the row of the new line, overriding the row RecomputeTotals selected again.
        if (added.row >= 0)
            DBGrid1->selectRow(added.row);
    } catch (const std::exception& e) {
        report(QStringLiteral("fmuash_"), e);
    }
}

bool TFormMustahsil::entryKey(QLineEdit* box, QKeyEvent* key)
{
    // Returns true when the key is consumed. Keys without text (arrows, Tab) always pass through.
    // After that a pending edit or Delete mode swallows the key. In an empty box the key is typed
    // normally. Once the total limit is reached nothing more can be typed. Any other printable key
    // is typed, and only Enter looks up the box text.
    if (key->text().isEmpty() && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false; // moving the caret, Tab
    if (refusePendingEdit())
        return true;
    if (m_state.mode == DocumentWindowMode::Delete)
        return true;
    if (box->text().trimmed().isEmpty())
        return false;
    if (MemToplamBuyukluguKontrol())
        return true;
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    findAndAdd(box, box == EditBarkod);
    return true;
}

void TFormMustahsil::findAndAdd(QLineEdit* box, bool barcode)
{
    try {
        // A barcode is looked up as typed (letters, leading zeros).
        const QString text = barcode ? box->text() : box->text().trimmed();
        const std::optional<FoundStock> stock =
            FindStock(*m_shell.session().db(), barcode ? QStringLiteral("Barkod") : QStringLiteral("StokNo"), text);
        // The box is cleared whether or not the stock was found.
        box->clear();
        if (stock) {
            AddStockLine(*stock);
            return;
        }
        QApplication::beep();
        // An unknown barcode: a new stock card that carries it.
        if (barcode)
            OpenStockCard(m_shell, 0, 1, text.trimmed());
    } catch (const std::exception& e) {
        report(barcode ? QStringLiteral("fmue3kp_") : QStringLiteral("fmsnkp_"), e);
    }
}

void TFormMustahsil::BitBtn2Click()
{
    try {
        // The add button is disabled in Delete mode and in a conversion, so Ctrl+E and the menu
        // item do nothing there either.
        if (refusePendingEdit() || !BitBtn2->isEnabled())
            return;
        PickStock(m_shell, [this](TFormCariStokGoster&, qint64 stockId) {
            // The chosen stock is looked up again by the StokNo field, using its ID as the text,
            // and added like a typed one. The focus then goes back to the barcode box.
            if (const std::optional<FoundStock> stock =
                    FindStock(*m_shell.session().db(), QStringLiteral("StokNo"), QString::number(stockId)))
                AddStockLine(*stock);
            EditBarkod->setFocus();
            return true;
        });
    } catch (const std::exception& e) {
        report(QStringLiteral("fmubb2c_"), e);
    }
}

void TFormMustahsil::MenuItemSilClick()
{
    try {
        // The grid is disabled in a conversion, so neither Delete nor the menu can remove a line
        // from a converted note.
        if (m_state.mode == DocumentWindowMode::Delete || !DBGrid1->isEnabled())
            return;
        const int row = DBGrid1->currentIndex().row();
        if (row < 0 || row >= int(lines().size()))
            return;
        // RecomputeTotals after the erase selects the nearest remaining row.
        lines().erase(lines().begin() + row);
        RecomputeTotals();
        DBGrid1->setFocus();
        bothChanged();
    } catch (const std::exception& e) {
        report(QStringLiteral("fmumisc_"), e);
    }
}

void TFormMustahsil::currentLineChanged()
{
    // A pending edit is first written into the row it was typed for, so moving to another row does
    // not lose it.
    if (lineEditPending())
        storeEditedLine();
    const int row = DBGrid1->currentIndex().row();
    const DocumentLine* line = row >= 0 && row < int(lines().size()) ? &lines()[size_t(row)] : nullptr;
    // m_loading is saved and restored rather than cleared, since this also runs from inside
    // loadDocument and RecomputeTotals.
    const bool wasLoading = m_loading;
    m_loading = true;
    // With no current row, or past the end, all boxes are emptied.
    DBEdit8->setValue(line ? line->mi : std::nullopt);
    DBEdit8->setPrice(line ? line->bif : std::nullopt);
    DBEdit6->setValue(line ? line->bif : std::nullopt);
    DBEdit6->setQuantity(line ? line->mi : std::nullopt);
    m_loading = wasLoading;
    // The edited row follows the current row only while no edit is pending.
    m_editedRow = lineEditPending() ? m_editedRow : row;
}

void TFormMustahsil::storeEditedLine()
{
    // An out-of-range edited row, for example after lines were removed, stores nothing.
    if (m_editedRow < 0 || m_editedRow >= int(lines().size()))
        return;
    DocumentLine& line = lines()[size_t(m_editedRow)];
    line.mi = DBEdit8->value();
    line.bif = DBEdit6->value();
}

void TFormMustahsil::editKeyDown()
{
    // The first key that changes a box ties the edit to the current row and enables Uygula. With
    // no current row nothing becomes pending.
    if (m_editedRow < 0)
        m_editedRow = DBGrid1->currentIndex().row();
    if (m_editedRow >= 0)
        BitBtn5->setEnabled(true);
}

void TFormMustahsil::BitBtn5Click()
{
    // Writes the box values into the line, marks both parts changed and recomputes, which also
    // clears the pending state.
    storeEditedLine();
    bothChanged();
    RecomputeTotals();
}

void TFormMustahsil::Button1Click()
{
    try {
        // The dialog starts from the current captions and, when accepted, writes its values back
        // into them, from which rates() reads them.
        TFormMustahsilOran dialog(m_shell, Button1->text(), Button2->text(), Button3->text(), this);
        ExecModal(dialog);
        if (dialog.accepted()) {
            Button1->setText(dialog.rateText(0));
            Button2->setText(dialog.rateText(1));
            Button3->setText(dialog.rateText(2));
        }
        // Whichever way it closed, the document counts as changed.
        RecomputeTotals();
        bothChanged();
    } catch (const std::exception& e) {
        report(QStringLiteral("fmub1c_"), e);
    }
}

void TFormMustahsil::Edit1Click()
{
    try {
        // The account box is disabled in Delete mode and in a conversion, so neither a click nor
        // F6 can change the account there.
        if (!Edit1->isEnabled())
            return;
        // A cancelled pick leaves the account and the flags as they were.
        if (const std::optional<PickedAccount> picked = PickAccount(m_shell)) {
            m_account = picked->id;
            Edit1->setText(picked->unvan);
            ProducerHeaderChanged = true;
        }
    } catch (const std::exception& e) {
        report(QStringLiteral("fmue1c_"), e);
    }
}

// --- print ------------------------------------------------------------------------

void TFormMustahsil::BitBtn3Click()
{
    // Only lines that have an sn count. Printing needs at least one such line and an account, and
    // an unapplied edit blocks it.
    if (std::none_of(lines().begin(), lines().end(), [](const DocumentLine& l) { return l.sn; })) {
        Information(DocumentText::NoLines, this);
        return;
    }
    if (Edit1->text().isEmpty()) {
        Information(DocumentText::AccountEmpty, this);
        return;
    }
    if (refusePendingEdit())
        return;
    // The print button stays disabled during the preview and is enabled again afterwards, whether
    // or not the report failed.
    BitBtn3->setEnabled(false);
    try {
        const QString currency = m_shell.session().settings().ParaBirimi;
        const QString word =
            m_state.table == DocumentTable::Fatura ? QStringLiteral("Fatura") : QStringLiteral("İrsaliye");
        // The title combines the kind name and the table word, for example kind "X" on a receipt
        // gives "X ( Fatura ) ".
        const QString title = QStringLiteral("%1 ( %2 ) ").arg(m_state.kindName, word);
        ListReport r;
        r.title = r.heading = title;
        r.infoLines = {{QStringLiteral("Cari No"), m_account ? QString::number(*m_account) : QString()},
                       {QStringLiteral("Cari Ünvan"), Edit1->text()},
                       {QStringLiteral("İşlem Kodu"), QString::number(m_state.code())}};
        // Relative column widths in Column order. The description and unit columns are
        // left-aligned and the numeric ones right-aligned.
        const double weights[ColumnCount] = {0.8, 3.0, 0.85, 0.85, 1.0, 1.0};
        for (int c = 0; c < ColumnCount; ++c) {
            const bool right = c != ColAc && c != ColBi;
            r.columns.push_back({m_model->headerData(c, Qt::Horizontal).toString(), weights[c],
                                 right ? Qt::AlignRight : Qt::AlignLeft});
        }
        // Cells come from the model's display data, so the print shows the same texts as the grid.
        for (int row = 0; row < m_model->rowCount(); ++row) {
            QStringList cells;
            for (int c = 0; c < ColumnCount; ++c)
                cells << m_model->data(m_model->index(row, c)).toString();
            r.rows.push_back(cells);
        }
        // The footer carries only the gross total, not the deductions or the grand total.
        r.footer.push_back({QStringLiteral("Toplam ="), m_totals.toplam.toDisplay(currency), true});
        previewListReport(r, this, [](QDialog& d) { return ExecModal(d); });
    } catch (const std::exception& e) {
        Information(QStringLiteral("Rapor Görüntülenemiyor!"), this);
        report(QStringLiteral("fmubb3c_"), e);
    }
    BitBtn3->setEnabled(true);
}

// --- save ---------------------------------------------------------------------------

DocumentHeader TFormMustahsil::headerOfWindow() const
{
    DocumentHeader h;
    h.tarih = DateTimePicker1->date();
    h.saat = DateTimePicker2->time();
    h.cariId = m_account;
    h.unvan = Edit1->text();
    h.accountDescription = Edit2->text().trimmed();
    h.description = Edit4->text().trimmed();
    // A due date is stored only for a receipt whose checkbox is ticked and whose date is valid.
    // Otherwise vade stays empty.
    if (m_state.table == DocumentTable::Fatura && CheckBoxVade->isChecked() && DateTimePicker3->date().isValid())
        h.vade = DateTimePicker3->date();
    return h;
}

void TFormMustahsil::BitBtn4Click()
{
    // Also guards Ctrl+K and the menu item while the button is disabled, for example while a save
    // is running.
    if (!BitBtn4->isEnabled())
        return;
    if (Edit1->text().isEmpty()) {
        Information(DocumentText::AccountEmpty, this);
        return;
    }
    if (refusePendingEdit())
        return;
    // With no line that has an sn, the save silently does nothing.
    if (std::none_of(lines().begin(), lines().end(), [](const DocumentLine& l) { return l.sn; }))
        return;
    // The button is disabled before the save, so a second click or Ctrl+K cannot start another
    // one.
    BitBtn4->setEnabled(false);
    save();
}

void TFormMustahsil::save()
{
    Database& db = *m_shell.session().db();
    DocumentSaveServices services;
    services.payment = m_services.payment;
    services.paymentOnSave = m_shell.session().settings().OdemeOto;
    services.today = m_shell.session().today();
    // The error tag is switched to the mode's own one inside the work below, before that mode's
    // save runs.
    QString tag = QStringLiteral("fmubb4c_");
    const bool closes = RunDocumentSave(m_shell, this, BitBtn4, tag, m_cancelled, [&] {
        const DocumentHeader header = headerOfWindow();
        const ProducerRates r = rates();
        // A new document is written through the posting, and whether the save also handled a
        // conversion is kept for ConvertProducerDispatchToReceipt.
        if (m_state.mode == DocumentWindowMode::New) {
            const DocumentSaveResult result =
                m_posting.run([&] { return SaveNewProducerDocument(db, m_state, header, lines(), r, services); });
            m_conversionSaved = result.conversionSaved;
        } else if (m_state.mode == DocumentWindowMode::Change) {
            tag = QStringLiteral("11kd_");
            // A change that the table and status refuse, or one with neither flag set, is marked
            // cancelled without writing anything. Otherwise both flags are passed on so the save
            // knows which parts changed.
            if (const std::optional<QString> refusal = DocumentChangeRefusal(m_state.table, m_state.editedStatus)) {
                Information(*refusal, this);
                m_cancelled = true;
            } else if (!ProducerHeaderChanged && !ProducerLinesChanged) {
                m_cancelled = true;
            } else {
                m_posting.run([&] {
                    SaveChangedProducerDocument(db, m_state, header, lines(), r, m_loaded, ProducerHeaderChanged,
                                                ProducerLinesChanged, services);
                });
            }
        } else {
            tag = QStringLiteral("fmuks_");
            // A delete that the table and status refuse, or that the user does not confirm, is
            // marked cancelled.
            if (const std::optional<QString> refusal = DocumentDeleteRefusal(m_state.table, m_state.editedStatus)) {
                Information(*refusal, this);
                m_cancelled = true;
            } else if (!WarningOkCancel(DocumentText::DeleteQuestion, this)) {
                m_cancelled = true;
            } else {
                m_posting.run([&] { DeleteProducerDocument(db, m_state, m_loaded, services.today); });
            }
        }
    });
    // The window closes only when RunDocumentSave says so.
    if (closes)
        closeAfterSave();
}

void TFormMustahsil::closeAfterSave()
{
    // Clearing m_unsaved keeps closeEvent from marking a saved window as cancelled.
    m_unsaved = false;
    close();
}

void TFormMustahsil::BitBtn1Click()
{
    // İptal and Escape both end here, so the opener does not commit the posting.
    m_cancelled = true;
    close();
}

// --- closing and layout -----------------------------------------------------------

void TFormMustahsil::writeLayout()
{
    GridLayoutState* grid = DBGrid1->layoutState();
    // Writes only when the window was resized, the columns were reset, the grid was wheeled or its
    // own layout state reports a change.
    if (!m_layoutChanged && !(grid && grid->changed))
        return;
    SaveFormLayout(m_shell.session().ini(), this, FormSection, GridSection, DBGrid1,
                   [this](const QString& t) { m_shell.ReportError(t); });
}

void TFormMustahsil::closeEvent(QCloseEvent* event)
{
    // The flags are cleared on every close, saved or not.
    ProducerHeaderChanged = false;
    ProducerLinesChanged = false;
    writeLayout();
    // Closed by the title bar or Esc: nothing is stored.
    if (m_unsaved)
        m_cancelled = true;
    QDialog::closeEvent(event);
}

void TFormMustahsil::resizeEvent(QResizeEvent* event)
{
    // Resizes before the window is shown, such as restoring a saved size, do not count as a layout
    // change.
    if (isVisible())
        m_layoutChanged = true;
    QDialog::resizeEvent(event);
}

bool TFormMustahsil::eventFilter(QObject* watched, QEvent* event)
{
    // Escape in any watched widget cancels the window.
    if (TakeEscapeOnRelease(event, [this] { BitBtn1Click(); }))
        return true;
    MarkEntryFocus(watched, event, EditBarkod);
    MarkEntryFocus(watched, event, EditStokNo);
    MarkEntryFocus(watched, event, DBGrid1, Panel5);
    // A mouse release on the account box opens the picker and is swallowed.
    if (event->type() == QEvent::MouseButtonRelease && watched == Edit1) {
        Edit1Click();
        return true;
    }
    // Hovering over an enabled, visible save button moves the focus onto it.
    if (event->type() == QEvent::Enter && watched == BitBtn4 && BitBtn4->isEnabled() && BitBtn4->isVisible())
        BitBtn4->setFocus();
    // Wheeling over the grid counts as a layout change, so the layout is written on close.
    if (event->type() == QEvent::Wheel && watched == DBGrid1->viewport())
        m_layoutChanged = true;
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The date and time come from their drop-downs only.
    if ((watched == DateTimePicker1->textBox() || watched == DateTimePicker2) && !key->text().isEmpty())
        return true;
    // The Ctrl keys work from any watched widget. Ctrl+Space shows the number of lines.
    if (key->modifiers() & Qt::ControlModifier) {
        switch (key->key()) {
        case Qt::Key_E:
            BitBtn2Click();
            return true;
        case Qt::Key_Y:
            BitBtn3Click();
            return true;
        case Qt::Key_K:
            BitBtn4Click();
            return true;
        case Qt::Key_Space:
            Information(QString::number(lines().size()), this);
            return true;
        default:
            break;
        }
    }
    if (key->key() == Qt::Key_F6) {
        Edit1Click();
        return true;
    }
    // Delete removes a line only while the grid has focus, so Delete inside a text box still edits
    // its text.
    if (watched == DBGrid1 && key->key() == Qt::Key_Delete) {
        MenuItemSilClick();
        return true;
    }
    // In the entry boxes a key not consumed by entryKey goes to the normal handling and is typed.
    if (watched == EditBarkod || watched == EditStokNo)
        return entryKey(static_cast<QLineEdit*>(watched), key) || QDialog::eventFilter(watched, event);
    if (watched == DBEdit6 || watched == DBEdit8) {
        // Enter in a line box applies a pending edit and is always swallowed, so it never reaches
        // a default button.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (lineEditPending())
                BitBtn5Click();
            return true;
        }
        // Only keys that can change the text start a pending edit. Arrows and Tab do not.
        if (!key->text().isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
            editKeyDown();
    }
    return QDialog::eventFilter(watched, event);
}

// --- openers ----------------------------------------------------------------------

void OpenNewProducerDocument(Shell& shell, const DocumentWindowServices& services, int kind)
{
    // Kinds that are not producer kinds open nothing.
    if (!isProducerKind(kind))
        return;
    try {
        const DocumentState state = NewDocumentState(kind, 0); // the window reads the next code
        // The posting holds the window's writes until commit, which happens only after a save that
        // was not cancelled.
        OpenerPosting posting(*shell.session().db());
        TFormMustahsil window(shell, state, posting, services);
        window.setWindowTitle(state.kindName + QStringLiteral(" Ekle"));
        ExecModal(window);
        // A cancelled window commits nothing and only refreshes the views.
        if (window.cancelled()) {
            shell.RefreshViews();
            return;
        }
        posting.commit();
        RelocateDocumentList(shell, state.table, RelocatePosition::Last, 0, 0);
    } catch (const std::exception& e) {
        shell.ReportFailure(QStringLiteral("1mue__"), e, shell.mainWidget());
    }
}

void OpenExistingProducerDocument(Shell& shell, const DocumentWindowServices& services, DocumentTable table,
                                  qint64 id, const QString& mode)
{
    // A document that cannot be loaded opens no window.
    const std::optional<LoadedProducerDocument> document = LoadProducerDocument(*shell.session().db(), table, id);
    if (!document)
        return;
    const DocumentState state = ExistingDocumentState(document->document, table, mode);
    OpenerPosting posting(*shell.session().db());
    TFormMustahsil window(shell, state, posting, services);
    window.setWindowTitle(state.kindName + QLatin1Char(' ') + mode);
    // Loading runs after the constructor, so the values fill widgets that applyMode has already
    // set up for the mode.
    window.loadDocument(*document);
    ExecModal(window);
    if (window.cancelled())
        return; // the posting rolls back whatever it holds
    posting.commit();
    // After a delete the list is moved to the deleted document's place, and otherwise it is
    // refreshed at the same code.
    RelocateDocumentList(shell, table,
                         mode == DocumentWindowMode::Delete ? RelocatePosition::Deleted : RelocatePosition::Refresh,
                         document->document.kod, 0);
}

void ConvertProducerDispatchToReceipt(Shell& shell, const DocumentWindowServices& services)
{
    try {
        ListTab* list = DocumentList(shell, DocumentTable::Irsaliye);
        // Works only on the line selected in the dispatch note list, and does nothing when none is
        // selected.
        if (!list || list->currentId() <= 0)
            return;
        Database& db = *shell.session().db();
        const std::optional<LoadedProducerDocument> note = LoadProducerDocument(db, DocumentTable::Irsaliye,
                                                                                list->currentId());
        if (!note)
            return;
        const DocumentState state = ProducerConversionState(note->document);
        const qint64 kod = note->document.kod;
        // The note's account is the one chosen: the print and the payment name it.
        shell.session().SelectedCariID = note->document.header.cariId.value_or(0);
        shell.session().SelectedCariUnvan = note->document.header.unvan;
        OpenerPosting posting(db);
        TFormMustahsil window(shell, state, posting, services);
        window.setWindowTitle(ProducerConversionCaption(state.kind));
        window.loadConversion(*note, ConversionDescription(Converter::ToInvoice, DocumentTable::Irsaliye, kod));
        ExecModal(window);
        // Goes on when the window was not cancelled, or when it was closed by a save.
        if (window.cancelled() && !window.closedBySave())
            return;
        // The note is marked converted and committed only when the window reports that the
        // receipt's save succeeded. Otherwise an error is reported and nothing is committed.
        if (window.conversionSaved()) {
            // The note is marked in the posting of its receipt.
            posting.run([&] { MarkProducerNoteConverted(db, kod); });
            posting.commit();
        } else {
            shell.ReportError(QStringLiteral("1mfaAktrHata_"));
        }
        // The dispatch note list is refreshed at the note's id so the note's new state shows.
        RelocateDocumentList(shell, DocumentTable::Irsaliye, RelocatePosition::Refresh, 0, note->document.id);
    } catch (const DocumentRefused& refused) {
        Information(refused.message(), shell.mainWidget());
    } catch (const std::exception& e) {
        shell.ReportFailure(QStringLiteral("1mfa_"), e, shell.mainWidget());
    }
}

} // namespace ferlo
