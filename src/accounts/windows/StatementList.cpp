/*
 * Builds the account statement list tab and keeps it in step with the account list.
 * InstallAccountStatement gives the shell a ListSpec whose base query, filter and report block
 * read the account list's current account. It then hangs a StatementTab object off the list to
 * hold the tool-bar actions and the id of the account last loaded. Row changes and model resets
 * run updateButtons, which asks RowButtons which actions the current row allows. Moves of the
 * account list to another account mark the statement stale. Links into other subsystems come from
 * the shared AccountStatementLinks object; an unset link leaves its action disabled or doing
 * nothing.
 */
#include "accounts/windows/StatementList.h"

#include "accounts/StatementRules.h"
#include "accounts/windows/AccountChecks.h"
#include "accounts/windows/AccountList.h"
#include "accounts/windows/StatementOperations.h"
#include "accounts/windows/TForm2.h"
#include "accounts/windows/TFormCariDekont.h"
#include "session/Session.h"
#include "store/Database.h"
#include "store/Values.h"
#include "ui/Gradient.h"
#include "ui/KeyDispatcher.h"
#include "ui/Layouts.h"
#include "ui/ListCommands.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

namespace ferlo {

// The function-local static gives one StatementLinks to every caller, built on first use, so links
// filled once are seen by every later lookup.
StatementLinks& AccountStatementLinks()
{
    static StatementLinks links;
    return links;
}

namespace {

// Column indexes in the order statementColumns lists them. rowStyle and statementSorts address
// columns by these numbers, so a new column must be placed in both orders alike.
enum Column { ColID, ColTarih, ColSaat, ColTur, ColAciklama, ColBorc, ColAlacak, ColVadeTarihi };

// Theme icon names for the note action: the first when the account's CNot has non-blank text, the
// second otherwise and at start.
const char* const NoteIcon = "document-properties";
const char* const NoNoteIcon = "document-new";

// The statement's own controls and state, kept with the list.
class StatementTab : public QObject {
public:
    // stateOf finds this object by this name among the list's direct children, so the name must
    // stay unique there.
    static inline const QString Name = QStringLiteral("statementTab");
    // Parented to the list, so the list deletes it; the shell and list references must outlive it.
    StatementTab(Shell& s, ListTab& l) : QObject(&l), shell(s), list(l) { setObjectName(Name); }
    Shell& shell;
    ListTab& list;
    // Null until buildMoneyMenu runs; popMoneyMenu pops it at the money button or at the cursor.
    QMenu* moneyMenu = nullptr;     // PopCariHesabiMenu
    QAction* money = nullptr;       // ToolButton2
    // The tool-bar settle button; updateButtons gives it RowButtons' caption, or an empty text and
    // no icon while disabled.
    QAction* settle = nullptr;      // ToolButton22
    // The popup's own settle item, a separate action from the button; it is shown only when the
    // row can be settled, together with settleSeparator.
    QAction* settleItem = nullptr;  // MenuItem27
    QAction* settleSeparator = nullptr;
    QAction* goToInvoice = nullptr; // ToolButton43 and its menu item
    QAction* summary = nullptr;     // ToolButton19
    QAction* note = nullptr;        // ToolButton27
    // Set by loadStatement and GoToMovement. The account list's row-change handler compares its
    // new id with this one to decide whether the statement is stale; 0 before any load.
    qint64 loadedFor = 0;           // the account whose statement was loaded
};

StatementTab* stateOf(Shell& shell)
{
    // Null when the statement is not installed; the search then returns null as well.
    ListTab* list = AccountStatement(shell);
    // Found by its name: the class has no meta-object of its own.
    QObject* state = list ? list->findChild<QObject*>(StatementTab::Name, Qt::FindDirectChildrenOnly) : nullptr;
    // The cast relies on the name being given only to a StatementTab.
    return static_cast<StatementTab*>(state);
}

ListTab* accountList(Shell& shell)
{
    // May return null; every caller here checks the result.
    return shell.list(QString::fromLatin1(AccountListName));
}

// The account list's current account; 0 when the list is empty.
qint64 currentAccount(Shell& shell)
{
    ListTab* accounts = accountList(shell);
    // Any id from here is passed straight to queries, and callers treat values of 0 or below as
    // "no account".
    return accounts ? accounts->currentId() : 0;
}

// The money operations may start: an account and the CariHesap right.
bool mayOperate(Shell& shell)
{
    // The right is checked only once an account is selected. Each money-menu action checks this
    // again at run time, not just when the menu opens.
    return currentAccount(shell) > 0 && MayAddOrChange(shell.session().currentUser().CariHesap);
}

std::vector<ListColumn> statementColumns()
{
    // The first string is the model field that other code reads by name (FistKod is not a column
    // but is read from the model too); the second is the header caption.
    return {{"ID", "İşlem No", ColumnFormat::Integer},
            {"Tarih", "İşlem Tarihi", ColumnFormat::Date},
            {"Saat", "İşlem Saati", ColumnFormat::Time},
            {"Tur", "İşlem Türü", ColumnFormat::Text},
            {"Aciklama", "Açıklama", ColumnFormat::Text, 400},
            {"Borc", "Borç", ColumnFormat::Money},
            {"Alacak", "Alacak", ColumnFormat::Money},
            {"VadeTarihi", "Vade Tarihi", ColumnFormat::Date}};
}

std::vector<ListSpec::Sort> statementSorts()
{
    // Builds one sort with both status messages from the caption; for "Borç" they read "Borç
    // KÜÇÜKTEN -> BÜYÜĞE sıralandı." and "Borç BÜYÜKTEN -> KÜÇÜĞE sıralandı.".
    auto numeric = [](int column, const char* field, const char* caption) {
        const QString c = QString::fromUtf8(caption);
        return ListSpec::Sort{column, QByteArray(field), c + QStringLiteral(" KÜÇÜKTEN -> BÜYÜĞE sıralandı."),
                              c + QStringLiteral(" BÜYÜKTEN -> KÜÇÜĞE sıralandı.")};
    };
    // Only number, date, debit and credit can be sorted; time, type, description and due date
    // cannot.
    return {numeric(ColID, "ID", "İşlem No"), numeric(ColTarih, "Tarih", "İşlem Tarihi"),
            numeric(ColBorc, "Borc", "Borç"), numeric(ColAlacak, "Alacak", "Alacak")};
}

QVariant rowStyle(const ListModel& model, int row, int column, int role)
{
    // Only backgrounds are styled; every other role gets the default.
    if (role != Qt::BackgroundRole)
        return QVariant();
    // In the ID cell of a row tied to a document, this colour wins over any due-date colour.
    if (column == ColID && !model.value(row, "FistKod").isNull())
        return fromWindowsColor(DocumentNumberColour);
    // A missing or unreadable due date gives an invalid QDate; StatementRowColour decides from it
    // and today's date, and no value leaves the default background.
    const QDate due = values::dateFromText(model.value(row, "VadeTarihi").toString());
    if (const std::optional<int> colour = StatementRowColour(due, QDate::currentDate()))
        return fromWindowsColor(*colour);
    return QVariant();
}

ListReportSpec statementReport(Shell& shell)
{
    ListReportSpec report;
    report.title = QStringLiteral("CARİ HESABI");
    report.heading = QStringLiteral("CARİ HESAP HAREKETLERİ");
    // The block captures the shell and reads the current account when the report runs, not when it
    // is installed.
    report.block = [&shell] { return AccountReportBlock(shell, currentAccount(shell)); };
    // The print takes five of the grid's eight columns; number, time and due date are left out.
    report.columns = {{QStringLiteral("Tarih"), "Tarih", ColumnFormat::Date, 0.9},
                      {QStringLiteral("İşlem Türü"), "Tur", ColumnFormat::Text, 1.2},
                      {QStringLiteral("Açıklama"), "Aciklama", ColumnFormat::Text, 2.6},
                      {QStringLiteral("Borç"), "Borc", ColumnFormat::Money, 1.1},
                      {QStringLiteral("Alacak"), "Alacak", ColumnFormat::Money, 1.1}};
    report.sums = {{QStringLiteral("Toplam Borç ="), "Borc"}, {QStringLiteral("Toplam Alacak ="), "Alacak"}};
    report.rowCount = true;
    report.difference = true;
    return report;
}

// The note button shows whether the account has a note.
void showNoteState(Shell& shell, StatementTab& t, qint64 cariId)
{
    Query q = shell.session().db()->query("select CNot from Cari where ID=:ID");
    q.bind(":ID", cariId);
    // No row for the id, or a note of only spaces, counts as no note. A failing query throws; both
    // callers catch it.
    const bool hasNote = q.next() && !q.text("CNot").trimmed().isEmpty();
    t.note->setIcon(QIcon::fromTheme(QLatin1String(hasNote ? NoteIcon : NoNoteIcon)));
}

// The whole statement of the current account, as the reload button loads it.
BoundSql loadStatement(Shell& shell)
{
    // 0 when the account list is empty. The statement query is still built with that id.
    const qint64 cariId = currentAccount(shell);
    shell.ShowTimedNotification(4000, QStringLiteral("CARİ HESABI"),
                                QStringLiteral("Seçilen Cari'nin Parasal Hareketlerinin Gösterildiği Ekran."));
    if (StatementTab* t = stateOf(shell)) {
        // Set before the query is returned, so a later move of the account list back to this
        // account is not taken as stale.
        t->loadedFor = cariId;
        try {
            showNoteState(shell, *t, cariId);
        } catch (const std::exception& e) {
            // A failed note lookup is reported under this code but does not stop the statement
            // from loading.
            shell.ReportError(QStringLiteral("1CH_"), e);
        }
    }
    shell.UpdateCaption();
    return AccountStatementQuery(cariId);
}

// UpdateStatementButtons: the settle and go-to buttons as the current row
// allows.
void updateButtons(StatementTab& t)
{
    // With no current row (-1) every fact keeps its default, and RowButtons decides the buttons
    // from those defaults.
    const int row = t.list.currentRow();
    StatementRowFacts facts;
    if (row >= 0) {
        const ListModel& m = *t.list.model();
        facts.hasFistKod = !m.value(row, "FistKod").isNull();
        facts.hasDueDate = values::dateFromText(m.value(row, "VadeTarihi").toString()).isValid();
        facts.hasBorc = !m.value(row, "Borc").isNull();
        facts.hasAlacak = !m.value(row, "Alacak").isNull();
        facts.tur = m.value(row, "Tur").toString();
    }
    const StatementRowButtons buttons = RowButtons(facts);
    // An empty caption means the row has nothing to settle. The button is then disabled and
    // blanked, and the popup item and its separator are hidden.
    const bool settles = !buttons.settleCaption.isEmpty();
    t.settle->setEnabled(settles);
    t.settle->setText(settles ? buttons.settleCaption : QString());
    t.settle->setToolTip(settles ? StatementSettle::Hint : QString());
    t.settle->setIcon(settles ? QIcon::fromTheme(QStringLiteral("view-calendar")) : QIcon());
    t.settleItem->setText(buttons.settleCaption);
    t.settleItem->setVisible(settles);
    t.settleSeparator->setVisible(settles);
    const StatementLinks& links = AccountStatementLinks();
    // Go-to-invoice needs both the row's permission and a filled link. The summary depends only on
    // its link; exportSummary checks the rest when clicked.
    const bool invoice = buttons.goToInvoice && bool(links.goToInvoice);
    t.goToInvoice->setEnabled(invoice);
    t.goToInvoice->setToolTip(invoice ? QStringLiteral("İlgili Fatura Kaydına Git") : QString());
    t.summary->setEnabled(bool(links.openAccountSummary));
}

// Shift with the digit-2 key (the apostrophe of a Turkish keyboard) is
// swallowed in the description box.
class ShiftTwoFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning true swallows the press before the box sees it. Key releases and all other
        // keys go to the default handling.
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->modifiers() & Qt::ShiftModifier) &&
                (key->key() == Qt::Key_2 || key->key() == Qt::Key_Apostrophe || key->key() == Qt::Key_QuoteDbl))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The tool bar and the filter bar in one header, whose height the search
