/*
 * Runs the entry window for an invoice or a dispatch note: a header (account, descriptions, date,
 * time, optional due date), a grid of lines, the current line's edit boxes, and stock-number and
 * barcode boxes that find a stock and add it as a line. The lines live in the model's vector and
 * are edited through lines(). Every change ends in RecomputeTotals, which recomputes the total,
 * resets the model and puts the cursor back. An edit in the line boxes stays pending, with the
 * Uygula button enabled, until applied; most commands refuse to run while it is pending. Saving
 * takes the new, change or delete path by the window's mode and runs inside the opener's posting.
 */
#include "stock_docs/windows/TForm11.h"

#include "accounts/windows/AccountPicker.h"
#include "reports/ListReportPrinter.h"
#include "session/Session.h"
#include "stock_docs/StockLookup.h"
#include "stock_docs/windows/StockPicker.h"
#include "stock_docs/windows/TFormStok.h"
#include "store/Database.h"
#include "store/Posting.h"
#include "store/Sequences.h"
#include "store/Values.h"
#include "ui/DateBox.h"
#include "ui/Layouts.h"
#include "ui/Messages.h"
#include "ui/NotificationPopup.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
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
#include <QTimer>
#include <QVBoxLayout>

namespace ferlo {

namespace {

const QString PendingEditMessage = QStringLiteral("Öncelikle Satırda Yapılan Değişikliği Uygulayınız.");
const QString FormSection = QStringLiteral("FIST");
const QString GridSection = QStringLiteral("FISTGrd");
// The light blue of a box or grid that has the focus (BGR 0xF0CAA6).
const char* const FocusColour = "background: #A6CAF0;";

// The column order is shared by the model's default fields, the default widths in buildWindow and
// the print captions. ColumnCount is their number, nine.
enum Column { ColSn, ColAc, ColMi, ColBi, ColBif, ColIn, ColK, ColKd, ColT, ColumnCount };

// The text a key would leave in `box`, typed over its selection.
QString textAfterTyping(const QLineEdit& box, QChar c)
{
    // If there is a selection, it is replaced by the key; otherwise the key is inserted at the
    // cursor, since the replaced length is zero. Example: "12,5" with the cursor at 2 and '3'
    // typed gives "123,5".
    QString after = box.text();
    after.replace(box.hasSelectedText() ? box.selectionStart() : box.cursorPosition(), box.selectedText().size(), c);
    return after;
}

// The amount a quantity and a price make, refused above the line limit.
bool productWithinLimit(const std::optional<Quantity>& quantity, const std::optional<Money>& price)
{
    // Only a line that has both a quantity and a price is checked. A missing one passes.
    if (!quantity || !price)
        return true;
    return LineAmountWithin(*quantity, *price, DocumentLimits::LineProduct).has_value();
}

// A digit typed into a box whose text holds a number: one comma, at most 10
// characters (a further digit beeps).
bool typedNumberShape(const QLineEdit& box, QChar c, int decimals)
{
    // Anything but a digit or a comma is refused without a beep.
    if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char(','))
        return false;
    const QString after = textAfterTyping(box, c);
    // A second comma is refused, counted in the text as it would be after the key.
    if (after.count(QLatin1Char(',')) > 1)
        return false;
    // The length check is skipped for a comma and reads the text as it stands before the key.
    if (c != QLatin1Char(',') && box.text().size() > 10) {
        QApplication::beep();
        return false;
    }
    const qsizetype comma = after.indexOf(QLatin1Char(','));
    // The decimals are counted after the comma. Example with decimals 3: "1,2345" has its comma at
    // 1 and size 6, and 6-1-1=4 is more than 3, so it is refused.
    return comma < 0 || after.size() - comma - 1 <= decimals;
}

} // namespace

// --- the lines ----------------------------------------------------------------

DocumentLinesModel::DocumentLinesModel(QString currency, QObject* parent)
    : DocumentLinesModel(std::move(currency), {Sn, Ac, Mi, Bi, Bif, In, K, Kd, T}, parent)
{
}

// m_fields chooses which fields show and in what order. Each column index maps through it to a
// Field, and m_currency formats the price and the amount.
DocumentLinesModel::DocumentLinesModel(QString currency, std::vector<Field> fields, QObject* parent)
    : QAbstractTableModel(parent), m_currency(std::move(currency)), m_fields(std::move(fields))
{
}

void DocumentLinesModel::changed()
{
    // A full reset, because callers edit the vector in place through lines() and the views must be
    // told afterwards. The reset also drops the grid's selection, which RecomputeTotals restores.
    beginResetModel();
    endResetModel();
}

int DocumentLinesModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: an index with a valid parent has no rows or columns.
    return parent.isValid() ? 0 : int(m_lines.size());
}

int DocumentLinesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant DocumentLinesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_lines.size()) || index.column() >= int(m_fields.size()))
        return QVariant();
    const DocumentLine& l = m_lines[size_t(index.row())];
    const Field field = m_fields[size_t(index.column())];
    if (role == Qt::TextAlignmentRole) {
        // The description, unit and KDV state are left-aligned; every other field is a number and
        // is right-aligned. This is the same split the print uses.
        const bool number = field != Ac && field != Bi && field != Kd;
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (field) {
    case Sn:
        // A line without a stock number shows an empty cell.
        return l.sn ? QVariant(*l.sn) : QVariant();
    case Ac:
        return l.ac;
    case Mi:
        return l.mi ? l.mi->toDisplay() : QString();
    case Bi:
        return l.bi;
    case Bif:
        return l.bif ? l.bif->toDisplay(m_currency) : QString();
    case In:
        return l.in ? l.in->toDisplay() : QString();
    case K:
        return l.k;
    case Kd:
        return l.kd;
    case T:
        // The amount is not optional, so every line shows one, even a zero.
        return l.t.toDisplay(m_currency);
    }
    return QVariant();
}

