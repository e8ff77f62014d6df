/*
 * Shows the campaign editor: an upper list of Kampanya rows and a lower list of the KampanyaData
 * rows of the current campaign, each with a tool bar and an edit panel. A tool button enables its
 * panel, sets EditMode and disables the lists so the edited rows stay current. Kaydet sends a
 * draft to SaveCampaign or SaveCampaignItem. A refusal keeps the panel open; success runs the
 * İptal handler and reloads both lists onto the saved rows. Grid layouts and the upper height are
 * read on the first show and written on close.
 */
#include "quick_sale/windows/CampaignWindow.h"

#include "quick_sale/windows/TillWindows.h"
#include "session/Session.h"
#include "stock_docs/StockVoucher.h"
#include "stock_docs/windows/StockLists.h"
#include "stock_docs/windows/StockPicker.h"
#include "stock_docs/windows/TFormStokDekont.h"
#include "store/Database.h"
#include "store/SchemaAdditions.h"
#include "ui/AmountBox.h"
#include "ui/Gradient.h"
#include "ui/KeyDispatcher.h"
#include "ui/ListModel.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace ferlo {

namespace {

const QString LayoutSection = QStringLiteral("KAMP");
const QString UpperHeightKey = QStringLiteral("P");
constexpr int DefaultUpperHeight = 250;
// showEvent raises a stored height below this to it, and Panel2's minimum height uses the same
// value.
constexpr int LeastUpperHeight = 200;
const QColor Yellow = fromWindowsColor(0x00FFFF);

std::vector<ListColumn> campaignColumns()
{
    return {{"ID", QStringLiteral("Kampanya No"), ColumnFormat::Integer},
            {"stokNo", QStringLiteral("Stok No"), ColumnFormat::Integer},
            {"StokAdi", QStringLiteral("Stok Adı"), ColumnFormat::Text, 250},
            {"Aciklama", QStringLiteral("Açıklama"), ColumnFormat::Text, 300}};
}

std::vector<ListColumn> itemColumns()
{
    return {{"stokNo", QStringLiteral("Stok No"), ColumnFormat::Integer},
            {"StokAdi", QStringLiteral("Stok Adı"), ColumnFormat::Text, 250},
            {"Miktar", QStringLiteral("Miktar"), ColumnFormat::Quantity},
            {"SatisFiyati", QStringLiteral("Satış Fiyatı"), ColumnFormat::Money}};
}

// Makes the row of `id` current, the first row when the list lacks it.
void standOn(ListGrid* grid, ListModel* model, qint64 id)
{
    // An id of 0 or less asks for no particular row. An empty list leaves nothing current.
    int row = id > 0 ? model->locateId(id) : -1;
    if (row < 0 && model->rowCount() > 0)
        row = 0;
    if (row >= 0)
        grid->selectionModel()->setCurrentIndex(model->index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                                         QItemSelectionModel::Rows);
}

qint64 currentId(const ListGrid* grid, const ListModel* model)
{
    const QModelIndex index = grid->currentIndex();
    // Gives 0 when there is no current row, so an empty campaign list yields campaign 0 in drafts
    // and queries.
    return index.isValid() ? model->idAt(index.row()) : 0;
}

QVariant currentValue(const ListGrid* grid, const ListModel* model, const char* field)
{
    const QModelIndex index = grid->currentIndex();
    return index.isValid() ? model->value(index.row(), field) : QVariant();
}

// The window, with its lists, shown modally; false when it failed (reported).
bool showCampaignWindow(Shell& shell)
{
    // Construction, loading and the modal run share one try, so a failure in any of them is
    // reported and returns false.
    try {
        TFormKampanya window(shell);
        window.openLists();
        ExecModal(window);
        return true;
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1tb21c_"), e);
        return false;
    }
}

// The campaign tables (and the stock cards' campaign column) when the file
// lacks them.
void addMissingCampaignTables(Shell& shell)
{
    try {
        Database& db = *shell.session().db();
        // EnsureCampaignSchema runs only when a table is missing. Its failures are reported under
        // their own tag.
        if (db.tableExists(QStringLiteral("Kampanya")) && db.tableExists(QStringLiteral("KampanyaData")))
            return;
        if (EnsureCampaignSchema(db))
            shell.ReportError(QStringLiteral("1katol_1_no such column: KampanyaID"));
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1katol_2_"), e);
    }
}

} // namespace

