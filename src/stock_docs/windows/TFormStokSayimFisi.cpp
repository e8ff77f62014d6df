/*
 * Builds the stock count slip: a table model of count lines whose only editable column is the
 * difference, a delegate whose editor lets through only count-difference text, and the dialog that
 * gathers lines by stock number, barcode or the stock picker and saves them as a new count. A new
 * window draws its document number when built; a saved count is loaded through loadSavedCount and
 * only shown. The save runs inside the opener's OpenerPosting, and the opener commits it only when
 * the window reports saved. Model changes other than the red background recompute the excess and
 * shortage totals. The window and grid layout are read at build time and written on close.
 */
#include "stock_docs/windows/TFormStokSayimFisi.h"

#include "session/Session.h"
#include "stock_docs/DocumentKinds.h"
#include "stock_docs/Documents.h"
#include "stock_docs/StockLookup.h"
#include "stock_docs/windows/DocumentOpeners.h"
#include "stock_docs/windows/StockPicker.h"
#include "store/Database.h"
#include "store/Posting.h"
#include "store/Sequences.h"
#include "ui/Layouts.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QDateEdit>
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
#include <QValidator>

#include <utility>

namespace ferlo {

namespace {

const QString FormSection = QStringLiteral("SSFI");
const QString GridSection = QStringLiteral("SSFIGrd");
// The light blue of the entry box that has the focus (BGR 0xF0CAA6).

using Col = StockCountLinesModel::Column;

// Only a difference as IsCountDifferenceTyping allows it.
class DifferenceValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        // Invalid texts never enter the editor, so it can only hold what IsCountDifferenceTyping
        // accepts, unfinished texts included.
        return IsCountDifferenceTyping(input) ? Acceptable : Invalid;
    }
};

// The difference as the cell's editor shows it: no grouping dots.
QString editText(const std::optional<Quantity>& fark)
{
    // The display text without its grouping dots; an empty difference gives an empty editor.
    return fark ? CountQuantityText(*fark).remove(QLatin1Char('.')) : QString();
}

} // namespace

// --- the lines ----------------------------------------------------------------

void StockCountLinesModel::setLines(std::vector<StockCountLine> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

bool StockCountLinesModel::addStock(const FoundStock& stock)
{
    // AddCountLine works on a copy: when it refuses, m_lines stays as it was and no insertion is
    // announced.
    std::vector<StockCountLine> after = m_lines;
    if (!AddCountLine(after, stock))
        return false;
    // The insertion is announced at the old end of the list: with 3 lines, as row 3.
    const int row = int(m_lines.size());
    beginInsertRows(QModelIndex(), row, row);
    m_lines = std::move(after);
    endInsertRows();
    return true;
}

void StockCountLinesModel::removeLine(int row)
{
    // An out-of-range row, such as -1 when the grid has no current cell, does nothing.
    if (row < 0 || row >= int(m_lines.size()))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_lines.erase(m_lines.begin() + row);
    endRemoveRows();
}

void StockCountLinesModel::setKalanCaption(const QString& caption)
{
    m_kalanCaption = caption;
    emit headerDataChanged(Qt::Horizontal, ColKalan, ColKalan);
}

void StockCountLinesModel::setDifferenceRed(bool red)
{
    // An unchanged state emits nothing, and a change announces only BackgroundRole of the Fark
    // column, which the window's totals handler ignores.
    if (m_red == red)
        return;
    m_red = red;
    if (!m_lines.empty())
        emit dataChanged(index(0, ColFark), index(int(m_lines.size()) - 1, ColFark), {Qt::BackgroundRole});
}

int StockCountLinesModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no rows or columns.
    return parent.isValid() ? 0 : int(m_lines.size());
}

int StockCountLinesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StockCountLinesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_lines.size()))
        return QVariant();
    const StockCountLine& l = m_lines[size_t(index.row())];
    switch (role) {
    case Qt::TextAlignmentRole: {
        // Numbers are aligned right, the description and unit left.
        const bool number = index.column() != ColAciklama && index.column() != ColBirim;
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
        return m_red && index.column() == ColFark ? QVariant(QColor(Qt::red)) : QVariant();
    case Qt::EditRole:
        // Only the difference has an edit text, the one the delegate's editor opens with.
        return index.column() == ColFark ? QVariant(editText(l.fark)) : QVariant();
    case Qt::DisplayRole:
        break;
    default:
        return QVariant();
    }
    switch (index.column()) {
    case ColStokNo:
        return l.stokNo;
    case ColAciklama:
        return l.aciklama;
    case ColKalan:
        return CountQuantityText(l.kalan);
    case ColBirim:
        return l.birim;
    case ColFark:
        return l.fark ? CountQuantityText(*l.fark) : QString();
    }
    return QVariant();
}

bool StockCountLinesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Edits to other columns, to a read-only saved count or to rows past the end are refused.
    if (role != Qt::EditRole || !index.isValid() || index.column() != ColFark || m_readOnly ||
        index.row() >= int(m_lines.size()))
        return false;
    const QString text = value.toString();
    // Checked again because setData can be reached without the editor's validator.
    if (!IsCountDifferenceTyping(text))
        return false;
    // An unfinished text ("-", ",") leaves the difference empty.
    m_lines[size_t(index.row())].fark = ParseCountDifference(text);
    // Emitted with no roles, so the window's handler recomputes the totals.
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags StockCountLinesModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == ColFark && !m_readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant StockCountLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColStokNo:
        return QStringLiteral("Stok No");
    case ColAciklama:
        return QStringLiteral("Açıklama");
    case ColKalan:
        // Set through setKalanCaption; "Eski Kalan" for a saved count.
        return m_kalanCaption;
    case ColBirim:
        return QStringLiteral("Birim");
    default:
        // The only section left is ColFark.
        return QStringLiteral("Fark ( + / - )");
    }
}

QWidget* StockCountDifferenceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                    const QModelIndex&) const
{
    auto* box = new QLineEdit(parent);
    box->setAlignment(Qt::AlignRight);
    box->setMaxLength(15);
    box->setValidator(new DifferenceValidator(box));
    // The editor last made is kept so commitOpenEditor can finish it from outside the grid.
    m_editor = box;
    return box;
}

void StockCountDifferenceDelegate::commitOpenEditor()
{
    // A closed editor waits hidden for its deletion.
    if (!m_editor || !m_editor->isVisible())
        return;
    QWidget* editor = m_editor;
    // commitData writes the editor's text to the model through setData before closeEditor removes
    // it, so a difference still being typed is not lost when a line is added, removed or saved.
    emit commitData(editor);
    emit closeEditor(editor, NoHint);
}

// --- the window -------------------------------------------------------------------

TFormStokSayimFisi::TFormStokSayimFisi(Shell& shell, QString mode, OpenerPosting& posting, QWidget* parent)
    : QDialog(parent ? parent : shell.mainWidget()), m_shell(shell), m_mode(std::move(mode)), m_posting(posting)
{
    // The window has no close box: "İptal" or Esc.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    buildWindow();
    // Only a new count draws a number, once, when the window is built; a saved count is shown
    // without one.
    if (m_mode == DocumentWindowMode::New)
        m_code = nextNumber(*m_shell.session().db(), Sequence::Fist);
}

TFormStokSayimFisi::~TFormStokSayimFisi() = default;

