/*
 * Builds the cash and bank tabs of the main window: for each ledger a one-place movement list and
 * an all-places movement list, plus the account list's cash and bank submenus. A Side record holds
 * everything that differs between the ledgers. The session's current place (CurrentCashBoxID or
 * CurrentBankID) decides which place the one-place list loads, and each load copies it into the
 * selected ID, the selected name and the caption. PlaceTabs is a child of the main widget, found
 * again by CashBankTabs. It holds the go-to state: goTo moves the current place to the one a key's
 * movements belong to and narrows the list to them, and updateGoTo enables the invoice and cheque
 * buttons from the current row. The new-entry actions open the voucher windows and are also the
 * targets of the account list's items.
 */
#include "cash_bank/windows/PlaceTabs.h"

#include "accounts/windows/AccountChecks.h"
#include "accounts/windows/AccountList.h"
#include "cash_bank/PlaceCards.h"
#include "cash_bank/PlaceLists.h"
#include "cash_bank/windows/PlacePickers.h"
#include "session/Session.h"
#include "stock_docs/windows/DocumentOpeners.h"
#include "ui/Gradient.h"
#include "ui/KeyDispatcher.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/Shell.h"
#include "ui/WindowParts.h"

#include <QAction>
#include <QCursor>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace ferlo {

namespace {

// What tells the two tabs apart.
struct Side {
    Ledger ledger;
    Shell::MainTab tab;
    // listName and allName become the lists' definition names, which also serve as the key
    // contexts registered in installPlaceActions.
    const char* listName;
    const char* allName;
    const char* caption;        // the one-place page's caption
    const char* section;        // settings.ini grid sections
    const char* allSection;
    const char* allIdCaption;   // "No" / "Banka No"
    const char* nameCaption;    // "Kasa Adı" / "Banka Adı"
    const char* nameField;      // KasaAdi / BankaAdi
    const char* showAllHint;    // after a search
    const char* ledgerTitle;    // the one-place report
    const char* movementsTitle; // the all-places report
    const char* notFound;       // a go-to that finds no row
    const char* pickerCaption;
    const char* pickerHint;
    Qt::Key pickerKey;
    const char* tag;            // the loader's error tag
};

const Side& side(Ledger ledger)
{
    // Built once, on the first call. The values fill Side by position, so their order must follow
    // the field order of Side.
    static const Side cash{Ledger::Cash, Shell::TabKasa, CashBoxListName, CashMovementsListName, "Kasa", "KHGrd",
                           "KHAGrd", "No", "Kasa Adı", "KasaAdi", "Bütün Kasa Kayıtlarını Görüntüle", "KASA HESABI",
                           "KASA HAREKETLER", "Bu Kasa Kaydı Silinmiş.", "Kasalar", "Kayıtlı Kasalar   Ctrl + K",
                           Qt::Key_K, "1kasa_"};
    static const Side bank{Ledger::Bank, Shell::TabBanka, BankListName, BankMovementsListName, "Banka", "BHGrd",
                           "BHAGrd", "Banka No", "Banka Adı", "BankaAdi", "Bütün Banka Kayıtlarını Görüntüle",
                           "BANKA HESABI", "BANKA HAREKETLER", "Bu Banka Kaydı Silinmiş.", "Bankalar",
                           "Kayıtlı Bankalar   Ctrl + B", Qt::Key_B, "1bnka_"};
    return ledger == Ledger::Cash ? cash : bank;
}

QString text(const char* utf8)
{
    // The captions hold non-ASCII letters and are decoded as UTF-8; the plain-ASCII error tags are
    // read with fromLatin1.
    return QString::fromUtf8(utf8);
}

} // namespace

QString PlaceMovementGoneText(Ledger ledger)
{
    // The by-code lookups and goTo share this text, so both tell the same not-found message.
    return text(side(ledger).notFound);
}