// --- the window -------------------------------------------------------------------

TFormKampanya::TFormKampanya(Shell& shell, QWidget* parent)
    : QDialog(parent ? parent : shell.mainWidget()), m_shell(shell), m_layout1(QStringLiteral("KAMPGrd1")),
      m_layout2(QStringLiteral("KAMPGrd2"))
{
    setWindowTitle(CampaignText::WindowCaption);
    const SettingsIni& ini = m_shell.session().ini();
    auto report = [this](const QString& text) { m_shell.ReportError(text); };
    // Every panel and tool bar reads its gradient from the session's settings and reports its
    // errors through the shell.
    auto panel = [&](QWidget* parent) {
        auto* p = new GradientPanel(parent);
        p->setSettings(&ini, report);
        return p;
    };
    auto toolBar = [&](QWidget* parent) {
        auto* bar = new GradientToolBar(parent);
        bar->setSettings(&ini, report);
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return bar;
    };
    auto tool = [](GradientToolBar* bar, const char* icon, const QString& caption, const QString& hint,
                   std::function<void()> run) {
        QAction* a = bar->addAction(QIcon::fromTheme(QLatin1String(icon)), caption);
        a->setToolTip(hint);
        QObject::connect(a, &QAction::triggered, bar, [run = std::move(run)] { run(); });
        return a;
    };
    auto heading = [&](QWidget* parent, QLabel*& label) {
        GradientPanel* p = panel(parent);
        auto* row = new QHBoxLayout(p);
        label = new QLabel(p);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        row->addWidget(label);
        return p;
    };
    // Stock boxes are read-only, so a stock is chosen only through the picker, opened by a click
    // or Enter.
    auto stockBox = [](QWidget* parent, const QString& idle, const QString& hint) {
        auto* box = new QLineEdit(idle, parent);
        box->setReadOnly(true);
        box->setToolTip(hint);
        box->setCursor(Qt::PointingHandCursor);
        return box;
    };
    auto grid = [this](QWidget* parent, ListModel* model, GridLayoutState* state, QMenu*& menu) {
        auto* g = new ListGrid(parent);
        g->setModel(model);
        g->setLayoutState(state);
        g->setFontSizeRange(9, 25);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->hide();
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        menu = new QMenu(this);
        // The menu is parented to the dialog. Its reset acts on the layout state object of its own
        // grid.
        menu->addAction(QStringLiteral("Kolonları Sıfırla"), this, [g, state] { state->reset(g); });
        connect(g, &QWidget::customContextMenuRequested, this,
                [g, menu](const QPoint& at) { menu->popup(g->viewport()->mapToGlobal(at)); });
        return g;
    };
    // The models receive this callable rather than the value. The amount boxes below take the
    // value once, at construction.
    auto currency = [this] { return m_shell.session().settings().ParaBirimi; };
    m_campaigns = new ListModel(campaignColumns(), currency, this);
    m_items = new ListModel(itemColumns(), currency, this);
    m_campaigns->setDatabase(m_shell.session().db());
    m_items->setDatabase(m_shell.session().db());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setChildrenCollapsible(false);
    layout->addWidget(Splitter1);

    // --- the campaigns ---
    Panel2 = panel(Splitter1);
    Panel2->setMinimumHeight(LeastUpperHeight);
    auto* upper = new QVBoxLayout(Panel2);
    upper->setContentsMargins(0, 0, 0, 0);
    upper->setSpacing(0);
    Panel6 = heading(Panel2, Label1);
    ToolBar1 = toolBar(Panel2);
    ToolButton1 = tool(ToolBar1, "list-add", QStringLiteral("Yeni"), QStringLiteral("Yeni Kampanya Ekle"),
                       [this] { ToolButton1Click(); });
    ToolButton2 = tool(ToolBar1, "document-edit", QStringLiteral("Değiştir"), QStringLiteral("Kampanyayı Değiştir"),
                       [this] { ToolButton2Click(); });
    ToolButton3 = tool(ToolBar1, "edit-delete", QStringLiteral("Sil"), QStringLiteral("Kampanyayı Sil"),
                       [this] { ToolButton3Click(); });
    Panel1 = panel(Panel2);
    auto* fields1 = new QGridLayout(Panel1);
    EditStokAdi1 = stockBox(Panel1, CampaignText::BundleIdle, CampaignText::BundleHint);
    EditAciklama = new QLineEdit(Panel1);
    EditAciklama->setMaxLength(100);
    EditAciklama->setPlaceholderText(CampaignText::DescriptionHint);
    BitBtn2 = PlainButton(QStringLiteral("İptal"), Panel1);
    BitBtn1 = PlainButton(QStringLiteral("Kaydet"), Panel1);
    fields1->addWidget(new QLabel(QStringLiteral("Stok Adı     :"), Panel1), 0, 0);
    fields1->addWidget(EditStokAdi1, 0, 1, 1, 3);
    fields1->addWidget(new QLabel(QStringLiteral("Açıklama   :"), Panel1), 1, 0);
    fields1->addWidget(EditAciklama, 1, 1, 1, 3);
    fields1->addWidget(BitBtn2, 2, 2);
    fields1->addWidget(BitBtn1, 2, 3);
    fields1->setColumnStretch(1, 1);
    // The edit panel stays disabled until a tool button opens it, and İptal disables it again.
    Panel1->setEnabled(false);
    DBGrid1 = grid(Panel2, m_campaigns, &m_layout1, PopupMenu1);
    QPalette yellow = DBGrid1->palette();
    yellow.setColor(QPalette::Base, Yellow);
    DBGrid1->setPalette(yellow);
    upper->addWidget(Panel6);
    upper->addWidget(ToolBar1);
    upper->addWidget(Panel1);
    upper->addWidget(DBGrid1, 1);

    // --- the items of the selected campaign ---
    Panel3 = panel(Splitter1);
    auto* lower = new QVBoxLayout(Panel3);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(0);
    Panel5 = heading(Panel3, Label5);
    ToolBar2 = toolBar(Panel3);
    ToolButton4 = tool(ToolBar2, "list-add", QStringLiteral("Yeni"), QStringLiteral("Yeni Kampanya Stoğu Ekle"),
                       [this] { ToolButton4Click(); });
    ToolButton5 = tool(ToolBar2, "document-edit", QStringLiteral("Değiştir"),
                       QStringLiteral("Kampanya Stoğunu Değiştir"), [this] { ToolButton5Click(); });
    ToolButton6 = tool(ToolBar2, "edit-delete", QStringLiteral("Sil"), QStringLiteral("Kampanya Stoğunu Sil"),
                       [this] { ToolButton6Click(); });
    Panel4 = panel(Panel3);
    auto* fields2 = new QGridLayout(Panel4);
    EditStokAdi2 = stockBox(Panel4, CampaignText::ItemIdle, CampaignText::ItemHint);
    DBEdit1 = new AmountBox(Panel4);
    DBEdit1->setCurrency(currency());
    DBEdit2 = new StockSlipQuantityBox(Panel4);
    DBEdit2->setCurrency(currency());
    DBEdit2->setAlignment(Qt::AlignRight);
    BitBtn3 = PlainButton(QStringLiteral("İptal"), Panel4);
    BitBtn4 = PlainButton(QStringLiteral("Kaydet"), Panel4);
    fields2->addWidget(new QLabel(QStringLiteral("Stok Adı     :"), Panel4), 0, 0);
    fields2->addWidget(EditStokAdi2, 0, 1, 1, 5);
    fields2->addWidget(new QLabel(QStringLiteral("Satış Fiyatı ="), Panel4), 1, 0);
    fields2->addWidget(DBEdit1, 1, 1);
    fields2->addWidget(new QLabel(QStringLiteral("Miktar ="), Panel4), 1, 2);
    fields2->addWidget(DBEdit2, 1, 3);
    fields2->addWidget(BitBtn3, 1, 4);
    fields2->addWidget(BitBtn4, 1, 5);
    fields2->setColumnStretch(1, 1);
    fields2->setColumnStretch(3, 1);
    Panel4->setEnabled(false);
    DBGrid2 = grid(Panel3, m_items, &m_layout2, PopupMenu2);
    DBGrid2->setAlternatingRowColors(true);
    QPalette alternate = DBGrid2->palette();
    alternate.setColor(QPalette::AlternateBase, Yellow);
    DBGrid2->setPalette(alternate);
    lower->addWidget(Panel5);
    lower->addWidget(ToolBar2);
    lower->addWidget(Panel4);
    lower->addWidget(DBGrid2, 1);

    // The upper part keeps its height when the window is resized.
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    // Double-clicking a row in either list runs the same handler as that list's Değiştir button.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { ToolButton2Click(); });
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, [this] { ToolButton5Click(); });
    // Moving on the campaign list shows the items of the campaign reached.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // Set while reopenCampaigns replaces the query and the current row, so the items are
        // queried once at its end instead of on every row move.
        if (m_loading)
            return;
        try {
            showItems();
        } catch (const std::exception& e) {
            m_shell.ReportError(QStringLiteral("kmpqas_"), e);
        }
    });

    // Only widgets that exist at this point are filtered. This lets eventFilter take Escape,
    // stock-box clicks and Enter from every one of them.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

