/*
 * QuickSaleTab is the till: the basket grid with its total, the barcode, stock-number and invoice
 * boxes, the shortcut-group tabs, the payment keys and a three-page keypad. The basket lives in
 * m_till and BasketModel reads it in place; each action passes m_till to a function (EnterBarcode,
 * SellShortcut, ApplyQuickSaleKey, the quantity functions and others), hands the returned feedback
 * to show, which sets colours, timers, notices and beeps, and then calls basketChanged, which
 * redraws the grid, the total and the tendered amounts and emits basketShown. The payment keys go
 * through payWith and sell to SellBasket, with callbacks for printing and reporting.
 * InstallQuickSaleTab registers the tab with the shell, adds the till's keys to the key map and
 * routes stocks chosen in the picker to takeStock.
 */
#include "quick_sale/windows/QuickSaleTab.h"

#include "accounts/windows/AccountList.h"
#include "accounts/windows/AccountPicker.h"
#include "platform/ReceiptPort.h"
#include "quick_sale/ItemEntry.h"
#include "quick_sale/QuickSaleKeypad.h"
#include "quick_sale/QuickSaleReceipt.h"
#include "quick_sale/ShortcutPanel.h"
#include "quick_sale/TillPayment.h"
#include "quick_sale/TillSetup.h"
#include "quick_sale/windows/TFormHizliSatisVeresiyeTarihi.h"
#include "quick_sale/windows/TFormKeyPad.h"
#include "quick_sale/windows/TFormParcaliOdeme.h"
#include "reports/ReceiptPrinting.h"
#include "session/Session.h"
#include "stock_docs/windows/DocumentOpeners.h"
#include "stock_docs/windows/StockPicker.h"
#include "store/Database.h"
#include "ui/KeyDispatcher.h"
#include "ui/Gradient.h"
#include "ui/Messages.h"
#include "ui/Shell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace ferlo {

namespace {

// The till's section in the settings file: "MEk", "F", "YP" and "FT" are read from it below.
const QString TillSection = QStringLiteral("HS");
// Shown when no shortcut group loads; a confirmed answer opens the group editor, if one is set.
const QString NoShortcutGroup = QStringLiteral(
    "Stok Grup Bulunamadı. Hızlı Satış Kısayollarının Listelenebilmesi İçin Öncelikle Bir veya Daha Fazla Stok Grup "
    "Oluşturulmalıdır ( Örn: Manav, Kasap, Şarküteri ). Stok Grup Oluşturulsun Mu?");
// How long a receipt port may stay silent before it counts as not there.
constexpr int PortTimeoutMs = 3000;

// Default gives an empty style sheet, which removes any colour set before.
QString colourStyle(EntryColour colour)
{
    switch (colour) {
    case EntryColour::SkyBlue:
        return QStringLiteral("background: #A6CAF0;");
    case EntryColour::Red:
        return QStringLiteral("background: red;");
    case EntryColour::Yellow:
        return QStringLiteral("background: yellow;");
    case EntryColour::Default:
        break;
    }
    return QString();
}

} // namespace

// --- the basket grid's model ------------------------------------------------------

BasketModel::BasketModel(const TillBasket& basket, std::function<QString()> currency, QObject* parent)
    : QAbstractTableModel(parent), m_basket(basket), m_currency(std::move(currency))
{
}

// A full reset, since any line may have changed; it also drops the grid's selection, which
// basketChanged restores.
void BasketModel::changed()
{
    beginResetModel();
    endResetModel();
}

int BasketModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows, one per basket line.
    return parent.isValid() ? 0 : int(m_basket.lines.size());
}

int BasketModel::columnCount(const QModelIndex& parent) const
{
    // Columns 0 to 5 hold the line's values and DeleteColumn the delete mark, seven in all.
    return parent.isValid() ? 0 : DeleteColumn + 1;
}

QVariant BasketModel::data(const QModelIndex& index, int role) const
{
    // Rows past the end of the basket give an empty value.
    if (!index.isValid() || index.row() >= int(m_basket.lines.size()))
        return QVariant();
    const TBasketLine& l = m_basket.lines[size_t(index.row())];
    // The name is left-aligned, the unit price and the total right-aligned, and the rest centred.
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case 1:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case 3:
        case 5:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignCenter);
        }
    }
    if (role == Qt::ToolTipRole && index.column() == DeleteColumn)
        return QStringLiteral("Kayıt Sil");
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case 0:
        // A stock number of 0 or below shows as an empty cell; quantity, unit price and discount
        // are optional and show empty when unset.
        return l.StokNo > 0 ? QVariant(l.StokNo) : QVariant();
    case 1:
        return l.StokAdi;
    case 2:
        return l.Miktar ? l.Miktar->toDisplay() : QString();
    case 3:
        // The currency is fetched on each call, so a change of ParaBirimi shows at the next
        // repaint.
        return l.BirimFiyat ? l.BirimFiyat->toDisplay(m_currency()) : QString();
    case 4:
        return l.Indirim ? l.Indirim->toDisplay() : QString();
    case 5:
        return l.Toplam.toDisplay(m_currency());
    case DeleteColumn:
        return QStringLiteral("✕");
    }
    return QVariant();
}

QVariant BasketModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // One caption per column in order; the delete column has an empty caption, and sections
    // outside 0..DeleteColumn go to the base class.
    static const char* const captions[] = {"Stok No", "Stok Adı", "Miktar", "Birim Fiyat", "İndirim", "Toplam", ""};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section <= DeleteColumn)
        return QString::fromUtf8(captions[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// --- the tab --------------------------------------------------------------------------

QuickSaleTab::QuickSaleTab(Shell& shell, QWidget* parent) : QWidget(parent), m_shell(shell)
{
    // Left to right: the sale (Panel76), the shortcut tabs and the customer key over the keypad
    // (Panel81); only the middle part stretches.
    m_rowColour = fromWindowsColor(DefaultRowColour);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter2 = new QSplitter(Qt::Horizontal, this);
    Splitter2->setChildrenCollapsible(false);
    layout->addWidget(Splitter2);

    // The left part: the total, the entry boxes, the basket with its tool
    // column and the payment keys, one over the other.
    Panel76 = new QWidget(Splitter2);
    Panel76->setObjectName(QStringLiteral("Panel76"));
    auto* left = new QVBoxLayout(Panel76);
    left->setContentsMargins(0, 0, 0, 0);
    Panel76Splitter = new QSplitter(Qt::Vertical, Panel76);
    Panel76Splitter->setChildrenCollapsible(false);
    left->addWidget(Panel76Splitter);

    // The sale total in large digits on black.
    Panel79 = new QWidget(Panel76Splitter);
    Panel79->setObjectName(QStringLiteral("Panel79"));
    Panel79->setStyleSheet(QStringLiteral("#Panel79 { background: black; }"));
    auto* totalLayout = new QHBoxLayout(Panel79);
    totalLayout->setContentsMargins(4, 0, 4, 0);
    DBEdit28 = new QLineEdit(Panel79);
    DBEdit28->setReadOnly(true);
    DBEdit28->setFocusPolicy(Qt::NoFocus);
    DBEdit28->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBEdit28->setStyleSheet(QStringLiteral("background: black; color: #00FF00; border: none;"));
    DBEdit28->setAttribute(Qt::WA_TransparentForMouseEvents); // a click on it does nothing
    QFont big = DBEdit28->font();
    big.setBold(true);
    DBEdit28->setFont(big);
    totalLayout->addWidget(DBEdit28);
    Panel76Splitter->addWidget(Panel79);
    Panel76Splitter->addWidget(makeEntryPanel());
    Panel76Splitter->addWidget(makeBasketArea());
    Panel76Splitter->addWidget(makePaymentKeys());
    // Of the four left-hand parts only the basket area (index 2) takes extra height.
    Panel76Splitter->setStretchFactor(2, 1);
    Splitter2->addWidget(Panel76);

    // The shortcut groups in the middle, a tab each.
    PageControl6 = new QTabWidget(Splitter2);
    PageControl6->setToolTip(QStringLiteral("F10 Grup Seç"));
    PageControl6->setFocusPolicy(Qt::NoFocus);
    Splitter2->addWidget(PageControl6);

    // The right part: the customer key over the keypad pages.
    Panel81 = new QWidget(Splitter2);
    Panel81->setObjectName(QStringLiteral("Panel81"));
    auto* right = new QVBoxLayout(Panel81);
    right->setContentsMargins(0, 0, 0, 0);
    Panel81Splitter = new QSplitter(Qt::Vertical, Panel81);
    Panel81Splitter->setChildrenCollapsible(false);
    Panel86 = new QPushButton(QStringLiteral("F6"), Panel81Splitter);
    Panel86->setObjectName(QStringLiteral("Panel86"));
    Panel86->setToolTip(QStringLiteral("Müşteri Seç"));
    Panel86->setFocusPolicy(Qt::NoFocus);
    Panel86->setStyleSheet(colourStyle(EntryColour::SkyBlue));
    Panel86->setMinimumHeight(20);
    connect(Panel86, &QPushButton::clicked, this, &QuickSaleTab::Panel86Click);
    Panel81Splitter->addWidget(Panel86);
    Panel81Splitter->addWidget(makeKeypadArea());
    Panel81Splitter->setStretchFactor(1, 1);
    right->addWidget(Panel81Splitter, 1);
    Panel91 = new QPushButton(QStringLiteral("Ferlo Pro"), Panel81);
    Panel91->setToolTip(QStringLiteral("F7 - F8 - F9"));
    Panel91->setFocusPolicy(Qt::NoFocus);
    // Panel91 steps through the keypad pages; with three pages, page 2 goes to page 0. The page is
    // marked as a layout change so that it is saved.
    connect(Panel91, &QPushButton::clicked, this, [this] {
        showKeypadPage((PageControl8->currentIndex() + 1) % PageControl8->count());
        m_layout.changed = true;
    });
    right->addWidget(Panel91);
    Splitter2->addWidget(Panel81);
    Splitter2->setStretchFactor(1, 1);

    makeMenus();
    // Single-shot: one second after a flash from show, the indicators return to normal.
    TimerHizliSatisUrunBulunamadi = new QTimer(this);
    TimerHizliSatisUrunBulunamadi->setSingleShot(true);
    TimerHizliSatisUrunBulunamadi->setInterval(1000);
    connect(TimerHizliSatisUrunBulunamadi, &QTimer::timeout, this, [this] {
        ResetAfterFailedLookup(m_indicators);
        showIndicators();
    });
    // Repeats every second while a sale is held; each tick shows or removes the pause icon, so it
    // blinks.
    TimerHizliSatisBeklemede = new QTimer(this);
    TimerHizliSatisBeklemede->setInterval(1000);
    connect(TimerHizliSatisBeklemede, &QTimer::timeout, this, [this] {
        SpeedBekle->setIcon(SpeedBekle->icon().isNull() ? style()->standardIcon(QStyle::SP_MediaPause) : QIcon());
    });

    // The boxes are filtered for their keys and focus; the panels are filtered for their resize
    // events, which eventFilter passes to panelResized.
    for (QLineEdit* box : {EditBarkod, EditStokNo, EditFaturaNo})
        box->installEventFilter(this);
    for (QWidget* panel : {Panel78, Panel79, Panel80, Panel83, Panel84, Panel85, static_cast<QWidget*>(Panel86),
                           Panel92, Panel94, Panel76, Panel81})
        panel->installEventFilter(this);
    // The initial call shows an empty basket's total and tendered amounts before the tab is first
    // shown.
    showCurrency();
    basketChanged();
}

QWidget* QuickSaleTab::makeEntryPanel()
{
    // The entry panel: its caption tells a failed look-up or a bundle. The
    // boxes are placed by the panel's resize rule.
    Panel80 = new QWidget(this);
    Panel80->setObjectName(QStringLiteral("Panel80"));
    Panel80->setMinimumHeight(16);
    // EditBarkod, EditStokNo and Panel80Caption are given no layout; panelResized places them.
    EditBarkod = new QLineEdit(Panel80);
    EditBarkod->setObjectName(QStringLiteral("EditBarkod"));
    EditBarkod->setMaxLength(50);
    EditBarkod->setPlaceholderText(QStringLiteral("Barkod"));
    EditBarkod->setToolTip(QStringLiteral("Ctrl+R , Space (Stok No İle Ekleme Yapar) "));
    EditStokNo = new QLineEdit(Panel80);
    EditStokNo->setObjectName(QStringLiteral("EditStokNo"));
    EditStokNo->setMaxLength(9);
    EditStokNo->setPlaceholderText(QStringLiteral("Stok No"));
    EditStokNo->setToolTip(QStringLiteral("Ctrl+N"));
    // Digits only, at most 9, so EditFaturaNoEnter's toLongLong gets a number that fits.
    EditStokNo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EditStokNo));
    EditFaturaNo = new QLineEdit(Panel80);
    EditFaturaNo->setObjectName(QStringLiteral("EditFaturaNo"));
    EditFaturaNo->setMaxLength(9);
    EditFaturaNo->setPlaceholderText(QStringLiteral("Fatura No"));
    EditFaturaNo->setToolTip(QStringLiteral("Ctrl+F - İlgili Fatura Kaydına Git [Fatura Kod -> Enter]"));
    EditFaturaNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), EditFaturaNo));
    // EditFaturaNoEnter calls this member to jump to the invoice with the typed code.
    goToInvoice = [this](qint64 kod) { GoToInvoice(m_shell, kod); };
    Panel80Caption = new QLabel(Panel80);
    QFont bold = Panel80Caption->font();
    bold.setBold(true);
    Panel80Caption->setFont(bold);
    setTabOrder(EditBarkod, EditStokNo);
    setTabOrder(EditStokNo, EditFaturaNo);
    return Panel80;
}

