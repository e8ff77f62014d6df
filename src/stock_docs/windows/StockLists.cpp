/*
 * Builds the three lists of the stock tab (the stock cards, the movements of one card in the stock
 * account, and the movements of all stocks) and wires their buttons, pop-up menus and keys. Each
 * list is described by a ListSpec made in stockSpec, accountSpec or movementsSpec, and
 * InstallStockLists hands it to Shell::addList and keeps the returned tabs in a StockLists object
 * parented to the main widget. The lists share state through that object and the session: a row
 * change on the stock list stores the card's ID in the session and marks the account stale, and
 * the account's queries read currentStockId at load time. The go-to links to invoices and dispatch
 * notes are function members of StockLists that are filled from outside, and each go-to tests them
 * before calling.
 */
#include "stock_docs/windows/StockLists.h"

#include "platform/OutsidePrograms.h"
#include "reports/ListReportPrinter.h"
#include "session/Session.h"
#include "stock_docs/StockLists.h"
#include "stock_docs/StockLookup.h"
#include "stock_docs/windows/TFormStok.h"
#include "stock_docs/windows/TFormStokDekont.h"
#include "stock_docs/windows/TFormTopluFiyatGuncelle.h"
#include "store/Database.h"
#include "store/SchemaAdditions.h"
#include "ui/Gradient.h"
#include "ui/KeyDispatcher.h"
#include "ui/Layouts.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace ferlo {