TFormKampanya::~TFormKampanya() = default;

qint64 TFormKampanya::currentCampaignId() const
{
    return currentId(DBGrid1, m_campaigns);
}

qint64 TFormKampanya::currentItemId() const
{
    return currentId(DBGrid2, m_items);
}

void TFormKampanya::openLists()
{
    reopenCampaigns(0);
}

void TFormKampanya::reopenCampaigns(qint64 id, qint64 itemId)
{
    m_loading = true;
    try {
        m_campaigns->setQuery(BoundSql{QStringLiteral("select * from Kampanya"), {}});
        Label1->setText(CampaignText::CampaignsListed);
        standOn(DBGrid1, m_campaigns, id);
    } catch (...) {
        // The flag is cleared before rethrowing; otherwise later row moves would never update the
        // items.
        m_loading = false;
        throw;
    }
    m_loading = false;
    // Items are shown once, after the flag is cleared, on the requested item row or the first one.
    showItems(itemId);
}

void TFormKampanya::showItems(qint64 itemId)
{
    const qint64 id = currentCampaignId();
    // With no current campaign, the bound id is 0.
    m_items->setQuery(
        BoundSql{QStringLiteral("select * from KampanyaData where KampanyaID=:KampanyaID"), {{":KampanyaID", id}}});
    // The heading stays empty when there are no campaigns at all.
    Label5->setText(m_campaigns->rowCount() > 0 ? CampaignText::ItemsListed(id) : QString());
    standOn(DBGrid2, m_items, itemId);
}