// panel toggle switches.
QWidget* putBarsInHeader(ListTab& list)
{
    // The list's layout is taken to be a vertical box. Both bars leave it for the header, and the
    // header goes back in at position 0, above the rest.
    auto* layout = qobject_cast<QVBoxLayout*>(list.layout());
    auto* header = new QWidget(&list);
    auto* inner = new QVBoxLayout(header);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    // The tool bar comes first and the filter bar second, the same order inside the header.
    for (QWidget* bar : {static_cast<QWidget*>(list.toolBar), static_cast<QWidget*>(list.filterBar)}) {
        layout->removeWidget(bar);
        inner->addWidget(bar);
    }
    layout->insertWidget(0, header);
    return header;
}

void popMoneyMenu(StatementTab& t, bool atMouse)
{
    // The same check each menu action repeats; without an account or the CariHesap right the menu
    // does not open.
    if (!mayOperate(t.shell))
        return;
    t.list.hideTotals();
    QPoint at = QCursor::pos();
    // From the tool button the menu drops below the button's bottom-left corner. From the popup
    // item, or when the action has no button widget, it opens at the cursor.
    if (!atMouse) {
        QWidget* button = t.list.toolBar->widgetForAction(t.money);
        if (button)
            at = button->mapToGlobal(QPoint(0, button->height()));
    }
    t.moneyMenu->popup(at);
}