// The new button is written through the member pointer given with each key, so that member is set
// once this returns. The keys take no focus, so typing stays in the box that has it.
void QuickSaleTab::makeKeys(QWidget* panel, std::initializer_list<KeyButton> keys)
{
    QFont keyFont = font();
    keyFont.setPointSize(16);
    keyFont.setBold(true);
    for (const KeyButton& k : keys) {
        *k.button = new QPushButton(QString::fromUtf8(k.caption), panel);
        (*k.button)->setToolTip(QString::fromUtf8(k.hint));
        (*k.button)->setFocusPolicy(Qt::NoFocus);
        (*k.button)->setFont(keyFont);
        connect(*k.button, &QPushButton::clicked, this, k.click);
    }
}

QWidget* QuickSaleTab::makePaymentKeys()
{
    Panel78 = new QWidget(this);
    Panel78->setObjectName(QStringLiteral("Panel78"));
    Panel78->setMinimumHeight(20);
    makeKeys(Panel78, {
        {&SpeedNakit, "F1", "Nakit Satış", &QuickSaleTab::SpeedNakitClick},
        {&SpeedKKarti, "F2", "K.Kartı İle Satış", &QuickSaleTab::SpeedKKartiClick},
        {&SpeedNakitKKarti, "F3", "Parçalı ( Nait ve K.Kartı Beraber ) Satış", &QuickSaleTab::SpeedNakitKKartiClick},
        {&SpeedVeresiye, "F4", "Veresiye Satış", &QuickSaleTab::SpeedVeresiyeClick},
        {&SpeedBekle, "F5", "Satışı beklet", &QuickSaleTab::SpeedBekleClick},
    });
    // SpeedBekle shows the pause icon when not blinking; the hold timer and SpeedBekleClick switch
    // it.
    SpeedBekle->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
    return Panel78;
}

QWidget* QuickSaleTab::makeBasketArea()
{
    Panel83 = new QWidget(this);
    Panel83->setObjectName(QStringLiteral("Panel83"));
    auto* row = new QHBoxLayout(Panel83);
    row->setContentsMargins(0, 0, 0, 0);
    Splitter9 = new QSplitter(Qt::Horizontal, Panel83);
    Splitter9->setChildrenCollapsible(false);
    row->addWidget(Splitter9);
    Splitter9->addWidget(makeToolColumn());

    // The basket in its frame.
    Panel93 = new QWidget(Splitter9);
    Panel93->setObjectName(QStringLiteral("Panel93"));
    auto* frame = new QVBoxLayout(Panel93);
    frame->setContentsMargins(3, 3, 3, 3);
    // The sale page with the basket grid, and the discount page.
    PageControl7 = new QStackedWidget(Panel93);
    TabSheetSatis = new QWidget(PageControl7);
    auto* salePage = new QVBoxLayout(TabSheetSatis);
    salePage->setContentsMargins(0, 0, 0, 0);
    // The model keeps a reference to m_till.basket, so every change to the basket shows after
    // changed() without any copying.
    m_model = new BasketModel(
        m_till.basket, [this] { return m_shell.session().settings().ParaBirimi; }, this);
    DBGridHizliSatis = new ListGrid(TabSheetSatis);
    DBGridHizliSatis->setModel(m_model);
    DBGridHizliSatis->setLayoutState(&m_layout);
    DBGridHizliSatis->setFontSizeRange(BasketFontMin, BasketFontMax);
    DBGridHizliSatis->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridHizliSatis->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridHizliSatis->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridHizliSatis->verticalHeader()->hide();
    // The delete button's column is narrower than the style's least width.
    DBGridHizliSatis->horizontalHeader()->setMinimumSectionSize(20);
    salePage->addWidget(DBGridHizliSatis);
    TabSheetindirim = new QWidget(PageControl7);
    auto* discountPage = new QVBoxLayout(TabSheetindirim);
    PageControl9 = new QTabWidget(TabSheetindirim);
    // The two discount tabs, line first; switching tabs makes the new tab's percent box the
    // keypad's target.
    PageControl9->addTab(makeDiscountTab(DiscountScope::Line), QStringLiteral("Ürüne İndirim Uygula"));
    PageControl9->addTab(makeDiscountTab(DiscountScope::Sale), QStringLiteral("Satış Toplamına İndirim Uygula"));
    connect(PageControl9, &QTabWidget::currentChanged, this,
            [this](int index) { showDiscountTab(index == 0 ? DiscountScope::Line : DiscountScope::Sale); });
    discountPage->addWidget(PageControl9);
    discountPage->addStretch();
    PageControl7->addWidget(TabSheetSatis);
    PageControl7->addWidget(TabSheetindirim);
    frame->addWidget(PageControl7);
    Splitter9->addWidget(Panel93);
    Splitter9->setStretchFactor(1, 1);

    // A click ends any half-typed keypad number; a click on the delete column goes through
    // SpeedSil, so the discount-page refusal applies to it as well.
    connect(DBGridHizliSatis, &QTableView::clicked, this, [this](const QModelIndex& index) {
        m_till.keypad.buffer.clear();
        if (index.column() == BasketModel::DeleteColumn)
            SpeedSil->click();
    });
    connect(DBGridHizliSatis, &QTableView::doubleClicked, this, &QuickSaleTab::openCurrentStockCard);
    // The basket's current line follows the grid; an invalid index (after a reset, say) sets it to
    // -1.
    connect(DBGridHizliSatis->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) {
                m_till.basket.current = now.isValid() ? now.row() : -1;
            });
    // The grid is filtered for focus and keys, its viewport for the wheel.
    DBGridHizliSatis->installEventFilter(this);
    DBGridHizliSatis->viewport()->installEventFilter(this);
    return Panel83;
}