void TFormKampanya::reloadLists(qint64 id, qint64 itemId)
{
    // Errors are reported here rather than raised to the button handlers and the posting signal
    // that call this.
    try {
        reopenCampaigns(id, itemId);
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("kmpyst_"), e);
    }
}

bool TFormKampanya::busy()
{
    // When CheckCampaignBusy returns a text for the current EditMode, it is shown and the caller
    // stops.
    if (const std::optional<QString> text = CheckCampaignBusy(EditMode)) {
        Information(*text, this);
        return true;
    }
    return false;
}

void TFormKampanya::chooseStock(bool bundle)
{
    // A stock card saved from the picker meanwhile (a new card, a name
    // changed) shows in both lists, on the rows in view now.
    RememberedRowID = currentCampaignId();
    RememberedMemberRowID = currentItemId();
    // The connection lives only while the picker is open, so a posting commit reloads the lists
    // onto the rows remembered above. It is dropped whether or not a stock was picked.
    const QMetaObject::Connection saved = connect(&m_shell.session(), &Session::postingCommitted, this,
                                                  [this] { reloadLists(RememberedRowID, RememberedMemberRowID); });
    Database& db = *m_shell.session().db();
    // The filter accepts a stock by returning true. A stock that is itself a campaign stock is
    // refused, with a message shown over the picker.
    const std::optional<PickedStock> picked = PickStock(m_shell, [&db](TFormCariStokGoster& picker, qint64 id) {
        if (!IsCampaignStock(db, id))
            return true;
        Information(CampaignText::BundleNotChoosable, &picker);
        return false;
    });
    disconnect(saved);
    // Cancelling the picker keeps the earlier selection and the box texts.
    if (!picked)
        return;
    SelectedStockID = picked->id;
    SelectedStockName = picked->name;
    (bundle ? EditStokAdi1 : EditStokAdi2)->setText(picked->name);
    // The card's own price is proposed as the campaign price.
    if (!bundle)
        DBEdit1->setValue(picked->salePrice);
}