namespace {

// Columns of the stock list.
enum StockColumn {
    // These number the entries of StockCardColumns from 0 and must keep its order: the stock style
    // compares the column with ColKalan and the sort names ColCikan, so a column added there and
    // not here would point both at the wrong column.
    ColID, ColTarih, ColStokTuru, ColStokAdi, ColTedarikci, ColTedarikciAdr, ColTedarikciTel, ColTedarikciWeb,
    ColAlisFiyati, ColAlisKDV, ColSatisFiyati, ColSatisKDV, ColBirim, ColKdvOrani, ColBarkod, ColKritikAdet,
    ColGiren, ColCikan, ColKalan
};

// Shown by ToolButton105Click when the barcode program cannot be resolved to an existing file or
// fails to start.
const QString LabelProgramFailed = QStringLiteral("Barkod Düzenleme Programı Çalıştırılamıyor!");
// Shown when leaving a row of the stock list drops the stock account's kept search.
const QString StockAccountKeepDropped = QStringLiteral("\"Stok Hesabı\" Arama Koruması Kaldırıldı.");


// Every row of the stock lists carries its card's unit in this field; its
// quantities are shown with it ("5,00 Adet").
const QByteArray Unit = QByteArrayLiteral("Birim");

// The sums of a movement list's quantities with the unit its rows share
// ("20,00 KG"); the number alone where their units differ.
std::function<QString(const Quantity&)> sumsWithSharedUnit(StockLists& lists, ListTab* StockLists::*list)
{
    // The member pointer is read each time a total is shown, not when the spec is built;
    // accountSpec and movementsSpec make this before addList has returned, while lists.account and
    // lists.movements are still null.
    return [&lists, list](const Quantity& q) {
        const ListTab* tab = lists.*list;
        // SharedUnit asks the database about the tab's current query, so the unit follows whatever
        // filter is loaded; with no tab an empty unit is passed to toDisplay.
        return q.toDisplay(tab ? SharedUnit(*lists.shell().session().db(), tab->model()->query()) : QString());
    };
}

// The columns of the stock account, the movements of one card; Giren and Cikan take their unit
// from each row's Birim field.
std::vector<ListColumn> accountColumns()
{
    return {{"ID", QStringLiteral("İşlem No"), ColumnFormat::Integer},
            {"Tarih", QStringLiteral("Tarih"), ColumnFormat::Date},
            {"Saat", QStringLiteral("Saat"), ColumnFormat::Time},
            {"Tur", QStringLiteral("İşlem Türü")},
            {"Aciklama", QStringLiteral("Açıklama")},
            {"Giren", QStringLiteral("Giren"), ColumnFormat::Quantity, 0, Unit},
            {"Cikan", QStringLiteral("Çıkan"), ColumnFormat::Quantity, 0, Unit}};
}

// The same columns as the stock account plus the stock name at width 250, since these rows come
// from many cards.
std::vector<ListColumn> movementColumns()
{
    return {{"ID", QStringLiteral("İşlem No"), ColumnFormat::Integer},
            {"Tarih", QStringLiteral("İşlem Tarihi"), ColumnFormat::Date},
            {"Saat", QStringLiteral("İşlem Saati"), ColumnFormat::Time},
            {"Tur", QStringLiteral("İşlem Türü")},
            {"StokAdi", QStringLiteral(" Stok Adı"), ColumnFormat::Text, 250},
            {"Aciklama", QStringLiteral("Açıklama")},
            {"Giren", QStringLiteral("Giren"), ColumnFormat::Quantity, 0, Unit},
            {"Cikan", QStringLiteral("Çıkan"), ColumnFormat::Quantity, 0, Unit}};
}

// The stock card list: its query, search combos, report, colours, sort and the row change that the
// stock account follows.
ListSpec stockSpec(StockLists& lists)
{
    Shell& shell = lists.shell();
    ListSpec definition;
    // This name is also what ShowStockCard looks up through Shell::list and what InstallStockLists
    // uses as the key context of the stock list.
    definition.name = QString::fromLatin1(StockListName);
    definition.gridSection = QStringLiteral("STGrd");
    definition.columns = StockCardColumns();
    // The column check runs before every load, because the style reads KampanyaID from each row of
    // "select *".
    definition.base = [&shell] {
        EnsureCampaignColumn(shell);
        return BoundSql{QStringLiteral("select * from Stok"), {}};
    };
    // The first combo is the search field and the second the search position, in the order of the
    // combos set below.
    definition.filter = [](const ListFilter& f) -> std::optional<BoundSql> {
        return FilterStockList(f.combos.value(0), f.text, f.combos.value(1), f.first, f.last);
    };
    // A search shows the way back to the whole list.
    definition.showAllOnSearchHint = QStringLiteral("Bütün Stok Kayıtlarını Görüntüle");
    // What a shop reads of a card: its name, barcode, stock and price.
    definition.readFirst = {"ID", "StokAdi", "Barkod", "Kalan", "SatisFiyati"};
    // The search field starts on "Stok Adı" and the position on its first entry.
    definition.combos = {{StockSearch::fields(), int(StockSearch::fields().indexOf(QStringLiteral("Stok Adı"))),
                    QStringLiteral("Arama Alanı")},
                   {StockSearch::positions(), 0, QStringLiteral("Arama Şekli")}};
    definition.dates = true;
    definition.firstLastRows = true;
    ListReportSpec report;
    report.title = QStringLiteral("STOK");
    report.heading = QStringLiteral("STOK KART LİSTESİ");
    report.columns = {{QStringLiteral("Stok No"), "ID", ColumnFormat::Integer, 0.6},
                      {QStringLiteral("Stok Adı"), "StokAdi", ColumnFormat::Text, 2.4},
                      {QStringLiteral("Tedarikçi"), "Tedarikci", ColumnFormat::Text, 1.6},
                      {QStringLiteral("Kalan"), "Kalan", ColumnFormat::Quantity, 0.8, Unit},
                      {QStringLiteral("Alış Fiyatı"), "AlisFiyati", ColumnFormat::Money, 1.1},
                      {QStringLiteral("Satış Fiyatı"), "SatisFiyati", ColumnFormat::Money, 1.1}};
    definition.report = report;
    // Negative stock in red; campaign bundles on yellow (the selection is
    // drawn over it).
    definition.style = [](const ListModel& model, int row, int column, int role) -> QVariant {
        // A null KampanyaID converts to 0, so cards outside a campaign keep the default
        // background.
        if (role == Qt::BackgroundRole && model.value(row, "KampanyaID").toLongLong() == 1)
            return fromWindowsColor(0x00FFFF);
        if (role == Qt::ForegroundRole && column == ColKalan) {
            const QVariant kalan = model.value(row, "Kalan");
            // A null Kalan is skipped, so only a card whose remaining quantity is below zero is
            // drawn in red.
            if (!kalan.isNull() && Quantity::fromDouble(kalan.toDouble()) < Quantity())
                return fromWindowsColor(0x0000FF);
        }
        return QVariant();
    };
    // Sorting on the Çıkan column puts the largest outgoing quantity first and shows the given
    // message.
    definition.sorts = {{ColCikan, QByteArrayLiteral("Cikan"), QString(),
                   QStringLiteral("Çıkan Miktar Büyükten -> Küçüge Sıralandı."), true}};
    // Runs on each row change of the stock list; with no current row (an empty list) nothing
    // changes.
    definition.rowChanged = [&lists](ListTab& list) {
        const int row = list.currentRow();
        if (row < 0)
            return;
        // Kept in the session so currentStockId still has a card when the stock list's model is
        // not open.
        lists.shell().session().CurrentStockID = list.model()->idAt(row);
        // The stock account follows the card the next time it is shown.
        if (lists.account)
            lists.account->stale = true;
    };
    // Search text is capped at 100 characters, and the field combo shows all its entries without
    // scrolling.
    definition.setup = [](ListTab& list) {
        list.searchBox->setMaxLength(100);
        list.comboBoxes[0]->setMaxVisibleItems(int(StockSearch::fields().size()));
        QComboBox* field = list.comboBoxes[0];
        // The predicate is read when the guard asks, so it follows the field chosen at that
        // moment: it holds only for "Stok Adı" and "Tedarikçi".
        GuardSearchKeys(list.searchBox, [field] {
            return field->currentText() == QStringLiteral("Stok Adı") ||
                   field->currentText() == QStringLiteral("Tedarikçi");
        });
    };
    // The spec holds references to shell and lists, which must outlive the list built from it.
    return definition;
}

// The stock account: the movements of the card that currentStockId names when the list loads.
ListSpec accountSpec(StockLists& lists)
{
    ListSpec definition;
    definition.name = QStringLiteral("Stok/Hesap");
    definition.gridSection = QStringLiteral("SHGrd");
    definition.columns = accountColumns();
    // Both the base and the filter call currentStockId at load time, so a reload after moving on
    // the stock list shows the new card.
    definition.base = [&lists] { return StockAccountList(lists.currentStockId()); };
    definition.filter = [&lists](const ListFilter& f) -> std::optional<BoundSql> {
        return FilterStockMovements(lists.currentStockId(), f.combos.value(0), f.text, f.first, f.last);
    };
    // The only combo is the movement kind, which the filter receives as its first value.
    definition.combos = {{StockMovementFilter::kinds(), 0, QStringLiteral("İşlem Türü")}};
    definition.dates = true;
    definition.firstLastRows = true;
    // The menu is about the card of the stock list: none without a card.
    definition.popupOpens = [&lists](const ListTab&) { return lists.stock && ListTab::hasRows(*lists.stock); };
    ListReportSpec report;
    report.title = QStringLiteral("STOK HESABI");
    report.columns = {{QStringLiteral("İşlem No"), "ID", ColumnFormat::Integer, 0.7},
                      {QStringLiteral("Tarih"), "Tarih", ColumnFormat::Date, 0.9},
                      {QStringLiteral("İşlem Türü"), "Tur", ColumnFormat::Text, 1.2},
                      {QStringLiteral("Açıklama"), "Aciklama", ColumnFormat::Text, 2.4},
                      {QStringLiteral("Giren"), "Giren", ColumnFormat::Quantity, 0.9, Unit},
                      {QStringLiteral("Çıkan"), "Cikan", ColumnFormat::Quantity, 0.9, Unit}};
    // The card the movements are of, from the stock list's current row.
    report.block = [&lists] {
        std::vector<std::pair<QString, QString>> lines;
        // With no stock list, or one with no current row, row stays -1 and every field below is an
        // empty string, so the block prints its four labels with blank values.
        const ListTab* stock = lists.stock;
        const int row = stock ? stock->currentRow() : -1;
        auto field = [&](const char* name) {
            return row >= 0 ? stock->model()->value(row, name).toString() : QString();
        };
        lines.push_back({QStringLiteral("Stok No"), field("ID")});
        lines.push_back({QStringLiteral("Barkod"), field("Barkod")});
        lines.push_back({QStringLiteral("Stok Adı"), field("StokAdi")});
        lines.push_back({QStringLiteral("Tedarikçi"), field("Tedarikci")});
        return lines;
    };
    // The report sums both quantity columns; the same pair is shown on screen through totals
    // below.
    report.sums = {{QStringLiteral("Toplam Giren ="), "Giren", true}, {QStringLiteral("Toplam Çıkan ="), "Cikan", true}};
    definition.report = report;
    definition.totals = {{QStringLiteral("Toplam Giren ="), "Giren"}, {QStringLiteral("Toplam Çıkan = "), "Cikan"}};
    definition.totalsQuantity = true;
    // The on-screen totals carry the unit shared by the account's rows, found through the query of
    // lists.account.
    definition.quantityText = sumsWithSharedUnit(lists, &StockLists::account);
    // The movement number of a row made by a document on light yellow.
    definition.style = [](const ListModel& model, int row, int column, int role) -> QVariant {
        // A non-null FistKod is the same test updateGoTo uses, so the highlighted rows are exactly
        // the ones the go-to button can follow.
        if (role == Qt::BackgroundRole && column == 0 && !model.value(row, "FistKod").isNull())
            return fromWindowsColor(0xBFFFFF);
        return QVariant();
    };
    // Each row change re-tests whether the go-to button has a document to lead to.
    definition.rowChanged = [&lists](ListTab&) { lists.updateGoTo(); };
    definition.setup = [](ListTab& list) {
        list.searchBox->setMaxLength(100);
        GuardSearchKeys(list.searchBox);
    };
    return definition;
}

// The movements of all stocks, with a search field and a movement-kind combo.
ListSpec movementsSpec(StockLists& lists)
{
    Shell& shell = lists.shell();
    ListSpec definition;
    definition.name = QStringLiteral("Stok/Hareketler");
    definition.gridSection = QStringLiteral("SHAGrd");
    definition.columns = movementColumns();
    // The session's today() is passed at each load, not when the spec is built, so the list
    // follows the session's date.
    definition.base = [&shell] { return AllStockMovementsOn(shell.session().today()); };
    definition.filter = [&shell](const ListFilter& f) -> std::optional<BoundSql> {
        // The first combo is the movement kind and the second the search field, in the order set
        // below; the search field starts on "Stok Adı".
        return FilterAllStockMovements(f.combos.value(0), f.combos.value(1), f.text, f.first, f.last, shell.session().today());
    };
    definition.combos = {{StockMovementFilter::kinds(), 0, QStringLiteral("İşlem Türü")},
                   {StockMovementFilter::fields(), int(StockMovementFilter::fields().indexOf(QStringLiteral("Stok Adı"))),
                    QStringLiteral("Arama Alanı")}};
    definition.dates = true;
    definition.firstLastRows = true;
    // The pop-up menu opens only when the list has rows.
    definition.popupOpens = ListTab::hasRows;
    ListReportSpec report;
    report.title = QStringLiteral("STOK HAREKETLER");
    report.heading = QStringLiteral("Stok Hareketler");
    report.columns = {{QStringLiteral("İşlem No"), "ID", ColumnFormat::Integer, 0.7},
                      {QStringLiteral("Tarih"), "Tarih", ColumnFormat::Date, 0.9},
                      {QStringLiteral("İşlem Türü"), "Tur", ColumnFormat::Text, 1.1},
                      {QStringLiteral("Stok Adı"), "StokAdi", ColumnFormat::Text, 1.8},
                      {QStringLiteral("Açıklama"), "Aciklama", ColumnFormat::Text, 1.8},
                      {QStringLiteral("Giren"), "Giren", ColumnFormat::Quantity, 0.8, Unit},
                      {QStringLiteral("Çıkan"), "Cikan", ColumnFormat::Quantity, 0.8, Unit}};
    report.sums = {{QStringLiteral("Toplam Giren ="), "Giren", true}, {QStringLiteral("Toplam Çıkan ="), "Cikan", true}};
    definition.report = report;
    definition.totals = {{QStringLiteral("Toplam Giren ="), "Giren"}, {QStringLiteral("Toplam Çıkan = "), "Cikan"}};
    definition.totalsQuantity = true;
    // The totals show the unit only when every loaded movement shares it.
    definition.quantityText = sumsWithSharedUnit(lists, &StockLists::movements);
    definition.setup = [](ListTab& list) {
        list.searchBox->setMaxLength(100);
        GuardSearchKeys(list.searchBox);
    };
    return definition;
}

} // namespace