QWidget* QuickSaleTab::makeToolColumn()
{
    Panel92 = new QWidget(this);
    Panel92->setObjectName(QStringLiteral("Panel92"));
    Panel92->setMinimumWidth(20);
    makeKeys(Panel92, {
        {&SpeedPrior, "▲", "Bir Önceki Kayıt", &QuickSaleTab::SpeedPriorClick},
        {&SpeedNext, "▼", "Bir Sonraki Kayıt", &QuickSaleTab::SpeedNextClick},
        {&SpeedStokBul, "Bul", "Stok Seç  Ctrl+B\nEklenen Kayıt Adedi Ctrl+Space", &QuickSaleTab::SpeedStokBulClick},
        {&SpeedSil, "Sil", "Kayıt Sil Ctrl+S - Satış İptal (  Basılı Tut )", &QuickSaleTab::deleteCurrentLine},
        {&SpeedArttir, "+", "Miktar Arttır Ctrl+A\nShift+Fare Tekerlek", &QuickSaleTab::SpeedArttirClick},
        {&SpeedAzalt, "−", "Miktar Azalt Ctrl+Z\nShift+Fare Tekerlek", &QuickSaleTab::SpeedAzaltClick},
        {&SpeedIndirim, "%", "İndirim Uygula Ctrl+T", &QuickSaleTab::SpeedIndirimClick},
    });
    // Holding SpeedSil for one second empties the basket: pressing starts the single-shot timer,
    // and releasing earlier stops it, leaving a plain click that deletes the current line.
    TimerHizliSatisSatisIptal = new QTimer(this);
    TimerHizliSatisSatisIptal->setSingleShot(true);
    TimerHizliSatisSatisIptal->setInterval(1000);
    connect(TimerHizliSatisSatisIptal, &QTimer::timeout, this, &QuickSaleTab::cancelSale);
    connect(SpeedSil, &QPushButton::pressed, TimerHizliSatisSatisIptal, qOverload<>(&QTimer::start));
    connect(SpeedSil, &QPushButton::released, TimerHizliSatisSatisIptal, &QTimer::stop);
    return Panel92;
}

QWidget* QuickSaleTab::makeKeypadArea()
{
    // Page 0 holds the banknotes (F7), page 1 the digit pad (F8) and page 2 the quantity keys
    // (F9), in the order they are added below.
    PageControl8 = new QStackedWidget(this);
    QFont keyFont = font();
    keyFont.setPointSize(18);
    keyFont.setBold(true);
    // Shared by every key of the three pages: 18 pt bold, taking no focus.
    const auto key = [&keyFont](const QString& caption, QWidget* page) {
        auto* button = new QPushButton(caption, page);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFont(keyFont);
        return button;
    };

    // F7: the banknotes over the tendered amount and the change.
    auto* banknotes = new QWidget(PageControl8);
    banknotes->setObjectName(QStringLiteral("TabSheet4"));
    banknotes->setToolTip(QStringLiteral("F7"));
    auto* notesPage = new QVBoxLayout(banknotes);
    notesPage->setContentsMargins(0, 0, 0, 0);
    TabSheet4Splitter = new QSplitter(Qt::Vertical, banknotes);
    TabSheet4Splitter->setChildrenCollapsible(false);
    notesPage->addWidget(TabSheet4Splitter);
    Panel85 = new QWidget(TabSheet4Splitter);
    Panel85->setObjectName(QStringLiteral("Panel85"));
    Panel85->setMinimumHeight(60);
    // Each press adds that note to the tendered total, so pressing 20 and then 50 adds 70, and
    // then shows the tendered amount and the change.
    const int amounts[] = {5, 10, 20, 50, 100, 200};
    for (int i = 0; i < 6; ++i) {
        QPushButton* note = key(QString::number(amounts[i]), Panel85);
        note->setObjectName(QStringLiteral("Speed_%1tl").arg(amounts[i]));
        banknoteKeys[i] = note;
        connect(note, &QPushButton::clicked, this, [this, amount = amounts[i]] {
            AddTenderedBanknote(m_till, Money::fromParts(amount, 0));
            showTender();
        });
    }
    TabSheet4Splitter->addWidget(Panel85);
    auto* tender = new QWidget(TabSheet4Splitter);
    auto* tenderBoxes = new QVBoxLayout(tender);
    tenderBoxes->setContentsMargins(5, 0, 5, 5);
    DBEditAlinanPara = new QLineEdit(tender);
    DBEditAlinanPara->setReadOnly(true);
    DBEditAlinanPara->setAlignment(Qt::AlignRight);
    DBEditAlinanPara->setToolTip(QStringLiteral("SİL - ALINAN PARA"));
    DBEditParaUstu = new QLineEdit(tender);
    DBEditParaUstu->setReadOnly(true);
    DBEditParaUstu->setAlignment(Qt::AlignRight);
    DBEditParaUstu->setFocusPolicy(Qt::NoFocus);
    DBEditParaUstu->setToolTip(QStringLiteral("SİL - PARA ÜSTÜ"));
    QFont amountFont = DBEditAlinanPara->font();
    amountFont.setPointSize(16);
    amountFont.setBold(true);
    // Both boxes are filtered: a press on the change box clears the tender, and a press on the
    // tendered box starts a new entry.
    for (QLineEdit* box : {DBEditAlinanPara, DBEditParaUstu}) {
        box->setFont(amountFont);
        box->installEventFilter(this);
        tenderBoxes->addWidget(box);
    }
    tenderBoxes->addStretch();
    TabSheet4Splitter->addWidget(tender);
    TabSheet4Splitter->setStretchFactor(1, 1);

    // F8: the digit pad, placed by its panel's resize rule.
    Panel84 = new QWidget(PageControl8);
    Panel84->setObjectName(QStringLiteral("TabSheet5"));
    Panel84->setToolTip(QStringLiteral("F8"));
    for (int d = 0; d <= 9; ++d) {
        QPushButton* digit = key(QString::number(d), Panel84);
        digit->setObjectName(QStringLiteral("Speed_%1").arg(d));
        digitKeys[d] = digit;
        // The digits reach keypadKey as the strings "0" to "9", the same path as typed digits.
        connect(digit, &QPushButton::clicked, this, [this, d] { keypadKey(QString::number(d)); });
    }
    Speed_virgul = key(QStringLiteral(","), Panel84);
    Speed_sil = key(QStringLiteral("Sil"), Panel84);
    Speed_enter = key(QStringLiteral("Enter"), Panel84);
    // Enabled only while the barcode, stock-number or invoice box has the focus; eventFilter
    // switches it on focus in and out.
    Speed_enter->setEnabled(false);
    Speed_Miktar_Fiyat = key(QStringLiteral("Miktar"), Panel84);
    Speed_Miktar_Fiyat->setToolTip(QStringLiteral("F11"));
    connect(Speed_virgul, &QPushButton::clicked, this, &QuickSaleTab::keypadComma);
    connect(Speed_sil, &QPushButton::clicked, this, [this] { keypadKey(QStringLiteral("Sil")); });
    connect(Speed_enter, &QPushButton::clicked, this, [this] { keypadKey(QStringLiteral("Enter")); });
    connect(Speed_Miktar_Fiyat, &QPushButton::clicked, this, &QuickSaleTab::SpeedMiktarFiyatClick);

    // F9: the quantity keys of the current line, in a column.
    Panel94 = new QWidget(PageControl8);
    Panel94->setObjectName(QStringLiteral("TabSheet1"));
    Panel94->setToolTip(QStringLiteral("F9"));
    const struct {
        const char* caption;
        int factor; // -1 one less, -2 one more
    } factors[] = {{"x-", -1}, {"x+", -2}, {"x2", 2}, {"x3", 3}, {"x4", 4}, {"x5", 5}, {"x10", 10}, {"Sil", 0}};
    int at = 0;
    for (const auto& f : factors) {
        QPushButton* button = key(QString::fromUtf8(f.caption), Panel94);
        quantityKeys[at++] = button;
        const int factor = f.factor;
        connect(button, &QPushButton::clicked, this, [this, factor] {
            if (factor == -1)
                quantityKey(&DecrementBasketQuantity);
            else if (factor == -2)
                quantityKey(&IncrementBasketQuantity);
            else
                quantityKey([factor](Till& t) { return MultiplyBasketQuantity(t, factor); });
        });
    }

    PageControl8->addWidget(banknotes);
    PageControl8->addWidget(Panel84);
    PageControl8->addWidget(Panel94);
    // A page change drops the number typed so far, so digits never carry over from one page to
    // another.
    connect(PageControl8, &QStackedWidget::currentChanged, this, [this] { m_till.keypad.buffer.clear(); });
    return PageControl8;
}

void QuickSaleTab::makeMenus()
{
    const auto item = [this](QMenu* menu, const QString& caption, auto slot, const QKeySequence& keys = {}) {
        QAction* action = menu->addAction(caption);
        // The keys are the till's own (the key map); the menu only names them.
        action->setShortcut(keys);
        // With WidgetShortcut the menu's shortcuts only fire while the menu itself has the focus,
        // so each key acts once, through the key map.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // Shared by both menus; it does nothing until openCustomerWindow is set.
    const auto customerWindow = [this] {
        if (openCustomerWindow)
            openCustomerWindow();
    };
    PopHizliSatis2 = new QMenu(DBGridHizliSatis);
    item(PopHizliSatis2, QStringLiteral("Sil"), [this] { SpeedSil->click(); });
    item(PopHizliSatis2, QStringLiteral("Kolonları Sıfırla"), [this] { resetBasketColumns(); });
    item(PopHizliSatis2, QStringLiteral("Zemin Rengi"), [this] { chooseBasketColour(BasketColour::Grid); });
    item(PopHizliSatis2, QStringLiteral("Satır Rengi"), [this] { chooseBasketColour(BasketColour::Row); });
    item(PopHizliSatis2, QStringLiteral("Yazı Rengi"), [this] { chooseBasketColour(BasketColour::Text); });
    PopHizliSatis2->addSeparator();
    item(PopHizliSatis2, QStringLiteral("Müşteri Ekranını Aç"), customerWindow, QKeySequence(Qt::CTRL | Qt::Key_M));
    DBGridHizliSatis->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request gives viewport coordinates for a scroll area such as the grid, hence the
    // viewport's mapToGlobal.
    connect(DBGridHizliSatis, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopHizliSatis2->popup(DBGridHizliSatis->viewport()->mapToGlobal(at)); });

    PopHizliSatis = new QMenu(PageControl6);
    item(PopHizliSatis, QStringLiteral("Stok Kısayol Ekle"),
         [this] {
             if (openShortcutEditor)
                 openShortcutEditor();
         },
         QKeySequence(Qt::CTRL | Qt::Key_K));
    item(PopHizliSatis, QStringLiteral("Müşteri Ekranını Aç"), customerWindow, QKeySequence(Qt::CTRL | Qt::Key_M));
    item(PopHizliSatis, QStringLiteral("Görseli Sıfırla"), [this] { resetKeypadArea(); });
    PageControl6->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(PageControl6, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopHizliSatis->popup(PageControl6->mapToGlobal(at)); });
}