namespace {

// --- the session's place values -------------------------------------------------

qint16& currentPlace(Session& session, Ledger ledger)
{
    // Returns a qint16 reference into the session, so writing through it changes the current
    // place. pickPlace and goTo narrow their ids to qint16 when they store them.
    return ledger == Ledger::Cash ? session.places.CurrentCashBoxID : session.places.CurrentBankID;
}

void selectPlace(Session& session, Ledger ledger, qint64 id, const QString& name)
{
    if (ledger == Ledger::Cash) {
        session.places.SelectedCashBoxID = id;
        session.places.SelectedCashBoxName = name;
    } else {
        session.places.SelectedBankID = id;
        session.places.SelectedBankName = name;
    }
}

// The user's money-operations right of the ledger.
bool mayPost(Shell& shell, Ledger ledger)
{
    const TCurrentUser& user = shell.session().currentUser();
    return MayAddOrChange(ledger == Ledger::Cash ? user.KasaHesap : user.BankaHesap);
}

// --- the new-entry menus -------------------------------------------------------

// An item of a new-entry menu: the voucher it opens (its column follows from
// the kind).
struct NewEntryItem {
    SlipOperation operation;
    const char* submenu; // nullptr: on the menu itself
    const char* caption;
    Qt::Key key; // with Ctrl
    // This refers to a kind object; the lambda in installPlaceActions copies it, so the kind must
    // stay alive only until then.
    const QString& kind;
};

// Ctrl keys are unique within each ledger: cash uses 1 to 6 and W to Z, bank uses 1 to 8 and W to
// Z.
std::vector<NewEntryItem> newEntryItems(Ledger ledger)
{
    using Op = SlipOperation;
    const char* const cari = "&Cari İşlemleri";
    const char* const other = "&Diğer İşlemler";
    if (ledger == Ledger::Cash) {
        using namespace CashMovementKind;
        const char* const bank = "&Banka İşlemleri";
        // Cash collection and payment carry GelenHavaleEft and GonderilenHavaleEft, the same
        // operation values the bank transfers use.
        return {{Op::Giris, nullptr, "&Giriş Ekle", Qt::Key_1, Giris},
                {Op::Cikis, nullptr, "&Çıkış Ekle", Qt::Key_2, Cikis},
                {Op::GelenHavaleEft, cari, "Nakit &Tahsilat", Qt::Key_3, NakitTahsilat},
                {Op::GonderilenHavaleEft, cari, "Nakit &Ödeme", Qt::Key_4, NakitOdeme},
                {Op::BankayaYatirilan, bank, "Bankaya &Yatırılan", Qt::Key_5, BankayaYatirilan},
                {Op::BankadanCekilen, bank, "Bankadan &Çekilen", Qt::Key_6, BankadanCekilen},
                {Op::VirmanGirisi, other, "Virman &Girişi", Qt::Key_W, VirmanGirisi},
                {Op::VirmanCikisi, other, "Virman &Çıkışı", Qt::Key_X, VirmanCikisi},
                {Op::AcilisBorc, other, "Açılış &Borç Çıkışı", Qt::Key_Y, AcilisBorc},
                {Op::AcilisAlacak, other, "Açılış &Alacak Girişi", Qt::Key_Z, AcilisAlacak}};
    }
    using namespace BankMovementKind;
    const char* const cash = "&Kasa İşlemleri";
    return {{Op::Giris, nullptr, "&Giriş Ekle", Qt::Key_1, Giris},
            {Op::Cikis, nullptr, "&Çıkış Ekle", Qt::Key_2, Cikis},
            {Op::GelenHavaleEft, cari, "&Gelen Havale/Eft", Qt::Key_3, GelenHavaleEft},
            {Op::GonderilenHavaleEft, cari, "Gönderilen &Havale/Eft", Qt::Key_4, GonHavaleEft},
            {Op::KKartiIleTahsilat, cari, "Kredi Kartı İle &Tahsilat", Qt::Key_5, KKartiIleTahsilat},
            {Op::KKartiIleOdeme, cari, "Kredi Kartı İle &Ödeme", Qt::Key_6, KKartiIleOdemeDekont},
            {Op::BankayaYatirilan, cash, "Bankaya &Yatırılan", Qt::Key_7, BankayaYatirilan},
            {Op::BankadanCekilen, cash, "Bankadan &Çekilen", Qt::Key_8, BankadanCekilen},
            {Op::VirmanGirisi, other, "Virman &Girişi", Qt::Key_W, VirmanGirisi},
            {Op::VirmanCikisi, other, "Virman &Çıkışı", Qt::Key_X, VirmanCikisi},
            {Op::AcilisBorc, other, "Açılış &Borç Çıkışı", Qt::Key_Y, AcilisBorcCikisi},
            {Op::AcilisAlacak, other, "Açılış &Alacak Girişi", Qt::Key_Z, AcilisAlacakGirisi}};
}

// The account list's submenus reach these items of the two menus.
struct AccountItem {
    Ledger ledger;
    const char* caption;
    Qt::Key key;
    SlipOperation operation;
};

// Each operation here must appear in its ledger's newEntryItems, since installAccountItems looks
// it up with at(), which throws otherwise.
const AccountItem accountItems[] = {
    {Ledger::Bank, "Gelen Havale / Eft", Qt::Key_3, SlipOperation::GelenHavaleEft},
    {Ledger::Bank, "Gönderilen Havale / Eft", Qt::Key_4, SlipOperation::GonderilenHavaleEft},
    {Ledger::Bank, "Kredi Kartı İle Tahsilat", Qt::Key_5, SlipOperation::KKartiIleTahsilat},
    {Ledger::Bank, "Kredi Kartı İle Ödeme", Qt::Key_6, SlipOperation::KKartiIleOdeme},
    {Ledger::Cash, "Nakit Tahsilat", Qt::Key_7, SlipOperation::GelenHavaleEft},
    {Ledger::Cash, "Nakit Ödeme", Qt::Key_8, SlipOperation::GonderilenHavaleEft},
};

// A key or menu item that clicks an action: nothing while it is disabled.
std::function<void()> click(QAction* action)
{
    // Checking isEnabled keeps keys from running an action that updateGoTo or pickPlace has
    // disabled. The raw pointer must outlive the key binding.
    return [action] {
        if (action->isEnabled())
            action->trigger();
    };
}

// --- the lists -------------------------------------------------------------------

ListColumn money(const char* field, const char* caption)
{
    return {field, text(caption), ColumnFormat::Money};
}

// The sums of both amounts, in the totals line and under the reports.
const std::vector<ListReportSpec::Sum> amountSums = {{QStringLiteral("Toplam Giren ="), "Giren"},
                                                     {QStringLiteral("Toplam Çıkan ="), "Cikan"}};

ListSpec placeSpec(PlaceTabs& tabs, PlaceTab& t)
{
    // tabs and t are captured by reference in several lambdas below, so both must outlive the
    // list; t is a member of PlaceTabs.
    Shell& shell = tabs.shell();
    const Side& s = side(t.ledger);
    const Ledger ledger = t.ledger;
    ListSpec definition;
    definition.name = text(s.listName);
    definition.gridSection = text(s.section);
    definition.columns = {{"ID", QStringLiteral("İşlem No"), ColumnFormat::Integer},
                          {"Tarih", QStringLiteral("Tarih"), ColumnFormat::Date},
                          {"Saat", QStringLiteral("Saat"), ColumnFormat::Time},
                          {"Tur", QStringLiteral("İşlem Türü"), ColumnFormat::Text, 150},
                          {"Aciklama", QStringLiteral("Açıklama"), ColumnFormat::Text, 300},
                          money("Giren", "Giren"),
                          money("Cikan", "Çıkan")};
    // LoadDefaultCashBoxTab / LoadDefaultBankTab: the current place is the
    // shown and the selected one.
    definition.base = [&shell, &t, ledger] {
        Session& session = shell.session();
        const qint64 id = currentPlace(session, ledger);
        // Every load reads the current place afresh, so pickPlace can set it and reload to show
        // another place. A card that is gone gives an empty name, which is still stored as the
        // selection and shown.
        const QString name = StoredPlaceName(*session.db(), ledger, id).value_or(QString());
        selectPlace(session, ledger, id, name);
        t.caption->setText(name);
        return PlaceMovementList(ledger, id);
    };
    // FilterCashBoxMovements / FilterBankAccountMovements.
    definition.filter = [&shell, ledger](const ListFilter& f) -> std::optional<BoundSql> {
        // The filter stays inside the current place and reads only the first combo, the kind.
        return FilterPlaceMovements(ledger, currentPlace(shell.session(), ledger), f.combos.value(0), f.text, f.first,
                                    f.last);
    };
    // false picks the one-place kind list; allSpec passes true.
    definition.combos = {{PlaceListFilter::kinds(ledger, false), 0, QStringLiteral("İşlem Türü")}};
    definition.dates = true;
    definition.firstLastRows = true;
    definition.popupOpens = ListTab::hasRows;
    definition.showAllOnSearchHint = text(s.showAllHint);
    ListReportSpec report;
    report.title = text(s.ledgerTitle);
    report.headingOf = [&t] { return t.caption->text(); };
    report.columns = {{QStringLiteral("İşlem No"), "ID", ColumnFormat::Integer, 0.7},
                      {QStringLiteral("Tarih"), "Tarih", ColumnFormat::Date, 0.9},
                      {QStringLiteral("İşlem Türü"), "Tur", ColumnFormat::Text, 1.3},
                      {QStringLiteral("Açıklama"), "Aciklama", ColumnFormat::Text, 2.4},
                      {QStringLiteral("Giren"), "Giren", ColumnFormat::Money, 1.1},
                      {QStringLiteral("Çıkan"), "Cikan", ColumnFormat::Money, 1.1}};
    report.sums = amountSums;
    definition.report = report;
    definition.totals = {{QStringLiteral("Toplam Giren ="), "Giren"}, {QStringLiteral("Toplam Çıkan ="), "Cikan"}};
    // The number of a movement made for a document on light yellow.
    definition.style = [](const ListModel& model, int row, int column, int role) -> QVariant {
        // Only column 0 is coloured, and only when FistKod is not null, that is, when the row was
        // made for a document.
        if (role == Qt::BackgroundRole && column == 0 && !model.value(row, "FistKod").isNull())
            return fromWindowsColor(0xBFFFFF);
        return QVariant();
    };
    // Each row change rereads the go-to buttons from the new current row.
    definition.rowChanged = [&tabs, &t](ListTab&) { tabs.updateGoTo(t); };
    definition.setup = [](ListTab& list) {
        // Search text is limited to 100 characters.
        list.searchBox->setMaxLength(100);
        GuardSearchKeys(list.searchBox);
    };
    return definition;
}

ListSpec allSpec(Shell& shell, Ledger ledger)
{
    const Side& s = side(ledger);
    ListSpec definition;
    definition.name = text(s.allName);
    definition.gridSection = text(s.allSection);
    definition.columns = {{"ID", text(s.allIdCaption), ColumnFormat::Integer},
                          {"Tarih", QStringLiteral("Tarih"), ColumnFormat::Date},
                          {"Saat", QStringLiteral("Saat"), ColumnFormat::Time},
                          {"Tur", QStringLiteral("İşlem Türü"), ColumnFormat::Text, 150},
                          {s.nameField, text(s.nameCaption), ColumnFormat::Text, 150},
                          {"Aciklama", QStringLiteral("Açıklama"), ColumnFormat::Text, 300},
                          money("Giren", "Giren"),
                          money("Cikan", "Çıkan")};
    // Today's movements until a filter says otherwise.
    definition.base = [&shell, ledger] { return AllPlaceMovementsOn(ledger, shell.session().today()); };
    // FilterCashMovements / FilterBankMovements.
    definition.filter = [&shell, ledger](const ListFilter& f) -> std::optional<BoundSql> {
        // Unlike the one-place filter, this filter is not tied to a place. The second combo
        // chooses the field the text is searched in, and today is passed in as well.
        return FilterAllPlaceMovements(ledger, f.combos.value(0), f.combos.value(1), f.text, f.first, f.last,
                                       shell.session().today());
    };
    definition.combos = {{PlaceListFilter::kinds(ledger, true), 0, QStringLiteral("İşlem Türü")},
                         {PlaceListFilter::fields(ledger), 1, QStringLiteral("Arama Alanı")}};
    definition.dates = true;
    definition.firstLastRows = true;
    definition.popupOpens = ListTab::hasRows;
    ListReportSpec report;
    report.title = text(s.movementsTitle);
    report.heading = text(s.movementsTitle);
    report.columns = {{QStringLiteral("Tarih"), "Tarih", ColumnFormat::Date, 0.9},
                      {QStringLiteral("İşlem Türü"), "Tur", ColumnFormat::Text, 1.3},
                      {text(s.nameCaption), s.nameField, ColumnFormat::Text, 1.3},
                      {QStringLiteral("Açıklama"), "Aciklama", ColumnFormat::Text, 2.2},
                      {QStringLiteral("Giren"), "Giren", ColumnFormat::Money, 1.1},
                      {QStringLiteral("Çıkan"), "Cikan", ColumnFormat::Money, 1.1}};
    report.sums = amountSums;
    definition.report = report;
    definition.totals = {{QStringLiteral("Toplam Giren ="), "Giren"}, {QStringLiteral("Toplam Çıkan ="), "Cikan"}};
    definition.setup = [](ListTab& list) {
        list.searchBox->setMaxLength(100);
        // Letters go in as capitals, at the end of the text.
        GuardSearchKeys(list.searchBox, [] { return true; });
    };
    return definition;
}

// The one-place list's actions, menus and keys.
void installPlaceActions(PlaceTabs& tabs, PlaceTab& t)
{
    Shell& shell = tabs.shell();
    const Side& s = side(t.ledger);
    ListTab& list = *t.place;
    const auto ctrl = Qt::ControlModifier;
    auto showKey = [](QAction* item, QKeyCombination key) { ShowShortcutInMenu(item, QKeySequence(key)); };

    // This label holds the place name; every load of placeSpec and every goTo writes to it.
    t.caption = new QLabel(&list);
    t.caption->setObjectName(QStringLiteral("placeName"));
    t.picker = list.addAction(text(s.pickerCaption), text(s.pickerHint), [&tabs, &t] { tabs.pickPlace(t); }, true,
                              "view-list-details");

    // The new-entry menu and its items.
    t.newEntries = new QMenu(&list);
    // Each submenu is created by its first item and shared by later items with the same caption.
    std::map<QString, QMenu*> submenus;
    for (const NewEntryItem& item : newEntryItems(t.ledger)) {
        QMenu* menu = t.newEntries;
        if (item.submenu) {
            QMenu*& sub = submenus[text(item.submenu)];
            if (!sub)
                sub = t.newEntries->addMenu(text(item.submenu));
            menu = sub;
        }
        // These are copied because item lives only in the temporary vector returned by
        // newEntryItems.
        const Ledger ledger = t.ledger;
        const QString kind = item.kind;
        const SlipOperation operation = item.operation;
        QAction* action = menu->addAction(text(item.caption), &list, [&shell, &t, ledger, kind, operation] {
            // The right is checked when the action runs, because the Ctrl keys and the account
            // list reach it without passing through popNewEntries.
            if (!mayPost(shell, ledger))
                return;
            t.place->hideTotals();
            // kindDirection is dereferenced without a check, so every kind in newEntryItems must
            // have a direction.
            const QString column = directionColumn(*kindDirection(ledger, kind));
            try {
                if (ledger == Ledger::Cash)
                    OpenCashSlip(shell, column, kind, SlipMode::New, operation);
                else
                    OpenBankSlip(shell, column, kind, SlipMode::New, operation);
            } catch (const std::exception& e) {
                shell.ReportError(QString::fromLatin1(side(ledger).tag) + QStringLiteral("ekle_"), e);
            }
        });
        showKey(action, QKeyCombination(ctrl, item.key));
        // newEntry is keyed by operation, so each operation may appear only once per ledger; a
        // repeat would replace the earlier action.
        t.newEntry[operation] = action;
        // The key is registered in the one-place list's context only, so Ctrl+1 and the others act
        // only while that list has the keys.
        shell.keys().add(list.definition().name, QKeyCombination(ctrl, item.key), click(action));
    }
    // The new button pops the menu up under itself, the pop-up menu's item
    // where the mouse is.
    auto popNewEntries = [&shell, &t](std::optional<QPoint> at) {
        if (!mayPost(shell, t.ledger))
            return;
        t.place->hideTotals();
        if (!at) {
            QWidget* button = t.place->toolBar->widgetForAction(t.add);
            at = button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos();
        }
        t.newEntries->popup(*at);
    };
    t.add = list.addAction(QStringLiteral("Ekle"), QStringLiteral("Yeni Kayıt Ekle"),
                           [popNewEntries] { popNewEntries(std::nullopt); }, true, "document-new");
    // addItem is the pop-up menu's copy of add and opens the new-entry menu at the mouse.
    t.addItem = list.addAction(QStringLiteral("Ekle"), QStringLiteral("Yeni Kayıt Ekle"),
                               [popNewEntries] { popNewEntries(QCursor::pos()); }, false);

    t.change = list.addAction(QStringLiteral("Değiştir"), QStringLiteral("Değiştir   Ctrl + D"),
                              [&shell, &t] { ChangePlaceMovement(shell, t.ledger, *t.place); }, true, "document-edit");
    list.setEditAction(t.change);
    t.remove = list.addAction(QStringLiteral("Sil"), QStringLiteral("Sil   Ctrl + S"),
                              [&shell, &t] { DeletePlaceMovement(shell, t.ledger, *t.place); }, true, "edit-delete");

    // The go-to buttons and their menu items.
    auto currentValue = [&t](const char* field) -> QVariant {
        // With no current row the value is null, which both go-to actions treat as nothing to go
        // to.
        const int row = t.place->currentRow();
        return row < 0 ? QVariant() : t.place->model()->value(row, field);
    };
    t.goToInvoice = list.addAction(
        QStringLiteral("Fatura"), QString(),
        [&shell, currentValue] {
            const QVariant fistKod = currentValue("FistKod");
            if (fistKod.isNull())
                return;
            try {
                GoToInvoice(shell, fistKod.toLongLong());
            } catch (const std::exception& e) {
                shell.ReportError(QStringLiteral("1pgtf_"), e);
            }
        },
        true, "go-jump");
    t.goToCheque = list.addAction(
        QStringLiteral("Çek - Senet"), QString(),
        [&shell, currentValue] {
            const QVariant cekSenKod = currentValue("CekSenKod");
            if (cekSenKod.isNull())
                return;
            const PaperLinks& links = CashBankPaperLinks();
            try {
                // For example, CekSenKod 57 opens paper 57, while CekSenKod 0 with FistKod 12
                // opens the paper taken for document 12. This follows the same split updateGoTo
                // uses to enable the button.
                if (cekSenKod.toLongLong() > 0 && links.goToCheque)
                    links.goToCheque(cekSenKod.toLongLong());
                else if (cekSenKod.toLongLong() <= 0 && links.goToDocumentCheque)
                    links.goToDocumentCheque(currentValue("FistKod").toLongLong());
            } catch (const std::exception& e) {
                shell.ReportError(QStringLiteral("1pgtc_"), e);
            }
        },
        true, "go-jump");
    t.goToInvoiceItem = list.addAction(QStringLiteral("İlgili Fatura Kaydına Git"),
                                       QStringLiteral("İlgili Fatura Kaydına Git   Ctrl + F"), click(t.goToInvoice), false);
    t.goToChequeItem = list.addAction(QStringLiteral("İlgili Çek Kaydına Git"),
                                      QStringLiteral("İlgili Çek Kaydına Git   Ctrl + C"), click(t.goToCheque), false);
    // updateGoTo sets only the buttons, so the pop-up items copy the buttons' state each time the
    // menu opens.
    QObject::connect(list.popup, &QMenu::aboutToShow, &list, [&t] {
        t.goToInvoiceItem->setEnabled(t.goToInvoice->isEnabled());
        t.goToChequeItem->setEnabled(t.goToCheque->isEnabled());
    });
    // Each load reads the go-to buttons anew (an empty list has no row).
    QObject::connect(list.model(), &QAbstractItemModel::modelReset, &list, [&tabs, &t] { tabs.updateGoTo(t); });

    QAction* showAll = list.addShowAllAction(QStringLiteral("Tümü"), text(s.showAllHint));
    // Show all also gives up the kept search, so the next loads are no longer narrowed.
    QObject::connect(showAll, &QAction::triggered, &list, [&list] { list.setKeepSearch(false); });
    list.toolBar->addSeparator();
    list.toolBar->addWidget(t.caption);

    // The print of the one-place list keeps the go-to buttons still.
    QObject::disconnect(list.printAction, &QAction::triggered, &list, nullptr);
    QObject::connect(list.printAction, &QAction::triggered, &list, [&tabs, &t] {
        t.ledgerPrinting = true;
        t.place->print();
        t.ledgerPrinting = false;
        tabs.updateGoTo(t);
    });

    showKey(t.change, QKeyCombination(ctrl, Qt::Key_D));
    showKey(t.remove, QKeyCombination(ctrl, Qt::Key_S));
    showKey(t.goToInvoiceItem, QKeyCombination(ctrl, Qt::Key_F));
    showKey(t.goToChequeItem, QKeyCombination(ctrl, Qt::Key_C));
    list.arrangePopup({t.addItem, t.change, t.remove, list.printAction, t.goToInvoiceItem, t.goToChequeItem,
                       list.totalsAction, nullptr, list.firstRowAction, list.lastRowAction, nullptr,
                       list.resetColumnsAction});

    KeyDispatcher& keys = shell.keys();
    const QString context = list.definition().name;
    // All these keys live in the list's context, and click skips disabled actions, such as a go-to
    // with no target.
    keys.add(context, QKeyCombination(ctrl, s.pickerKey), click(t.picker));
    keys.add(context, QKeyCombination(ctrl, Qt::Key_D), click(t.change));
    keys.add(context, QKeyCombination(ctrl, Qt::Key_S), click(t.remove));
    keys.add(context, QKeyCombination(ctrl, Qt::Key_F), click(t.goToInvoice));
    keys.add(context, QKeyCombination(ctrl, Qt::Key_C), click(t.goToCheque));
    // Sets the buttons once for the list as it stands before any row change.
    tabs.updateGoTo(t);
}

void installAllActions(ListTab& list)
{
    // The all-places list shows totals on its toolbar too, with Ctrl + O in the tooltip.
    list.totalsAction->setToolTip(QStringLiteral("Toplam   Ctrl + O"));
    list.toolBar->addAction(list.totalsAction);
    list.arrangePopup({list.totalsAction, nullptr, list.firstRowAction, list.lastRowAction, nullptr,
                       list.resetColumnsAction});
}

void installTab(PlaceTabs& tabs, PlaceTab& t)
{
    Shell& shell = tabs.shell();
    const Side& s = side(t.ledger);
    // Both lists are added to the ledger's main tab, with the one-place list first.
    t.place = shell.addList(s.tab, placeSpec(tabs, t), text(s.caption));
    t.all = shell.addList(s.tab, allSpec(shell, t.ledger), QStringLiteral("Hareketler"));
    // A reload gives up the kept search too.
    for (ListTab* l : {t.place, t.all})
        QObject::connect(l->reloadButton, &QToolButton::clicked, l, [l] { l->setKeepSearch(false); });
    // The actions are installed after both lists exist, because installPlaceActions reads t.place.
    installPlaceActions(tabs, t);
    installAllActions(*t.all);
}

// "Banka İşlemleri" and "Kasa İşlemleri" of the account list: the voucher
// of the list's account, after the passive account's question.
void installAccountItems(PlaceTabs& tabs)
{
    Shell& shell = tabs.shell();
    ListTab* accounts = shell.list(QString::fromLatin1(AccountListName));
    // Without the account list, no items are added and nothing is told.
    if (!accounts)
        return;
    QMenu* bank = accounts->popup->addMenu(QStringLiteral("Banka İşlemleri"));
    QMenu* cash = accounts->popup->addMenu(QStringLiteral("Kasa İşlemleri"));
    for (const AccountItem& item : accountItems) {
        // at() throws when the ledger's tab lacks the operation, so both tabs must be installed
        // before this runs.
        QAction* target = tabs.tab(item.ledger).newEntry.at(item.operation);
        auto run = [&shell, accounts, target] {
            // The item needs a current account and a yes from ConfirmPassiveAccount. The target
            // then makes its own right check (mayPost).
            if (accounts->currentId() <= 0 || !ConfirmPassiveAccount(shell))
                return;
            target->trigger();
        };
        QAction* action = (item.ledger == Ledger::Bank ? bank : cash)->addAction(text(item.caption), accounts, run);
        const QKeyCombination key(Qt::ControlModifier, item.key);
        ShowShortcutInMenu(action, QKeySequence(key));
        // The key goes into the account list's context, where Ctrl+3 to Ctrl+8 reach the same runs
        // as the menu items.
        shell.keys().add(accounts->definition().name, key, run);
    }
}

} // namespace