// The stock card columns, declared outside the anonymous namespace; StockColumn numbers these
// entries from 0, so their order is fixed by it.
std::vector<ListColumn> StockCardColumns()
{
    return {{"ID", QStringLiteral("Stok No"), ColumnFormat::Integer},
            {"Tarih", QStringLiteral("Kayıt Tarihi"), ColumnFormat::Date},
            {"StokTuru", QStringLiteral("Stok Türü")},
            {"StokAdi", QStringLiteral("Stok Adı"), ColumnFormat::Text, 250},
            {"Tedarikci", QStringLiteral("Tedarikçi")},
            {"TedarikciAdr", QStringLiteral("Tedarikçi Adresi")},
            {"TedarikciTel", QStringLiteral("Tedarikçi Telefonu")},
            {"TedarikciWeb", QStringLiteral("Tedarikçi Web Adresi")},
            {"AlisFiyati", QStringLiteral("Alış Fiyatı"), ColumnFormat::Money},
            {"AlisKDV", QStringLiteral("Alış KDV")},
            {"SatisFiyati", QStringLiteral("Satış Fiyatı"), ColumnFormat::Money},
            {"SatisKDV", QStringLiteral("Satış KDV")},
            {"Birim", QStringLiteral("Birim")},
            {"KdvOrani", QStringLiteral("KDV Oranı"), ColumnFormat::Integer},
            {"Barkod", QStringLiteral("Barkod"), ColumnFormat::Text, 130},
            {"KritikAdet", QStringLiteral("Kritik Adet"), ColumnFormat::Integer},
            {"Giren", QStringLiteral("Giren"), ColumnFormat::Quantity, 0, Unit},
            {"Cikan", QStringLiteral("Çıkan"), ColumnFormat::Quantity, 0, Unit},
            {"Kalan", QStringLiteral("Kalan"), ColumnFormat::Quantity, 0, Unit}};
}