QVariant DocumentLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const captions[] = {"Stok No",   "Açıklama", "Miktar",    "Birim", "Birim Fiyat",
                                           "İndirim %", "KDV",      "KDV Durum", "Tutar"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < int(m_fields.size()))
        return QString::fromUtf8(captions[m_fields[size_t(section)]]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// --- the entry boxes ------------------------------------------------------------

QLineEdit* MakeStockNoBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setAlignment(Qt::AlignRight);
    box->setPlaceholderText(QStringLiteral("Stok No"));
    // Digits only; an empty text passes the validator.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    return box;
}

QLineEdit* MakeBarcodeBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    // A barcode box takes any characters, up to 25.
    box->setMaxLength(25);
    box->setAlignment(Qt::AlignRight);
    box->setPlaceholderText(QStringLiteral("Barkod"));
    return box;
}

// It reacts only to focus-in and focus-out of `box`, and it never consumes the event. `marked`
// lets the grid's focus colour its panel instead of the grid itself.
void MarkEntryFocus(QObject* watched, const QEvent* event, QWidget* box, QWidget* marked)
{
    if (watched != box || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
        return;
    (marked ? marked : box)->setStyleSheet(event->type() == QEvent::FocusIn ? QString::fromLatin1(FocusColour)
                                                                            : QString());
}

// --- the line boxes -------------------------------------------------------------

DocumentQuantityBox::DocumentQuantityBox(QWidget* parent) : NumberBox(parent)
{
    setAlignment(Qt::AlignRight);
    connect(this, &QLineEdit::textChanged, this, [this] {
        // Text the box wrote itself leaves the value alone. Typed text forgets that text and is
        // parsed anew, so an unreadable text leaves no value.
        if (showsOwnText())
            return;
        forgetOwnText();
        m_value = ReadTypedValue<Quantity>(text());
    });
}

void DocumentQuantityBox::setValue(const std::optional<Quantity>& value)
{
    m_value = value;
    // A box that has the focus shows the editing form of the value.
    showValue(hasFocus());
}

QString DocumentQuantityBox::valueText(bool editing) const
{
    if (!m_value)
        return QString();
    // The editing form drops the dots of the display form. That leaves only the digits and the
    // comma that typedNumberShape accepts.
    return editing ? m_value->toDisplay().remove(QLatin1Char('.')) : m_value->toDisplay();
}

bool DocumentQuantityBox::mayType(QChar c) const
{
    // A quantity takes at most three decimals.
    if (!typedNumberShape(*this, c, 3))
        return false;
    // A comma, or the first character of an empty box, is not checked against the line limit.
    if (c == QLatin1Char(',') || text().isEmpty())
        return true;
    // The quantity the digit would make, times the line's price.
    if (!productWithinLimit(ReadTypedValue<Quantity>(textAfterTyping(*this, c)), m_price)) {
        Information(DocumentText::LineProductLimit, window());
        return false;
    }
    return true;
}

bool DocumentPriceBox::mayType(QChar c) const
{
    // The price's shape rules come from AmountBox. The product with the line's quantity is then
    // checked, as in the quantity box.
    if (!AmountBox::mayType(c))
        return false;
    if (c == QLatin1Char(',') || text().isEmpty())
        return true;
    if (!productWithinLimit(m_quantity, ReadTypedValue<Money>(textAfterTyping(*this, c)))) {
        Information(DocumentText::LineProductLimit, window());
        return false;
    }
    return true;
}

// --- the window -------------------------------------------------------------------

TForm11::TForm11(Shell& shell, DocumentState state, OpenerPosting& posting, DocumentWindowServices services,
                 QWidget* parent)
    : QDialog(parent ? parent : shell.mainWidget()), m_shell(shell), m_state(std::move(state)), m_posting(posting),
      m_services(services)
{
    // If the code cannot be read, the failure is reported and the window is still built, with
    // nextCode as it was.
    try {
        // A new document takes the code after the last one; a conversion
        // keeps its source's.
        if (!m_state.conversion && m_state.mode == DocumentWindowMode::New)
            m_state.nextCode = nextNumber(*m_shell.session().db(), Sequence::Fist);
    } catch (const std::exception& e) {
        report(QStringLiteral("11fc_"), e);
    }
    // buildWindow must come first: applyMode hides and disables widgets that buildWindow creates.
    buildWindow();
    applyMode();
}

TForm11::~TForm11() = default;

void TForm11::buildWindow()
{
    // One currency, from the settings, for the model, the price box and the total.
    const QString currency = m_shell.session().settings().ParaBirimi;
    auto* layout = new QVBoxLayout(this);

    // The header: account, descriptions, date, time, due date.
    auto* header = new QGridLayout;
    layout->addLayout(header);
    Edit1 = new QLineEdit(this);
    // The account is never typed. It is chosen through the account picker, by a click on the box
    // or by F6, both handled in eventFilter.
    Edit1->setReadOnly(true);
    Edit1->setCursor(Qt::PointingHandCursor);
    Edit1->setToolTip(QStringLiteral("F6"));
    Edit1->setPlaceholderText(QStringLiteral("Cari Üvan Seç"));
    header->addWidget(new QLabel(QStringLiteral("Cari Ünvan           :"), this), 0, 0);
    header->addWidget(Edit1, 0, 1);
    Label2 = new QLabel(QStringLiteral("Cari Açıklaması   :"), this);
    Edit2 = TextBox(150, this);
    Edit2->setToolTip(QStringLiteral("Cari Hesabı Bölümünde Görünür"));
    header->addWidget(Label2, 1, 0);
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
    CheckBoxVade = new QCheckBox(QStringLiteral("Vade Tarihi Ekle ( Veresiye )"), this);
    CheckBoxVade->setToolTip(QStringLiteral("İşlem buradan ya da tahsilat-ödeme ekranından taksitlendirilerek "
                                            "veresiye olarak eklenebilir. "));
    DateTimePicker3 = new DateBox(QStringLiteral("Vade ( Veresiye ) tarihi belirle"), this);
    DateTimePicker3->setClearsOnClick(false);
    DateTimePicker3->textBox()->setPlaceholderText(QStringLiteral("YOK"));
    // The due date stays disabled until the Vade box is ticked.
    DateTimePicker3->setEnabled(false);
    header->addWidget(CheckBoxVade, 2, 2);
    header->addWidget(DateTimePicker3, 2, 3);
    header->setColumnStretch(1, 1);

    // The lines.
    Panel9 = new QWidget(this);
    auto* gridPanel = new QVBoxLayout(Panel9);
    gridPanel->setContentsMargins(2, 2, 2, 2);
    m_model = new DocumentLinesModel(currency, this);
    DBGrid1 = new ListGrid(Panel9);
    DBGrid1->setFontSizeRange(9, 30);
    DBGrid1->setModel(m_model);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // No editing inside the grid; a line is changed only through the boxes below it.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: #A6CAF0; }"));
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    gridPanel->addWidget(DBGrid1);
    layout->addWidget(Panel9, 1);

    // The current line's boxes, the apply button and the total.
    auto* edits = new QHBoxLayout;
    layout->addLayout(edits);
    DBEdit3 = new DocumentQuantityBox(this);
    DBEdit1 = new DocumentPriceBox(this);
    DBEdit1->setCurrency(currency);
    DBEdit2 = new QLineEdit(this);
    DBEdit2->setAlignment(Qt::AlignRight);
    // The discount takes digits only, and a value over 100 is cut back to 100 by its textChanged
    // handler.
    DBEdit2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), DBEdit2));
    SelectAllOnFocus(*DBEdit2);
    BitBtn5 = PlainButton(QStringLiteral("Uygula"), this);
    BitBtn5->setToolTip(QStringLiteral("Değişikliği Uygula"));
    // lineEditPending reads this button's enabled state, so enabling it is what makes an edit
    // pending.
    BitBtn5->setEnabled(false);
    DBEdit4 = new QLineEdit(this);
    DBEdit4->setReadOnly(true);
    DBEdit4->setAlignment(Qt::AlignRight);
    DBEdit4->setFocusPolicy(Qt::NoFocus);
    edits->addWidget(new QLabel(QStringLiteral("Miktar ="), this));
    edits->addWidget(DBEdit3);
    edits->addWidget(new QLabel(QStringLiteral("Birim Fiyat ="), this));
    edits->addWidget(DBEdit1);
    edits->addWidget(new QLabel(QStringLiteral("İndirim % ="), this));
    edits->addWidget(DBEdit2);
    edits->addWidget(BitBtn5);
    edits->addStretch();
    edits->addWidget(new QLabel(QStringLiteral("Toplam ="), this));
    edits->addWidget(DBEdit4);

    // Entry and the buttons.
    auto* bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    EditStokNo = MakeStockNoBox(this);
    EditStokNo->setToolTip(QStringLiteral("Stok No ile bul"));
    EditBarkod = MakeBarcodeBox(this);
    EditBarkod->setToolTip(QStringLiteral("Barkod Okut"));
    BitBtn2 = PlainButton(QString(), this);
    SetButtonIcon(BitBtn2, "list-add", QStringLiteral("Ekle"));
    BitBtn2->setToolTip(QStringLiteral("Ctrl + E"));
    BitBtn1 = PlainButton(QStringLiteral("İptal"), this);
    BitBtn1->setToolTip(QStringLiteral("Esc"));
    BitBtn3 = PlainButton(QStringLiteral("Yazdır"), this);
    BitBtn3->setToolTip(QStringLiteral("Ctrl + Y"));
    BitBtn4 = PlainButton(QStringLiteral("Kaydet"), this);
    BitBtn4->setToolTip(QStringLiteral("Ctrl + K"));
    bottom->addWidget(EditStokNo);
    bottom->addWidget(EditBarkod);
    bottom->addWidget(BitBtn2);
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn3);
    bottom->addWidget(BitBtn4);

    PopupMenu1 = new QMenu(this);
    auto addItem = [this](const QString& caption, const QKeySequence& keys, void (TForm11::*handler)()) {
        QAction* a = PopupMenu1->addAction(caption, this, handler);
        a->setShortcut(keys);
        a->setShortcutVisibleInContextMenu(true);
        a->setShortcutContext(Qt::WidgetShortcut); // the window's own keys run them
        return a;
    };
    addItem(QStringLiteral("Sil"), QKeySequence(Qt::Key_Delete), &TForm11::MenuItemSilClick);
    addItem(QStringLiteral("Ekle"), QKeySequence(Qt::CTRL | Qt::Key_E), &TForm11::BitBtn2Click);
    addItem(QStringLiteral("Yazdır"), QKeySequence(Qt::CTRL | Qt::Key_Y), &TForm11::BitBtn3Click);
    addItem(QStringLiteral("Kaydet"), QKeySequence(Qt::CTRL | Qt::Key_K), &TForm11::BitBtn4Click);
    // Resetting the columns marks the layout changed, so closeEvent writes it back.
    PopupMenu1->addAction(QStringLiteral("Kolonları Sıfırla"), this, [this] {
        m_gridLayout->reset(DBGrid1);
        m_layoutChanged = true;
    });
    addItem(QStringLiteral("İptal"), QKeySequence(Qt::Key_Escape), &TForm11::BitBtn1Click);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });

    // A one-second single shot that takes away signalNotFound's red. While it runs, eventFilter
    // leaves the panel's style alone, so the grid's focus cannot hide the red.
    m_notFoundTimer = new QTimer(this);
    m_notFoundTimer->setInterval(1000);
    m_notFoundTimer->setSingleShot(true);
    connect(m_notFoundTimer, &QTimer::timeout, this, [this] { Panel9->setStyleSheet(QString()); });

    connect(BitBtn1, &QPushButton::clicked, this, &TForm11::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm11::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm11::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm11::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TForm11::BitBtn5Click);
    // These header edits count as changes only outside m_loading, through headerEdited.
    connect(Edit2, &QLineEdit::textChanged, this, &TForm11::headerEdited);
    connect(Edit4, &QLineEdit::textChanged, this, &TForm11::headerEdited);
    connect(DateTimePicker1, &DateBox::dateChanged, this, &TForm11::headerEdited);
    connect(DateTimePicker2, &QTimeEdit::timeChanged, this, &TForm11::headerEdited);
    connect(DateTimePicker3, &DateBox::dateChanged, this, &TForm11::headerEdited);
    // clicked, not toggled, fires only for the person's click. setChecked in loadDocument
    // therefore does not reset the due date. Ticking sets today, and unticking clears the date.
    connect(CheckBoxVade, &QCheckBox::clicked, this, [this](bool ticked) {
        if (m_state.mode == DocumentWindowMode::Delete)
            return;
        DateTimePicker3->setEnabled(ticked);
        DateTimePicker3->setDate(ticked ? m_shell.session().today() : QDate());
        headerEdited();
    });
    connect(DBEdit2, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Setting "100" fires this handler again, which then leaves the text as it is.
        if (!text.isEmpty() && text.toInt() > 100)
            DBEdit2->setText(QStringLiteral("100"));
    });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TForm11::currentLineChanged);
    // Connected again after each reset. With UniqueConnection it stays a single connection while
    // the selection model is the same one.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                &TForm11::currentLineChanged, Qt::UniqueConnection);
    });

    // Every child made up to here gets the window's filter, for its keys, the focus colours and
    // the clicks on Edit1.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    const QDateTime now = QDateTime::currentDateTime();
    // The starting date and time are set under m_loading, so they do not count as header edits.
    m_loading = true;
    DateTimePicker1->setDate(m_shell.session().today());
    DateTimePicker2->setTime(now.time());
    m_loading = false;

    m_gridLayout = std::make_unique<GridLayoutState>(GridSection);
    DBGrid1->setLayoutState(m_gridLayout.get());
    LoadFormLayout(m_shell.session().ini(), this, FormSection, GridSection, DBGrid1,
                   [this](const QString& t) { m_shell.ReportError(t); });
    if (m_shell.session().ini().ReadSettingInt(GridSection, QStringLiteral("0"), 0) <= 0) {
        // No layout of the person's yet: the stock name and the amounts readable.
        const int widths[ColumnCount] = {70, 250, 80, 64, 130, 70, 40, 80, 130};
        // The default widths follow the Column order.
        for (int c = 0; c < ColumnCount; ++c)
            DBGrid1->setColumnWidth(c, widths[c]);
    }
    // The defaults just set do not count as a change, so they are not written on close unless the
    // person changes the layout.
    m_gridLayout->changed = false;
    DBEdit4->setText(m_total.toDisplay(currency));
    m_layoutChanged = false;

    // The focus goes where the settings say a person starts: the date, the
    // lines, the stock number or the barcode.
    FocusOnShow(*this, [this]() -> QWidget* {
        // In delete mode the focus goes to the SİL button. If the chosen entry box is disabled (a
        // conversion), the focus falls back to the save button.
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

void TForm11::applyMode()
{
    // The account description and the due date exist only on an invoice. Other tables hide them
    // and keep the account description empty.
    const bool invoice = m_state.table == DocumentTable::Fatura;
    for (QWidget* w : std::initializer_list<QWidget*>{Label2, Edit2, DateTimePicker3, CheckBoxVade})
        w->setVisible(invoice);
    if (!invoice)
        Edit2->clear();
    // A stock voucher has no account to choose.
    if (isStockVoucherKind(m_state.kind))
        Edit1->setEnabled(false);
    const QString table = documentTableName(m_state.table);
    if (m_state.mode == DocumentWindowMode::New) {
        m_loading = true;
        // The account row's description names the document by its code.
        Edit2->setText(invoice ? QStringLiteral("[%1 Kodlu]%2 İşlemi").arg(m_state.nextCode).arg(table) : QString());
        m_loading = false;
    }
    if (m_state.mode == DocumentWindowMode::Delete) {
        // Delete mode leaves only the lines to look at. The save button becomes SİL, and save()
        // takes its delete branch.
        for (QWidget* w : std::initializer_list<QWidget*>{DateTimePicker1, DateTimePicker2, CheckBoxVade, Edit1, Edit2,
                                                          EditBarkod, EditStokNo, Edit4, DateTimePicker3, DBEdit1,
                                                          DBEdit2, DBEdit3, BitBtn2})
            w->setEnabled(false);
        BitBtn4->setText(QStringLiteral("SİL"));
        SetButtonIcon(BitBtn4, "edit-delete", QStringLiteral("SİL"));
    }
    // Building the window counts as no change.
    DocumentHeaderChanged = false;
    DocumentLinesChanged = false;
}

void TForm11::setAccount(std::optional<qint64> cariId, const QString& unvan)
{
    m_loading = true;
    // Sets the account without counting it as a header change.
    m_account = cariId;
    Edit1->setText(unvan);
    m_loading = false;
}

void TForm11::loadDocument(const LoadedDocument& document)
{
    m_loading = true;
    m_model->lines() = document.lines;
    // The loaded state is kept for SaveChangedDocument and DeleteDocument.
    m_loaded = document.loaded;
    m_account = document.header.cariId;
    Edit1->setText(document.header.unvan);
    Edit4->setText(document.header.description);
    DateTimePicker1->setDate(document.header.tarih);
    DateTimePicker2->setTime(document.header.saat);
    if (m_state.table == DocumentTable::Fatura) {
        Edit2->setText(document.header.accountDescription);
        CheckBoxVade->setChecked(document.header.vade.has_value());
        // In delete mode the due date is shown but stays disabled.
        DateTimePicker3->setEnabled(document.header.vade.has_value() && m_state.mode != DocumentWindowMode::Delete);
        DateTimePicker3->setDate(document.header.vade.value_or(QDate()));
    }
    m_loading = false;
    RecomputeTotals();
    // The flags are cleared after everything is filled in, so the loaded document counts as
    // unchanged.
    DocumentHeaderChanged = false;
    DocumentLinesChanged = false;
}

void TForm11::loadConversion(const LoadedDocument& source, const QString& description)
{
    m_loading = true;
    m_model->lines() = source.lines;
    m_account = source.header.cariId;
    Edit1->setText(source.header.unvan);
    DateTimePicker1->setDate(source.header.tarih);
    DateTimePicker2->setTime(source.header.saat);
    Edit4->setText(description);
    m_loading = false;
    RecomputeTotals();
    // A conversion keeps its source's lines and account. Every box that would change them is
    // disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, DBGrid1, EditBarkod, EditStokNo, BitBtn2, DBEdit1,
                                                      DBEdit2, DBEdit3})
        w->setEnabled(false);
}

