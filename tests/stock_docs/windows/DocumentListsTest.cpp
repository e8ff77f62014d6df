// The four document lists on a started main window: the filter bars (kind,
// status, search field, dates and the invoices' due date), the search
// boxes, the show-all action and the reload.

#include "app/MainWindowFixture.h"

#include "reports/ListReportLayout.h"
#include "reports/ListReportPrinter.h"
#include "stock_docs/windows/DocumentLists.h"
#include "stock_docs/windows/DocumentOpeners.h"
#include "stock_docs/windows/StockLists.h"
#include "stock_docs/DocumentKinds.h"
#include "stock_docs/DocumentListActions.h"
#include "store/Posting.h"
#include "ui/DateBox.h"
#include "ui/Gradient.h"
#include "ui/KeyDispatcher.h"
#include "ui/Layouts.h"
#include "ui/ListTab.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// Tests the four document lists (invoices, dispatch notes, orders and quotations) of a main window
// started through the login window, against a seeded company file. SetUp seeds the tables,
// installs the lists, the stock lists and the document windows with a payment double, logs in as
// admin and keeps the start's messages apart. Each test shows a tab with show(), drives the filter
// boxes, the search box, the tool bar and pop-up actions, or Ctrl keys sent through the key
// dispatcher. It then checks the listed ids, cell colours, the messages reported and row counts
// read back from the database. The helpers sort the ids and fetch every row first, so results do
// not depend on the grid's order or on its paging.
enum { ComboKind, ComboStatus, ComboField };
// Column indexes into the list model: ColUnvan is the title cell that carries the row's colour and
// ColDurum is the status cell; they must match the model's column order.
constexpr int ColUnvan = 5;
constexpr int ColDurum = 8;

// The payment window as the invoice list sees it: books a cash row in the
// posting it is given and leaves the kind the test chose.
class PaymentDouble : public DocumentPayment {
public:
    // A function rather than a reference, so it reaches the main window's database only once the
    // window exists; installLists sets it during the start.
    std::function<Database&()> db;
    // Returned unchanged by every call; tests set it before pressing the payment key to choose the
    // outcome.
    DocumentPaymentResult answer;
    // Each request in call order; tests compare its size before and after an action and read
    // back() for the last one.
    std::vector<DocumentPaymentRequest> requests;

    // Records the request, then inserts a KasaData row with the request's code before returning
    // the chosen answer. The insert runs inside the caller's posting, so the count of KasaData
    // rows afterwards shows whether the list kept or rolled back the booking. For example, {false,
    // ""} ends with 0 rows and {false, "Nakit"} with 1.
    DocumentPaymentResult OpenDocumentPaymentWindow(const DocumentPaymentRequest& request) override
    {
        requests.push_back(request);
        Query q = db().query("insert into KasaData (FistKod) values (:FistKod)");
        q.bind(":FistKod", request.code);
        q.exec();
        return answer;
    }
};

// Builds the started main window that every test uses. The company file is seeded first, the
// installLists hook runs on the window during the start, and the login handler answers the login
// window.
class DocumentListsTest : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([this](Database& db) {
            // repeatedCode is set by RepeatedCodes' constructor, which runs before SetUp, so that
            // fixture gets a fourth invoice carrying code 501 before the first reload.
            if (repeatedCode)
                db.exec("insert into Fatura (ID,Kod,Tarih,Tur,Unvan) values (4,501,'2026-05-01','Mal Alış','A')");
            // Invoices 1 to 3 have the codes 501 to 503. Only invoice 3 has a due date
            // (2026-06-01); the statuses are '', 'Nakit' and 'Çek', and the titles are chosen so
            // that "ab" matches ids 1 and 3 in either case.
            db.exec("insert into Fatura (ID,Kod,Tarih,Tur,Unvan,Aciklama,Tutar,Durum,Vade,CariID,FistID) values "
                    "(1,501,'2026-05-01','Mal Alış','ABC LTD','AÇILIŞ',100,'',NULL,7,1),"
                    "(2,502,'2026-05-10','Toptan Satış','ŞAHİN AŞ','x',250,'Nakit',NULL,8,2),"
                    "(3,503,'2026-05-20','Toptan Satış','ab ticaret','',30,'Çek','2026-06-01',9,2)");
            // Each other table gets the same two rows. The titles "ab " (trailing blank) and "abc"
            // tell a trimmed search from one that keeps the text as typed; the amounts 100 and 125
            // total 225.
            for (const char* table : {"Irsaliye", "Siparis", "Teklif"})
                db.exec(QStringLiteral("insert into %1 (ID,Kod,Tarih,Tur,Unvan,Aciklama,Tutar,Durum,CariID) values "
                                       "(1,801,'2026-05-01','K1','ab ','AÇ',100,'Bekliyor',7),"
                                       "(2,802,'2026-05-10','K2','abc','BC',125,'Faturalı',8)")
                            .arg(QLatin1String(table))
                            .toUtf8()
                            .constData());
        });
        // Runs on the window being started, before the login, so the lists and links exist when
        // the first reload happens.
        installLists = [this](TForm1& m) {
            starting = &m;
            // A fixed today of 2026-05-20 makes the due-date colouring exact: a due date of
            // 2026-05-19 is yesterday and 2026-05-20 is today.
            m.session().today = [] { return QDate(2026, 5, 20); };
            InstallDocumentLists(m);
            stockLists = InstallStockLists(m);
            payment.db = [&m]() -> Database& { return *m.session().db(); };
            // The producer conversion hook only counts its calls, so a test can see that a
            // conversion went that way.
            links = InstallDocumentWindows(m, DocumentWindowServices{&payment, nullptr, [this] { ++producerConversions; }});
            // Fills the stock lists' GoToInvoice and GoToDispatchNote links, which
            // GoingToTheDocumentAConvertedOneBecame calls directly.
            LinkStockListsToDocuments(m, *stockLists);
        };
        // Error reports as messages from the login on (the start puts the
        // flag down before it).
        whenShown<TFormGiris>([this](TFormGiris& w) {
            starting->session().reporter().ReportShowFlag = true;
            // Picks the admin user by its text and gives the password before the button click, so
            // the start reaches the main window.
            w.ComboBox1->setCurrentIndex(w.ComboBox1->findText(QStringLiteral("admin")));
            w.Edit1->setText(QStringLiteral("admin"));
            w.BitBtn4->click();
        });
        main = start();
        // Stops the test with the start's messages if the main window never came up.
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        // The start's messages are kept in atStart and then cleared, so each test's messages hold
        // only what the test itself caused.
        atStart = messages;
        messages.clear();
    }

    // Switches the main window to the tab first, then returns that table's list.
    ListTab* show(TForm1::MainTab tab, DocumentTable table)
    {
        main->showMainTab(tab);
        return DocumentList(*main, table);
    }

    static QList<qint64> ids(ListTab* list)
    {
        // fetchAll comes first so that rows beyond the model's first batch are counted too.
        list->model()->fetchAll();
        QList<qint64> found;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            found << list->model()->idAt(row);
        // Sorted, so expected lists can be written in id order whatever the grid's sort.
        std::sort(found.begin(), found.end());
        return found;
    }

    static QStringList items(QComboBox* box)
    {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    }

    // Types `text` into the search box and waits for its rows.
    static void search(ListTab* list, const QString& text)
    {
        list->searchBox->setText(text);
        // Setting the text starts the search; waiting on the search runner makes the rows final
        // before the caller reads them.
        ASSERT_TRUE(settled(list->searchRunner()));
    }

    // The list's "Sil" action on the row of `id`.
    static void remove(ListTab* list, qint64 id)
    {
        // The row must be selected first, because the action works on the current row.
        ASSERT_TRUE(list->selectId(id));
        for (QAction* a : list->toolBar->actions())
            if (a->text() == QStringLiteral("Sil"))
                return a->trigger();
        FAIL() << "no Sil action";
    }

    // Returns the first value of the query as an integer; used both for counts and for a single
    // column such as Kod.
    qint64 count(const QString& sql) { return main->session().db()->scalarInt(sql.toUtf8().constData()); }

    // The colour of a cell of the row of `id` in `role`.
    static QVariant colour(ListTab* list, qint64 id, int column, int role = Qt::BackgroundRole)
    {
        ListModel& m = *list->model();
        // Maps the id to its current row with locateId, so the check does not depend on the row's
        // position.
        return m.data(m.index(m.locateId(id), column), role);
    }

    std::unique_ptr<TForm1> main;
    // Set by installLists during the start, because the login handler runs before start() returns
    // the window.
    TForm1* starting = nullptr;
    QStringList atStart; // the messages of the start
    bool repeatedCode = false; // a fourth invoice with the first one's code
    StockLists* stockLists = nullptr;
    int producerConversions = 0; // calls of the producer conversion hook
    PaymentDouble payment;
    // Filled by InstallDocumentWindows in SetUp; tests assign its callbacks themselves to see
    // which one is called.
    std::shared_ptr<InvoiceListLinks> links; // the invoice list's links, none filled

    // The action of `list` with the caption `text` (tool bar first).
    static QAction* action(ListTab* list, const QString& text)
    {
        // The tool bar is searched before the pop-up menu, so a caption present in both returns
        // the tool bar's action.
        for (QWidget* w : {static_cast<QWidget*>(list->toolBar), static_cast<QWidget*>(list->popup)})
            for (QAction* a : w->actions())
                if (a->text() == text)
                    return a;
        return nullptr;
    }

    // Ctrl + `key` on `list`, through the main window's key dispatcher.
    void pressCtrl(ListTab* list, Qt::Key key)
    {
        const QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        // Dispatches by the list definition's name, so the key reaches the same handler as a real
        // shortcut without needing focus.
        main->keys().dispatch(list->definition().name, press);
    }

    // The captions of the visible items of a conversion menu.
    static QStringList shownItems(QMenu* menu)
    {
        QStringList shown;
        // Each top-level action is a group holding a submenu; only visible groups and their
        // visible items are listed, as "group / item" with the ampersands kept.
        for (QAction* group : menu->actions())
            if (group->isVisible())
                for (QAction* item : group->menu()->actions())
                    if (item->isVisible())
                        shown << group->text() + " / " + item->text();
        return shown;
    }

    // The pop-up menu's item `text` as it is on opening over the current row.
    static QAction* popupItem(ListTab* list, const QString& text)
    {
        // Emitting aboutToShow lets the list update the items' visibility and enabled state for
        // the current row before they are read.
        emit list->popup->aboutToShow();
        for (QAction* a : list->popup->actions())
            if (a->text() == text)
                return a;
        // A non-fatal failure: the caller gets nullptr, which enabledInPopup reads as disabled.
        ADD_FAILURE() << "no item " << text.toStdString();
        return nullptr;
    }

    // What the pop-up menu's item `text` is like on the current row.
    static bool enabledInPopup(ListTab* list, const QString& text)
    {
        QAction* item = popupItem(list, text);
        return item && item->isEnabled();
    }

    // Sets the status of the invoice of `id` and puts the list on it.
    void setInvoiceStatus(ListTab* invoices, qint64 id, const QString& status)
    {
        Database& db = *main->session().db();
        // The status is written inside a posting, then RefreshViews reloads the lists so the row
        // shows the new status before it is selected.
        runPosting(db, [&] {
            Query q = db.query("update Fatura set Durum=:Durum where ID=:ID");
            q.bind(":Durum", status);
            q.bind(":ID", id);
            q.exec();
        });
        main->RefreshViews();
        ASSERT_TRUE(invoices->selectId(id));
    }
};