// Parented to the main widget, so Qt deletes it with that widget, and CashBankTabs finds it among
// the widget's direct children.
PlaceTabs::PlaceTabs(Shell& shell) : QObject(shell.mainWidget()), m_shell(shell) {}

void PlaceTabs::updateGoTo(PlaceTab& t)
{
    // Nothing is read while the list prints, or before installPlaceActions has created the
    // buttons.
    if (t.ledgerPrinting || !t.goToInvoice)
        return;
    const int row = t.place->currentRow();
    auto value = [&](const char* field) { return row < 0 ? QVariant() : t.place->model()->value(row, field); };
    const QVariant fistKod = value("FistKod");
    const QVariant cekSenKod = value("CekSenKod");
    const PaperLinks& links = CashBankPaperLinks();
    // Example: a row with FistKod 12 and CekSenKod 0 enables Fatura, and enables Çek - Senet only
    // when goToDocumentCheque is set.
    const bool invoice = !fistKod.isNull();
    // A paper of its own (a code above 0) or the papers of the document.
    const bool cheque = !cekSenKod.isNull() && (cekSenKod.toLongLong() > 0 ? bool(links.goToCheque)
                                                                           : bool(links.goToDocumentCheque));
    t.goToInvoice->setEnabled(invoice);
    t.goToInvoice->setToolTip(invoice ? QStringLiteral("Fatura Kaydına Git - Ctrl + F") : QString());
    t.goToCheque->setEnabled(cheque);
    t.goToCheque->setToolTip(cheque ? QStringLiteral("Çek - Senet Kaydına Git - Ctrl + C") : QString());
}

