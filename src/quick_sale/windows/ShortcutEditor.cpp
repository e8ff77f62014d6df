/*
 * A modal dialog that edits the till's stock shortcuts: a group filter, an edit panel and a list
 * whose order can be moved. One ShortcutEditors value, shared through the till's two callbacks,
 * records which editor is open and whether the shortcuts changed; closing the dialog uses that
 * flag to rebuild the till's shortcut panel. A stock is chosen by barcode, by stock number or with
 * the picker, and it travels through the session's SelectedStock fields into the draft that
 * BitBtn2Click checks and writes. Writes made here raise m_posting through OwnPosting, so
 * postingCommitted reloads the list only for commits made elsewhere. ShortcutEditMode drives the
 * switch between browsing and editing, and setEditing enables one side while disabling the other.
 */
#include "quick_sale/windows/ShortcutEditor.h"

#include "quick_sale/ShortcutEditing.h"
#include "quick_sale/windows/QuickSaleTab.h"
#include "quick_sale/windows/TillWindows.h"
#include "session/Session.h"
#include "stock_docs/StockLookup.h"
#include "stock_docs/windows/StockPicker.h"
#include "stock_docs/windows/TFormStok.h"
#include "store/Database.h"
#include "ui/ListModel.h"
#include "ui/Messages.h"
#include "ui/NotificationPopup.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace ferlo {

namespace {

// The section under which the window's size and list columns are saved and loaded.
const QString FormSection = QStringLiteral("SKYE");

// While it lives, a posting the editor makes is not taken for one made
// elsewhere.
class OwnPosting {
public:
    // This sets the flag for the scope's lifetime. The destructor clears it also when an exception
    // leaves the scope.
    explicit OwnPosting(bool& flag) : m_flag(flag) { m_flag = true; }
    ~OwnPosting() { m_flag = false; }

private:
    bool& m_flag;
};

} // namespace

// The rule is scoped to the panel's object name, so child widgets keep their own look. This is why
// Panel1 and Panel3 get object names and a styled background.
void PaintEditorPanel(QWidget* panel, bool worked)
{
    panel->setEnabled(worked);
    panel->setStyleSheet(worked ? QStringLiteral("#%1 { background: #404040; } QLabel { color: white; }")
                                      .arg(panel->objectName())
                                : QStringLiteral("#%1 { background: #C0C0C0; }").arg(panel->objectName()));
}

// --- the editors of the till ---------------------------------------------------

void ShortcutEditors::openShortcutEditor()
{
    try {
        // The window lives on the stack, and ExecModal returns only after it closes.
        TFormStokKisaYolEkle window(*this, shell.mainWidget());
        ExecModal(window);
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1mi11c_"), e);
    }
}

void ShortcutEditors::openGroupEditor()
{
    try {
        // When a shortcut editor is open, the group editor is parented to it so it opens over that
        // window.
        TFormStokGrup window(*this, openEditor ? static_cast<QWidget*>(openEditor) : shell.mainWidget());
        ExecModal(window);
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1sgrp_"), e);
    }
}

void ShortcutEditors::rebuildTillIfChanged()
{
    // The flag is cleared before the rebuild, so a second call does nothing unless shortcuts
    // change again.
    if (!ShortcutsChanged)
        return;
    ShortcutsChanged = false;
    till.BuildQuickSaleShortcutPanel();
}

void InstallShortcutEditors(Shell& shell, QuickSaleTab& till)
{
    // The callbacks share one ShortcutEditors and keep it alive for as long as the till holds
    // them.
    auto editors = std::make_shared<ShortcutEditors>(ShortcutEditors{shell, till});
    till.openShortcutEditor = [editors] { editors->openShortcutEditor(); };
    till.openGroupEditor = [editors] { editors->openGroupEditor(); };
}

// --- the shortcut editor ---------------------------------------------------------