// The money-operation menu and its keys.
void buildMoneyMenu(StatementTab& t)
{
    Shell& shell = t.shell;
    t.moneyMenu = new QMenu(&t.list);
    // Each helper turns a kind into a callable. placeVoucher reads the link and asks
    // ConfirmPassiveAccount only when the item runs, so a link filled after install is still used.
    auto accountVoucher = [&shell](AccountSlipKind kind) {
        return [&shell, kind] { OpenAccountVoucher(shell, kind); };
    };
    auto placeVoucher = [&shell](PlaceVoucherItem item) {
        return [&shell, item] {
            const StatementLinks& links = AccountStatementLinks();
            if (links.openPlaceVoucher && ConfirmPassiveAccount(shell))
                links.openPlaceVoucher(item);
        };
    };
    struct Item {
        const char* submenu;
        const char* caption;
        Qt::Key key;
        std::function<void()> run;
    };
    const char* const bank = "Banka İşlemleri";
    const char* const cash = "Kasa İşlemleri";
    const char* const other = "Diğer İşlemler";
    // Keys are Ctrl+1 to Ctrl+8, then Ctrl+W to Ctrl+Z. A null submenu puts the item straight into
    // the top menu.
    const Item items[] = {
        {nullptr, "Borç Dekontu", Qt::Key_1, accountVoucher(AccountSlipKind::Borc)},
        {nullptr, "Alacak Dekontu", Qt::Key_2, accountVoucher(AccountSlipKind::Alacak)},
        {bank, "Gelen Havale / Eft", Qt::Key_3, placeVoucher(PlaceVoucherItem::GelenHavaleEft)},
        {bank, "Gönderilen Havale / Eft", Qt::Key_4, placeVoucher(PlaceVoucherItem::GonderilenHavaleEft)},
        {bank, "Kredi Kartı İle Tahsilat", Qt::Key_5, placeVoucher(PlaceVoucherItem::KKartiIleTahsilat)},
        {bank, "Kredi Kartı İle Ödeme", Qt::Key_6, placeVoucher(PlaceVoucherItem::KKartiIleOdeme)},
        {cash, "Nakit Tahsilat", Qt::Key_7, placeVoucher(PlaceVoucherItem::NakitTahsilat)},
        {cash, "Nakit Ödeme", Qt::Key_8, placeVoucher(PlaceVoucherItem::NakitOdeme)},
        {other, "Virman Borç", Qt::Key_W, accountVoucher(AccountSlipKind::VirmanBorc)},
        {other, "Virman Alacak", Qt::Key_X, accountVoucher(AccountSlipKind::VirmanAlacak)},
        {other, "Açılış Borç", Qt::Key_Y, accountVoucher(AccountSlipKind::AcilisBorc)},
        {other, "Açılış Alacak", Qt::Key_Z, accountVoucher(AccountSlipKind::AcilisAlacak)},
    };
    std::map<QString, QMenu*> submenus;
    const QString context = t.list.definition().name;
    for (const Item& item : items) {
        QMenu* menu = t.moneyMenu;
        if (item.submenu) {
            // Each submenu is made when the first item names it, so the submenu order follows the
            // table: bank, cash, then other.
            QMenu*& sub = submenus[QString::fromUtf8(item.submenu)];
            if (!sub)
                sub = t.moneyMenu->addMenu(QString::fromUtf8(item.submenu));
            menu = sub;
        }
        // Keys reach this wrapper without passing popMoneyMenu, so the account-and-right check and
        // hiding the totals are repeated here for every item.
        auto run = [&shell, &list = t.list, action = item.run] {
            if (!mayOperate(shell))
                return;
            list.hideTotals();
            action();
        };
        QAction* action = menu->addAction(QString::fromUtf8(item.caption), &t.list, run);
        // The same Ctrl combination is shown beside the menu item and registered with the shell's
        // dispatcher under this list's name, so it works without opening the menu.
        const QKeyCombination key(Qt::ControlModifier, item.key);
        ShowShortcutInMenu(action, QKeySequence(key));
        shell.keys().add(context, key, run);
    }
    t.moneyMenu->addSeparator();
    // The receipt switches come last, after a separator below the operation items.
    AddReceiptSwitches(shell, t.moneyMenu);
}