void TFormStokSayimFisi::buildWindow()
{
    auto* layout = new QVBoxLayout(this);

    auto* header = new QGridLayout;
    layout->addLayout(header);
    DateTimePicker1 = DatePicker(this);
    DateTimePicker2 = TimePicker(this);
    header->addWidget(new QLabel(QStringLiteral("Tarih         :"), this), 0, 0);
    header->addWidget(DateTimePicker1, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("Saat  :"), this), 0, 2);
    header->addWidget(DateTimePicker2, 0, 3);
    Edit1 = TextBox(100, this);
    header->addWidget(new QLabel(QStringLiteral("Açıklama :"), this), 1, 0);
    header->addWidget(Edit1, 1, 1, 1, 3);
    header->setColumnStretch(4, 1);

    m_model = new StockCountLinesModel(this);
    m_delegate = new StockCountDifferenceDelegate(this);
    DBGrid1 = new ListGrid(this);
    DBGrid1->setModel(m_model);
    DBGrid1->setItemDelegateForColumn(Col::ColFark, m_delegate);
    // Single cells are selected, so the current index can stand on a line's Fark cell.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key on a cell starts editing, so a difference can be typed straight into the Fark cell;
    // other cells are not editable.
    DBGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                             QAbstractItemView::EditKeyPressed);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(DBGrid1, 1);

    auto* totals = new QHBoxLayout;
    layout->addLayout(totals);
    auto totalBox = [this] {
        auto* box = new QLineEdit(this);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    };
    Edit3 = totalBox();
    Edit2 = totalBox();
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Toplam Fazla Miktar  ="), this));
    totals->addWidget(Edit3);
    totals->addWidget(new QLabel(QStringLiteral("Toplam Eksik Miktar ="), this));
    totals->addWidget(Edit2);

    auto* bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    EditStokNo = MakeStockNoBox(this);
    EditStokNo->setToolTip(QStringLiteral("Stok No"));
    EditBarkod = MakeBarcodeBox(this);
    EditBarkod->setToolTip(QStringLiteral("Barkod"));
    BitBtn2 = PlainButton(QString(), this);
    SetButtonIcon(BitBtn2, "list-add", QStringLiteral("Ekle"));
    BitBtn2->setToolTip(QStringLiteral("Stok Seç"));
    BitBtn1 = PlainButton(QStringLiteral("İptal"), this);
    BitBtn1->setToolTip(QStringLiteral("Esc"));
    BitBtn3 = PlainButton(QStringLiteral("Yazdır"), this);
    BitBtn3->setEnabled(false); // the count has no printout
    BitBtn4 = PlainButton(QStringLiteral("Kaydet"), this);
    bottom->addWidget(EditStokNo);
    bottom->addWidget(EditBarkod);
    bottom->addWidget(BitBtn2);
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn3);
    bottom->addWidget(BitBtn4);
    TabChain({DateTimePicker1, DateTimePicker2, Edit1, DBGrid1, EditStokNo, EditBarkod, BitBtn2, BitBtn1, BitBtn3,
              BitBtn4});

    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QStringLiteral("Sil"), this, &TFormStokSayimFisi::MenuItemSilClick);
    // The click position is given in viewport coordinates and mapped to the screen for the menu.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });

    connect(BitBtn1, &QPushButton::clicked, this, &TFormStokSayimFisi::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormStokSayimFisi::BitBtn2Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormStokSayimFisi::BitBtn4Click);
    // A click on the stock's number or name picks another stock.
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // BitBtn2Click returns at once when its button is disabled, as it is for a saved count.
        if (index.column() == Col::ColStokNo || index.column() == Col::ColAciklama)
            BitBtn2Click();
    });
    // A difference typed into the grid: the totals follow.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex&, const QModelIndex&,
                                                                    const QList<int>& roles) {
        // setDifferenceRed announces only BackgroundRole, so colouring recomputes nothing; setData
        // announces no roles and does.
        if (!roles.contains(Qt::BackgroundRole))
            RecomputeTotals();
    });

    // The dialog and each child built so far pass through eventFilter, so Escape and the entry
    // keys are caught wherever the focus is.
    installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    DateTimePicker1->setDate(m_shell.session().today());
    DateTimePicker2->setTime(QTime::currentTime());
    RecomputeTotals();

    // Applied after the widgets exist; load errors are reported, not raised.
    LoadFormLayout(m_shell.session().ini(), this, FormSection, GridSection, DBGrid1,
                   [this](const QString& t) { m_shell.ReportError(t); });
    // A saved count starts on İptal, a new one on the barcode box.
    FocusOnShow(*this, [this]() -> QWidget* { return showsSavedCount() ? static_cast<QWidget*>(BitBtn1) : EditBarkod; });
}

bool TFormStokSayimFisi::showsSavedCount() const
{
    // Any mode other than New means a saved count.
    return m_mode != DocumentWindowMode::New;
}