void TFormKampanya::EditStokAdi1Click()
{
    chooseStock(true);
}

void TFormKampanya::EditStokAdi2Click()
{
    chooseStock(false);
}

void TFormKampanya::showRefusal(const CampaignRefusal& refusal)
{
    if (refusal.warning)
        Warning(refusal.text, this);
    else
        Information(refusal.text, this);
}

void TFormKampanya::runDelete(QAction* button, const QString& tag, const std::function<void()>& remove)
{
    // The button is disabled while the delete runs and enabled again on both paths. A failure is
    // reported and every view is refreshed.
    button->setEnabled(false);
    try {
        remove();
    } catch (const std::exception& e) {
        button->setEnabled(true);
        m_shell.ReportFailure(tag, e, this);
        m_shell.RefreshViews();
        return;
    }
    button->setEnabled(true);
}

// --- campaigns ---------------------------------------------------------------------

void TFormKampanya::ToolButton1Click()
{
    if (busy())
        return;
    Panel1->setEnabled(true);
    EditMode = CampaignEditMode::New;
    // The list is disabled so the current row stays put during the edit. A cancelled picker leaves
    // the panel open in New mode until İptal.
    DBGrid1->setEnabled(false);
    chooseStock(true);
}

void TFormKampanya::ToolButton2Click()
{
    if (m_campaigns->rowCount() == 0 || busy())
        return;
    EditMode = CampaignEditMode::Change;
    Panel1->setEnabled(true);
    const QString name = currentValue(DBGrid1, m_campaigns, "StokAdi").toString();
    EditStokAdi1->setText(name);
    EditAciklama->setText(currentValue(DBGrid1, m_campaigns, "Aciklama").toString());
    // Both ids start at the row's stock. Choosing another stock changes only SelectedStockID, so
    // the draft carries both the old and the new stock.
    CampaignOldStockID = SelectedStockID = currentValue(DBGrid1, m_campaigns, "stokNo").toLongLong();
    SelectedStockName = name;
    RememberedRowID = currentCampaignId();
    DBGrid1->setEnabled(false);
}

void TFormKampanya::ToolButton3Click()
{
    if (m_campaigns->rowCount() == 0 || busy())
        return;
    if (!WarningOkCancel(CampaignText::DeleteCampaignQuestion, this))
        return;
    const qint64 id = currentCampaignId();
    bool deleted = false;
    // deleted becomes true only when DeleteCampaign returns. The reload with 0 lands on the first
    // campaign.
    runDelete(ToolButton3, QStringLiteral("kmptb3c_"), [&] {
        DeleteCampaign(*m_shell.session().db(), id);
        deleted = true;
    });
    if (deleted)
        reloadLists(0);
}

void TFormKampanya::BitBtn1Click()
{
    // The campaign list is disabled during a change, so currentCampaignId is still the row being
    // edited.
    const CampaignDraft draft{EditMode,          currentCampaignId(), CampaignOldStockID,
                              SelectedStockID,   SelectedStockName,   EditAciklama->text()};
    CampaignSaveResult result;
    try {
        result = SaveCampaign(*m_shell.session().db(), draft);
    } catch (const std::exception& e) {
        m_shell.ReportFailure(QStringLiteral("kmpbb1c_"), e, this);
        return;
    }
    if (result.refusal) {
        showRefusal(*result.refusal);
        return;
    }
    // İptal's handler clears the panel and returns EditMode to Idle before the reload. A refusal
    // above leaves the panel open for correction.
    BitBtn2Click();
    reloadLists(result.id);
}

void TFormKampanya::BitBtn2Click()
{
    SelectedStockName.clear();
    SelectedStockID = 0;
    CampaignOldStockID = 0;
    // The stock box goes back to its idle text rather than being emptied.
    EditStokAdi1->setText(CampaignText::BundleIdle);
    EditAciklama->clear();
    Panel1->setEnabled(false);
    EditMode = CampaignEditMode::Idle;
    DBGrid1->setEnabled(true);
}

// --- items ---------------------------------------------------------------------------