void PlaceTabs::pickPlace(PlaceTab& t)
{
    // While the picker is open, click() skips the disabled action, so the picker key does nothing.
    t.picker->setEnabled(false);
    try {
        const std::optional<PaymentPlace> chosen = t.ledger == Ledger::Cash ? PickCashBox(m_shell) : PickBank(m_shell);
        if (chosen) {
            // The chosen id is narrowed to qint16. The reload then runs placeSpec's base, which
            // stores the selected name and sets the caption.
            currentPlace(m_shell.session(), t.ledger) = qint16(chosen->id);
            t.place->reload();
        }
    } catch (const std::exception& e) {
        m_shell.ReportError(QString::fromLatin1(side(t.ledger).tag) + QStringLiteral("sec_"), e);
    }
    // The catch does not leave the function, so the button is enabled again after an error too.
    t.picker->setEnabled(true);
}

bool PlaceTabs::goTo(Ledger ledger, std::optional<qint64> kod, std::optional<qint64> fistKod,
                     std::optional<qint64> cekSenKod)
{
    PlaceTab& t = tab(ledger);
    const std::optional<BoundSql> found = PlaceMovementsByKey(ledger, kod, fistKod, cekSenKod);
    // When there is no key, no query is made: the result is false, with no message and no change
    // of tab.
    if (!found)
        return false;
    Session& session = m_shell.session();
    try {
        const std::optional<qint64> place = PlaceOfFirstMovement(*session.db(), ledger, *found);
        // The kept search is given up whether or not a place is found.
        t.place->setKeepSearch(false);
        // Nothing found: the shown place stays the current one.
        if (place)
            currentPlace(session, ledger) = qint16(*place);
        // The tab is shown even when nothing is found, so the message appears over the place that
        // was already shown.
        m_shell.showMainTab(side(ledger).tab);
        t.place->showSubTab();
        if (!place) {
            Information(text(side(ledger).notFound), m_shell.mainWidget());
            return false;
        }
        const QString name = StoredPlaceName(*session.db(), ledger, *place).value_or(QString());
        selectPlace(session, ledger, *place, name);
        t.caption->setText(name);
        // narrow loads only the found movements. The show-all tooltip names the place whose full
        // list it brings back.
        t.place->narrow(*found);
        t.place->showAllAction->setToolTip(QStringLiteral("Bütün ") + name +
                                           QStringLiteral(" Hesabı Kayıtlarını Yükle"));
        return true;
    } catch (const std::exception& e) {
        m_shell.ReportError(QString::fromLatin1(side(ledger).tag) + QStringLiteral("git_"), e);
        return false;
    }
}