TFormStokKisaYolEkle::TFormStokKisaYolEkle(ShortcutEditors& editors, QWidget* parent)
    : QDialog(parent), m_editors(editors), m_shell(editors.shell)
{
    setObjectName(QStringLiteral("FormStokKisaYolEkle"));
    setWindowTitle(QStringLiteral("Stok Kısayol Ekle"));
    setMinimumSize(640, 646);
    auto* layout = new QVBoxLayout(this);

    // The group whose shortcuts the list shows.
    auto* panel4 = new QWidget(this);
    auto* groupRow = new QHBoxLayout(panel4);
    groupRow->setContentsMargins(0, 0, 0, 0);
    ComboBox2 = new QComboBox(panel4);
    groupRow->addWidget(new QLabel(QStringLiteral("Grup :"), panel4));
    groupRow->addWidget(ComboBox2, 1);
    layout->addWidget(panel4);

    // The edit panel.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // Without this attribute a plain QWidget would not paint the background that PaintEditorPanel
    // sets.
    Panel1->setAttribute(Qt::WA_StyledBackground);
    auto* form = new QFormLayout(Panel1);
    // The box is read-only. A mouse release on it, caught in eventFilter, opens the stock picker
    // instead.
    Edit1 = new QLineEdit(ShortcutText::StockPlaceholder, Panel1);
    Edit1->setReadOnly(true);
    Edit1->setCursor(Qt::PointingHandCursor);
    EditBarkod = new QLineEdit(Panel1);
    EditBarkod->setMaxLength(30);
    EditBarkod->setToolTip(QStringLiteral("Barkod [Enter]   -   Stok Kod [Space]"));
    EditBarkod->setPlaceholderText(QStringLiteral("Barkod - Stok Kod[Space]"));
    ComboBox1 = new QComboBox(Panel1);
    FileNameEdit1 = new QLineEdit(Panel1);
    FileNameButton = PlainButton(QStringLiteral("Resim Seç"), Panel1);
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(FileNameEdit1, 1);
    pictureRow->addWidget(FileNameButton);
    form->addRow(QStringLiteral("Stok :"), Edit1);
    form->addRow(QStringLiteral("Barkod :"), EditBarkod);
    form->addRow(QStringLiteral("Grup :"), ComboBox1);
    form->addRow(QStringLiteral("Resim :"), pictureRow);
    BitBtn2 = PlainButton(QStringLiteral("Kaydet"), Panel1);
    BitBtn2->setToolTip(QStringLiteral("Kaydet   Ctrl+Enter"));
    BitBtn7 = PlainButton(QStringLiteral("İptal"), Panel1);
    BitBtn7->setToolTip(QStringLiteral("İptal   Esc"));
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    saveRow->addWidget(BitBtn2);
    saveRow->addWidget(BitBtn7);
    form->addRow(saveRow);
    layout->addWidget(Panel1);

    // The list with the order buttons beside it.
    Panel2 = new QWidget(this);
    auto* listRow = new QHBoxLayout(Panel2);
    listRow->setContentsMargins(0, 0, 0, 0);
    m_model = new ListModel({{"StokNo", QStringLiteral("Stok No"), ColumnFormat::Integer},
                             {"SiraNo", QStringLiteral("Sıra No"), ColumnFormat::Integer, 50},
                             {"StokAdi", QStringLiteral("Stok Adı"), ColumnFormat::Text, 300},
                             {"ResimYolu", QStringLiteral("Resim Yolu"), ColumnFormat::Text, 500}},
                            [this] { return m_shell.session().settings().ParaBirimi; }, this);
    m_model->setDatabase(m_shell.session().db());
    DBGrid1 = new ListGrid(Panel2);
    DBGrid1->setModel(m_model);
    // Column and font changes the grid makes are recorded in m_layout, which done() saves.
    DBGrid1->setLayoutState(&m_layout);
    DBGrid1->setFontSizeRange(9, 30);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    listRow->addWidget(DBGrid1, 1);
    auto* orderColumn = new QVBoxLayout;
    SpeedButton1 = PlainButton(QString(), Panel2);
    SetButtonIcon(SpeedButton1, "go-up", QStringLiteral("Yukarı"));
    SpeedButton1->setToolTip(QStringLiteral("Sıralamada Bir Üst Sıraya Al   Ctrl+U"));
    SpeedButton2 = PlainButton(QString(), Panel2);
    SetButtonIcon(SpeedButton2, "go-down", QStringLiteral("Aşağı"));
    SpeedButton2->setToolTip(QStringLiteral("Sıralamada Bir Alt Sıraya Al   Ctrl+A"));
    orderColumn->addStretch(1);
    orderColumn->addWidget(SpeedButton1);
    orderColumn->addWidget(SpeedButton2);
    orderColumn->addStretch(1);
    listRow->addLayout(orderColumn);
    layout->addWidget(Panel2, 1);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QStringLiteral("Kolonları Sıfırla"), this, [this] {
        ResetGridColumns(DBGrid1);
        m_layout.changed = true;
    });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });

    // The buttons.
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setAttribute(Qt::WA_StyledBackground);
    auto* buttons = new QHBoxLayout(Panel3);
    BitBtn4 = PlainButton(QStringLiteral("Yeni Kısayol"), Panel3);
    BitBtn4->setToolTip(QStringLiteral("Yeni Kısayol   Ctrl+Y"));
    BitBtn5 = PlainButton(QStringLiteral("Değiştir"), Panel3);
    BitBtn5->setToolTip(QStringLiteral("Değiştir   Ctrl+D"));
    BitBtn6 = PlainButton(QStringLiteral("Sil"), Panel3);
    BitBtn6->setToolTip(QStringLiteral("Sil   Ctrl+S"));
    BitBtn3 = PlainButton(QStringLiteral("Grup"), Panel3);
    BitBtn3->setToolTip(QStringLiteral("Grup   Ctrl+G"));
    BitBtn1 = PlainButton(QStringLiteral("Çıkış"), Panel3);
    BitBtn1->setToolTip(QStringLiteral("Çıkış   Esc"));
    for (QPushButton* b : {BitBtn4, BitBtn5, BitBtn6, BitBtn3})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    layout->addWidget(Panel3);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(1000);
    // This clears the red background that EditBarkodSpace sets for an unknown stock number, one
    // second after it is set.
    connect(Timer1, &QTimer::timeout, this, [this] { EditBarkod->setStyleSheet(QString()); });

    connect(BitBtn4, &QPushButton::clicked, this, &TFormStokKisaYolEkle::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormStokKisaYolEkle::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFormStokKisaYolEkle::BitBtn6Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormStokKisaYolEkle::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormStokKisaYolEkle::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormStokKisaYolEkle::BitBtn2Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFormStokKisaYolEkle::BitBtn7Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TFormStokKisaYolEkle::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TFormStokKisaYolEkle::SpeedButton2Click);
    connect(FileNameButton, &QPushButton::clicked, this, &TFormStokKisaYolEkle::choosePicture);
    connect(FileNameEdit1, &QLineEdit::textChanged, this, &TFormStokKisaYolEkle::pictureChanged);
    // Changing the shown group reloads the list only while browsing.
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] {
        if (!editing())
            openList();
    });
    // Commits from anywhere in the session reach postingCommitted.
    connect(&m_shell.session(), &Session::postingCommitted, this, &TFormStokKisaYolEkle::postingCommitted);

    // The window's keys, wherever the focus is.
    installEventFilter(this);
    // Only widgets that exist at this point get the filter. They cover the Ctrl keys, Esc and the
    // barcode box's Enter and Space.
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);

    // The groups, the list shown on the till's current group.
    const QTabWidget* tabs = m_editors.till.PageControl6;
    // The list starts on the group of the till's current tab, or on the first group when the till
    // has no tabs.
    fillGroupLists(QString(), tabs->count() > 0 ? tabs->tabText(tabs->currentIndex()) : QString());
    openList();
    endEditing();
    // Registered so the group editor opens over this window. The destructor and done() clear it.
    m_editors.openEditor = this;
    FocusOnShow(*this, [this] { return DBGrid1; });
}