void TFormStokSayimFisi::loadSavedCount(const LoadedDocument& document, std::vector<StockCountLine> lines)
{
    DateTimePicker1->setDate(document.header.tarih);
    DateTimePicker2->setTime(document.header.saat);
    Edit1->setText(document.header.description);
    m_model->setKalanCaption(QStringLiteral("Eski Kalan"));
    m_model->setReadOnly(true);
    m_model->setLines(std::move(lines));
    RecomputeTotals();
    // Shown only: a saved count is neither changed nor deleted.
    Edit1->setReadOnly(true);
    // Kaydet stays enabled so that pressing it tells the user the count cannot change.
    for (QWidget* w : std::initializer_list<QWidget*>{DateTimePicker1, DateTimePicker2, EditStokNo, EditBarkod, BitBtn2})
        w->setEnabled(false);
    PopupMenu1->setEnabled(false);
}

// --- lines ----------------------------------------------------------------------

void TFormStokSayimFisi::RecomputeTotals()
{
    try {
        // A failing total is reported and the boxes keep their previous texts.
        const StockCountTotals totals = CountTotals(lines());
        Edit3->setText(CountQuantityText(totals.fazla));
        Edit2->setText(CountQuantityText(totals.eksik));
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("fssfgch_"), e);
    }
}

void TFormStokSayimFisi::AddStockLine(const FoundStock& stock)
{
    // A stock id of 0 or less, or a saved count, adds nothing.
    if (stock.ID <= 0 || showsSavedCount())
        return;
    if (!m_model->addStock(stock)) {
        Information(StockCountText::Duplicate, this);
        // The barcode box is cleared even when the duplicate came from the number box or the
        // picker.
        EditBarkod->clear();
        return;
    }
    // The new line is taken as the last one; its Fark cell becomes current so the next key starts
    // typing its difference.
    DBGrid1->setCurrentIndex(m_model->index(int(lines().size()) - 1, Col::ColFark));
}

void TFormStokSayimFisi::findAndAdd(QLineEdit* box)
{
    const bool barcode = box == EditBarkod;
    try {
        // The text is a bound value: a barcode with letters or leading
        // zeros is found as it is typed.
        const std::optional<FoundStock> stock = FindStock(
            *m_shell.session().db(), barcode ? QStringLiteral("Barkod") : QStringLiteral("StokNo"), box->text().trimmed());
        if (stock)
            AddStockLine(*stock);
        else
            QApplication::beep();
        // Cleared whether or not a stock was found; on an error the text stays.
        box->clear();
    } catch (const std::exception& e) {
        m_shell.ReportError(barcode ? QStringLiteral("fmue3kp_") : QStringLiteral("fssfesnkp_"), e);
    }
}

void TFormStokSayimFisi::BitBtn2Click()
{
    if (!BitBtn2->isEnabled())
        return;
    try {
        // The red marks of a refused save are dropped once the user goes on entering.
        m_model->setDifferenceRed(false);
        // Committed before the totals so a difference still in the editor is counted.
        m_delegate->commitOpenEditor();
        RecomputeTotals();
        PickStock(m_shell, [this](TFormCariStokGoster&, qint64 stockId) {
            if (const std::optional<FoundStock> stock =
                    FindStock(*m_shell.session().db(), QStringLiteral("StokNo"), QString::number(stockId)))
                AddStockLine(*stock);
            return true;
        });
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("fmudbg1cc_"), e);
    }
}

void TFormStokSayimFisi::MenuItemSilClick()
{
    if (showsSavedCount())
        return;
    // Committed first so the editor writes to its own row before that row may be removed.
    m_delegate->commitOpenEditor();
    m_model->removeLine(DBGrid1->currentIndex().row());
    RecomputeTotals();
}

// --- save ---------------------------------------------------------------------------

void TFormStokSayimFisi::BitBtn4Click()
{
    if (!BitBtn4->isEnabled())
        return;
    if (showsSavedCount()) {
        // Told, not closed silently: nothing of a saved count changes.
        Information(StockCountText::Unchangeable, this);
        close();
        return;
    }
    // Without this the difference still being typed would be missing from lines().
    m_delegate->commitOpenEditor();
    // An empty count saves nothing and says nothing; the window stays open.
    if (lines().empty())
        return;
    // Disabled during the save; each failure path enables it again.
    BitBtn4->setEnabled(false);
    save();
}