bool TForm11::lineEditPending() const
{
    return BitBtn5->isEnabled();
}

void TForm11::headerEdited()
{
    if (!m_loading)
        DocumentHeaderChanged = true;
}

void TForm11::report(const QString& tag, const std::exception& e)
{
    m_shell.ReportError(tag, e);
}

bool TForm11::refusePendingEdit()
{
    if (!lineEditPending())
        return false;
    // Tells the person, then returns true so the caller stops.
    Information(PendingEditMessage, this);
    return true;
}

bool TForm11::totalOverLimit()
{
    // MemToplamBuyukluguKontrol: a total at the limit takes no more lines.
    if (m_total < DocumentLimits::Total)
        return false;
    QApplication::beep();
    m_shell.ShowTimedNotification(4000, QStringLiteral("EKLEME YAPILMADI!"),
                                  DocumentText::TotalLimit);
    return true;
}

// --- lines ----------------------------------------------------------------------

void TForm11::RecomputeTotals()
{
    // The cursor comes back to the line it stood on.
    const int row = DBGrid1->currentIndex().row();
    // The stock number of the current line, or 0 when there is no line or it has no number.
    const qint64 keep = row >= 0 && row < int(lines().size()) ? lines()[size_t(row)].sn.value_or(0) : 0;
    try {
        // If the total cannot be computed, the previous total stays, but the model is still
        // refreshed.
        m_total = ferlo::RecomputeTotals(lines());
    } catch (const std::exception& e) {
        report(QStringLiteral("11toh_"), e);
    }
    m_model->changed();
    DBEdit4->setText(m_total.toDisplay(m_shell.session().settings().ParaBirimi));
    int back = -1;
    // The first line with the same stock number takes the cursor.
    for (size_t i = 0; i < lines().size() && back < 0; ++i)
        if (keep > 0 && lines()[i].sn.value_or(0) == keep)
            back = int(i);
    if (back < 0 && !lines().empty())
        back = row >= 0 ? std::min(row, int(lines().size()) - 1) : 0;
    if (back >= 0)
        DBGrid1->selectRow(back);
    // Any pending edit is dropped here. currentLineChanged then fills the boxes from the line the
    // cursor is on.
    m_editedRow = -1;
    BitBtn5->setEnabled(false);
    currentLineChanged();
}