void exportSummary(StatementTab& t)
{
    Shell& shell = t.shell;
    const StatementLinks& links = AccountStatementLinks();
    const qint64 cariId = currentAccount(shell);
    // All four are needed: an account, at least one row, the print right and a filled link.
    // Otherwise the click does nothing.
    if (cariId <= 0 || t.list.model()->rowCount() == 0 || !MayPrint(shell.session().currentUser()) ||
        !links.openAccountSummary)
        return;
    // Disabled while the summary runs so it cannot start twice. The catch does not return, so the
    // button is enabled again even after a failure.
    t.summary->setEnabled(false);
    try {
        links.openAccountSummary(cariId);
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1tbtt19c"), e);
    }
    t.summary->setEnabled(true);
}

void goToInvoice(StatementTab& t)
{
    const int row = t.list.currentRow();
    const StatementLinks& links = AccountStatementLinks();
    // Needs a current row, a filled link and, below, a non-null FistKod. Rows not tied to a
    // document do nothing.
    if (row < 0 || !links.goToInvoice)
        return;
    const QVariant fistKod = t.list.model()->value(row, "FistKod");
    if (fistKod.isNull())
        return;
    try {
        links.goToInvoice(fistKod.toLongLong());
    } catch (const std::exception& e) {
        t.shell.ReportError(QStringLiteral("1tb43c_"), e);
    }
}