TFormStokKisaYolEkle::~TFormStokKisaYolEkle()
{
    if (m_editors.openEditor == this)
        m_editors.openEditor = nullptr;
}

void TFormStokKisaYolEkle::fillGroupLists(const QString& target, const QString& shown)
{
    const QStringList names = ShortcutGroupNames(*m_shell.session().db());
    // Signals are blocked so clearing and refilling ComboBox2 does not reload the list partway
    // through.
    const QSignalBlocker blockTarget(ComboBox1);
    const QSignalBlocker blockShown(ComboBox2);
    ComboBox1->clear();
    ComboBox1->addItem(ShortcutText::GroupPlaceholder);
    ComboBox1->addItems(names);
    // The placeholder is entry 0. A target that is not among the names, or is empty, selects the
    // placeholder.
    ComboBox1->setCurrentIndex(std::max(0, ComboBox1->findText(target)));
    ComboBox2->clear();
    ComboBox2->addItems(names);
    // A shown group that is no longer present falls back to the first group.
    ComboBox2->setCurrentIndex(std::max(0, int(names.indexOf(shown))));
}

void TFormStokKisaYolEkle::groupsChanged(const QString& oldName, const QString& newName)
{
    // Only a non-empty oldName is replaced. Example: with oldName "A" and newName "B", a combo
    // showing "A" stays on "B" after the refill.
    const auto renamed = [&](const QString& name) { return name == oldName && !oldName.isEmpty() ? newName : name; };
    try {
        // A target is carried over only when a real group was chosen, not the placeholder.
        fillGroupLists(ComboBox1->currentIndex() > 0 ? renamed(ComboBox1->currentText()) : QString(),
                       renamed(ComboBox2->currentText()));
        openList(currentId());
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("sgrpkye_"), e);
    }
}