QuickSaleTab::~QuickSaleTab()
{
    // Clears the hand-over that InstallQuickSaleTab set, so a stock chosen later is not delivered
    // to this deleted tab.
    SetTillStockHandOver({});
}

void QuickSaleTab::SetUpTill()
{
    // m_setUp is set only when loading succeeds, so shown tries again after a failure.
    try {
        LoadTillSetup(*m_shell.session().db(), m_shell.session().ini(), m_till);
        m_setUp = true;
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("1hsks_"), e);
    }
}

void QuickSaleTab::shown()
{
    // Runs in order: a stale shortcut panel is rebuilt (which loads the setup itself), then the
    // setup if still missing, then the layout once.
    rebuildWhenStale();
    if (!m_setUp)
        SetUpTill();
    if (!m_layout.loaded)
        LoadQuickSaleLayout(); // once per run
    basketChanged(); // the total in the company file's currency, loaded at login
    const Session& session = m_shell.session();
    // The stored title shows only with a valid account id; otherwise the key asks for a customer.
    showCustomer(session.CurrentAccountID > 0 ? session.CurrentAccountUnvan : QString());
    EditBarkod->setFocus();
}

void QuickSaleTab::showCustomer(const QString& unvan)
{
    Panel86->setText(unvan.isEmpty() ? QStringLiteral("Müşteri Seç F6") : unvan);
}

void QuickSaleTab::Panel86Click()
{
    // A cancelled pick or an id of 0 or below leaves the current customer unchanged.
    const std::optional<PickedAccount> customer = PickAccount(m_shell);
    if (!customer || customer->id <= 0)
        return;
    Session& session = m_shell.session();
    ShowAccount(m_shell, customer->id);
    // The payment keys sell to the current account, whether or not the
    // account list is there to follow the choice.
    session.CurrentAccountID = customer->id;
    session.CurrentAccountUnvan = customer->unvan;
    showCustomer(customer->unvan);
}

void QuickSaleTab::EditFaturaNoEnter()
{
    // Empty input is ignored; the box is cleared before the jump, so a failed jump needs the code
    // typed again.
    const QString code = EditFaturaNo->text().trimmed();
    if (code.isEmpty())
        return;
    EditFaturaNo->clear();
    try {
        goToInvoice(code.toLongLong());
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("1hsfn_"), e);
    }
}

void QuickSaleTab::showLineCount()
{
    Information(QStringLiteral("Eklenen Kayıt Adedi = ") + QString::number(m_till.basket.lines.size()),
                m_shell.mainWidget());
}

void QuickSaleTab::rebuildWhenStale()
{
    // The flag is cleared before building, so a failure during the build does not start another
    // build at each activation.
    if (!m_shell.session().ShortcutPanelStale)
        return;
    m_shell.session().ShortcutPanelStale = false;
    BuildQuickSaleShortcutPanel();
}

void QuickSaleTab::BuildQuickSaleShortcutPanel()
{
    // removeTab does not delete its page, so each page is deleted here.
    while (PageControl6->count() > 0) {
        QWidget* page = PageControl6->widget(0);
        PageControl6->removeTab(0);
        delete page;
    }
    std::vector<ShortcutGroup> groups;
    try {
        // A load failure is reported and leaves the list empty, which then asks about creating a
        // group.
        groups = LoadShortcutGroups(*m_shell.session().db());
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("1hskyol_"), e);
    }
    if (groups.empty()) {
        if (Confirm(NoShortcutGroup, m_shell.mainWidget()) && openGroupEditor)
            openGroupEditor();
    } else {
        // The tabs stay hidden while they are filled, so they are laid out once instead of once
        // per tab.
        PageControl6->hide();
        // The tab height stored by the group editor under "SGRPBut", 50 when none is stored.
        setShortcutTabHeight(m_shell.session().ini().ReadSettingInt(QStringLiteral("SGRPBut"), QStringLiteral("0"), 50));
        for (const ShortcutGroup& g : groups)
            PageControl6->addTab(makeShortcutPage(g), g.GrupAdi);
        PageControl6->show();
    }
    // The till's settings load with every build, with or without groups.
    SetUpTill();
    // A stored "MEk" of 0, or none at all, opens the customer window with every build.
    if (m_shell.session().ini().ReadSettingInt(TillSection, QStringLiteral("MEk"), 0) == 0 && openCustomerWindow)
        openCustomerWindow();
    if (m_shell.currentTab() == Shell::TabHizliSatis && EditBarkod->isVisible())
        EditBarkod->setFocus();
}

QWidget* QuickSaleTab::makeShortcutPage(const ShortcutGroup& group)
{
    // Each group is a scrolling page; the page is parented to the tab widget when addTab takes it.
    auto* box = new QScrollArea;
    box->setWidgetResizable(true);
    box->verticalScrollBar()->setSingleStep(100);
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("ShortcutPanel"));
    const quint32 c = group.ZeminRenk; // red in the lowest byte
    // The bytes are taken lowest first as red, green and blue: 0x0000FF gives rgb(255,0,0).
    panel->setStyleSheet(QStringLiteral("#ShortcutPanel { background: rgb(%1,%2,%3); }")
                             .arg(c & 0xFF)
                             .arg((c >> 8) & 0xFF)
                             .arg((c >> 16) & 0xFF));
    auto* flow = new QGridLayout(panel);
    flow->setSpacing(2);
    flow->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The button size is at least 1, which keeps the divisions below above zero.
    const int s = std::max(group.ButEbat, 1);
    // As many buttons to a row as fit the till's width.
    const int perRow = std::max(1, (std::max(width(), 800) - 40) / (s + 4));
    const QString currency = m_shell.session().settings().ParaBirimi;
    int at = 0;
    for (const ShortcutButton& b : group.buttons) {
        auto* button = new QPushButton(panel);
        button->setObjectName(QStringLiteral("ShortcutButton"));
        button->setProperty("stokNo", b.stokNo);
        button->setFixedSize(s, s);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid gray; }"
                                             " QPushButton:hover { background: #A6CAF0; }"));
        auto* inside = new QVBoxLayout(button);
        inside->setContentsMargins(2, 2, 2, 2);
        inside->setSpacing(0);
        auto* picture = new QLabel(button);
        picture->setObjectName(QStringLiteral("Picture"));
        // The picture takes three quarters of the height, rounded down to a multiple of 3: size
        // 100 gives 100 by 75.
        picture->setFixedSize(s, s / 4 * 3);
        picture->setScaledContents(true);
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPixmap image;
        // A picture is set only when the path is given, the file exists and it loads; otherwise
        // the label stays empty.
        if (!b.ResimYolu.isEmpty() && QFile::exists(b.ResimYolu) && image.load(b.ResimYolu))
            picture->setPixmap(image);
        inside->addWidget(picture);
        inside->addStretch();
        // The price caption comes first and then the stock name, both under the picture.
        for (const QString& caption : {ShortcutPriceCaption(b, currency), b.StokAdi}) {
            auto* label = new QLabel(caption, button);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            label->setAlignment(Qt::AlignCenter);
            // Below size 190 the captions shrink to size / 14 points, at least 1: size 120 gives 8
            // pt.
            if (s < 190) {
                QFont small = label->font();
                small.setPointSize(std::max(1, s / 14));
                label->setFont(small);
            }
            inside->addWidget(label);
        }
        // The stock number is copied into the lambda, so the click sells the stock that the button
        // showed when it was built.
        connect(button, &QPushButton::clicked, this, [this, stokNo = b.stokNo] { ShortcutButtonClick(stokNo); });
        flow->addWidget(button, at / perRow, at % perRow);
        ++at;
    }
    // The add-shortcut key sits after the last shortcut in the same grid, 2 pixels larger.
    auto* add = new QPushButton(QStringLiteral("Kısayol Ekle"), panel);
    add->setObjectName(QStringLiteral("KisayolEkle"));
    add->setFixedSize(s + 2, s + 2);
    add->setCursor(Qt::PointingHandCursor);
    add->setFocusPolicy(Qt::NoFocus);
    connect(add, &QPushButton::clicked, this, [this] {
        if (openShortcutEditor)
            openShortcutEditor();
    });
    flow->addWidget(add, at / perRow, at % perRow);
    box->setWidget(panel);
    return box;
}

void QuickSaleTab::ShortcutButtonClick(qint64 stokNo)
{
    try {
        const EntryResult result = SellShortcut(*m_shell.session().db(), m_till, stokNo);
        show(result.feedback, nullptr);
        basketChanged();
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("1hskyol_"), e);
    }
    // A shortcut sold while the discount page shows also brings back the sale page.
    if (onDiscountPage())
        BitBtn28Click();
}

void QuickSaleTab::setShortcutTabHeight(int pixels)
{
    // A style sheet on the tab widget sets the height of every tab at once.
    PageControl6->setStyleSheet(QStringLiteral("QTabBar::tab { height: %1px; }").arg(pixels));
}