void TFormKampanya::ToolButton4Click()
{
    if (m_campaigns->rowCount() == 0 || busy())
        return;
    Panel4->setEnabled(true);
    EditMode = CampaignEditMode::New;
    DBGrid1->setEnabled(false);
    // A new item starts at quantity 1, and chooseStock proposes the card's price.
    DBEdit2->setValue(Quantity::fromInt(1));
    chooseStock(false);
}

void TFormKampanya::ToolButton5Click()
{
    if (m_campaigns->rowCount() == 0 || m_items->rowCount() == 0 || busy())
        return;
    EditMode = CampaignEditMode::Change;
    Panel4->setEnabled(true);
    const QString name = currentValue(DBGrid2, m_items, "StokAdi").toString();
    EditStokAdi2->setText(name);
    const QVariant price = currentValue(DBGrid2, m_items, "SatisFiyati");
    const QVariant quantity = currentValue(DBGrid2, m_items, "Miktar");
    // The list's values go through double. A null column leaves the box empty.
    DBEdit1->setValue(price.isNull() ? std::nullopt : std::optional(Money::fromDouble(price.toDouble())));
    DBEdit2->setValue(quantity.isNull() ? std::nullopt : std::optional(Quantity::fromDouble(quantity.toDouble())));
    CampaignOldStockID = SelectedStockID = currentValue(DBGrid2, m_items, "stokNo").toLongLong();
    SelectedStockName = name;
    RememberedRowID = currentCampaignId();
    RememberedMemberRowID = currentItemId();
    DBGrid1->setEnabled(false);
    // Both lists are disabled while an item is changed, so its campaign and item rows stay current
    // for the draft.
    DBGrid2->setEnabled(false);
}

void TFormKampanya::ToolButton6Click()
{
    if (m_campaigns->rowCount() == 0 || m_items->rowCount() == 0 || busy())
        return;
    if (!WarningOkCancel(CampaignText::DeleteItemQuestion, this))
        return;
    const qint64 campaign = currentCampaignId();
    const qint64 item = currentItemId();
    bool deleted = false;
    runDelete(ToolButton6, QStringLiteral("kmptb6c_"), [&] {
        DeleteCampaignItem(*m_shell.session().db(), item);
        deleted = true;
    });
    // The reload keeps the campaign. No item id is passed, so the first item becomes current.
    if (deleted)
        reloadLists(campaign);
}

void TFormKampanya::BitBtn4Click()
{
    if (m_campaigns->rowCount() == 0)
        return;
    // Both ids are read before BitBtn3Click re-enables the lists, and draft.campaignId is reused
    // for the reload.
    const CampaignItemDraft draft{EditMode,          currentCampaignId(), currentItemId(),  CampaignOldStockID,
                                  SelectedStockID,   SelectedStockName,   DBEdit2->value(), DBEdit1->value()};
    CampaignSaveResult result;
    try {
        result = SaveCampaignItem(*m_shell.session().db(), draft);
    } catch (const std::exception& e) {
        m_shell.ReportFailure(QStringLiteral("kmpbb4c_"), e, this);
        return;
    }
    if (result.refusal) {
        showRefusal(*result.refusal);
        return;
    }
    BitBtn3Click();
    reloadLists(draft.campaignId, result.id);
}

void TFormKampanya::BitBtn3Click()
{
    SelectedStockName.clear();
    SelectedStockID = 0;
    CampaignOldStockID = 0;
    EditStokAdi2->setText(CampaignText::ItemIdle);
    // Both amount boxes become empty, not zero.
    DBEdit1->setValue(std::nullopt);
    DBEdit2->setValue(std::nullopt);
    Panel4->setEnabled(false);
    EditMode = CampaignEditMode::Idle;
    DBGrid1->setEnabled(true);
    DBGrid2->setEnabled(true);
}

// --- window life ---------------------------------------------------------------------

void TFormKampanya::showEvent(QShowEvent* event)
{
    // Layouts are applied once, on the first show only.
    if (!m_layoutLoaded) {
        const SettingsIni& ini = m_shell.session().ini();
        auto report = [this](const QString& text) { m_shell.ReportError(text); };
        LoadFormLayout(ini, this, LayoutSection, m_layout1.gridSection(), DBGrid1, report);
        LoadFormLayout(ini, this, QString(), m_layout2.gridSection(), DBGrid2, report);
        // Activating the layout first gives Splitter1 its real height. Example: a height of 700
        // with 250 stored gives 250 and 450, and a stored 150 gives 200 and 500.
        layout()->activate();
        const int upperHeight = std::max(LeastUpperHeight, ini.ReadSettingInt(LayoutSection, UpperHeightKey,
                                                                              DefaultUpperHeight));
        Splitter1->setSizes({upperHeight, std::max(1, Splitter1->height() - upperHeight)});
        m_layoutLoaded = true;
    }
    QDialog::showEvent(event);
}