void TFormStokKisaYolEkle::openList(qint64 id)
{
    try {
        m_model->setQuery({QStringLiteral("select * from HSKisayol where GrupAdi=:GrupAdi"),
                           {{":GrupAdi", ComboBox2->currentText()}}},
                          ListOrder{"SiraNo"});
        // With no id, or an id not in the list, the first row is selected when there is one.
        const int row = id > 0 ? m_model->locateId(id) : -1;
        if (m_model->rowCount() > 0)
            DBGrid1->selectRow(std::max(row, 0));
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("skyeac_"), e);
    }
}

qint64 TFormStokKisaYolEkle::currentId() const
{
    const int row = DBGrid1->currentIndex().row();
    // Zero stands for no row, and callers treat an id of zero or less as nothing selected.
    return row >= 0 && row < m_model->rowCount() ? m_model->idAt(row) : 0;
}

void TFormStokKisaYolEkle::postingCommitted()
{
    // Own writes reload the list themselves with the right row. Other commits reopen on
    // RememberedRowID.
    if (!m_posting)
        openList(RememberedRowID);
}

// --- modes ------------------------------------------------------------------------

void TFormStokKisaYolEkle::setEditing(bool on)
{
    // The edit panel and the button panel swap: one lit and enabled, the other grey and disabled.
    // The list and the group filter lock while editing.
    PaintEditorPanel(Panel1, on);
    PaintEditorPanel(Panel3, !on);
    Panel2->setEnabled(!on);
    ComboBox2->setEnabled(!on);
}

void TFormStokKisaYolEkle::resetEditPanel()
{
    Edit1->setText(ShortcutText::StockPlaceholder);
    FileNameEdit1->clear();
    ComboBox1->setCurrentIndex(0);
}

void TFormStokKisaYolEkle::endEditing()
{
    Edit1->setStyleSheet(QString());
    FileNameEdit1->setStyleSheet(QString());
    resetEditPanel();
    setEditing(false);
    // Clearing the mode is what ends editing.
    ShortcutEditMode.clear();
}

void TFormStokKisaYolEkle::BitBtn4Click()
{
    ShortcutEditMode = EditModeNew;
    resetEditPanel();
    Edit1->setStyleSheet(SkyBlueBox);
    FileNameEdit1->setStyleSheet(SkyBlueBox);
    setEditing(true);
    // Clearing the chosen stock keeps an earlier pick from carrying into the new shortcut.
    m_shell.session().SelectedStockID = 0;
    EditBarkod->setFocus();
}