void QuickSaleTab::F10()
{
    // Goes to the next group and wraps, so with 3 groups tab 2 goes to 0; without groups nothing
    // happens.
    if (PageControl6->count() > 0)
        PageControl6->setCurrentIndex((PageControl6->currentIndex() + 1) % PageControl6->count());
}

void QuickSaleTab::basketChanged()
{
    // The reset clears the grid's selection, whose currentRowChanged writes -1 into
    // basket.current, so the line is saved first and restored afterwards.
    const int current = m_till.basket.current;
    m_model->changed();
    // Only a line that still exists is selected and scrolled into view; after the last line is
    // deleted, current may be past the end.
    if (current >= 0 && current < m_model->rowCount()) {
        DBGridHizliSatis->selectRow(current);
        DBGridHizliSatis->scrollTo(m_model->index(current, 0));
    }
    m_till.basket.current = current;
    // The total in the currency current at each call.
    DBEdit28->setText(m_till.basket.genel_toplam.toDisplay(m_shell.session().settings().ParaBirimi));
    showTender();
    // basketShown is emitted after every redraw of the basket, so anything connected to it follows
    // each change.
    emit basketShown();
}

void QuickSaleTab::showIndicators()
{
    EditBarkod->setStyleSheet(colourStyle(m_indicators.barcodeBox));
    EditStokNo->setStyleSheet(colourStyle(m_indicators.stockNumberBox));
    // The frame gets a style only for a non-default colour; the id selector keeps it from reaching
    // the grid inside.
    Panel93->setStyleSheet(m_indicators.frame == EntryColour::Default
                               ? QString()
                               : QStringLiteral("#Panel93 { %1 }").arg(colourStyle(m_indicators.frame)));
    Panel80Caption->setText(m_indicators.caption);
}

void QuickSaleTab::show(const TillFeedback& feedback, QLineEdit* typedBox)
{
    // A critical-stock notice is modal and comes before the flash.
    if (feedback.criticalStock)
        Information(TillText::CriticalStock, m_shell.mainWidget());
    // A flash colours the frame red or yellow with a caption, and makes red only the box that was
    // typed into; the one-second timer then clears it all.
    if (feedback.flash != TillFlash::None) {
        const EntryColour colour = feedback.flash == TillFlash::Red ? EntryColour::Red : EntryColour::Yellow;
        m_indicators.frame = colour;
        m_indicators.caption = feedback.caption;
        if (feedback.entryBoxRed && typedBox == EditBarkod)
            m_indicators.barcodeBox = EntryColour::Red;
        if (feedback.entryBoxRed && typedBox == EditStokNo)
            m_indicators.stockNumberBox = EntryColour::Red;
        showIndicators();
        TimerHizliSatisUrunBulunamadi->start();
    }
    // Each notification shows for 4 seconds.
    for (const TillNotification& n : feedback.notifications)
        m_shell.ShowTimedNotification(4000, n.title, n.text);
    // One beep per requested tone; three tones give three identical beeps.
    for (size_t i = 0; i < feedback.beeps.size(); ++i)
        QApplication::beep(); // the platform gives one sound; tones are not available
    if (!feedback.error.isEmpty())
        m_shell.ReportError(feedback.error);
}

void QuickSaleTab::EditBarkodEnter()
{
    try {
        const EntryResult result = EnterBarcode(*m_shell.session().db(), m_till, EditBarkod->text());
        // clearBothBoxes clears both boxes, clearTypedBox only the barcode box.
        if (result.clearTypedBox || result.clearBothBoxes)
            EditBarkod->clear();
        if (result.clearBothBoxes)
            EditStokNo->clear();
        show(result.feedback, EditBarkod);
        basketChanged();
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("1ebkd_"), e);
    }
}

void QuickSaleTab::EditStokNoEnter(bool fromBarcodeBox)
{
    try {
        // With fromBarcodeBox, Space in the barcode box sends that box's text as a stock number:
        // the trimmed text is copied into the stock-number box and the barcode box's own text is
        // what gets looked up.
        QLineEdit* typed = fromBarcodeBox ? EditBarkod : EditStokNo;
        if (fromBarcodeBox)
            EditStokNo->setText(EditBarkod->text().trimmed());
        const EntryResult result =
            EnterStockNumber(*m_shell.session().db(), m_till, typed->text(), fromBarcodeBox);
        if (result.clearTypedBox || result.clearBothBoxes)
            EditStokNo->clear();
        if (result.clearBothBoxes)
            EditBarkod->clear();
        // Any red flash marks the stock-number box, even when the number came from the barcode
        // box.
        show(result.feedback, EditStokNo);
        basketChanged();
        // Focus goes back to the barcode box after an entry from it, or when the result asks for
        // it.
        if (fromBarcodeBox || result.focusBarcodeBox)
            EditBarkod->setFocus();
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("1esnkd_"), e);
    }
}

// Called through the stock hand-over with a stock chosen in the picker; the picker stays open
// meanwhile.
void QuickSaleTab::takeStock(const FoundStock& stock)
{
    try {
        const EntryResult result = AddStockToBasket(*m_shell.session().db(), m_till, stock);
        show(result.feedback, nullptr);
        basketChanged();
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("1hsstk_"), e);
    }
}

void QuickSaleTab::deleteCurrentLine()
{
    // Deleting is refused with a notice while the discount page shows; the grid is redrawn even
    // after a failure.
    if (refusedOnDiscountPage())
        return;
    try {
        show(DeleteCurrentLine(m_till.basket), nullptr);
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("1hsss_"), e);
    }
    basketChanged();
}

void QuickSaleTab::moveCurrentLine(int step)
{
    TillBasket& basket = m_till.basket;
    if (basket.isEmpty() || onDiscountPage())
        return;
    const int next = basket.current + step;
    if (next < 0 || next >= int(basket.lines.size()))
        return;
    try {
        // The line left behind is checked first.
        show(RecomputeBasketTotals(basket), nullptr);
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("1hsgit_"), e);
    }
    basket.current = next;
    basketChanged();
}

void QuickSaleTab::SpeedStokBulClick()
{
    // The picker hands a choice to the till while it shows (takeStock).
    if (!onDiscountPage())
        PickStock(m_shell);
}

void QuickSaleTab::quantityKey(const std::function<TillFeedback(Till&)>& key)
{
    // Quantity keys do nothing on an empty basket or while the discount page shows; otherwise the
    // function's feedback is shown and the grid redrawn, even after an exception.
    if (m_till.basket.isEmpty() || onDiscountPage())
        return;
    try {
        show(key(m_till), nullptr);
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("1hsmik_"), e);
    }
    basketChanged();
}

void QuickSaleTab::SpeedArttirClick()
{
    quantityKey(&IncrementBasketQuantity);
}

void QuickSaleTab::SpeedAzaltClick()
{
    quantityKey(&DecrementBasketQuantity);
}

// --- the keypad area --------------------------------------------------------------------

void QuickSaleTab::showKeypadPage(int page)
{
    PageControl8->setCurrentIndex(page);
}

void QuickSaleTab::F7()
{
    // F7 shows the banknote page and starts a new tendered amount from zero.
    showKeypadPage(0);
    DBEditAlinanParaEnter();
}

void QuickSaleTab::F8()
{
    // F8 shows the digit pad and gives the focus back to the entry box it was working for;
    // otherwise it works on the basket grid, and quantity entry is restored.
    showKeypadPage(1);
    const QString& target = m_till.keypad.target;
    if (target == KeypadTarget::EditStokNo) {
        EditStokNo->setFocus();
    } else if (target == KeypadTarget::EditBarkod) {
        EditBarkod->setFocus();
    } else {
        DBGridHizliSatisEnter();
        Speed_Miktar_Fiyat->setText(QStringLiteral("Miktar"));
        m_till.keypad.mode = BasketEntryMode::Miktar;
    }
}

void QuickSaleTab::keypadKey(const QString& key)
{
    const QString& target = m_till.keypad.target;
    // Only the entry boxes and the percent boxes have text; with the grid or the tendered amount
    // as target, ApplyQuickSaleKey gets empty text and writes to m_till.
    QLineEdit* box = target == KeypadTarget::EditBarkod     ? EditBarkod
                     : target == KeypadTarget::EditStokNo   ? EditStokNo
                     : target == KeypadTarget::EditFaturaNo ? EditFaturaNo
                     : target == KeypadTarget::EditIndirim  ? EditIndirim
                     : target == KeypadTarget::EditIndirim1 ? EditIndirim1
                                                            : nullptr;
    const KeypadResult r = ApplyQuickSaleKey(m_till, key, box ? box->text() : QString());
    // The box's text is replaced only when the key produced new text.
    if (box && r.boxText)
        box->setText(*r.boxText);
    if (box && r.focusTarget)
        box->setFocus();
    if (r.targetSkyBlue && target == KeypadTarget::DBGridHizliSatis) {
        m_indicators.frame = EntryColour::SkyBlue;
        showIndicators();
    }
    show(r.feedback, nullptr);
    basketChanged();
    // Enter then runs the entry box's own Enter: the look-up.
    if (key == QLatin1String("Enter") && box && (box == EditBarkod || box == EditStokNo || box == EditFaturaNo)
        && !box->text().isEmpty()) {
        box->setFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    }
}

void QuickSaleTab::keypadComma()
{
    // The comma is a flag that the next call reads; the empty key only makes keypadKey apply it
    // and redraw.
    m_till.keypad.commaPending = true;
    keypadKey(QString());
}