void openNote(StatementTab& t)
{
    const qint64 cariId = currentAccount(t.shell);
    // Needs the Cari right for the card, not the CariHesap right the money menu uses.
    if (cariId <= 0 || !MayAddOrChange(t.shell.session().currentUser().Cari))
        return;
    // Mode 3 opens the existing card with its note shown. The icon is refreshed after the modal
    // window closes, because the note may have changed.
    OpenAccountCard(t.shell, cariId, 3);
    try {
        showNoteState(t.shell, t, cariId);
    } catch (const std::exception& e) {
        t.shell.ReportError(QStringLiteral("1tb27c_"), e);
    }
}

// Moving the account list to another account: the statement loads anew on
// its next entry; a kept search of it is given up while the account list
// is shown.
void followAccountList(Shell& shell, StatementTab& t)
{
    ListTab* accounts = accountList(shell);
    if (!accounts)
        return;
    // The connection is owned by the statement list, so it ends when the list is deleted.
    QObject::connect(accounts->grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, &t.list,
                     [&shell, &t, accounts] {
                         // Returning to the account already loaded, for example after a quick move
                         // away and back, leaves the statement as it is.
                         if (accounts->currentId() == t.loadedFor)
                             return;
                         // A kept search is given up, with a message, only while the account list
                         // is on screen. Otherwise it survives the move.
                         if (t.list.keepSearch() && VisibleAccountList(shell)) {
                             t.list.setKeepSearch(false);
                             Information(QStringLiteral("\"Cari Hesabı\" Arama Koruması Kaldırıldı."),
                                         shell.mainWidget());
                         }
                         // No reload here: the statement only notes that its rows belong to
                         // another account.
                         t.list.stale = true;
                     });
    QAction* open = new QAction(QStringLiteral("Cari'nin Hesabını &Aç"), accounts);
    ShowShortcutInMenu(open, QKeySequence(Qt::Key_F5));
    QObject::connect(open, &QAction::triggered, accounts, [&shell] { OpenAccountStatement(shell); });
    const QList<QAction*> items = accounts->popup->actions();
    // The open item goes first in the account list's popup; on an empty popup insertAction with
    // null appends it.
    accounts->popup->insertAction(items.isEmpty() ? nullptr : items.first(), open);
    shell.keys().add(accounts->definition().name, QKeyCombination(Qt::Key_F5), [open] { open->trigger(); }, true);
}

} // namespace