void TFormStokSayimFisi::save()
{
    StockCountSlip slip;
    slip.tarih = DateTimePicker1->date();
    slip.saat = DateTimePicker2->time();
    slip.aciklama = Edit1->text();
    slip.lines = lines();
    try {
        // Written inside the opener's posting; OpenNewStockCountSlip commits it after the window
        // has closed as saved.
        m_posting.run([&] { SaveNewStockCount(*m_shell.session().db(), m_code, slip); });
    } catch (const StockCountRefused& refused) {
        // Nothing was written; the window stays for the correction.
        Warning(refused.message(), this);
        m_model->setDifferenceRed(true);
        // Every difference turns red and the refused line's Fark cell becomes current.
        DBGrid1->setCurrentIndex(m_model->index(refused.row(), Col::ColFark));
        BitBtn4->setEnabled(true);
        return;
    } catch (const std::exception& e) {
        m_shell.ReportFailure(QStringLiteral("fmssfyk_"), e, this);
        BitBtn4->setEnabled(true);
        return;
    }
    // Read by the opener through saved() after ExecModal returns.
    m_saved = true;
    close();
}

void TFormStokSayimFisi::BitBtn1Click()
{
    close();
}

// --- closing and layout -----------------------------------------------------------

void TFormStokSayimFisi::closeEvent(QCloseEvent* event)
{
    // Written on each close: cancel, save or the close after the Unchangeable message.
    SaveFormLayout(m_shell.session().ini(), this, FormSection, GridSection, DBGrid1,
                   [this](const QString& t) { m_shell.ReportError(t); });
    QDialog::closeEvent(event);
}

void TFormStokSayimFisi::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The description column takes the width less 420, at least 50: a window 900 wide gives 480,
    // one 400 wide gives 50.
    DBGrid1->setColumnWidth(Col::ColAciklama, std::max(50, width() - 420));
}

bool TFormStokSayimFisi::eventFilter(QObject* watched, QEvent* event)
{
    // Esc cancels once it is let go, so that its release does not reach
    // the window below; an Esc that only closed the difference's editor
    // leaves the window open.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A release without a press seen here, such as one of an Esc pressed in another window,
        // does nothing; auto-repeated releases are ignored too.
        if (event->type() == QEvent::KeyPress)
            m_escapePressed = true;
        else if (!key->isAutoRepeat() && std::exchange(m_escapePressed, false))
            BitBtn1Click();
        return true;
    }
    if (RefusedVoucherKey(watched, event))
        return true;
    MarkEntryFocus(watched, event, EditBarkod);
    MarkEntryFocus(watched, event, EditStokNo);
    if (event->type() == QEvent::KeyPress && (watched == EditBarkod || watched == EditStokNo)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* box = static_cast<QLineEdit*>(watched);
        // An empty box still eats Enter, so the key never reaches the dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (!box->text().trimmed().isEmpty())
                findAndAdd(box);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- openers --------------------------------------------------------------------

void OpenNewStockCountSlip(Shell& shell)
{
    try {
        // Owned by the opener so it outlives the window and can be committed after it closes.
        OpenerPosting posting(*shell.session().db());
        TFormStokSayimFisi window(shell, DocumentWindowMode::New, posting);
        window.setWindowTitle(DocumentKindName(StockCountKind) + QStringLiteral(" Ekle"));
        ExecModal(window);
        // A window closed without saving leaves the posting uncommitted; the views are refreshed
        // instead.
        if (!window.saved()) {
            shell.RefreshViews();
            return;
        }
        posting.commit(); // the lists follow the committed posting by themselves
        // The document list is moved to its last row.
        RelocateDocumentList(shell, DocumentTable::Irsaliye, RelocatePosition::Last, 0, 0);
    } catch (const std::exception& e) {
        shell.ReportFailure(QStringLiteral("1ssfi__"), e, shell.mainWidget());
    }
}

void OpenSavedStockCountSlip(Shell& shell, const LoadedDocument& document, const QString& mode)
{
    OpenerPosting posting(*shell.session().db()); // nothing is written through it
    TFormStokSayimFisi window(shell, mode, posting);
    window.setWindowTitle(DocumentKindName(StockCountKind) + QStringLiteral(" Değiştir"));
    // The lines are loaded by the document's kod before the window is shown.
    window.loadSavedCount(document, LoadStockCountLines(*shell.session().db(), document.kod));
    ExecModal(window);
}

} // namespace ferlo