void QuickSaleTab::DBEditAlinanParaEnter()
{
    m_till.keypad.buffer.clear();
    m_till.keypad.target = KeypadTarget::DBEditAlinanPara;
    // Starting a tendered amount removes every other indicator and colours this box.
    m_indicators.frame = m_indicators.barcodeBox = m_indicators.stockNumberBox = EntryColour::Default;
    showIndicators();
    DBEditAlinanPara->setStyleSheet(colourStyle(EntryColour::SkyBlue));
    DBEditAlinanPara->setFocus();
    TillBasket& b = m_till.basket;
    // The banknotes, the tendered amount and the change all restart from zero.
    b.TenderedBanknoteTotal = Money();
    b.AlinanPara = b.ParaUstu = Money();
    showTender();
    // The keypad window for a touch screen, made once and kept.
    if (!m_keypadWindow)
        m_keypadWindow = new TFormKeyPad(m_shell.session().ini(), m_till,
                                         [this](const QString& key) { keypadKey(key); }, m_shell.mainWidget());
    m_keypadWindow->showKeypad();
}

void QuickSaleTab::DBGridHizliSatisEnter()
{
    // The grid becomes the keypad's target with an empty buffer, so digits act on its current
    // line.
    m_till.keypad.target = KeypadTarget::DBGridHizliSatis;
    m_till.keypad.buffer.clear();
    m_indicators.frame = EntryColour::SkyBlue;
    m_indicators.barcodeBox = m_indicators.stockNumberBox = EntryColour::Default;
    showIndicators();
    DBEditAlinanPara->setStyleSheet(QString());
}

void QuickSaleTab::SpeedMiktarFiyatClick()
{
    if (onDiscountPage())
        return;
    m_till.keypad.buffer.clear();
    // Each press switches between quantity and unit price, and the caption shows the mode now in
    // use.
    const bool toPrice = m_till.keypad.mode == BasketEntryMode::Miktar;
    m_till.keypad.mode = toPrice ? BasketEntryMode::BirimFiyat : BasketEntryMode::Miktar;
    Speed_Miktar_Fiyat->setText(toPrice ? QStringLiteral("Birim Fiyat") : QStringLiteral("Miktar"));
    DBGridHizliSatis->setFocus();
}

void QuickSaleTab::showTender()
{
    const TillBasket& b = m_till.basket;
    // A wide keypad area has room for the currency.
    const bool wide = Panel81->width() > 254;
    const QString currency = m_shell.session().settings().ParaBirimi;
    // A missing amount shows as zero.
    const auto shown = [&](const std::optional<Money>& amount) {
        const Money m = amount.value_or(Money());
        return wide ? m.toDisplay(currency) : m.toGroupedText();
    };
    DBEditAlinanPara->setText(shown(b.AlinanPara));
    DBEditParaUstu->setText(shown(b.ParaUstu));
}

bool QuickSaleTab::typedKeypadKey(QKeyEvent* event)
{
    const int key = event->key();
    // Digits, the comma and Delete or Backspace (as "Sil") go to the keypad and are consumed.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        keypadKey(QString::number(key - Qt::Key_0));
        return true;
    }
    if (key == Qt::Key_Comma) {
        keypadComma();
        return true;
    }
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        keypadKey(QStringLiteral("Sil"));
        return true;
    }
    // Moving through the grid drops the typed number but is not consumed, so the grid still moves.
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)
        m_till.keypad.buffer.clear();
    return false;
}

void QuickSaleTab::cancelSale()
{
    // Refused on the discount page and on an empty basket; otherwise every line goes.
    if (onDiscountPage() || m_till.basket.isEmpty())
        return;
    EmptyBasket(m_till.basket);
    basketChanged();
}

bool QuickSaleTab::ensureCustomer()
{
    Session& session = m_shell.session();
    // A valid id with a title is enough.
    if (session.CurrentAccountID > 0 && !session.CurrentAccountUnvan.isEmpty())
        return true;
    // Without a customer on the account list the person chooses one now;
    // an account chosen earlier elsewhere does not count.
    const std::optional<PickedAccount> customer = PickAccount(m_shell);
    if (!customer || customer->id <= 0)
        return false;
    session.CurrentAccountID = customer->id;
    session.CurrentAccountUnvan = customer->unvan;
    return true;
}

bool QuickSaleTab::askSplitParts()
{
    TFormParcaliOdeme dialog(m_shell.session().ini(), m_till, [this](const QString& error) { m_shell.ReportError(error); },
                             m_shell.mainWidget());
    ExecModal(dialog);
    const bool cancelled = dialog.cancelled();
    // The focus returns to the barcode box whether the dialog was confirmed or cancelled.
    EditBarkod->setFocus();
    if (cancelled)
        return false;
    // The split is checked after the dialog, against the parts it wrote into the basket.
    if (const std::optional<QString> refusal = SplitPaymentRefusal(m_till.basket)) {
        Information(*refusal, m_shell.mainWidget());
        return false;
    }
    return true;
}

std::optional<QDate> QuickSaleTab::askCreditDueDate()
{
    TFormHizliSatisVeresiyeTarihi dialog(m_shell.mainWidget());
    ExecModal(dialog);
    // A cancelled dialog or an invalid date gives no date, which stops the credit sale.
    if (dialog.cancelled() || !dialog.dueDate().isValid())
        return std::nullopt;
    return dialog.dueDate();
}

QPushButton* QuickSaleTab::paymentButton(const QString& kind) const
{
    if (kind == QuickSaleKind::KKarti)
        return SpeedKKarti;
    if (kind == QuickSaleKind::NakitKKarti)
        return SpeedNakitKKarti;
    if (kind == QuickSaleKind::Veresiye)
        return SpeedVeresiye;
    // Any other kind is sold with the cash key.
    return SpeedNakit;
}

void QuickSaleTab::payWith(const QString& kind)
{
    QPushButton* button = paymentButton(kind);
    // A second press while this key's sale posts does nothing.
    if (!button->isEnabled())
        return;
    // The customer is asked for first, so a pick may open even for an empty basket before the sale
    // is refused.
    if (!ensureCustomer() || m_till.basket.isEmpty() || refusedOnDiscountPage())
        return;
    std::optional<QDate> dueDate;
    if (kind == QuickSaleKind::NakitKKarti && !askSplitParts())
        return;
    if (kind == QuickSaleKind::Veresiye) {
        dueDate = askCreditDueDate();
        if (!dueDate)
            return;
    }
    // The key stays disabled while sell runs, and the guard above ignores presses that arrive
    // meanwhile.
    button->setEnabled(false);
    sell(kind, dueDate);
    button->setEnabled(true);
    // The split parts are cleared after each attempt, posted or not.
    m_till.basket.nakit.reset();
    m_till.basket.kkarti.reset();
}

void QuickSaleTab::SpeedBekleClick()
{
    if (refusedOnDiscountPage())
        return;
    // The grid is hidden while the sale is held or restored and shown again on either path.
    DBGridHizliSatis->hide();
    TillFeedback feedback;
    HoldOutcome outcome = HoldOutcome::Nothing;
    try {
        outcome = HoldOrRestoreSale(m_till, feedback);
    } catch (const std::exception& e) {
        DBGridHizliSatis->show();
        m_shell.ReportFailure(QStringLiteral("1hsbkl_"), e, m_shell.mainWidget());
        return;
    }
    DBGridHizliSatis->show();
    // A refused hold shows a notice and leaves the basket and the blinking as they are.
    if (outcome == HoldOutcome::Refused) {
        Information(TillPaymentText::FinishCurrentSale, m_shell.mainWidget());
        return;
    }
    // A held sale starts the blinking; a restored one stops it, with the icon and the caption back
    // to normal.
    if (outcome == HoldOutcome::Held)
        TimerHizliSatisBeklemede->start();
    if (outcome == HoldOutcome::Restored) {
        TimerHizliSatisBeklemede->stop();
        SpeedBekle->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
        SpeedBekle->setText(QStringLiteral("F5"));
    }
    show(feedback, nullptr);
    basketChanged();
    EditBarkod->setFocus();
}

bool QuickSaleTab::onDiscountPage() const
{
    // The discount page is the second page of PageControl7; refusedOnDiscountPage adds a notice to
    // the same test.
    return PageControl7->currentWidget() == TabSheetindirim;
}

bool QuickSaleTab::refusedOnDiscountPage()
{
    if (!onDiscountPage())
        return false;
    Information(TillDiscountText::LeaveDiscountPage, m_shell.mainWidget());
    return true;
}

// --- the discount page ----------------------------------------------------------------

QWidget* QuickSaleTab::makeDiscountTab(DiscountScope scope)
{
    const bool line = scope == DiscountScope::Line;
    auto* page = new QWidget;
    page->setObjectName(line ? QStringLiteral("TabSheetUrunIndirim") : QStringLiteral("TabSheetTopluIndirim"));
    auto* form = new QFormLayout(page);
    const auto result = [page] {
        auto* box = new QLineEdit(page);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    };
    // The references select the members for this scope, so one builder fills either set: Edit7,
    // EditIndirim, Edit25, Edit11, BitBtn29 and BitBtn28 for a line, and Edit9, EditIndirim1,
    // Edit27, Edit26, BitBtn31 and BitBtn30 for the whole sale.
    QLineEdit*& total = line ? Edit7 : Edit9;
    QLineEdit*& percent = line ? EditIndirim : EditIndirim1;
    QLineEdit*& amount = line ? Edit25 : Edit27;
    QLineEdit*& discounted = line ? Edit11 : Edit26;
    QPushButton*& apply = line ? BitBtn29 : BitBtn31;
    QPushButton*& back = line ? BitBtn28 : BitBtn30;
    total = result();
    percent = new QLineEdit(page);
    percent->setObjectName(line ? QStringLiteral("EditIndirim") : QStringLiteral("EditIndirim1"));
    // Four characters at most, such as "12,5".
    percent->setMaxLength(4);
    amount = result();
    discounted = result();
    apply = new QPushButton(QStringLiteral("İndirim Uygula"), page);
    back = new QPushButton(QStringLiteral("Geri"), page);
    form->addRow(QStringLiteral("Toplam"), total);
    form->addRow(QStringLiteral("İndirim %"), percent);
    form->addRow(QStringLiteral("İndirim Tutarı"), amount);
    form->addRow(QStringLiteral("İndirimli Toplam"), discounted);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(apply);
    form->addRow(buttons);
    connect(percent, &QLineEdit::textChanged, this, [this, scope] { discountTyped(scope); });
    connect(apply, &QPushButton::clicked, this, [this, scope] { applyDiscount(scope); });
    // Both back keys run BitBtn28Click, which returns to the sale page.
    connect(back, &QPushButton::clicked, this, &QuickSaleTab::BitBtn28Click);
    // The filter makes the box the keypad's target on focus and lets discountKey filter the keys
    // typed into it.
    percent->installEventFilter(this);
    return page;
}