std::vector<std::pair<QString, QString>> AccountReportBlock(Shell& shell, qint64 cariId)
{
    Query q = shell.session().db()->query("select Unvan,Gsm,Tel,VergiNo,il,ilce,Adres from Cari where ID=:ID");
    q.bind(":ID", cariId);
    // With no row for the id, every value is empty, but all seven labels are still returned in the
    // same order.
    const bool found = q.next();
    auto field = [&](const char* name) { return found ? q.text(name) : QString(); };
    return {{QStringLiteral("Cari Ünvan"), field("Unvan")},  {QStringLiteral("Cep Tel"), field("Gsm")},
            {QStringLiteral("Telefon :"), field("Tel")},      {QStringLiteral("Vergi-T.C. NO:"), field("VergiNo")},
            {QStringLiteral("İl"), field("il")},              {QStringLiteral("İlçe :"), field("ilce")},
            {QStringLiteral("Adres"), field("Adres")}};
}

ListTab* AccountStatement(Shell& shell)
{
    return shell.list(QString::fromLatin1(AccountStatementName));
}

bool AccountStatementShown(Shell& shell)
{
    ListTab* list = AccountStatement(shell);
    // All three must hold: the list exists, the Cari main tab is current and this list is the
    // active one.
    return list && shell.currentTab() == Shell::TabCari && shell.activeList() == list;
}

void OpenAccountStatement(Shell& shell)
{
    ListTab* list = AccountStatement(shell);
    if (!list || currentAccount(shell) <= 0)
        return;
    try {
        // Entering a stale statement loads it; one that is not is loaded
        // here (a kept search stays).
        const bool loadsOnEntry = list->stale && !list->keepSearch();
        // The tab is shown before any reload, so the reload runs on the visible list.
        shell.showMainTab(Shell::TabCari);
        list->showSubTab();
        if (!loadsOnEntry && !list->keepSearch())
            list->reload();
        if (list->grid()->isVisible())
            list->grid()->setFocus();
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1CH_"), e);
    }
}

void GoToMovement(Shell& shell, qint64 dataId, qint64 cariId, const QString& unvan)
{
    ListTab* list = AccountStatement(shell);
    if (!list)
        return;
    try {
        // Moving the account list can run the row-change handler, which may mark the statement
        // stale. The lines below then clear stale and set loadedFor to this account.
        ShowAccount(shell, cariId);
        shell.session().CurrentAccountUnvan = unvan;
        // A kept search is dropped so the single-row query below takes its place.
        list->setKeepSearch(false);
        shell.showMainTab(Shell::TabCari);
        list->showSubTab();
        list->stale = false;
        if (StatementTab* t = stateOf(shell))
            t->loadedFor = cariId;
        // Replaces the rows with just the one movement. "Bütün Kayıtları Göster" brings the rest
        // back.
        list->narrow(StatementRowQuery(dataId, cariId), true);
        shell.UpdateCaption();
        if (list->grid()->isVisible())
            list->grid()->setFocus();
    } catch (const std::exception& e) {
        shell.ReportError(QStringLiteral("1idg__"), e);
    }
}