void TForm11::AddStockLine(const FoundStock& stock)
{
    try {
        // A stock without a positive ID adds nothing.
        if (stock.ID <= 0)
            return;
        // The critical-quantity warning does not stop the line from being added.
        if (TakesCriticalStock(m_state, stock))
            Information(QStringLiteral("Bu Stok İçin Kritik Adet Uyarısı."), this);
        if (stock.isCampaign) {
            // The campaigns service writes the bundle's item lines into lines(); a false return
            // means the bundle has no items.
            if (m_services.campaigns &&
                !m_services.campaigns->ExpandCampaignLines(QStringLiteral("Form11"), stock.ID, lines())) {
                // A bundle without items adds nothing.
                QApplication::beep();
                m_shell.ShowTimedNotification(4000, QStringLiteral("KAMPANYA KAYDI YOK"),
                                              QStringLiteral("BU KAMPANYA KAYDINA AİT STOK TANIMLANMAMIŞ."));
                return;
            }
            DocumentLinesChanged = DocumentHeaderChanged = true;
            RecomputeTotals();
            return;
        }
        const StockLineResult added = AddStockLineTo(*m_shell.session().db(), m_state, stock, lines());
        // A refused line changes nothing in the document; only the entry boxes are cleared.
        if (added.outcome == StockLineOutcome::Refused) {
            EditBarkod->clear();
            EditStokNo->clear();
            QApplication::beep();
            m_shell.ShowTimedNotification(4000, QStringLiteral("EKLEME YAPILMADI!"), DocumentText::TotalLimit);
            return;
        }
        if (added.outcome == StockLineOutcome::Raised) {
            EditBarkod->clear();
            EditStokNo->clear();
        }
        DocumentLinesChanged = DocumentHeaderChanged = true;
        RecomputeTotals();
        // The new row is selected after RecomputeTotals, because that call moves the cursor back
        // to the previous line.
        if (added.outcome == StockLineOutcome::Added)
            DBGrid1->selectRow(added.row);
    } catch (const std::exception& e) {
        report(QStringLiteral("11sh_"), e);
    }
}