void TFormKampanya::done(int result)
{
    // Every close of a shown window writes both layouts and the upper
    // part's height.
    if (m_layoutLoaded) {
        const SettingsIni& ini = m_shell.session().ini();
        auto report = [this](const QString& text) { m_shell.ReportError(text); };
        hide();
        SaveFormLayout(ini, this, LayoutSection, m_layout1.gridSection(), DBGrid1, report);
        try {
            // Panel2's current height is stored. A write failure is reported, and the second
            // grid's layout is still saved.
            ini.WriteSettingInt(LayoutSection, UpperHeightKey, Panel2->height());
        } catch (const std::exception& e) {
            m_shell.ReportError(QStringLiteral("1cikage_"), e);
        }
        SaveFormLayout(ini, this, QString(), m_layout2.gridSection(), DBGrid2, report);
    }
    // A window that was never shown writes nothing, so its defaults never overwrite stored
    // layouts.
    QDialog::done(result);
}

void TFormKampanya::keyPressEvent(QKeyEvent* event)
{
    // Press and release both go through TakeEscapeOnRelease. When it takes the event, it runs
    // reject and the base handler is skipped.
    if (!TakeEscapeOnRelease(event, [this] { reject(); }))
        QDialog::keyPressEvent(event);
}

void TFormKampanya::keyReleaseEvent(QKeyEvent* event)
{
    if (!TakeEscapeOnRelease(event, [this] { reject(); }))
        QDialog::keyReleaseEvent(event);
}

bool TFormKampanya::eventFilter(QObject* watched, QEvent* event)
{
    // The same Escape handling applies to every filtered child.
    if (TakeEscapeOnRelease(event, [this] { reject(); }))
        return true;
    const bool stockBox = watched == EditStokAdi1 || watched == EditStokAdi2;
    // A left-button release on either stock box opens the picker for that box and is consumed.
    if (stockBox && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        watched == EditStokAdi1 ? EditStokAdi1Click() : EditStokAdi2Click();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on a stock box chooses as a click does.
        if (stockBox && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            watched == EditStokAdi1 ? EditStokAdi1Click() : EditStokAdi2Click();
            return true;
        }
        // The ' and ! keys are swallowed in the description box, so typing never puts them there.
        if (watched == EditAciklama && (key->text() == QStringLiteral("'") || key->text() == QStringLiteral("!")))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- the opener ----------------------------------------------------------------------

void OpenCampaignWindow(Shell& shell)
{
    // Nothing opens without a database, or without the add-or-change right on stock.
    if (!shell.session().db() || !MayAddOrChange(shell.session().currentUser().Stok))
        return;
    if (showCampaignWindow(shell))
        return;
    // After a failed first attempt, the missing campaign tables are added and the window is shown
    // once more. Feedback is offered whatever the second attempt does.
    addMissingCampaignTables(shell);
    showCampaignWindow(shell);
    shell.OfferFeedbackAfterFailure();
}

void InstallCampaignWindow(Shell& shell, StockLists& stocks)
{
    ListTab& stock = *stocks.stock;
    // The lambda captures the shell by reference, so the shell must outlive the stock list's
    // action.
    QAction* button = stock.addAction(QStringLiteral("Kampanyalar"), QStringLiteral("Kampanyalar  Ctrl+K"),
                                      [&shell] { OpenCampaignWindow(shell); }, true, "emblem-favorite");
    // A tool-bar button only: the list's menu stays as it is.
    stock.popup->removeAction(button);
    // Ctrl+K, registered for the stock list, triggers the button only while it is enabled, so the
    // shortcut follows the button's state.
    shell.keys().add(stock.definition().name, QKeyCombination(Qt::ControlModifier, Qt::Key_K), [button] {
        if (button->isEnabled())
            button->trigger();
    });
}

} // namespace ferlo