QuickSaleTab::DiscountBoxes QuickSaleTab::discountBoxes(DiscountScope scope) const
{
    if (scope == DiscountScope::Line)
        return {Edit7, EditIndirim, Edit25, Edit11};
    return {Edit9, EditIndirim1, Edit27, Edit26};
}

void QuickSaleTab::SpeedIndirimClick()
{
    const TBasketLine* line = m_till.basket.currentLine();
    // Without a current line the discount page does not open.
    if (!line)
        return;
    const QString currency = m_shell.session().settings().ParaBirimi;
    // Both bases are previewed with an empty percent so that each tab shows its total before
    // anything is typed.
    Edit7->setText(PreviewDiscount(m_till.basket, DiscountScope::Line, QString()).base.toDisplay(currency));
    Edit9->setText(PreviewDiscount(m_till.basket, DiscountScope::Sale, QString()).base.toDisplay(currency));
    {
        // The line's existing discount is loaded without running discountTyped, so no warning
        // appears on opening.
        const QSignalBlocker quiet(EditIndirim);
        EditIndirim->setText(line->Indirim ? plainNumber(*line->Indirim) : QString());
    }
    for (QLineEdit* box : {Edit25, Edit11, Edit26, Edit27})
        box->clear();
    PageControl7->setCurrentWidget(TabSheetindirim);
    {
        // The tab signal is blocked, and showDiscountTab is called once below whatever tab was
        // showing.
        const QSignalBlocker quiet(PageControl9);
        PageControl9->setCurrentIndex(0);
    }
    showDiscountTab(DiscountScope::Line);
    m_indicators.frame = m_indicators.barcodeBox = m_indicators.stockNumberBox = EntryColour::Default;
    showIndicators();
}

void QuickSaleTab::CtrlT()
{
    // Ctrl+T opens the page; while the page shows, it toggles between the two tabs.
    if (!onDiscountPage())
        SpeedIndirimClick();
    else
        PageControl9->setCurrentIndex(PageControl9->currentIndex() == 1 ? 0 : 1);
}

void QuickSaleTab::showDiscountTab(DiscountScope scope)
{
    // The keypad's digits go to this tab's percent box from now on.
    m_till.keypad.target = scope == DiscountScope::Line ? KeypadTarget::EditIndirim : KeypadTarget::EditIndirim1;
    m_till.keypad.buffer.clear();
    discountBoxes(scope).percent->setFocus();
}

void QuickSaleTab::discountTyped(DiscountScope scope)
{
    const DiscountBoxes boxes = discountBoxes(scope);
    const QString text = boxes.percent->text();
    const QString corrected = CorrectedDiscountText(text);
    if (corrected != text) {
        // setText emits textChanged again, which runs this method once more with the corrected
        // text, so this run stops here.
        boxes.percent->setText(corrected); // shown again from the corrected text
        return;
    }
    boxes.amount->clear();
    boxes.discounted->clear();
    const DiscountPreview preview = PreviewDiscount(m_till.basket, scope, text);
    // A warning from the preview leaves both result boxes empty.
    if (!preview.warning.isEmpty()) {
        Warning(preview.warning, m_shell.mainWidget());
        return;
    }
    if (!preview.amount || !preview.discounted)
        return;
    const QString currency = m_shell.session().settings().ParaBirimi;
    boxes.amount->setText(preview.amount->toDisplay(currency));
    boxes.discounted->setText(preview.discounted->toDisplay(currency));
}

void QuickSaleTab::applyDiscount(DiscountScope scope)
{
    const DiscountBoxes boxes = discountBoxes(scope);
    // An empty discounted box means that no valid preview was shown, so nothing is applied.
    if (boxes.discounted->text().isEmpty())
        return;
    try {
        ApplyDiscount(m_till.basket, scope, boxes.percent->text());
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("1hsind_"), e);
    }
    // The page closes and the grid redraws even when applying failed.
    BitBtn28Click();
    basketChanged();
}

void QuickSaleTab::BitBtn28Click()
{
    m_till.keypad.target.clear();
    PageControl7->setCurrentWidget(TabSheetSatis);
}

bool QuickSaleTab::discountKey(QLineEdit* box, QKeyEvent* event)
{
    // Returning true consumes the key; E is always consumed.
    if (event->key() == Qt::Key_E)
        return true;
    // Ctrl and Alt keys pass, so the key map still receives Ctrl+T and the like.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // Of the characters only digits and one comma go in.
    const QString typed = event->text();
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return false;
    const QChar c = typed.at(0);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return false;
    // Digits pass, the first comma passes and everything else printable is consumed: with "12," a
    // second comma or a letter goes nowhere.
    return !(c == QLatin1Char(',') && !box->text().contains(QLatin1Char(',')));
}

std::optional<PostedQuickSale> QuickSaleTab::sell(const QString& kind, std::optional<QDate> creditDueDate)
{
    // An empty basket is not posted and gives no sale.
    if (m_till.basket.isEmpty())
        return std::nullopt;
    Session& session = m_shell.session();
    QuickSaleRequest request;
    request.kind = kind;
    // The sale goes to the account, cash box and bank chosen in the session now.
    request.cariId = session.CurrentAccountID;
    request.unvan = session.CurrentAccountUnvan;
    request.kasaId = session.places.CurrentCashBoxID;
    request.bankaId = session.places.CurrentBankID;
    request.creditDueDate = creditDueDate;
    AfterSaleSteps steps;
    steps.showAccount = [this](qint64 cariId) { ShowAccount(m_shell, cariId); };
    steps.refreshViews = [this] { m_shell.RefreshViews(); };
    steps.askPrint = [this] { return Confirm(QuickSaleText::PrintQuestion, m_shell.mainWidget()); };
    steps.printReceipt = [this](const PostedQuickSale& sale) { printReceipt(sale); };
    steps.reportError = [this](const QString& text) { m_shell.ReportError(text); };
    steps.postingFailed = [this](const std::exception& e) {
        m_shell.ReportFailure(QStringLiteral("1hsps_"), e, m_shell.mainWidget());
    };
    steps.restartProgram = [this] { m_shell.RestartProgram(); };
    // After the commit whatever fails is reported on its own, and the
    // receipt is printed from the basket before it is cleared.
    const std::optional<PostedQuickSale> posted = SellBasket(
        *session.db(), m_till, request, session.ini().ReadSettingInt(TillSection, QStringLiteral("F"), 1), steps);
    if (!posted)
        return std::nullopt;
    // Only a posted sale redraws the grid and moves the focus; SellBasket reports failures itself.
    basketChanged();
    EditBarkod->setFocus();
    return posted;
}

void QuickSaleTab::printReceipt(const PostedQuickSale& sale)
{
    Session& session = m_shell.session();
    // The template is a file in the program folder; the port comes from "YP", COM1 when none is
    // stored.
    const QString layoutPath = QDir(session.programFolder()).filePath(ReceiptText::TemplateFile);
    const QString port = session.ini().ReadSettingStr(TillSection, QStringLiteral("YP"), QStringLiteral("COM1"));
    ReceiptPrinters printers;
    // SellBasket's printing picks among these four ways; the port write gives up after
    // PortTimeoutMs.
    printers.writePort = [port](const QByteArray& bytes, QString* error) {
        return WriteToReceiptPort(port, bytes, PortTimeoutMs, error);
    };
    printers.templateExists = [layoutPath] { return QFile::exists(layoutPath); };
    // The layout file is read at each print, and a read failure is rethrown as
    // ReceiptTemplateUnreadable.
    printers.printTemplate = [layoutPath](const QHash<QString, QString>& header,
                                          const std::vector<QHash<QString, QString>>& lines) {
        ReceiptLayout layout;
        try {
            layout = readReceiptLayout(layoutPath);
        } catch (const ReceiptLayoutUnreadable& e) {
            throw ReceiptTemplateUnreadable(e.what());
        }
        QPrinter printer;
        printTemplateReceipt(printer, layout, header, lines);
    };
    printers.printText = [](const std::vector<QStringList>& lines) {
        QPrinter printer;
        printTextReceipt(printer, lines);
    };
    const QuickSaleReceipt receipt = MakeQuickSaleReceipt(m_till, sale, session.CurrentAccountUnvan,
                                                          session.currentUser().AdSoyad, session.settings().ParaBirimi);
    const ReceiptPrintResult result = PrintQuickSaleReceipt(
        m_till, receipt, session.ini().ReadSettingInt(TillSection, QStringLiteral("FT"), 0), printers);
    // Each kind of message the printing returned is shown its own way.
    if (!result.information.isEmpty())
        Information(result.information, m_shell.mainWidget());
    if (!result.warning.isEmpty())
        Warning(result.warning, m_shell.mainWidget());
    if (!result.error.isEmpty())
        m_shell.ReportError(result.error);
}