ListTab* InstallAccountStatement(Shell& shell)
{
    ListSpec definition;
    definition.name = QString::fromLatin1(AccountStatementName);
    definition.gridSection = QStringLiteral("DTGrd");
    definition.columns = statementColumns();
    // The base query is rebuilt on every load, so it always follows the account list's current
    // account.
    definition.base = [&shell] { return loadStatement(shell); };
    // One combo filled from StatementKinds, starting at index 0.
    definition.combos = {{StatementKinds(), 0, QString()}};
    definition.filter = [&shell](const ListFilter& f) -> std::optional<BoundSql> {
        const qint64 cariId = currentAccount(shell);
        // Without an account there is no filter query at all.
        if (cariId <= 0)
            return std::nullopt;
        // Combo 0's value, the typed text and the first and last bounds all go into the account's
        // filter query.
        return AccountStatementFilter(cariId, f.combos.value(0), f.text, f.first, f.last);
    };
    definition.dates = true;
    definition.showAllOnSearchHint = QStringLiteral("Bütün Kayıtları Göster");
    definition.firstLastRows = true;
    definition.sorts = statementSorts();
    definition.style = rowStyle;
    definition.report = statementReport(shell);
    definition.totals = {{QStringLiteral("Toplam Borç ="), "Borc"}, {QStringLiteral("Toplam Alacak ="), "Alacak"}};
    definition.totalsDifference = true;
    definition.totalsKey = QKeyCombination(Qt::ControlModifier, Qt::Key_T);
    // The popup opens only while the account list has a current account.
    definition.popupOpens = [&shell](const ListTab&) { return currentAccount(shell) > 0; };
    definition.rowChanged = [&shell](ListTab&) {
        if (StatementTab* t = stateOf(shell))
            updateButtons(*t);
    };
    definition.setup = [](ListTab& list) {
        list.searchBox->setPlaceholderText(QStringLiteral("Açıklama"));
        list.searchBox->setToolTip(QStringLiteral("ARA"));
        // The filter is parented to the search box, so it is deleted with it.
        list.searchBox->installEventFilter(new ShiftTwoFilter(list.searchBox));
        list.comboBoxes[0]->setToolTip(QStringLiteral("İşlem Türü"));
    };

    ListTab* list = shell.addList(Shell::TabCari, std::move(definition), QStringLiteral("Cari Hesabı"));
    ListTab& l = *list;
    // The state is made after addList so it can be parented to the finished list. Every lambda
    // below captures it by pointer.
    auto* t = new StatementTab(shell, l);

    t->money = l.addAction(QStringLiteral("Parasal İşlem"),
                           QStringLiteral("Seçilen Cariye Parasal İşlem(Borç,Alacak,Tahsilat,Ödeme) Ekler  Ctrl + E"),
                           [t] { popMoneyMenu(*t, false); }, true, "list-add");
    // The popup's "Ekle" opens the same money menu, but at the cursor instead of below the tool
    // button.
    QAction* addItem = l.addAction(QStringLiteral("&Ekle"), QString(), [t] { popMoneyMenu(*t, true); }, false);
    QAction* change = l.addAction(QStringLiteral("&Değiştir"), QStringLiteral("Seçilen Dekontu Değiştirir  Ctrl + D"),
                                  [&shell, &l] { ChangeStatementRow(shell, l); }, true, "document-edit");
    l.setEditAction(change);
    QAction* remove =
        l.addAction(QStringLiteral("&Sil"), QStringLiteral("Seçilen Cari'nin Seçilen Dekontunu Siler  Ctrl + S"),
                    [&shell, &l] { DeleteStatementRow(shell, l); }, true, "edit-delete");
    auto settle = [&shell, &l] {
        // Rows without a positive id are ignored.
        if (l.currentId() > 0)
            SettleDueRow(shell, l.currentId());
    };
    t->settle = l.addAction(QString(), QString(), settle, true);
    // Taken out of the popup, so the tool-bar button and the popup's settleItem stay separate
    // actions that updateButtons sets differently.
    l.popup->removeAction(t->settle);
    t->settleItem = l.addAction(QString(), QString(), settle, false);
    t->goToInvoice = l.addAction(QStringLiteral("İlgili Fatura Kaydına Git"), QString(), [t] { goToInvoice(*t); },
                                 true, "go-jump");
    QAction* showAll = l.addShowAllAction(QStringLiteral("Bütün Kayıtları Göster"),
                                          QStringLiteral("Bütün Kayıtları Göster"));
    showAll->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));
    t->summary = l.addAction(QStringLiteral("Hesap Özeti"), QStringLiteral("Hesap Özeti Al  Ctrl + P"),
                             [t] { exportSummary(*t); }, true, "document-save-as");
    t->note = l.addAction(QStringLiteral("Not"), QStringLiteral("Not   Ctrl+N"), [t] { openNote(*t); }, true,
                          NoNoteIcon);
    QAction* calculator = l.addAction(QStringLiteral("Hesap Makinesi"), QStringLiteral("Hesap Makinesi   Ctrl + H"),
                                      [&shell] { StartCalculator(shell); }, true, "accessories-calculator");
    // Built before the search-panel action, whose lambda captures the header.
    QWidget* header = putBarsInHeader(l);
    QAction* searchPanel = l.addAction(QStringLiteral("Arama"), QStringLiteral("Arama Panelini Göster / Gizle"),
                                       [&l, header] {
                                           // ToggleSearchPanel also gets whether the list has any
                                           // rows.
                                           ToggleSearchPanel(*header, *l.toolBar, *l.filterBar,
                                                             ListTab::hasRows(l));
                                       },
                                       true, "edit-find");
    l.popup->removeAction(searchPanel);
    // Reached only through the popup and F5. It is not added to the tool bar.
    QAction* back = new QAction(QStringLiteral("&Kayıtlı Cariler Ekranına Dön"), &l);
    ShowShortcutInMenu(back, QKeySequence(Qt::Key_F5));
    QObject::connect(back, &QAction::triggered, &l, [&shell] {
        if (ListTab* accounts = accountList(shell))
            accounts->showSubTab();
    });
    l.printAction->setText(QStringLiteral("&Yazdır"));
    l.totalsAction->setText(QStringLiteral("&Toplam"));
    l.firstRowAction->setText(QStringLiteral("&İlk Satıra Git"));
    l.lastRowAction->setText(QStringLiteral("S&on Satıra Git"));
    GuardColumnReset(shell, l, QStringLiteral("1mi53c__"));
    // Built after the actions, because popMoneyMenu places the menu by the money action's button.
    buildMoneyMenu(*t);
    ShowShortcutInMenu(change, QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_D)));
    ShowShortcutInMenu(remove, QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_S)));
    ShowShortcutInMenu(t->goToInvoice, QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_G)));

    // PopData: the items of a row first, the list's own after them.
    t->settleSeparator = new QAction(&l);
    t->settleSeparator->setSeparator(true);
    l.arrangePopup({addItem, change, remove, nullptr, t->goToInvoice, l.printAction, l.totalsAction, back, nullptr,
                    l.firstRowAction, l.lastRowAction, nullptr, l.resetColumnsAction});
    // Both inserts go before goToInvoice, giving separator, settle item, go-to-invoice in that
    // order.
    l.popup->insertAction(t->goToInvoice, t->settleSeparator);
    l.popup->insertAction(t->goToInvoice, t->settleItem);
    // Sets the starting state while there is no row. The reset hook covers reloads, which may not
    // change the current row.
    updateButtons(*t);
    QObject::connect(l.model(), &QAbstractItemModel::modelReset, t, [t] { updateButtons(*t); });

    const QString context = l.definition().name;
    KeyDispatcher& keys = shell.keys();
    const auto ctrl = Qt::ControlModifier;
    // Keys fire only enabled actions, so a key for a disabled button does nothing.
    auto click = [](QAction* action) {
        return [action] {
            if (action->isEnabled())
                action->trigger();
        };
    };
    keys.add(context, QKeyCombination(ctrl, Qt::Key_E), click(t->money));
    keys.add(context, QKeyCombination(ctrl, Qt::Key_D), click(change));
    keys.add(context, QKeyCombination(ctrl, Qt::Key_S), click(remove));
    keys.add(context, QKeyCombination(ctrl, Qt::Key_N), click(t->note));
    keys.add(context, QKeyCombination(ctrl, Qt::Key_P), click(t->summary));
    keys.add(context, QKeyCombination(ctrl, Qt::Key_G), click(t->goToInvoice));
    keys.add(context, QKeyCombination(ctrl, Qt::Key_H), click(calculator));
    keys.add(context, QKeyCombination(Qt::Key_F5), click(back), true);

    // Hooked to the account list last, once the state's actions all exist.
    followAccountList(shell, *t);
    return list;
}

} // namespace ferlo