// Narrows the stock list to the one card by a bound ID; nothing happens when the stock list is not
// installed.
void ShowStockCard(Shell& shell, qint64 stockId)
{
    if (ListTab* stock = shell.list(QString::fromLatin1(StockListName)))
        stock->narrow(BoundSql{QStringLiteral("select * from Stok where ID=:ID"), {{":ID", stockId}}}, true);
}

// Adds the campaign column to Stok when it is missing; with no database it does nothing.
void EnsureCampaignColumn(Shell& shell)
{
    Database* db = shell.session().db();
    if (!db)
        return;
    try {
        // Returning here when the column exists means the schema addition is only tried on a
        // database without it.
        if (db->columnExists(QStringLiteral("Stok"), QStringLiteral("KampanyaID")))
            return;
        // A true result from EnsureCampaignSchema is reported with the code shown.
        if (EnsureCampaignSchema(*db))
            shell.ReportError(QStringLiteral("1katol_1_no such column: KampanyaID"));
    } catch (const std::exception& e) {
        // Exceptions from either step are reported and not thrown on, so the stock list's base
        // query is still returned and loads.
        shell.ReportError(QStringLiteral("1katol_2_"), e);
    }
}

// Parented to the main widget, so Qt deletes it with that widget; the shell is held by reference
// and must outlive it.
StockLists::StockLists(Shell& shell) : QObject(shell.mainWidget()), m_shell(shell) {}