bool QuickSaleTab::eventFilter(QObject* watched, QEvent* event)
{
    // Resizes of the panels reach panelResized and are not consumed; the grid, its viewport and
    // the boxes are left out of this branch.
    if (event->type() == QEvent::Resize && watched->isWidgetType() && watched != DBGridHizliSatis
        && watched != DBGridHizliSatis->viewport() && !qobject_cast<QLineEdit*>(watched)) {
        panelResized(static_cast<QWidget*>(watched));
        return false;
    }
    if (watched == DBGridHizliSatis->viewport()) {
        // The wheel over the basket goes to basketWheel, whose result decides whether it is
        // consumed.
        if (event->type() == QEvent::Wheel)
            return basketWheel(static_cast<QWheelEvent*>(event));
        return QWidget::eventFilter(watched, event);
    }
    // Back on the main window from a stock card saved meanwhile: the till in
    // view shows the new names and prices at once.
    if (watched == m_shell.mainWidget()) {
        // Installed on the main window by InstallQuickSaleTab; only activation while the till tab
        // is current rebuilds.
        if (event->type() == QEvent::WindowActivate && m_shell.currentTab() == Shell::TabHizliSatis)
            rebuildWhenStale();
        return QWidget::eventFilter(watched, event);
    }
    if (watched == EditIndirim || watched == EditIndirim1) {
        auto* box = static_cast<QLineEdit*>(watched);
        // Focus on a percent box makes it the keypad's target with an empty buffer.
        if (event->type() == QEvent::FocusIn) {
            m_till.keypad.target = box == EditIndirim ? KeypadTarget::EditIndirim : KeypadTarget::EditIndirim1;
            m_till.keypad.buffer.clear();
        }
        if (event->type() == QEvent::KeyPress)
            return discountKey(box, static_cast<QKeyEvent*>(event));
        return QWidget::eventFilter(watched, event);
    }
    if (watched == DBEditAlinanPara || watched == DBEditParaUstu || watched == DBGridHizliSatis) {
        if (event->type() == QEvent::MouseButtonPress) {
            // A press on the change box clears the tender; a press on the tendered box starts a
            // new entry.
            if (watched == DBEditParaUstu) {
                TillBasket& b = m_till.basket;
                b.TenderedBanknoteTotal = Money();
                b.AlinanPara = b.ParaUstu = Money();
                showTender();
            } else if (watched == DBEditAlinanPara) {
                DBEditAlinanParaEnter();
            }
        }
        if (event->type() == QEvent::FocusIn && watched == DBGridHizliSatis)
            DBGridHizliSatisEnter();
        if (event->type() == QEvent::KeyPress && watched != DBEditParaUstu) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Tab goes from the tendered box to the grid, and from the grid to the barcode box; on
            // the discount page it always goes to the barcode box.
            if (key->key() == Qt::Key_Tab) {
                if (watched == DBEditAlinanPara && !onDiscountPage())
                    DBGridHizliSatis->setFocus();
                else
                    EditBarkod->setFocus();
                return true;
            }
            return typedKeypadKey(key);
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == EditFaturaNo) {
        // The digit pad's Enter works only while the invoice box has the focus, and then sends
        // Return to it through keypadKey.
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            Speed_enter->setEnabled(event->type() == QEvent::FocusIn);
        if (event->type() == QEvent::FocusIn)
            m_till.keypad.target = KeypadTarget::EditFaturaNo;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                EditFaturaNoEnter();
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        && (watched == EditBarkod || watched == EditStokNo)) {
        // The box the scanner types into shows that it has the focus, and
        // the digit pad's Enter works for it.
        Speed_enter->setEnabled(event->type() == QEvent::FocusIn);
        const EntryColour colour = event->type() == QEvent::FocusIn ? EntryColour::SkyBlue : EntryColour::Default;
        // A red box keeps its red through focus changes until the flash timer clears it.
        if (watched == EditBarkod && m_indicators.barcodeBox != EntryColour::Red)
            m_indicators.barcodeBox = colour;
        if (watched == EditStokNo && m_indicators.stockNumberBox != EntryColour::Red)
            m_indicators.stockNumberBox = colour;
        if (event->type() == QEvent::FocusIn)
            m_till.keypad.target = watched == EditBarkod ? KeypadTarget::EditBarkod : KeypadTarget::EditStokNo;
        showIndicators();
    }
    // The entry boxes' keys work on the sale page only.
    if (event->type() != QEvent::KeyPress || (watched != EditBarkod && watched != EditStokNo) || onDiscountPage())
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == EditBarkod) {
        if (key == Qt::Key_Tab) {
            EditStokNo->setFocus();
            return true;
        }
        if (enter) {
            EditBarkodEnter();
            return true;
        }
        // Space with text enters that text as a stock number; Space in an empty box is consumed
        // and does nothing.
        if (key == Qt::Key_Space) {
            if (!EditBarkod->text().trimmed().isEmpty())
                EditStokNoEnter(true);
            return true;
        }
        const auto* typed = static_cast<QKeyEvent*>(event);
        // A key that OpensStockPicker accepts opens the type-ahead picker with the typed text, and
        // the box does not receive it.
        if (openTypeAhead && OpensStockPicker(typed->text(), typed->modifiers().testFlag(Qt::ControlModifier))) {
            openTypeAhead(typed->text());
            return true;
        }
        return false;
    }
    // From the stock-number box, Tab goes to the basket grid.
    if (key == Qt::Key_Tab) {
        DBGridHizliSatis->setFocus();
        return true;
    }
    if (enter) {
        EditStokNoEnter(false);
        return true;
    }
    return false;
}

QuickSaleTab* InstallQuickSaleTab(Shell& shell)
{
    auto* tab = new QuickSaleTab(shell);
    // The shell calls shown each time the page is shown, and the save step when it leaves, which
    // writes the layout and then emits exiting.
    shell.addPage(Shell::TabHizliSatis, tab, [tab] { tab->shown(); }, [tab] {
        tab->SaveQuickSaleLayout();
        emit tab->exiting();
    });
    // The tab watches the main window's activation so that it can rebuild a stale shortcut panel.
    shell.mainWidget()->installEventFilter(tab);
    // The till's keys, on the sale page, the discount page or either.
    const std::function<bool()> salePage = [tab] { return !tab->onDiscountPage(); };
    const std::function<bool()> discountPage = [tab] { return tab->onDiscountPage(); };
    const std::function<bool()> lineTab = [tab] { return tab->onDiscountPage() && tab->PageControl9->currentIndex() == 0; };
    const std::function<bool()> saleTab = [tab] { return tab->onDiscountPage() && tab->PageControl9->currentIndex() == 1; };
    // Keys that click a button get the same checks and guards as the button itself.
    const auto click = [](QPushButton* button) { return [button] { button->click(); }; };
    const auto focus = [](QLineEdit* box) {
        return [box] {
            // The focus moves only to a box that is enabled and visible.
            if (box->isEnabled() && box->isVisible())
                box->setFocus();
        };
    };
    // The opener holds the member's address and reads it when the key is pressed, so a callback
    // set after installation still works.
    const auto opener = [](const std::function<void()>* open) {
        return [open] {
            if (*open)
                (*open)();
        };
    };
    const struct {
        QKeyCombination key;
        std::function<void()> action;
        std::function<bool()> when;
        bool afterRelease;
    } rows[] = {
        {QKeyCombination(Qt::Key_F1), click(tab->SpeedNakit), salePage, false},
        {QKeyCombination(Qt::Key_F2), click(tab->SpeedKKarti), salePage, false},
        {QKeyCombination(Qt::Key_F3), click(tab->SpeedNakitKKarti), {}, false},
        {QKeyCombination(Qt::Key_F4), click(tab->SpeedVeresiye), {}, false},
        {QKeyCombination(Qt::Key_F5), click(tab->SpeedBekle), {}, false},
        {QKeyCombination(Qt::Key_F6), [tab] { tab->Panel86Click(); }, {}, false},
        {QKeyCombination(Qt::Key_F7), [tab] { tab->F7(); }, {}, false},
        {QKeyCombination(Qt::Key_F8), [tab] { tab->F8(); }, {}, false},
        {QKeyCombination(Qt::Key_F9), [tab] { tab->showKeypadPage(2); }, {}, false},
        {QKeyCombination(Qt::Key_F10), [tab] { tab->F10(); }, {}, false},
        {QKeyCombination(Qt::Key_F11), click(tab->Speed_Miktar_Fiyat), {}, false},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_M), opener(&tab->openCustomerWindow), {}, false},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_R), focus(tab->EditBarkod), {}, false},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_N), focus(tab->EditStokNo), {}, false},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_F), focus(tab->EditFaturaNo), {}, false},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_B), click(tab->SpeedStokBul), {}, false},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_S), click(tab->SpeedSil), {}, false},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_A), click(tab->SpeedArttir), {}, false},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Z), click(tab->SpeedAzalt), {}, false},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_K), opener(&tab->openShortcutEditor), {}, false},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Space), [tab] { tab->showLineCount(); }, {}, false},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_T), click(tab->SpeedIndirim), salePage, false},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_T), [tab] { tab->CtrlT(); }, discountPage, false},
        {QKeyCombination(Qt::Key_Return), click(tab->BitBtn29), lineTab, false},
        {QKeyCombination(Qt::Key_Enter), click(tab->BitBtn29), lineTab, false},
        {QKeyCombination(Qt::Key_Return), click(tab->BitBtn31), saleTab, false},
        {QKeyCombination(Qt::Key_Enter), click(tab->BitBtn31), saleTab, false},
        // Esc goes back once released, so that the release does not reach
        // the box that takes the focus.
        {QKeyCombination(Qt::Key_Escape),
         [tab] {
             tab->BitBtn28->click();
             tab->EditBarkod->setFocus();
         },
         discountPage, true},
    };
    // Each row goes to the key map under "HizliSatis"; Ctrl+T and Return or Enter appear twice,
    // and their conditions let only one of each act.
    for (const auto& r : rows)
        shell.keys().add(QStringLiteral("HizliSatis"), r.key, r.action, r.afterRelease, r.when);
    // The picker's choice is looked up by StokNo and added to the basket; a stock that is not
    // found adds nothing.
    SetTillStockHandOver([tab, &shell](qint64 stockId) {
        if (const std::optional<FoundStock> stock =
                FindStock(*shell.session().db(), QStringLiteral("StokNo"), QString::number(stockId)))
            tab->takeStock(*stock);
    });
    return tab;
}

} // namespace ferlo