bool TForm11::entryKey(QLineEdit* box, QKeyEvent* key)
{
    // Returns true when the key is consumed. Keys without text, other than Enter, go on to the
    // box.
    if (key->text().isEmpty() && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false; // moving the caret, Tab
    if (refusePendingEdit())
        return true;
    if (m_state.mode == DocumentWindowMode::Delete)
        return true;
    // An empty box lets the key through, so its first character is typed.
    if (box->text().trimmed().isEmpty())
        return false;
    // A total at the limit takes no more lines, whatever is typed.
    if (totalOverLimit())
        return true;
    // Any key other than Enter is typed normally; only Enter searches.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    findAndAdd(box, box == EditBarkod);
    return true;
}

void TForm11::findAndAdd(QLineEdit* box, bool barcode)
{
    try {
        // A barcode is looked up as typed (letters, leading zeros).
        const QString text = barcode ? box->text() : box->text().trimmed();
        const std::optional<FoundStock> stock =
            FindStock(*m_shell.session().db(), barcode ? QStringLiteral("Barkod") : QStringLiteral("StokNo"), text);
        // The box is cleared before the line is added, whether or not the stock was found.
        box->clear();
        if (stock) {
            AddStockLine(*stock);
            return;
        }
        signalNotFound();
        // An unknown barcode: a new stock card that carries it.
        if (barcode)
            OpenStockCard(m_shell, 0, 1, text.trimmed());
    } catch (const std::exception& e) {
        report(barcode ? QStringLiteral("11e3kp_") : QStringLiteral("11esnkp_"), e);
    }
}

void TForm11::signalNotFound()
{
    // The panel stays red until m_notFoundTimer times out.
    Panel9->setStyleSheet(QStringLiteral("background: red;"));
    m_notFoundTimer->start();
    QApplication::beep();
    m_shell.ShowTimedNotification(1000, QStringLiteral("Bu Stok Bulunamadı"), QStringLiteral("-"));
}

void TForm11::BitBtn2Click()
{
    try {
        // BitBtn2 is disabled in delete mode and in a conversion. This check also stops Ctrl+E,
        // which reaches this method directly.
        if (refusePendingEdit() || !BitBtn2->isEnabled())
            return;
        // The chosen ID is looked up through the StokNo field and added while the picker handles
        // the choice. Returning true accepts every choice; PickStock's result is not used.
        PickStock(m_shell, [this](TFormCariStokGoster&, qint64 stockId) {
            if (const std::optional<FoundStock> stock =
                    FindStock(*m_shell.session().db(), QStringLiteral("StokNo"), QString::number(stockId)))
                AddStockLine(*stock);
            EditBarkod->setFocus();
            return true;
        });
    } catch (const std::exception& e) {
        report(QStringLiteral("11bb2c_"), e);
    }
}

void TForm11::MenuItemSilClick()
{
    try {
        // Lines are removed only outside delete mode and while the grid is enabled, which it is
        // not in a conversion.
        if (m_state.mode != DocumentWindowMode::Delete && DBGrid1->isEnabled()) {
            const int row = DBGrid1->currentIndex().row();
            if (row >= 0 && row < int(lines().size())) {
                // The erase comes before RecomputeTotals, which puts the cursor back and refreshes
                // the model.
                lines().erase(lines().begin() + row);
                RecomputeTotals();
                DBGrid1->setFocus();
            }
        }
        DocumentHeaderChanged = DocumentLinesChanged = true;
    } catch (const std::exception& e) {
        report(QStringLiteral("11misc_"), e);
    }
}

void TForm11::currentLineChanged()
{
    // A pending edit stays with the line it was typed for.
    if (lineEditPending())
        storeEditedLine();
    const int row = DBGrid1->currentIndex().row();
    const DocumentLine* line = row >= 0 && row < int(lines().size()) ? &lines()[size_t(row)] : nullptr;
    // The old m_loading is kept and restored, because this also runs inside loads.
    const bool wasLoading = m_loading;
    m_loading = true;
    // The quantity box also gets the line's price, and the price box its quantity. Each can then
    // check the line product while typing.
    DBEdit3->setValue(line ? line->mi : std::nullopt);
    DBEdit3->setPrice(line ? line->bif : std::nullopt);
    DBEdit1->setValue(line ? line->bif : std::nullopt);
    DBEdit1->setQuantity(line ? line->mi : std::nullopt);
    // The discount is shown as a whole percent: thousandths 12500 show as 12.
    DBEdit2->setText(line && line->in ? QString::number(line->in->thousandths() / 1000) : QString());
    m_loading = wasLoading;
    // While an edit is pending, m_editedRow stays on the line it belongs to. Otherwise it follows
    // the cursor.
    m_editedRow = lineEditPending() ? m_editedRow : row;
}

void TForm11::storeEditedLine()
{
    if (m_editedRow < 0 || m_editedRow >= int(lines().size()))
        return;
    DocumentLine& line = lines()[size_t(m_editedRow)];
    line.mi = DBEdit3->value();
    line.bif = DBEdit1->value();
    const QString discount = DBEdit2->text().trimmed();
    // The discount is read as a whole percent, and an empty box removes it from the line.
    line.in = discount.isEmpty() ? std::nullopt : std::optional<Quantity>(Quantity::fromInt(discount.toInt()));
}

void TForm11::editKeyDown()
{
    // The first editing key ties the pending edit to the current row. No current row means no edit
    // becomes pending.
    if (m_editedRow < 0)
        m_editedRow = DBGrid1->currentIndex().row();
    if (m_editedRow >= 0)
        BitBtn5->setEnabled(true);
}

void TForm11::BitBtn5Click()
{
    // Storing, marking both flags and recomputing. RecomputeTotals then ends the pending state.
    storeEditedLine();
    DocumentLinesChanged = DocumentHeaderChanged = true;
    RecomputeTotals();
}

void TForm11::Edit1Click()
{
    try {
        if (!Edit1->isEnabled())
            return;
        // A closed picker leaves the account as it was.
        if (const std::optional<PickedAccount> picked = PickAccount(m_shell)) {
            m_account = picked->id;
            Edit1->setText(picked->unvan);
            DocumentHeaderChanged = true;
        }
    } catch (const std::exception& e) {
        report(QStringLiteral("11e1c_"), e);
    }
}

// --- print ------------------------------------------------------------------------

void TForm11::BitBtn3Click()
{
    // Printing needs at least one line with a stock number.
    if (lines().empty() || std::none_of(lines().begin(), lines().end(), [](const DocumentLine& l) { return l.sn; })) {
        Information(DocumentText::NoLines, this);
        return;
    }
    if (Edit1->text().isEmpty() && !isStockVoucherKind(m_state.kind)) {
        Information(DocumentText::AccountEmpty, this);
        return;
    }
    if (refusePendingEdit())
        return;
    // The button is disabled while the preview is open and is enabled again afterwards, also after
    // a failure.
    BitBtn3->setEnabled(false);
    try {
        const QString currency = m_shell.session().settings().ParaBirimi;
        const QString title = QStringLiteral("%1 ( %2 ) ").arg(m_state.kindName, documentTableName(m_state.table));
        ListReport r;
        r.title = r.heading = title;
        r.infoLines = {{QStringLiteral("Cari No "), m_account ? QString::number(*m_account) : QString()},
                       {QStringLiteral("Cari Ünvan"), Edit1->text()},
                       {QStringLiteral("İşlem Kodu"), QString::number(m_state.code())}};
        const char* const captions[] = {"Stok NO", "Açıklama", "Miktar", "Birim", "Birim Fiyat",
                                        "İnd. %",  "KDV",      "KDV Dur.", "Tutar"};
        // Relative column widths, in Column order.
        const double weights[] = {0.7, 2.5, 0.8, 0.7, 1.2, 0.6, 0.5, 0.8, 1.2};
        for (int c = 0; c < ColumnCount; ++c) {
            const bool right = c != ColAc && c != ColBi && c != ColKd;
            r.columns.push_back({QString::fromUtf8(captions[c]), weights[c], right ? Qt::AlignRight : Qt::AlignLeft});
        }
        // The cells are the model's display texts, so the print shows what the grid shows.
        for (int row = 0; row < m_model->rowCount(); ++row) {
            QStringList cells;
            for (int c = 0; c < ColumnCount; ++c)
                cells << m_model->data(m_model->index(row, c)).toString();
            r.rows.push_back(cells);
        }
        r.footer.push_back({QStringLiteral("Toplam ="), m_total.toDisplay(currency), true});
        previewListReport(r, this, [](QDialog& d) { return ExecModal(d); });
    } catch (const std::exception& e) {
        Warning(QStringLiteral("Rapor Görüntülenemiyor!"), this);
        report(QStringLiteral("11bb3c_"), e);
    }
    BitBtn3->setEnabled(true);
}

// --- save ---------------------------------------------------------------------------

DocumentHeader TForm11::headerOfWindow() const
{
    DocumentHeader h;
    h.tarih = DateTimePicker1->date();
    h.saat = DateTimePicker2->time();
    h.cariId = m_account;
    h.unvan = Edit1->text();
    h.accountDescription = Edit2->text().trimmed();
    h.description = Edit4->text().trimmed();
    // A due date is stored only on an invoice whose box is ticked and whose date is valid.
    if (m_state.table == DocumentTable::Fatura && CheckBoxVade->isChecked() && DateTimePicker3->date().isValid())
        h.vade = DateTimePicker3->date();
    return h;
}

void TForm11::BitBtn4Click()
{
    if (!BitBtn4->isEnabled() || refusePendingEdit())
        return;
    if (!isStockVoucherKind(m_state.kind) && Edit1->text().isEmpty()) {
        Information(DocumentText::AccountEmpty, this);
        return;
    }
    // With no line that has a stock number, nothing happens and no message is shown.
    if (std::none_of(lines().begin(), lines().end(), [](const DocumentLine& l) { return l.sn; }))
        return;
    // RunDocumentSave enables the button again if the save fails or is refused.
    BitBtn4->setEnabled(false);
    save();
}

void TForm11::save()
{
    Database& db = *m_shell.session().db();
    DocumentSaveServices services;
    services.confirmRisk = [this] {
        return WarningOkCancel(DocumentText::RiskQuestion, this);
    };
    services.payment = m_services.payment;
    services.paymentOnSave = m_shell.session().settings().OdemeOto;
    services.today = m_shell.session().today();
    // The tag is changed inside the lambda by reference. RunDocumentSave holds a const reference
    // to it, so a failure is reported under the branch's tag.
    QString tag = QStringLiteral("11bb4c_");
    const bool closes = RunDocumentSave(m_shell, this, BitBtn4, tag, m_cancelled, [&] {
        const DocumentHeader header = headerOfWindow();
        if (m_state.mode == DocumentWindowMode::New) {
            const DocumentSaveResult result =
                m_posting.run([&] { return SaveNewDocument(db, m_state, header, lines(), services); });
            m_conversionSaved = result.conversionSaved;
        } else if (m_state.mode == DocumentWindowMode::Change) {
            tag = QStringLiteral("11kd_");
            if (const std::optional<QString> refusal = DocumentChangeRefusal(m_state.table, m_state.editedStatus)) {
                Information(*refusal, this);
                m_cancelled = true;
            } else if (!DocumentHeaderChanged && !DocumentLinesChanged) {
                m_cancelled = true;
            } else {
                m_posting.run([&] {
                    SaveChangedDocument(db, m_state, header, lines(), m_loaded, DocumentHeaderChanged,
                                        DocumentLinesChanged, services);
                });
            }
        } else {
            tag = QStringLiteral("11ks_");
            if (const std::optional<QString> refusal = DocumentDeleteRefusal(m_state.table, m_state.editedStatus)) {
                Information(*refusal, this);
                m_cancelled = true;
            } else if (!WarningOkCancel(DocumentText::DeleteQuestion, this)) {
                m_cancelled = true;
            } else {
                m_posting.run([&] { DeleteDocument(db, m_state, m_loaded, services.today); });
            }
        }
    });
    // closes is true for a save and for every cancellation. Only a refusal or a failure keeps the
    // window open.
    if (closes)
        closeAfterSave();
}

bool RunDocumentSave(Shell& shell, QWidget* window, QPushButton* saveButton, const QString& tag, bool& cancelled,
                     const std::function<void()>& save)
{
    try {
        // Returns false when the window stays open with its save button enabled, true otherwise.
        save();
    } catch (const DocumentRefused& refused) {
        // Refused before anything was written: the window stays as it is.
        Information(refused.message(), window);
        saveButton->setEnabled(true);
        return false;
    } catch (const DocumentSaveCancelled&) {
        cancelled = true; // rolled back whole: nothing of the document is stored
    } catch (const DocumentPaymentFailed&) {
        cancelled = true; // the payment window has told the person
    } catch (const std::exception& e) {
        // Nothing is stored; the window stays with what was typed.
        shell.ReportFailure(tag, e, window);
        saveButton->setEnabled(true);
        return false;
    }
    return true;
}

void TForm11::closeAfterSave()
{
    // Cleared so that closeEvent does not mark a finished save as cancelled.
    m_unsaved = false;
    close();
}

void TForm11::BitBtn1Click()
{
    m_cancelled = true;
    close();
}

// --- closing and layout -----------------------------------------------------------

void TForm11::writeLayout()
{
    GridLayoutState* grid = DBGrid1->layoutState();
    if (!m_layoutChanged && !(grid && grid->changed))
        return;
    SaveFormLayout(m_shell.session().ini(), this, FormSection, GridSection, DBGrid1,
                   [this](const QString& t) { m_shell.ReportError(t); });
}

void TForm11::closeEvent(QCloseEvent* event)
{
    // The change flags are cleared on every close; the layout is written only when something in it
    // changed.
    DocumentHeaderChanged = false;
    DocumentLinesChanged = false;
    writeLayout();
    // Closed by the title bar or Esc: nothing is stored.
    if (m_unsaved)
        m_cancelled = true;
    QDialog::closeEvent(event);
}

void TForm11::resizeEvent(QResizeEvent* event)
{
    // Resizes before the window is shown, such as the restored layout, do not count as a change.
    if (isVisible())
        m_layoutChanged = true;
    QDialog::resizeEvent(event);
}

bool TForm11::eventFilter(QObject* watched, QEvent* event)
{
    // Esc is taken on its release and cancels the window.
    if (TakeEscapeOnRelease(event, [this] { BitBtn1Click(); }))
        return true;
    // The box a scanner types into, and the grid's panel, show the focus.
    MarkEntryFocus(watched, event, EditBarkod);
    MarkEntryFocus(watched, event, EditStokNo);
    // While the not-found red shows, the grid's focus does not restyle its panel.
    if (!m_notFoundTimer->isActive())
        MarkEntryFocus(watched, event, DBGrid1, Panel9);
    if (event->type() == QEvent::MouseButtonRelease && watched == Edit1) {
        // A click on the read-only account box opens the account picker.
        Edit1Click();
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    if (ctrl) {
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
            // Ctrl+Space tells the number of lines.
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
    if (watched == DBGrid1 && key->key() == Qt::Key_Delete) {
        MenuItemSilClick();
        return true;
    }
    if (watched == EditBarkod || watched == EditStokNo)
        return entryKey(static_cast<QLineEdit*>(watched), key) || QDialog::eventFilter(watched, event);
    if (watched == DBEdit1 || watched == DBEdit2 || watched == DBEdit3) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (lineEditPending())
                BitBtn5Click();
            // Enter in a line box applies a pending edit and is never passed on, whether or not an
            // edit was pending.
            return true;
        }
        // A key that edits makes the line's edit pending.
        if (!key->text().isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
            editKeyDown();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ferlo