PlaceTabs* InstallCashBankTabs(Shell& shell)
{
    auto* tabs = new PlaceTabs(shell);
    // Both tabs are installed before installAccountItems, which reads both newEntry maps.
    installTab(*tabs, tabs->bank);
    installTab(*tabs, tabs->cash);
    installAccountItems(*tabs);
    return tabs;
}

PlaceTabs* CashBankTabs(Shell& shell)
{
    // Only direct children of the main widget are searched, and the first PlaceTabs found is
    // returned. Before InstallCashBankTabs the result is null.
    return shell.mainWidget()->findChild<PlaceTabs*>(QString(), Qt::FindDirectChildrenOnly);
}

bool GoToCashMovement(Shell& shell, std::optional<qint64> kod, std::optional<qint64> fistKod,
                      std::optional<qint64> cekSenKod)
{
    PlaceTabs* tabs = CashBankTabs(shell);
    // Without installed tabs, false is returned and nothing is shown.
    return tabs && tabs->goTo(Ledger::Cash, kod, fistKod, cekSenKod);
}

bool GoToBankMovement(Shell& shell, std::optional<qint64> kod, std::optional<qint64> fistKod,
                      std::optional<qint64> cekSenKod)
{
    PlaceTabs* tabs = CashBankTabs(shell);
    return tabs && tabs->goTo(Ledger::Bank, kod, fistKod, cekSenKod);
}

} // namespace ferlo