void TFormStokKisaYolEkle::BitBtn5Click()
{
    const int row = DBGrid1->currentIndex().row();
    if (m_model->rowCount() == 0 || row < 0)
        return;
    if (editing()) {
        Information(ShortcutText::FinishPending, this);
        return;
    }
    ShortcutEditMode = EditModeChange;
    setEditing(true);
    Session& session = m_shell.session();
    Edit1->setText(m_model->value(row, "StokAdi").toString());
    FileNameEdit1->setText(m_model->value(row, "ResimYolu").toString());
    const int group = ComboBox1->findText(m_model->value(row, "GrupAdi").toString());
    ComboBox1->setCurrentIndex(std::max(group, 0));
    // The original stock lets BitBtn2Click skip the duplicate check when the stock is unchanged.
    ShortcutOriginalStock = m_model->value(row, "stokNo").toLongLong();
    session.SelectedStockID = ShortcutOriginalStock;
    session.SelectedStockName = m_model->value(row, "StokAdi").toString();
    const QVariant price = m_model->value(row, "SatisFiyati");
    session.SelectedStockSalePrice = price.isNull() ? Money() : Money::fromDouble(price.toDouble());
    // Remembered so a reload triggered by another window's commit returns to this row.
    RememberedRowID = m_model->idAt(row);
    EditBarkod->setFocus();
}

void TFormStokKisaYolEkle::BitBtn7Click()
{
    endEditing();
    DBGrid1->setFocus();
}

// --- the stock ------------------------------------------------------------------

void TFormStokKisaYolEkle::showChosenStock()
{
    Edit1->setText(m_shell.session().SelectedStockName);
}

void TFormStokKisaYolEkle::Edit1Click()
{
    if (!editing())
        return;
    Session& session = m_shell.session();
    // Choices are cleared first, so closing the picker without choosing shows the placeholder
    // again.
    session.SelectedStockID = 0;
    session.SelectedStockName = ShortcutText::StockPlaceholder;
    session.SelectedStockSalePrice = Money();
    RememberedRowID = currentId();
    {
        // The pause lasts only while the picker is open, ending before the name is shown.
        const TillStockHandOverPause notForTheBasket;
        PickStock(m_shell);
    }
    showChosenStock();
}

void TFormStokKisaYolEkle::EditBarkodEnter()
{
    const QString barcode = EditBarkod->text();
    // Blank input is ignored and is not cleared.
    if (barcode.trimmed().isEmpty())
        return;
    try {
        if (const std::optional<FoundStock> stock = FindStock(*m_shell.session().db(), QStringLiteral("Barkod"), barcode)) {
            Session& session = m_shell.session();
            session.SelectedStockID = stock->ID;
            session.SelectedStockName = stock->StokAdi;
            session.SelectedStockSalePrice = stock->SatisFiyati;
            showChosenStock();
        } else {
            RememberedRowID = currentId();
            // An unknown barcode opens an empty stock card carrying the barcode. The row is
            // remembered for the reload its commit brings.
            OpenStockCard(m_shell, 0, 1, barcode);
        }
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("skyebe_"), e);
    }
    // The box is emptied whether the stock was found, missing or the lookup failed.
    EditBarkod->clear();
}

void TFormStokKisaYolEkle::EditBarkodSpace()
{
    const QString number = EditBarkod->text().trimmed();
    try {
        if (const std::optional<FoundStock> stock = FindStock(*m_shell.session().db(), QStringLiteral("StokNo"), number)) {
            Session& session = m_shell.session();
            session.SelectedStockID = stock->ID;
            session.SelectedStockName = stock->StokAdi;
            session.SelectedStockSalePrice = stock->SatisFiyati;
            showChosenStock();
        } else {
            // An unknown number beeps only when the till's sounds are on, then flashes the box red
            // until Timer1 fires.
            if (m_editors.till.till().soundsOn())
                QApplication::beep();
            EditBarkod->setStyleSheet(QStringLiteral("background: red;"));
            Timer1->start();
        }
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("skyebs_"), e);
    }
    EditBarkod->clear();
}

// --- the picture ------------------------------------------------------------------

void TFormStokKisaYolEkle::pictureChanged(const QString& path)
{
    // This runs on every text change, including a stored path loaded by BitBtn5Click.
    if (!path.isEmpty() && ShortcutPictureTooLarge(path))
        Warning(ShortcutText::PictureTooLargeOnChoice, this);
}