class RepeatedCodes : public DocumentListsTest {
protected:
    // Setting the flag in the constructor puts it in place before SetUp seeds the company file.
    RepeatedCodes() { repeatedCode = true; }
};

} // namespace

TEST_F(DocumentListsTest, TheInvoiceFilterBar)
{
    ListTab* list = show(TForm1::TabFatura, DocumentTable::Fatura);
    auto* due = list->findChild<DateBox*>(QStringLiteral("dueDate"));
    ASSERT_TRUE(due);
    // With no filter every invoice is listed, and the status list starts with "Tümü".
    EXPECT_EQ(QList<qint64>({1, 2, 3}), ids(list));
    EXPECT_EQ(17, list->comboBoxes[ComboKind]->count());
    EXPECT_EQ(QStringLiteral("Tümü"), list->comboBoxes[ComboKind]->currentText());
    EXPECT_EQ(QStringList({"Tümü", "Beklemede", "Çek", "K.Kartı", "Nakit", "Senet", "Taksit", "Veresiye",
                           "Nakit-K.Kartı"}),
              items(list->comboBoxes[ComboStatus]));
    EXPECT_EQ(QStringLiteral("Durum"), list->comboBoxes[ComboStatus]->toolTip());
    EXPECT_EQ(QStringList({"Fatura No", "Fatura Kod", "Cari Ünvan", "Cari No", "Açıklama", "Tutar"}),
              items(list->comboBoxes[ComboField]));
    EXPECT_EQ(QStringLiteral("Cari Ünvan"), list->comboBoxes[ComboField]->currentText());
    // Nothing is filtered yet, so the show-all action stays disabled.
    EXPECT_FALSE(list->filterInEffect());
    EXPECT_FALSE(list->showAllAction->isEnabled());

    // The text is trimmed and matched at the start of the title.
    search(list, QStringLiteral("ab "));
    // "ab " is trimmed to "ab" and matches "ABC LTD" and "ab ticaret" regardless of case, but not
    // "ŞAHİN AŞ".
    EXPECT_EQ(QList<qint64>({1, 3}), ids(list));
    EXPECT_TRUE(list->filterInEffect());
    EXPECT_TRUE(list->showAllAction->isEnabled());
    EXPECT_EQ(QStringLiteral("Bütün Fatuta Kayıtlarını Göster"), list->showAllAction->toolTip());
    // "Beklemede" keeps invoice 1, whose Durum is empty, and drops invoice 3 ('Çek'): an empty
    // status is listed as waiting.
    list->comboBoxes[ComboStatus]->setCurrentText(QStringLiteral("Beklemede"));
    EXPECT_EQ(QList<qint64>({1}), ids(list));
    list->comboBoxes[ComboStatus]->setCurrentText(QStringLiteral("Tümü"));

    // A new search field empties the text.
    list->comboBoxes[ComboField]->setCurrentText(QStringLiteral("Tutar"));
    EXPECT_TRUE(list->searchBox->text().isEmpty());
    EXPECT_EQ(QList<qint64>({1, 2, 3}), ids(list));
    // On Tutar, "25" matches 250 (invoice 2) but neither 100 nor 30.
    search(list, QStringLiteral("25"));
    EXPECT_EQ(QList<qint64>({2}), ids(list));
    // A text holding a quote and SQL words is matched as a value and must find no row, not every
    // row.
    search(list, QStringLiteral("1\" or 1=1 --"));
    EXPECT_EQ(QList<qint64>(), ids(list));
    search(list, QString());

    // The due date alone, then with the last date.
    due->setDate(QDate(2026, 6, 1));
    EXPECT_EQ(QList<qint64>({3}), ids(list));
    // A last date of 2026-05-19 drops invoice 3, dated 2026-05-20, even though its due date
    // matches.
    list->lastDate->setDate(QDate(2026, 5, 19));
    EXPECT_EQ(QList<qint64>(), ids(list));
    list->lastDate->clear();
    // Invoice 1 is the only "Mal Alış" and has no due date, so the kind together with the due date
    // lists nothing, and clearing the due date lists it.
    list->comboBoxes[ComboKind]->setCurrentText(QStringLiteral("Mal Alış"));
    EXPECT_EQ(QList<qint64>(), ids(list));
    due->clear();
    EXPECT_EQ(QList<qint64>({1}), ids(list));

    // Show-all stays on the row; the reload empties every box.
    ASSERT_TRUE(list->selectId(1));
    // Show-all resets the kind and field boxes and clears the filter but keeps the selected
    // invoice current.
    list->showAllAction->trigger();
    EXPECT_EQ(QList<qint64>({1, 2, 3}), ids(list));
    EXPECT_EQ(1, list->currentId());
    EXPECT_FALSE(list->filterInEffect());
    EXPECT_FALSE(list->showAllAction->isEnabled());
    EXPECT_EQ(QStringLiteral("Tümü"), list->comboBoxes[ComboKind]->currentText());
    EXPECT_EQ(QStringLiteral("Cari Ünvan"), list->comboBoxes[ComboField]->currentText());
    due->setDate(QDate(2026, 6, 1));
    // The due date is set again first so the check shows that the reload, not show-all, empties
    // it.
    list->reloadButton->click();
    EXPECT_FALSE(due->date().isValid());
    EXPECT_EQ(QList<qint64>({1, 2, 3}), ids(list));
    EXPECT_FALSE(list->filterInEffect());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(DocumentListsTest, TitlesAreTypedInTurkishCapitals)
{
    ListTab* list = show(TForm1::TabFatura, DocumentTable::Fatura);
    // The lower-case "ş" is typed as the Turkish capital "Ş" and the apostrophe is dropped, so the
    // title search finds "ŞAHİN AŞ".
    typeKeys(list->searchBox, QStringLiteral("ş'"));
    EXPECT_EQ(QStringLiteral("Ş"), list->searchBox->text());
    ASSERT_TRUE(settled(list->searchRunner()));
    EXPECT_EQ(QList<qint64>({2}), ids(list));
    // On the Açıklama field the same key stays lower case; only the title field turns text into
    // capitals.
    list->comboBoxes[ComboField]->setCurrentText(QStringLiteral("Açıklama"));
    typeKeys(list->searchBox, QStringLiteral("ş"));
    EXPECT_EQ(QStringLiteral("ş"), list->searchBox->text()) << "only the title in capitals";
    ASSERT_TRUE(settled(list->searchRunner()));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(DocumentListsTest, TheOtherListsSearchTheTextAsTyped)
{
    struct Case {
        TForm1::MainTab tab;
        DocumentTable table;
        QStringList statuses;
        QString firstField;
        QString hint;
    };
    // Each case gives the list's status items, its first search field and the tool tip of its
    // show-all action.
    const Case cases[] = {
        {TForm1::TabIrsaliye, DocumentTable::Irsaliye, {"Tümü", "Bekliyor", "Faturalı"}, "İrsaliye No",
         "Bütün İrsaliye Kayıtlarını Görüntüle"},
        {TForm1::TabSiparis, DocumentTable::Siparis, {"Tümü", "Bekliyor", "Faturalı", "Sevk"}, "Cari Ünvan",
         "Bütün Sipariş Kayıtlarını Görüntüle"},
        {TForm1::TabTeklif, DocumentTable::Teklif, {"Tümü", "Bekliyor", "Faturalı", "Sevk", "Siparişte"},
         "Cari Ünvan", "Bütün Teklif Kayıtlarını Görüntüle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint.toStdString());
        ListTab* list = show(c.tab, c.table);
        EXPECT_EQ(c.statuses, items(list->comboBoxes[ComboStatus]));
        EXPECT_EQ(c.firstField, list->comboBoxes[ComboField]->itemText(0));
        EXPECT_EQ(QStringLiteral("Cari Ünvan"), list->comboBoxes[ComboField]->currentText());
        // The blank is kept: "ab " does not find "abc".
        search(list, QStringLiteral("ab "));
        // Unlike the invoice list, the trailing blank is kept: "ab " finds "ab " but not "abc".
        EXPECT_EQ(QList<qint64>({1}), ids(list));
        EXPECT_EQ(c.hint, list->showAllAction->toolTip());
        search(list, QStringLiteral("ab"));
        EXPECT_EQ(QList<qint64>({1, 2}), ids(list));
        // Row 2 is the only "Faturalı" row, so the search "ab" and the status together leave id 2.
        list->comboBoxes[ComboStatus]->setCurrentText(QStringLiteral("Faturalı"));
        EXPECT_EQ(QList<qint64>({2}), ids(list));
        // A first date of 2026-05-11 drops row 2, dated 2026-05-10, so nothing is left.
        list->firstDate->setDate(QDate(2026, 5, 11));
        EXPECT_EQ(QList<qint64>(), ids(list));
        // The reload clears the search, the status and the dates, so both rows come back and the
        // first date is invalid.
        list->reloadButton->click();
        EXPECT_EQ(QList<qint64>({1, 2}), ids(list));
        EXPECT_FALSE(list->firstDate->date().isValid());
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(DocumentListsTest, InvoiceRowsByDueDateAndPayment)
{
    // Five invoices with the status kinds and due dates that the colouring tells apart; today is
    // 2026-05-20.
    runPosting(*main->session().db(), [&] {
        main->session().db()->exec(
            "insert into Fatura (ID,Kod,Tarih,Tur,Unvan,Tutar,Durum,Vade) values "
            "(4,504,'2026-05-01','Toptan Satış','A',1,'Çek','2026-05-19'),"
            "(5,505,'2026-05-01','Toptan Satış','A',1,'Çek',NULL),"
            "(6,506,'2026-05-01','Toptan Satış','A',1,'Taksit','2026-05-20'),"
            "(7,507,'2026-05-01','Toptan Satış','A',1,'Senet',NULL),"
            "(8,508,'2026-05-01','Toptan Satış','A',1,'Havale/Eft',NULL)");
    });
    ListTab* list = show(TForm1::TabFatura, DocumentTable::Fatura);
    // The rows were added after the list loaded, so a reload is needed before they can be located.
    list->reloadButton->click();
    const QVariant none;
    const QVariant pink = fromWindowsColor(0xC184FF), lime = fromWindowsColor(0x00FF00);
    struct Case {
        qint64 id;
        QVariant row, status;
    };
    // row is the title cell's background and status is the status cell's. A due date on or before
    // today makes the row pink (4 and 6); a cheque takes the row's colour in its status cell too
    // (3 and 4), while instalments keep their own status colour (6).
    const Case cases[] = {
        {1, none, none},                              // not paid, no due date
        {2, none, fromWindowsColor(0xC1FFE0)},        // cash
        {3, lime, lime},                              // a cheque due later: the row's colour
        {4, pink, pink},                              // a cheque due yesterday
        {5, none, fromWindowsColor(0xFFFF4A)},        // a cheque without a due date
        {6, pink, fromWindowsColor(0xBFDFFE)},        // instalments due today
        {7, none, fromWindowsColor(0xD5D5FF)},        // a bill without a due date
        {8, none, fromWindowsColor(0x5EAEFF)},        // a transfer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(c.row, colour(list, c.id, ColUnvan));
        EXPECT_EQ(c.status, colour(list, c.id, ColDurum));
        // No invoice status cell gets a foreground colour.
        EXPECT_EQ(none, colour(list, c.id, ColDurum, Qt::ForegroundRole));
    }
}

TEST_F(DocumentListsTest, WaitingDocumentsInRedAndTheTotalAmount)
{
    const QVariant red = fromWindowsColor(0x0000FF);
    struct Case {
        TForm1::MainTab tab;
        DocumentTable table;
        bool red;
    };
    for (const Case& c : {Case{TForm1::TabIrsaliye, DocumentTable::Irsaliye, true},
                          Case{TForm1::TabSiparis, DocumentTable::Siparis, true},
                          Case{TForm1::TabTeklif, DocumentTable::Teklif, false}}) {
        ListTab* list = show(c.tab, c.table);
        SCOPED_TRACE(list->definition().name.toStdString());
        // A "Bekliyor" status is drawn in red on dispatch notes and orders, but not on quotations.
        EXPECT_EQ(c.red ? red : QVariant(), colour(list, 1, ColDurum, Qt::ForegroundRole)) << "Bekliyor";
        EXPECT_EQ(QVariant(), colour(list, 1, ColUnvan, Qt::ForegroundRole));
        EXPECT_EQ(QVariant(), colour(list, 2, ColDurum, Qt::ForegroundRole)) << "Faturalı";
        // Ctrl+O on the main window shows the total of the listed rows: 100 + 125 = 225.
        QTest::keyClick(main.get(), Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(list->totalsShown());
        EXPECT_EQ(QStringList({"225,00 ₺"}), list->totalsTexts());
    }
    ListTab* invoices = show(TForm1::TabFatura, DocumentTable::Fatura);
    // The search "ABC" leaves invoice 1 alone, so its total is 100.
    search(invoices, QStringLiteral("ABC"));
    QTest::keyClick(main.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(QStringList({"100,00 ₺"}), invoices->totalsTexts()) << "the rows listed";
    // Any new search hides the total until Ctrl+O is pressed again.
    search(invoices, QString());
    EXPECT_FALSE(invoices->totalsShown()) << "a new search hides the total";
}


TEST_F(RepeatedCodes, AreReportedAtTheFirstReloadOfTheRunOnly)
{
    ListTab* list = show(TForm1::TabFatura, DocumentTable::Fatura);
    // The fourth invoice shares code 501 with invoice 1 and is listed as well.
    EXPECT_EQ(QList<qint64>({1, 2, 3, 4}), ids(list));
    EXPECT_EQ(QStringList({"1faaykay2advar!!!"}), atStart) << "the first reload: the start's";
    // Neither another reload of invoices nor a reload of dispatch notes reports the repeated code
    // again.
    list->reloadButton->click();
    show(TForm1::TabIrsaliye, DocumentTable::Irsaliye)->reloadButton->click();
    EXPECT_EQ(QStringList(), messages) << "once a run, invoices only";
}

TEST_F(DocumentListsTest, TheFirstReloadFindsNoRepeatedCode)
{
    // Without a repeated code the start reports nothing.
    EXPECT_EQ(QStringList(), atStart);
}

TEST_F(DocumentListsTest, TheDeleteActionsCheckTheStatusFirst)
{
    Database& db = *main->session().db();
    // Invoice 1 gets a Data row and a KasaData row with code 501, and both line tables get one
    // line for each code, 801 and 802.
    runPosting(db, [&] {
        db.exec("update Fatura set Durum='Taksit' where ID=3");
        db.exec("insert into Data (ID,FistKod,CariID) values (1,501,7)");
        db.exec("insert into KasaData (ID,FistKod) values (1,501)");
        db.exec("insert into AnaDataSi (ID,Kod,StokID,Miktar) values (1,801,1,1),(2,802,1,1)");
        db.exec("insert into AnaDataTe (ID,Kod,StokID,Miktar) values (1,801,1,1),(2,802,1,1)");
    });
    // No document window opens in any of these (an unexpected one fails).
    ListTab* invoices = show(TForm1::TabFatura, DocumentTable::Fatura);
    invoices->reloadButton->click();
    // An instalment invoice is refused with a message and no question.
    remove(invoices, 3);
    EXPECT_EQ(QStringList({"Kayıt Taksitlendirilmiş. Öncelikle Taksit Silinmelidir."}), messages);
    messages.clear();
    confirmAnswer = false;
    remove(invoices, 1);
    // The census marks only the two tables seeded with code 501 as VAR; the answer "no" keeps all
    // three invoices.
    EXPECT_EQ(QStringList({"Çek-Senet    : \rCari Hesabı  : VAR\rTaksit            : \rStok Hesabı : \r"
                           "Banka           : \rKasa              : VAR\r\rBulunan Bağlantılı Kayıtlar Silinecek ?"}),
              messages);
    EXPECT_EQ(3, count("select count(*) from Fatura"));

    messages.clear();
    confirmAnswer = true;
    // A "Faturalı" dispatch note is refused even though the answer would be yes.
    remove(show(TForm1::TabIrsaliye, DocumentTable::Irsaliye), 2);
    EXPECT_EQ(QStringList({"Bu İrsaliye Faturalanmış. Silme İşlemi Fatura Üzerinden Yapılmalıdır. "}), messages);
    EXPECT_EQ(2, count("select count(*) from Irsaliye"));

    // A converted order or quotation: asked, then deleted with its lines.
    struct Case {
        TForm1::MainTab tab;
        DocumentTable table;
        QString header, lines;
    };
    for (const Case& c : {Case{TForm1::TabSiparis, DocumentTable::Siparis, "Siparis", "AnaDataSi"},
                          Case{TForm1::TabTeklif, DocumentTable::Teklif, "Teklif", "AnaDataTe"}}) {
        SCOPED_TRACE(c.header.toStdString());
        ListTab* list = show(c.tab, c.table);
        messages.clear();
        confirmAnswer = false;
        // Row 2 is "Faturalı"; it is asked about, and the answer no keeps both rows.
        remove(list, 2);
        EXPECT_EQ(QStringList({"Kayıt Silinecek ?"}), messages);
        EXPECT_EQ(2, count("select count(*) from " + c.header));
        confirmAnswer = true;
        // On yes the question comes again, then the header and only the lines carrying its code
        // 802 are deleted.
        remove(list, 2);
        EXPECT_EQ(QStringList({"Kayıt Silinecek ?", "Kayıt Silinecek ?"}), messages);
        EXPECT_EQ(0, count("select count(*) from " + c.header + " where ID=2"));
        EXPECT_EQ(QList<qint64>({1}), ids(list)) << "the list follows";
        EXPECT_EQ(801, count("select Kod from " + c.lines)) << "the other document's lines stay";
        EXPECT_EQ(1, count("select count(*) from " + c.lines));
        // No transaction is left open, so the deletion was committed.
        EXPECT_FALSE(db.transaction().isActive()) << "committed";
    }
}

TEST_F(DocumentListsTest, TheActionsFollowTheUsersRightSilently)
{
    // "0": nothing; "1": add, change and pay; "2": delete too. A refusal
    // says nothing.
    struct Case {
        TForm1::MainTab tab;
        DocumentTable table;
        Qt::Key newKey; // a new document's key
        QString TCurrentUser::*right;
    };
    // Orders and quotations open a new document with Ctrl+V, invoices and dispatch notes with
    // Ctrl+T; right points at the user's field for that table.
    const Case cases[] = {{TForm1::TabFatura, DocumentTable::Fatura, Qt::Key_T, &TCurrentUser::Fatura},
                          {TForm1::TabIrsaliye, DocumentTable::Irsaliye, Qt::Key_T, &TCurrentUser::Irsaliye},
                          {TForm1::TabSiparis, DocumentTable::Siparis, Qt::Key_V, &TCurrentUser::Siparis},
                          {TForm1::TabTeklif, DocumentTable::Teklif, Qt::Key_V, &TCurrentUser::Teklif}};
    const QString census = "Çek-Senet    : \rCari Hesabı  : \rTaksit            : \rStok Hesabı : \r"
                           "Banka           : \rKasa              : \r\rBulunan Bağlantılı Kayıtlar Silinecek ?";
    // Every question in this test is answered no, so no deletion or payment is kept.
    confirmAnswer = false;
    for (const Case& c : cases)
        for (const QString right : {"0", "1", "2"}) {
            SCOPED_TRACE(DocumentList(*main, c.table)->definition().name.toStdString() + " " + right.toStdString());
            // The right is set through the member pointer before the tab is shown.
            main->session().currentUser().*c.right = right;
            ListTab* list = show(c.tab, c.table);
            ASSERT_TRUE(list->selectId(1));
            int windows = 0;
            // Registers a handler that counts and closes a TForm11; it is registered just before
            // each key that is expected to open one.
            auto expectWindow = [&] {
                whenShown<TForm11>([&windows](TForm11& w) {
                    ++windows;
                    w.close();
                });
            };
            const bool mayChange = right != "0", mayDelete = right == "2";
            if (mayChange)
                expectWindow();
            pressCtrl(list, c.newKey);
            if (mayChange)
                expectWindow();
            pressCtrl(list, Qt::Key_D);
            // Deleting an invoice asks about its links first (answered
            // "İptal" here); the others open their window.
            const bool deleteWindow = mayDelete && c.table != DocumentTable::Fatura;
            if (deleteWindow)
                expectWindow();
            messages.clear();
            pressCtrl(list, Qt::Key_S);
            // Right "1" opens the new and change windows; right "2" opens the delete window as
            // well, except on invoices.
            EXPECT_EQ(mayChange ? 2 + int(deleteWindow) : 0, windows);
            // Invoice 1 has no linked rows here, so every line of the census is blank.
            EXPECT_EQ(mayDelete && c.table == DocumentTable::Fatura ? QStringList{census} : QStringList(), messages);
            if (c.table == DocumentTable::Fatura) {
                const size_t before = payment.requests.size();
                pressCtrl(list, Qt::Key_H);
                // Ctrl+H sends one payment request with right "1" or "2" and none with "0".
                EXPECT_EQ(before + (mayChange ? 1 : 0), payment.requests.size());
            }
            EXPECT_EQ(1, list->currentId());
        }
    Database& db = *main->session().db();
    EXPECT_FALSE(db.transaction().isActive());
    EXPECT_EQ(3, count("select count(*) from Fatura"));
    EXPECT_EQ(2, count("select count(*) from Teklif"));
    // The default answer keeps no cash row, so every booking made by the double is rolled back.
    EXPECT_EQ(0, count("select count(*) from KasaData")) << "the payment window's İptal leaves nothing";
}

TEST_F(DocumentListsTest, TheDispatchNoteIntoAnInvoice)
{
    Database& db = *main->session().db();
    // Note 1 gets FistID 20, invoice 2 takes the code 802 of note 2, and note 3 is a "Sayım"
    // voucher.
    runPosting(db, [&] {
        db.exec("update Irsaliye set FistID=20 where ID=1");
        db.exec("update Fatura set Kod=802 where ID=2");
        db.exec("insert into Irsaliye (ID,Kod,Tarih,Tur,Durum,FistID) values (3,803,'2026-05-11','Sayım','-',31)");
    });
    ListTab* notes = show(TForm1::TabIrsaliye, DocumentTable::Irsaliye);
    QAction* convert = action(notes, "Faturaya Aktar");
    ASSERT_TRUE(convert);
    EXPECT_EQ("Faturaya Aktar   Ctrl + A", convert->toolTip());

    // A stock voucher: nothing.
    ASSERT_TRUE(notes->selectId(3));
    // Converting the stock voucher does nothing and says nothing.
    convert->trigger();
    EXPECT_TRUE(messages.isEmpty());

    // Invoiced: said, and on OK its invoice is shown alone.
    ASSERT_TRUE(notes->selectId(2));
    // Note 2 is already invoiced: the pop-up disables the conversion and enables the jump to its
    // document.
    EXPECT_FALSE(enabledInPopup(notes, "Faturaya Aktar"));
    EXPECT_TRUE(enabledInPopup(notes, "Aktarılan Kayıta Git"));
    confirmAnswer = false;
    // Answering no reports both messages and leaves the dispatch note tab shown.
    convert->trigger();
    EXPECT_EQ(QStringList({"Kayıt Faturaya Aktarılmış.", "Fatura Kaydına Gidilsin Mi?"}), messages);
    EXPECT_EQ(TForm1::TabIrsaliye, main->currentTab());
    confirmAnswer = true;
    // Ctrl+A with yes shows the invoice tab narrowed to invoice 2, and show-all then reads as a
    // reload.
    pressCtrl(notes, Qt::Key_A);
    EXPECT_EQ(TForm1::TabFatura, main->currentTab());
    ListTab* invoices = DocumentList(*main, DocumentTable::Fatura);
    EXPECT_EQ(QList<qint64>({2}), ids(invoices));
    EXPECT_TRUE(invoices->narrowed());
    EXPECT_TRUE(invoices->showAllAction->isEnabled());
    EXPECT_EQ("Bütün Faturaları Yeniden Yükle", invoices->showAllAction->toolTip());

    // Waiting producer note: the producer conversion, nothing else.
    messages.clear();
    main->showMainTab(TForm1::TabIrsaliye);
    ASSERT_TRUE(notes->selectId(1));
    EXPECT_TRUE(enabledInPopup(notes, "Faturaya Aktar"));
    EXPECT_FALSE(enabledInPopup(notes, "Aktarılan Kayıta Git"));
    // Converting the waiting note 1 calls the producer conversion hook once and reports nothing.
    convert->trigger();
    EXPECT_EQ(1, producerConversions);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DocumentListsTest, GoingToADocumentThatIsNotThere)
{
    struct Case {
        DocumentTable table;
        TForm1::MainTab tab;
        QString message;
    };
    for (const Case& c : {Case{DocumentTable::Fatura, TForm1::TabFatura,
                               "Bu Fatura Kaydı Henüz Oluşturulmamış ya da Silinmiş."},
                          Case{DocumentTable::Irsaliye, TForm1::TabIrsaliye, "Bu İrsaliye Kaydı Silinmiş."},
                          Case{DocumentTable::Siparis, TForm1::TabSiparis, "Bu Sipariş Kaydı Silinmiş."}}) {
        messages.clear();
        // No document has id 999 in any table, so each jump reports its table's message and leaves
        // an empty list.
        GoToDocument(*main, c.table, 999);
        EXPECT_EQ(QStringList({c.message}), messages);
        EXPECT_EQ(c.tab, main->currentTab());
        ListTab* list = DocumentList(*main, c.table);
        EXPECT_EQ(0, list->model()->rowCount());
        EXPECT_TRUE(list->showAllAction->isEnabled());
        // An empty list opens no pop-up menu, and its buttons but "Ekle"
        // do nothing: no message, no window (an unexpected one fails).
        emit list->grid()->customContextMenuRequested(QPoint(5, 5));
        EXPECT_FALSE(list->popup->isVisible());
        messages.clear();
        for (QAction* a : list->toolBar->actions())
            if (a->text() != QStringLiteral("Ekle") && a != list->showAllAction) {
                SCOPED_TRACE(a->text().toStdString());
                a->trigger();
            }
        // (Ctrl+A on invoices adds a document; elsewhere it converts.)
        for (Qt::Key key : {Qt::Key_D, Qt::Key_S, Qt::Key_R, Qt::Key_O, Qt::Key_G, Qt::Key_H, Qt::Key_A})
            if (key != Qt::Key_A || c.table != DocumentTable::Fatura)
                pressCtrl(list, key);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
        EXPECT_FALSE(list->totalsShown());
        EXPECT_EQ(c.tab, main->currentTab());
        // The show-all action brings every row back.
        list->showAllAction->trigger();
        // Show-all lists the seeded rows again: 3 invoices or 2 rows in the other tables.
        EXPECT_EQ(c.table == DocumentTable::Fatura ? 3 : 2, ids(list).size());
    }
}

TEST_F(DocumentListsTest, TheConversionMenusOfOrdersAndQuotations)
{
    Database& db = *main->session().db();
    // Each order and quotation gets its own FistID; order 2 is "Sevk" and quotation 2 "Siparişte".
    runPosting(db, [&] {
        db.exec("update Siparis set FistID=32 where ID=1");
        db.exec("update Siparis set FistID=33, Durum='Sevk' where ID=2");
        db.exec("update Teklif set FistID=34 where ID=1");
        db.exec("update Teklif set FistID=35, Durum='Siparişte' where ID=2");
    });
    // The items shown for the rows given sales in the cases below; purchase is the set for the
    // others.
    const QStringList sales = {"&Faturaya Aktar / &Toptan Satış Faturasına Aktar",
                               "&Faturaya Aktar / &Perakende Satış Faturasına Aktar",
                               "&Faturaya Aktar / &Verilen Hizmet Faturasına Aktar",
                               "&İrsaliyeye Aktar / &Toptan Satış İrsaliyesine Aktar",
                               "&İrsaliyeye Aktar / &Perakende Satış İrsaliyesine Aktar"};
    const QStringList purchase = {"&Faturaya Aktar / &Mal Alış Faturasına Aktar",
                                  "&Faturaya Aktar / &Alınan Hizmet Faturasına Aktar",
                                  "&İrsaliyeye Aktar / &Mal Alış İrsaliyesine Aktar"};
    struct Case {
        TForm1::MainTab tab;
        DocumentTable table;
        const char* menu;
        qint64 id;
        QStringList shown;
    };
    // Which items are visible depends on the row: order 1 and quotation 2 show sales items, order
    // 2 and quotation 1 purchase items, and quotations add one order item.
    for (const Case& c :
         {Case{TForm1::TabSiparis, DocumentTable::Siparis, "PopSiparisIslem", 1, sales},
          Case{TForm1::TabSiparis, DocumentTable::Siparis, "PopSiparisIslem", 2, purchase},
          Case{TForm1::TabTeklif, DocumentTable::Teklif, "PopTeklifIslem", 1,
               purchase + QStringList{"&Siparişe Aktar / &Verilen Sipariş Fişine Aktar"}},
          Case{TForm1::TabTeklif, DocumentTable::Teklif, "PopTeklifIslem", 2,
               sales + QStringList{"&Siparişe Aktar / &Alınan Sipariş Fişine Aktar"}}}) {
        SCOPED_TRACE(c.menu + std::to_string(c.id));
        ListTab* list = show(c.tab, c.table);
        auto* menu = list->findChild<QMenu*>(QString::fromLatin1(c.menu));
        ASSERT_TRUE(menu);
        ASSERT_TRUE(list->selectId(c.id));
        pressCtrl(list, Qt::Key_A);
        EXPECT_TRUE(menu->isVisible()) << "Ctrl+A opens the conversion menu only";
        // The menu is hidden before its items are read; the items keep the visibility set when it
        // opened.
        menu->hide();
        EXPECT_EQ(c.shown, shownItems(menu));
    }
    // An item converts the current document: a converted one is refused.
    messages.clear();
    ListTab* quotations = DocumentList(*main, DocumentTable::Teklif);
    auto* menu = quotations->findChild<QMenu*>(QStringLiteral("PopTeklifIslem"));
    // Quotation 2, which is "Siparişte", is still current, so the second item of the first group
    // is refused.
    menu->actions().at(0)->menu()->actions().at(1)->trigger();
    EXPECT_EQ(QStringList({"Kayıt Aktarılmış."}), messages);
}

TEST_F(DocumentListsTest, TheMenusHoldTheirItemsInOrderWithTheirKeys)
{
    const QStringList actions = {"Ekle", "Değiştir Ctrl+D", "Sil Ctrl+S", "Yazdır Ctrl+R"};
    const QStringList rest = {"Toplam Tutar Ctrl+O", "İlk Satıra Git PgUp", "Son Satıra Git PgDown",
                              "Kolonları Sıfırla"};
    const QStringList goTo = {"Aktarılan Kayıta Git Ctrl+G"};
    struct Case {
        TForm1::MainTab tab;
        DocumentTable table;
        QStringList items;
    };
    for (const Case& c :
         {Case{TForm1::TabFatura, DocumentTable::Fatura,
               actions +
                   QStringList{"Günlük Gelir Tablosu Ctrl+K", "Tahsilat / Ödeme Ctrl+H",
                               "Tahsilat/Ödeme İşlemine Git Ctrl+G"} +
                   rest +
                   QStringList{"Yazı Büyüklüğü İçin   Ctrl + Fare Tekerlek",
                               "Gösterilen Kayıt Sayısı İçin  Ctrl + Space"}},
          Case{TForm1::TabIrsaliye, DocumentTable::Irsaliye,
               actions + QStringList{"Faturaya Aktar Ctrl+A"} + goTo + rest},
          Case{TForm1::TabSiparis, DocumentTable::Siparis, actions + goTo + rest},
          Case{TForm1::TabTeklif, DocumentTable::Teklif, actions + goTo + rest}}) {
        SCOPED_TRACE(int(c.table));
        ListTab* list = show(c.tab, c.table);
        QStringList items;
        // Separators are skipped, and each item is read as its caption followed by its shortcut if
        // it has one.
        for (const QAction* a : list->popup->actions())
            if (!a->isSeparator())
                items << (a->shortcut().isEmpty() ? a->text() : a->text() + " " + a->shortcut().toString());
        EXPECT_EQ(c.items, items);
    }
}

TEST_F(DocumentListsTest, GoingToTheDocumentAConvertedOneBecame)
{
    Database& db = *main->session().db();
    runPosting(db, [&] {
        // Quotation 2 is "Siparişte" and order 2 is "Sevk"; the targets found below carry the same
        // code 802 in their own tables.
        db.exec("update Teklif set Durum='Siparişte' where ID=2");
        db.exec("update Siparis set Durum='Sevk' where ID=2");
    });
    // The quotation's order, the order's dispatch note, the note's invoice.
    ListTab* quotations = show(TForm1::TabTeklif, DocumentTable::Teklif);
    ASSERT_TRUE(quotations->selectId(2));
    EXPECT_TRUE(enabledInPopup(quotations, "Aktarılan Kayıta Git"));
    // Ctrl+G shows the orders tab narrowed to order 2 and keeps that order current.
    pressCtrl(quotations, Qt::Key_G);
    EXPECT_EQ(TForm1::TabSiparis, main->currentTab());
    ListTab* orders = DocumentList(*main, DocumentTable::Siparis);
    EXPECT_EQ(QList<qint64>({2}), ids(orders));
    EXPECT_EQ(2, orders->currentId());
    // From the order the tool bar action goes on to the dispatch note tab.
    action(orders, "Aktarılan Kayıta Git")->trigger();
    EXPECT_EQ(TForm1::TabIrsaliye, main->currentTab());
    EXPECT_TRUE(messages.isEmpty()) << "the dispatch note of code 802 is there";
    // A waiting document goes nowhere.
    ASSERT_TRUE(quotations->selectId(1));
    EXPECT_FALSE(enabledInPopup(quotations, "Aktarılan Kayıta Git"));
    main->showMainTab(TForm1::TabTeklif);
    // A waiting quotation's jump is disabled in the pop-up, and triggering it anyway leaves the
    // quotations tab shown.
    action(quotations, "Aktarılan Kayıta Git")->trigger();
    EXPECT_EQ(TForm1::TabTeklif, main->currentTab());

    // The stock account's links go to the invoice (FistID 1..16) or the note.
    ASSERT_TRUE(stockLists->GoToInvoice && stockLists->GoToDispatchNote);
    // Each stock list link shows its tab narrowed to the one document with that code.
    stockLists->GoToDispatchNote(802);
    EXPECT_EQ(TForm1::TabIrsaliye, main->currentTab());
    EXPECT_EQ(QList<qint64>({2}), ids(DocumentList(*main, DocumentTable::Irsaliye)));
    stockLists->GoToInvoice(502);
    EXPECT_EQ(TForm1::TabFatura, main->currentTab());
    EXPECT_EQ(QList<qint64>({2}), ids(DocumentList(*main, DocumentTable::Fatura)));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DocumentListsTest, TheListReportsHoldEveryRowAndTheTotalAmount)
{
    struct Case {
        TForm1::MainTab tab;
        DocumentTable table;
        QString heading, number;
        int rows;
        QString total;
    };
    // The invoice total is 100 + 250 + 30 = 380; each other table totals 100 + 125 = 225.
    for (const Case& c : {Case{TForm1::TabFatura, DocumentTable::Fatura, "FATURA", "Fatura No", 3, "380,00 ₺"},
                          Case{TForm1::TabIrsaliye, DocumentTable::Irsaliye, "İRSALİYE", "İrsaliye No", 2, "225,00 ₺"},
                          Case{TForm1::TabSiparis, DocumentTable::Siparis, "SİPARİŞ", "Sipariş No", 2, "225,00 ₺"},
                          Case{TForm1::TabTeklif, DocumentTable::Teklif, "TEKLİF", "Teklif No", 2, "225,00 ₺"}}) {
        SCOPED_TRACE(c.heading.toStdString());
        const ListReport report = show(c.tab, c.table)->buildReport();
        EXPECT_EQ(c.heading, report.heading);
        QStringList captions;
        for (const ReportColumn& column : report.columns)
            captions << column.caption;
        // The type column is named from the number column: "İrsaliye No" less its last three
        // characters gives "İrsaliye Türü".
        EXPECT_EQ(QStringList({c.number, "Tarih", c.heading == "FATURA" ? "Fatura Türü" : c.number.chopped(3) + " Türü",
                               "Cari Ünvan", "Tutar", "Durum"}),
                  captions);
        EXPECT_EQ(size_t(c.rows), report.rows.size());
        ASSERT_EQ(1u, report.footer.size());
        EXPECT_EQ("Toplam Tutar =", report.footer[0].caption);
        EXPECT_EQ(c.total, report.footer[0].text);
    }
}

TEST_F(DocumentListsTest, TheListReportsPrintEveryRowOfTheQueryWithItsMoney)
{
    // 250 more documents of 1.234,56 each: more than the rows a list holds.
    Database& db = *main->session().db();
    // One prepared insert per table, bound 250 times with the codes 1000 to 1249.
    runPosting(db, [&] {
        for (const char* table : {"Fatura", "Irsaliye", "Siparis", "Teklif"}) {
            Query q = db.query(QStringLiteral("insert into %1 (Kod,Tarih,Tur,Unvan,Tutar,Durum) "
                                              "values (:Kod,'2026-05-15','Toptan Satış','TOPLU',1234.56,'')")
                                   .arg(QLatin1String(table))
                                   .toUtf8()
                                   .constData());
            for (int i = 0; i < 250; ++i) {
                q.bind(":Kod", 1000 + i);
                q.exec();
            }
        }
    });
    // The rows were added outside the lists, so the views are refreshed before any tab is shown.
    main->RefreshViews();
    const QDateTime printedAt(QDate(2026, 5, 20), QTime(10, 0));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        TForm1::MainTab tab;
        DocumentTable table;
        QString heading;
        int rows;
        QString total;
    };
    // Invoices: 3 + 250 = 253 rows and 380 + 250 × 1.234,56 = 309.020,00; the others: 252 rows and
    // 225 + 308.640 = 308.865,00.
    for (const Case& c : {Case{TForm1::TabFatura, DocumentTable::Fatura, "FATURA", 253, "309.020,00 ₺"},
                          Case{TForm1::TabIrsaliye, DocumentTable::Irsaliye, "İRSALİYE", 252, "308.865,00 ₺"},
                          Case{TForm1::TabSiparis, DocumentTable::Siparis, "SİPARİŞ", 252, "308.865,00 ₺"},
                          Case{TForm1::TabTeklif, DocumentTable::Teklif, "TEKLİF", 252, "308.865,00 ₺"}}) {
        SCOPED_TRACE(c.heading.toStdString());
        ListTab* list = show(c.tab, c.table);
        // The model holds fewer rows than the table, so the total and the report must come from
        // the query and not from the held rows.
        ASSERT_LT(list->model()->rowCount(), c.rows) << "not every row is held";
        pressCtrl(list, Qt::Key_O);
        EXPECT_EQ(QStringList({c.total}), list->totalsTexts());

        // Without the printing right Ctrl+R shows nothing (an unexpected
        // window would fail); with it, the report's preview.
        main->session().currentUser().Rapor = QStringLiteral("0");
        pressCtrl(list, Qt::Key_R);
        main->session().currentUser().Rapor = QStringLiteral("1");
        int previewPages = -1;
        whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            EXPECT_EQ(c.heading, d.windowTitle());
            if (auto* preview = d.findChild<QPrintPreviewWidget*>()) {
                // updatePreview lays out the pages so that pageCount is final before the dialog is
                // rejected.
                preview->updatePreview();
                previewPages = preview->pageCount();
            }
            d.reject();
        });
        pressCtrl(list, Qt::Key_R);

        // The printed pages: every row of the query with its amount in two
        // decimals, and the sum of the totals line after the last row.
        const ListReport report = list->buildReport();
        const std::vector<ReportPage> pages =
            layoutListReport(report, a4PortraitPoints(), ReportFonts::standard(), printedAt);
        ASSERT_GT(pages.size(), 1u);
        EXPECT_EQ(int(pages.size()), previewPages);
        int amounts = 0, bulk = 0;
        for (const ReportPage& page : pages)
            for (const ReportTextItem& item : page.items)
                if (item.role == ReportFontRole::Cell && item.text.endsWith(QStringLiteral(" ₺"))) {
                    ++amounts;
                    bulk += item.text == QStringLiteral("1.234,56 ₺");
                }
        EXPECT_EQ(c.rows, amounts);
        EXPECT_EQ(250, bulk);
        QStringList footer;
        // The totals line is looked for on the last page only, among the bold and footer items.
        for (const ReportTextItem& item : pages.back().items)
            if (item.role == ReportFontRole::Bold || item.role == ReportFontRole::Footer)
                footer << item.text;
        EXPECT_TRUE(footer.contains(QStringLiteral("Toplam Tutar ="))) << footer.join(" | ").toStdString();
        EXPECT_TRUE(footer.contains(c.total)) << footer.join(" | ").toStdString();

        // The same pages as a PDF file.
        const QString pdf = dir.filePath(c.heading + QStringLiteral(".pdf"));
        ASSERT_TRUE(printListReportToPdf(report, pdf, printedAt));
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(file.readAll());
        EXPECT_TRUE(text.startsWith(QStringLiteral("%PDF")));
        EXPECT_EQ(qsizetype(pages.size()),
                  text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(DocumentListsTest, ThePaymentButtonWritesTheKindThePaymentWindowLeaves)
{
    Database& db = *main->session().db();
    runPosting(db, [&] {
        // Invoice 1 gets a due date to show what each payment answer does to it; invoice 5 is a
        // proforma.
        db.exec("update Fatura set Vade='2026-07-01' where ID=1");
        db.exec("insert into Fatura (ID,Kod,Tarih,Tur,Unvan,Tutar,Durum,CariID,FistID) values "
                "(5,505,'2026-05-21','Verilen Proforma','X',10,'',7,10)");
    });
    ListTab* invoices = show(TForm1::TabFatura, DocumentTable::Fatura);
    QAction* pay = action(invoices, "Tahsilat/Ödeme");
    ASSERT_TRUE(pay);
    EXPECT_EQ("Tahsilat/Ödeme   Ctrl + H", pay->toolTip());
    // Reads Durum followed by " -" when the due date is empty or " vade" when it is kept.
    auto stateOf = [&](qint64 id) {
        Query q = db.query("select Durum, Vade is null from Fatura where ID=:ID");
        q.bind(":ID", id);
        q.next();
        return q.value(0).toString() + (q.value(1).toBool() ? " -" : " vade");
    };

    // Refused: a proforma; asked only: one already paid. No window opens.
    ASSERT_TRUE(invoices->selectId(5));
    // The proforma is refused outright, and the paid invoice 2 is only asked about; answering no
    // opens no payment window.
    pay->trigger();
    ASSERT_TRUE(invoices->selectId(2));
    confirmAnswer = false;
    pay->trigger();
    EXPECT_EQ(QStringList({"Proforma Faturalara Tahsilat / Ödeme İşlemi Yapılamaz.",
                           "Tahsilat/Ödeme Yapılmış. Tahsilat/Ödeme İşlemine Gidilsin Mi?"}),
              messages);
    EXPECT_TRUE(payment.requests.empty());

    struct Case {
        DocumentPaymentResult answer;
        QString state;  // the invoice's Durum and due date afterwards
        qint64 booked;  // the cash rows that stay
    };
    // bookingFailed comes first in the answer. A failed booking or an empty status leaves the
    // invoice unchanged and rolls the cash row back; "Nakit" keeps the due date; "Taksit" clears
    // it.
    for (const Case& c : {Case{{false, ""}, " vade", 0},       // İptal: the booking is rolled back
                          Case{{true, "Nakit"}, " vade", 0},   // a failed booking: nothing stays
                          Case{{false, "Nakit"}, "Nakit vade", 1},
                          Case{{false, "Taksit"}, "Taksit -", 1}}) {
        SCOPED_TRACE(c.answer.status.toStdString() + (c.answer.bookingFailed ? " failed" : ""));
        runPosting(db, [&] {
            // Each case starts from an unpaid invoice 1 with its due date and an empty KasaData
            // table.
            db.exec("update Fatura set Durum='', Vade='2026-07-01' where ID=1");
            db.exec("delete from KasaData");
        });
        main->RefreshViews();
        payment.answer = c.answer;
        ASSERT_TRUE(invoices->selectId(1));
        pressCtrl(invoices, Qt::Key_H);
        EXPECT_EQ(c.state, stateOf(1));
        EXPECT_EQ(c.booked, count("select count(*) from KasaData"));
        EXPECT_FALSE(db.transaction().isActive());
        EXPECT_EQ(1, invoices->currentId()) << "the list stays on the invoice";
    }
    const DocumentPaymentRequest& last = payment.requests.back();
    // The last request carries the caller's name and invoice 1's code, CariID and title.
    EXPECT_EQ("Form1", last.caller);
    EXPECT_EQ(501, last.code);
    EXPECT_EQ(1, last.state.kind);
    EXPECT_EQ(7, last.cariId);
    EXPECT_EQ("ABC LTD", last.unvan);
}

TEST_F(DocumentListsTest, GoingToThePaymentOfAnInvoiceThroughTheLinkOfItsKind)
{
    ASSERT_TRUE(links);
    const QString kinds[] = {"Nakit", "K.Kartı", "Havale/Eft", "Çek", "Senet", "Taksit", "Nakit-K.Kartı"};
    // There is one payment link for each paid kind, in the order of kinds.
    ASSERT_EQ(std::size(kinds), links->goToPayment.size());
    struct Call {
        std::size_t kind;
        qint64 kod, cariId;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    const QString goTo = "Tahsilat/Ödeme İşlemine Git";
    ListTab* invoices = show(TForm1::TabFatura, DocumentTable::Fatura);
    for (std::size_t kind = 0; kind < std::size(kinds); ++kind) {
        SCOPED_TRACE(kinds[kind].toStdString());
        // Invoice 3 takes each paid kind in turn; being paid, its payment item is disabled.
        setInvoiceStatus(invoices, 3, kinds[kind]);
        EXPECT_FALSE(enabledInPopup(invoices, "Tahsilat / Ödeme")) << "paid";
        // Not linked yet: disabled, and Ctrl+G goes nowhere.
        EXPECT_FALSE(enabledInPopup(invoices, goTo));
        // With the link still empty the item is disabled and Ctrl+G calls nothing.
        pressCtrl(invoices, Qt::Key_G);
        EXPECT_EQ(kind, calls.size());
        links->goToPayment[kind] = [&calls, kind](qint64 kod, qint64 cariId) { calls.push_back({kind, kod, cariId}); };
        EXPECT_TRUE(enabledInPopup(invoices, goTo));
        // Once filled, only the link of that kind is called, with invoice 3's code 503 and CariID
        // 9.
        pressCtrl(invoices, Qt::Key_G);
        ASSERT_EQ(kind + 1, calls.size()) << "only the link of its own kind";
        EXPECT_EQ((Call{kind, 503, 9}), calls.back());
    }
    EXPECT_TRUE(messages.isEmpty());

    // A status that names no payment: disabled, nothing.
    setInvoiceStatus(invoices, 3, "Bilinmeyen");
    EXPECT_FALSE(enabledInPopup(invoices, goTo));
    pressCtrl(invoices, Qt::Key_G);
    EXPECT_EQ(std::size(kinds), calls.size());

    // Unpaid ("" or "Veresiye"): the payment item instead, and Ctrl+G says so.
    for (const QString status : {"", "Veresiye"}) {
        SCOPED_TRACE(status.toStdString());
        setInvoiceStatus(invoices, 3, status);
        EXPECT_TRUE(enabledInPopup(invoices, "Tahsilat / Ödeme"));
        EXPECT_FALSE(enabledInPopup(invoices, goTo));
        messages.clear();
        pressCtrl(invoices, Qt::Key_G);
        EXPECT_EQ(QStringList({"Seçilen Kayıda Ait Tahsilat/Ödeme Yok."}), messages);
        EXPECT_EQ(std::size(kinds), calls.size());
    }

    // The payment button on a paid invoice: OK goes through the same link.
    QAction* pay = action(invoices, "Tahsilat/Ödeme");
    ASSERT_TRUE(pay && pay->isEnabled());
    ASSERT_TRUE(invoices->selectId(2)); // "Nakit"
    // Invoice 2 is "Nakit": both answers are asked about, and only yes goes through link 0 with
    // code 502 and CariID 8.
    for (const bool answer : {false, true}) {
        messages.clear();
        confirmAnswer = answer;
        pay->trigger();
        EXPECT_EQ(QStringList({"Tahsilat/Ödeme Yapılmış. Tahsilat/Ödeme İşlemine Gidilsin Mi?"}), messages);
    }
    ASSERT_EQ(std::size(kinds) + 1, calls.size()) << "once, on OK";
    EXPECT_EQ((Call{0, 502, 8}), calls.back());
    EXPECT_TRUE(payment.requests.empty());
}

TEST_F(DocumentListsTest, TheDailyIncomeTableIsTheAdministratorsOnly)
{
    ASSERT_TRUE(links);
    int opened = 0;
    ListTab* invoices = show(TForm1::TabFatura, DocumentTable::Fatura);
    ASSERT_TRUE(invoices->selectId(1));
    const QString caption = "Günlük Gelir Tablosu";
    ASSERT_TRUE(main->session().currentUser().isAdministrator());

    // Not linked yet: shown, disabled, Ctrl+K does nothing.
    QAction* item = popupItem(invoices, caption);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isVisible());
    EXPECT_FALSE(item->isEnabled());
    pressCtrl(invoices, Qt::Key_K);
    // After the link is filled the item is enabled and Ctrl+K opens the table once.
    links->openDailyIncome = [&opened] { ++opened; };
    EXPECT_TRUE(enabledInPopup(invoices, caption));
    pressCtrl(invoices, Qt::Key_K);
    EXPECT_EQ(1, opened);

    // Another user neither sees it nor opens it.
    main->session().currentUser().ID = QStringLiteral("2");
    EXPECT_FALSE(popupItem(invoices, caption)->isVisible());
    pressCtrl(invoices, Qt::Key_K);
    EXPECT_EQ(1, opened);
}