// Prefers the stock list's current row while its model is open; otherwise the ID last stored by
// the stock list's row change.
qint64 StockLists::currentStockId() const
{
    if (stock && stock->model()->isOpen())
        return stock->currentId();
    return m_shell.session().CurrentStockID;
}

// Sets the caption label above the stock account to the current card's caption.
void StockLists::showAccountCard()
{
    QString caption;
    try {
        // The caption stays empty when the account is not open or the lookup throws; the label is
        // still set, so a caption of an earlier card does not remain.
        if (account && account->model()->isOpen())
            caption = StockCardCaption(*m_shell.session().db(), currentStockId());
    } catch (const std::exception& e) {
        m_shell.ReportError(QStringLiteral("1shkart_"), e);
    }
    AccountCard->setText(caption);
}

// Starts the barcode program; the user's stock rights must allow adding or changing.
void StockLists::ToolButton105Click()
{
    if (!MayAddOrChange(m_shell.session().currentUser().Stok))
        return;
    // The button is disabled for the call and re-enabled after it on every path, since the catch
    // below does not throw on.
    ToolButton105->setEnabled(false);
    try {
        // The command line of settings.ini; by default the program beside
        // this one.
        const QString command = m_shell.session().ini().ReadSettingStr(QStringLiteral("BRK"), QStringLiteral("Program"), QString());
        // The settings.ini entry wins when set; otherwise Barkod.exe in the program folder, with
        // the program folder as the working folder.
        const platform::CommandLine line = platform::ResolveCommandLine(
            command, QDir(m_shell.session().programFolder()).filePath(QStringLiteral("Barkod.exe")),
            m_shell.session().programFolder());
        // The checks short-circuit: an empty path or a path that is not a file is never handed to
        // startDetached.
        const bool started = !line.program.isEmpty() && QFileInfo(line.program).isFile() &&
                             m_shell.session().startDetached(line.program, line.arguments);
        if (!started)
            Warning(LabelProgramFailed, m_shell.mainWidget());
    } catch (const std::exception& e) {
        // Nothing was written: there is nothing to take back.
        m_shell.ReportError(QStringLiteral("1tt105c__"), e);
    }
    ToolButton105->setEnabled(true);
}

// Enables the go-to button only for a current account row made by a document.
void StockLists::updateGoTo()
{
    // Disabling and clearing first means no row, an empty list or a row without FistKod all leave
    // the button off with no tooltip.
    ToolButton116->setEnabled(false);
    ToolButton116->setToolTip(QString());
    const int row = account ? account->currentRow() : -1;
    if (row >= 0 && !account->model()->value(row, "FistKod").isNull()) {
        ToolButton116->setEnabled(true);
        ToolButton116->setToolTip(QStringLiteral("Fatura/Irsaliye Kaydına Git - Ctrl + G"));
    }
}