void TFormStokKisaYolEkle::choosePicture()
{
    QFileDialog dialog(this, QStringLiteral("Kısayol İçin Resim Ekleyin"));
    dialog.setNameFilter(QStringLiteral("Resim Dosyaları (*.jpg *.jpeg *.png *.bmp)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ExecModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        FileNameEdit1->setText(dialog.selectedFiles().first());
}

// --- saving and deleting ------------------------------------------------------------

void TFormStokKisaYolEkle::BitBtn2Click()
{
    if (!editing())
        return;
    const Session& session = m_shell.session();
    ShortcutDraft draft;
    draft.adding = ShortcutEditMode == EditModeNew;
    draft.stockText = Edit1->text();
    draft.stokNo = session.SelectedStockID;
    draft.StokAdi = session.SelectedStockName;
    draft.SatisFiyati = session.SelectedStockSalePrice;
    // Picking the placeholder leaves the group empty.
    draft.GrupAdi = ComboBox1->currentIndex() > 0 ? ComboBox1->currentText() : QString();
    draft.ResimYolu = FileNameEdit1->text();
    // A refused draft keeps editing on so the user can correct it.
    if (const std::optional<ShortcutRefusal> refusal = CheckShortcutDraft(draft)) {
        ShowMessage(refusal->warning ? MessageKind::Warning : MessageKind::Information, refusal->text, this);
        return;
    }
    // The id is taken before any reload can move the current row.
    const qint64 changed = currentId();
    try {
        Database& db = *session.db();
        // A new shortcut, or a change to another stock, asks first when that stock already sits in
        // a group. Declining returns with editing still on.
        if (draft.adding || draft.stokNo != ShortcutOriginalStock) {
            if (const std::optional<QString> group = GroupOfShortcutStock(db, draft.stokNo);
                group && !Confirm(DuplicateShortcutQuestion(*group), this))
                return;
        }
        // Raised only after the question, just around the write itself.
        const OwnPosting own(m_posting);
        if (draft.adding)
            AddShortcut(db, draft);
        else
            ChangeShortcut(db, changed, draft);
    } catch (const std::exception& e) {
        // A failed write ends editing and the draft is lost.
        endEditing();
        m_shell.ReportFailure(QStringLiteral("skyekb2_"), e, this);
        return;
    }
    // A new shortcut reopens the list on its first row, and a changed one on itself.
    openList(draft.adding ? 0 : changed);
    endEditing();
    m_shell.RefreshViews();
    m_editors.ShortcutsChanged = true;
    DBGrid1->setFocus();
}

void TFormStokKisaYolEkle::BitBtn6Click()
{
    const qint64 id = currentId();
    if (m_model->rowCount() == 0 || id <= 0)
        return;
    if (editing()) {
        Information(ShortcutText::FinishPending, this);
        return;
    }
    if (!WarningOkCancel(ShortcutText::DeleteShortcut, this))
        return;
    // The row after it takes its place in the list.
    const int row = DBGrid1->currentIndex().row();
    // Example: with ids [11, 12, 13], deleting 12 selects 13, deleting 13 selects 12, and deleting
    // the only row selects the first row.
    const qint64 next = row + 1 < m_model->rowCount() ? m_model->idAt(row + 1) : row > 0 ? m_model->idAt(row - 1) : 0;
    try {
        const OwnPosting own(m_posting);
        DeleteShortcut(*m_shell.session().db(), id);
    } catch (const std::exception& e) {
        // Views refresh even after a failure, since part of the delete may have been written.
        m_shell.RefreshViews();
        m_shell.ReportFailure(QStringLiteral("skyeks6_"), e, this);
        return;
    }
    m_shell.RefreshViews();
    resetEditPanel();
    openList(next);
    m_editors.ShortcutsChanged = true;
}

void TFormStokKisaYolEkle::moveShortcut(int step)
{
    const qint64 id = currentId();
    if (editing() || id <= 0)
        return;
    try {
        const OwnPosting own(m_posting);
        // A false result means nothing moved, so there is no reload and the till is not marked
        // changed.
        if (!MoveShortcut(*m_shell.session().db(), id, step))
            return;
    } catch (const std::exception& e) {
        m_shell.RefreshViews();
        m_shell.ReportFailure(QStringLiteral("skyesb_"), e, this);
        return;
    }
    // Reopening on the same id makes the selection follow the moved shortcut.
    openList(id);
    m_editors.ShortcutsChanged = true;
}

// --- the groups and leaving ---------------------------------------------------------

void TFormStokKisaYolEkle::BitBtn3Click()
{
    // While editing, the group editor stays closed.
    if (!editing())
        m_editors.openGroupEditor();
}

void TFormStokKisaYolEkle::BitBtn1Click()
{
    // The notice covers the rebuild that done() runs after the window hides, and done() hides it
    // afterwards.
    if (m_editors.ShortcutsChanged)
        m_shell.ShowTimedNotification(4000, QStringLiteral("SIRALAMA"),
                                      QStringLiteral("Lütfen bekleyiniz sıralama güncelleniyor."));
    reject();
}

void TFormStokKisaYolEkle::done(int result)
{
    // Hidden first, so the till's rebuild happens after the window is gone.
    hide();
    m_editors.openEditor = nullptr;
    if (m_editors.ShortcutsChanged) {
        m_editors.rebuildTillIfChanged();
        if (NotificationPopup* popup = m_shell.notification())
            popup->hide();
    }
    // Size and columns are saved only when they changed since loading.
    if (m_layout.changed) {
        SaveFormLayout(m_shell.session().ini(), this, FormSection, m_layout.gridSection(), DBGrid1,
                       [this](const QString& text) { m_shell.ReportError(text); });
        m_layout.changed = false;
    }
    QDialog::done(result);
}

void TFormStokKisaYolEkle::showEvent(QShowEvent* event)
{
    // Loaded once, on the first show. The resizes that loading causes are then cleared from the
    // changed flag.
    if (!m_layoutLoaded) {
        LoadFormLayout(m_shell.session().ini(), this, FormSection, m_layout.gridSection(), DBGrid1,
                       [this](const QString& text) { m_shell.ReportError(text); });
        m_layout.changed = false;
        m_layoutLoaded = true;
    }
    QDialog::showEvent(event);
}

void TFormStokKisaYolEkle::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only a real size change of the shown window after loading counts.
    if (m_layoutLoaded && isVisible() && event->oldSize().isValid() && event->oldSize() != event->size())
        m_layout.changed = true;
}

// --- keys ---------------------------------------------------------------------------

bool TFormStokKisaYolEkle::windowKey(const QKeyEvent& key)
{
    // Only Ctrl alone counts, so Ctrl+Shift and other mixes fall through.
    if (key.modifiers() != Qt::ControlModifier)
        return false;
    // While editing, only Ctrl+Enter (save) is taken, and the other Ctrl keys fall through.
    if (editing()) {
        if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
            return false;
        BitBtn2Click();
        return true;
    }
    switch (key.key()) {
    case Qt::Key_G:
        BitBtn3Click();
        return true;
    case Qt::Key_Y:
        BitBtn4Click();
        return true;
    case Qt::Key_D:
        BitBtn5Click();
        return true;
    case Qt::Key_S:
        BitBtn6Click();
        return true;
    case Qt::Key_U:
        SpeedButton1Click();
        return true;
    case Qt::Key_A:
        SpeedButton2Click();
        return true;
    default:
        return false;
    }
}

bool TFormStokKisaYolEkle::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Esc goes to TakeEscapeOnRelease with the action: cancel the edit while editing,
        // otherwise leave the window.
        if (TakeEscapeOnRelease(event, [this] { editing() ? BitBtn7Click() : BitBtn1Click(); }))
            return true;
        if (type == QEvent::KeyPress) {
            if (windowKey(*key))
                return true;
            // In the barcode box, plain Enter looks up a barcode and plain Space a stock number.
            // Neither key reaches the box.
            if (watched == EditBarkod && key->modifiers() == Qt::NoModifier) {
                if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                    EditBarkodEnter();
                    return true;
                }
                if (key->key() == Qt::Key_Space) {
                    EditBarkodSpace();
                    return true;
                }
            }
            // A key pressed in the grid while browsing clears the edit panel; the key still
            // reaches the grid.
            if (watched == DBGrid1 && !editing())
                resetEditPanel();
        }
    } else if (type == QEvent::Wheel && watched == DBGrid1->viewport() && !editing()) {
        resetEditPanel();
    } else if (type == QEvent::MouseButtonRelease && watched == Edit1) {
        Edit1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace ferlo