// Follows the current account row to the invoice or dispatch note that made it.
void StockLists::ToolButton116Click()
{
    const int row = account ? account->currentRow() : -1;
    // Returns silently with no row or with a row that no document made.
    if (row < 0)
        return;
    const QVariant fistKod = account->model()->value(row, "FistKod");
    if (fistKod.isNull())
        return;
    // FistID decides which link is used; FistKod is the code passed to it.
    const auto& go = MovementOfInvoice(account->model()->value(row, "FistID").toLongLong()) ? GoToInvoice
                                                                                             : GoToDispatchNote;
    // A link that has not been filled is skipped, so the click does nothing.
    if (go)
        go(fistKod.toLongLong());
}

// Creates the stock tab's three lists, in the order stock, account, movements, and wires their
// actions, menus and keys.
StockLists* InstallStockLists(Shell& shell)
{
    // Owned by its Qt parent, the main widget; the pointer is returned to the caller.
    auto* lists = new StockLists(shell);
    StockLists& s = *lists;
    s.stock = shell.addList(Shell::TabStok, stockSpec(s), QStringLiteral("Stok"));
    s.account = shell.addList(Shell::TabStok, accountSpec(s), QStringLiteral("Stok Hesabı"));
    s.movements = shell.addList(Shell::TabStok, movementsSpec(s), QStringLiteral("Hareketler"));
    ListTab& stock = *s.stock;
    ListTab& account = *s.account;
    ListTab& movements = *s.movements;

    // A reload gives up the kept search too.
    for (ListTab* l : {s.stock, s.account, s.movements})
        QObject::connect(l->reloadButton, &QToolButton::clicked, l, [l] { l->setKeepSearch(false); });

    // Bound once and reused by the menu key texts and the key registrations below.
    const auto ctrl = Qt::ControlModifier;
    // A menu item or key that clicks a button: nothing while it is disabled.
    auto click = [](QAction* a) {
        return [a] {
            if (a->isEnabled())
                a->trigger();
        };
    };
    // Only writes the key text into the menu item; the keys themselves are registered with the
    // KeyDispatcher at the end.
    auto showKey = [](QAction* item, QKeyCombination key) { ShowShortcutInMenu(item, QKeySequence(key)); };

    // --- the stock list ------------------------------------------------------
    const StockVoucherLinks links{s.account, [lists](qint64 fistKod, qint64 fistId) {
                                      // The link members are read when a voucher asks to go, not
                                      // here, so links filled after installation still take
                                      // effect.
                                      const auto& go = MovementOfInvoice(fistId) ? lists->GoToInvoice
                                                                                 : lists->GoToDispatchNote;
                                      if (go)
                                          go(fistKod);
                                  }};
    // The card window and the card delete ask the user's rights themselves.
    s.ToolButton23 = stock.addAction(QStringLiteral("Yeni Stok"), QStringLiteral("Yeni Stok Kartı Ekle   Ctrl + E"),
                                     [&shell] { OpenStockCard(shell, 0, 1); }, true, "document-new");
    // With no current card (ID 0 or below) the change button does nothing.
    s.ToolButton28 = stock.addAction(QStringLiteral("Değiştir"), QStringLiteral("Stok Kartını Değiştir   Ctrl + D"),
                                     [&shell, &stock] {
                                         if (stock.currentId() > 0)
                                             OpenStockCard(shell, stock.currentId(), 2);
                                     },
                                     true, "document-edit");
    stock.setEditAction(s.ToolButton28);
    s.ToolButton29 = stock.addAction(QStringLiteral("Sil"), QStringLiteral("Stok Kartını Sil   Ctrl + S"),
                                     [&shell, &stock] { DeleteCurrentStockCard(shell, stock); }, true, "edit-delete");
    s.ToolButton105 = stock.addAction(QStringLiteral("Barkod"), QStringLiteral("Ctrl + B"),
                                      [lists] { lists->ToolButton105Click(); }, true, "printer");
    s.ToolButton102 = stock.addAction(QStringLiteral("Toplu Fiyat"), QStringLiteral("Toplu Fiyat Güncelle   Ctrl + G"),
                                      [&shell, &stock] { OpenBulkPriceUpdate(shell, stock); }, true,
                                      "accessories-calculator");
    // Reloads the whole stock list after a search or narrowing.
    s.ToolButton119 = stock.addShowAllAction(QStringLiteral("Tümü"), QStringLiteral("Bütün Stok Listesini Yeniden Yükle."));
    // Opens the stock account only when the stock list has a card to show it for.
    s.OpenAccount = stock.addAction(QStringLiteral("Stok Hesabını Aç"), QStringLiteral("Stok Hesabını Aç   F5"),
                                    [&stock, &account] {
                                        if (ListTab::hasRows(stock))
                                            account.showSubTab();
                                    },
                                    false);
    // The menu's "Ekle" clicks the new-card button.
    QAction* addItem =
        stock.addAction(QStringLiteral("Ekle"), s.ToolButton23->toolTip(), click(s.ToolButton23), false);
    // The menu shows Ctrl+E on addItem rather than on the new-card button, since addItem is the
    // entry placed in the menu.
    showKey(s.OpenAccount, QKeyCombination(Qt::Key_F5));
    showKey(addItem, QKeyCombination(ctrl, Qt::Key_E));
    showKey(s.ToolButton28, QKeyCombination(ctrl, Qt::Key_D));
    showKey(s.ToolButton29, QKeyCombination(ctrl, Qt::Key_S));
    // The pop-up holds addItem, so the menu's add goes through click and respects the button's
    // enabled state.
    stock.arrangePopup({s.OpenAccount, nullptr, addItem, s.ToolButton28, s.ToolButton29, stock.printAction, nullptr,
                        stock.firstRowAction, stock.lastRowAction, nullptr, stock.resetColumnsAction});
    // Leaving a row of the stock list gives up the kept search of the stock
    // account, which was about the row left.
    QObject::connect(stock.grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, &stock,
                     [&shell, &stock, &account](const QModelIndex& current, const QModelIndex& previous) {
                         // Passes the first selection (no previous row), a move within the same
                         // row and an account without a kept search.
                         if (!previous.isValid() || current.row() == previous.row() || !account.keepSearch())
                             return;
                         // Row changes while another tab or list is active pass silently; only the
                         // stock list in front drops the search with a message.
                         if (shell.currentTab() != Shell::TabStok || shell.activeList() != &stock)
                             return;
                         Information(StockAccountKeepDropped, shell.mainWidget());
                         account.setKeepSearch(false);
                     });

    // --- the stock account ---------------------------------------------------
    // The voucher openers ask the user's stock-movement rights themselves.
    auto newVoucher = [&shell, lists, links](bool stockIn) {
        try {
            const qint64 id = lists->currentStockId();
            // An ID of 0 or below means no card; CheckStockVoucherAdd can also refuse, and either
            // way no window opens.
            if (id <= 0 || !CheckStockVoucherAdd(shell, id))
                return;
            OpenStockVoucher(shell, id, stockIn, links);
        } catch (const std::exception& e) {
            // Any exception from the check or the opener is reported and not thrown on.
            shell.ReportError(QStringLiteral("1tb50c_"), e);
        }
    };
    s.StockIn = account.addAction(QStringLiteral("Stok Girişi Ekle"), QStringLiteral("Stok Girişi Ekle   Ctrl + 1"),
                                  [newVoucher] { newVoucher(true); }, true, "list-add");
    s.StockOut = account.addAction(QStringLiteral("Stok Çıkışı Ekle"), QStringLiteral("Stok Çıkışı Ekle   Ctrl + 2"),
                                   [newVoucher] { newVoucher(false); }, true, "list-remove");
    s.ToolButton51 = account.addAction(QStringLiteral("Değiştir"), QStringLiteral("Değiştir   Ctrl + D"),
                                       [&shell, &account, links] {
                                           OpenStockVoucherChange(shell, account.currentId(), links);
                                       },
                                       true, "document-edit");
    account.setEditAction(s.ToolButton51);
    s.ToolButton53 = account.addAction(
        QStringLiteral("Sil"), QStringLiteral("Sil   Ctrl + S"),
        [&shell, &account, links] { DeleteStockMovement(shell, account.currentId(), links); }, true, "edit-delete");
    // Exceptions from the go-to are reported here, since ToolButton116Click does not catch them.
    s.ToolButton116 = account.addAction(
        QStringLiteral("Git"), QStringLiteral("Belgeye Git   Ctrl + G"),
        [lists] {
            try {
                lists->ToolButton116Click();
            } catch (const std::exception& e) {
                lists->shell().ReportError(QStringLiteral("1tb116c_"), e);
            }
        },
        true, "go-jump");
    // Starts disabled until updateGoTo finds a row made by a document.
    s.ToolButton116->setEnabled(false);
    s.BackToStock = account.addAction(QStringLiteral("Stok Ekranına Dön"), QStringLiteral("Stok Ekranına Dön   F5"),
                                      [&stock] { stock.showSubTab(); }, false);
    // The menu's go-to clicks the go-to button and is enabled with it.
    s.GoToDocumentItem = account.addAction(QStringLiteral("Fatura/Irsaliye Kaydına Git"),
                                           QStringLiteral("Fatura/Irsaliye Kaydına Git   Ctrl + G"),
                                           click(s.ToolButton116), false);
    // The menu item copies the button's state each time the menu opens, so it never has to track
    // each change of the button.
    QObject::connect(account.popup, &QMenu::aboutToShow, lists,
                     [lists] { lists->GoToDocumentItem->setEnabled(lists->ToolButton116->isEnabled()); });
    showKey(s.StockIn, QKeyCombination(ctrl, Qt::Key_1));
    showKey(s.StockOut, QKeyCombination(ctrl, Qt::Key_2));
    showKey(s.ToolButton51, QKeyCombination(ctrl, Qt::Key_D));
    showKey(s.ToolButton53, QKeyCombination(ctrl, Qt::Key_S));
    showKey(s.GoToDocumentItem, QKeyCombination(ctrl, Qt::Key_G));
    showKey(s.BackToStock, QKeyCombination(Qt::Key_F5));
    account.arrangePopup({s.StockIn, s.StockOut, s.ToolButton51, s.ToolButton53, s.GoToDocumentItem, nullptr,
                          account.printAction, account.totalsAction, nullptr, account.firstRowAction,
                          account.lastRowAction, s.BackToStock, nullptr, account.resetColumnsAction});
    // A label in the account's toolbar for the card caption, which showAccountCard writes.
    s.AccountCard = new QLabel(&account);
    account.toolBar->addSeparator();
    account.toolBar->addWidget(s.AccountCard);
    // Each load names the card anew; an empty list has no row to go from.
    QObject::connect(account.model(), &QAbstractItemModel::modelReset, lists, [lists] {
        lists->showAccountCard();
        lists->updateGoTo();
    });

    // --- the movements of all stocks -------------------------------------------
    movements.totalsAction->setToolTip(QStringLiteral("Toplam   Ctrl + O"));
    // Puts the totals action on the movements toolbar as well as in its pop-up menu.
    movements.toolBar->addAction(movements.totalsAction);
    movements.arrangePopup({movements.printAction, movements.totalsAction, nullptr, movements.firstRowAction,
                            movements.lastRowAction, nullptr, movements.resetColumnsAction});

    // --- keys --------------------------------------------------------------
    KeyDispatcher& keys = shell.keys();
    // Keys are registered per list name, so the same key can do different things: Ctrl+G updates
    // prices in bulk on the stock list but goes to the document on the stock account.
    const QString stockContext = stock.definition().name;
    keys.add(stockContext, QKeyCombination(ctrl, Qt::Key_E), click(s.ToolButton23));
    keys.add(stockContext, QKeyCombination(ctrl, Qt::Key_D), click(s.ToolButton28));
    keys.add(stockContext, QKeyCombination(ctrl, Qt::Key_S), click(s.ToolButton29));
    keys.add(stockContext, QKeyCombination(ctrl, Qt::Key_B), click(s.ToolButton105));
    keys.add(stockContext, QKeyCombination(ctrl, Qt::Key_G), click(s.ToolButton102));
    // F5 moves between the two lists: on the stock list it opens the account, and on the account
    // it goes back to the stock list.
    keys.add(stockContext, QKeyCombination(Qt::NoModifier, Qt::Key_F5), click(s.OpenAccount), true);
    const QString accountContext = account.definition().name;
    keys.add(accountContext, QKeyCombination(ctrl, Qt::Key_1), click(s.StockIn));
    keys.add(accountContext, QKeyCombination(ctrl, Qt::Key_2), click(s.StockOut));
    keys.add(accountContext, QKeyCombination(ctrl, Qt::Key_D), click(s.ToolButton51));
    keys.add(accountContext, QKeyCombination(ctrl, Qt::Key_S), click(s.ToolButton53));
    keys.add(accountContext, QKeyCombination(ctrl, Qt::Key_G), click(s.ToolButton116));
    keys.add(accountContext, QKeyCombination(Qt::NoModifier, Qt::Key_F5), click(s.BackToStock), true);
    // The returned object stays alive with the main widget; the caller does not delete it.
    return lists;
}

} // namespace ferlo
