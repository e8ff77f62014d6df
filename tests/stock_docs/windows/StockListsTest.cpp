// The three lists of the "Stok" tab on a started main window: the stock
// search, the "Çıkan" sort, colours, one card shown, the stock account with
// its go-to button, kept search and totals, today's movements of all
// stocks, quantities with their card's unit alike in every list, the card
// the stock account names, the barcode-label program, the keys; and the
// stock picker.

#include "app/MainWindowFixture.h"

#include "stock_docs/windows/StockLists.h"
#include "stock_docs/windows/StockPicker.h"
#include "stock_docs/windows/TFormStok.h"
#include "store/Posting.h"
#include "ui/DateBox.h"
#include "ui/Gradient.h"
#include "ui/KeyDispatcher.h"
#include "ui/ListTab.h"
#include "ui/NotificationPopup.h"
#include "ui/OnScreenKeyboard.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

#include <algorithm>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// The date the session treats as today (set in installLists), so today's movements are those dated
// 2026-05-20: movements 2, 3 and 4 of the seed, and every row the tests add on that date.
const QDate Today(2026, 5, 20);
// The warning expected when the label program is missing or does not start.
const QString LabelProgramFailed = QStringLiteral("Barkod Düzenleme Programı Çalıştırılamıyor!");

// Stock list columns.
constexpr int ColStokAdi = 3;
// Column indexes in the stock list's model; the sort, colour and unit tests address cells by them.
constexpr int ColGiren = 16;
constexpr int ColCikan = 17;
constexpr int ColKalan = 18;
// Quantity columns of the stock account and of all movements.
constexpr int AccountColGiren = 5;
// The stock account and the all-movements list place their quantities one column apart (5/6
// against 6/7), so each list has its own pair.
constexpr int AccountColCikan = 6;
constexpr int MovementsColGiren = 6;
constexpr int MovementsColCikan = 7;

// Each test starts on the "Stok" tab of a started main window with four cards and five movements,
// the stock list active, today pinned and the go-to callbacks recording into wentTo.
class StockListsTest : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([](Database& db) {
            // Four cards for the searches, sorts and colours: dates spread over the year for the
            // date filters, card 2 with a negative Kalan and a KampanyaID of 0, card 3 with NULL
            // quantities and a KampanyaID of 1, and Cikan values 7.5, 2, 0 and 30 for the "Çıkan"
            // sort.
            db.exec("insert into Stok (ID,Tarih,StokAdi,Tedarikci,Barkod,Birim,SatisFiyati,Giren,Cikan,Kalan,KampanyaID) "
                    "values (1,'2026-01-10','ÇAY 1000 GR','ÇAYKUR','869001','KG',89.9,20,7.5,12.5,NULL),"
                    "(2,'2026-03-05','ŞEKER KÜP','KÜP AŞ','869002','Paket',45.5,0,2,-2,0),"
                    "(3,'2026-06-01','KAHVALTI PAKETİ',NULL,'869003','Adet',150,NULL,0,NULL,1),"
                    "(4,'2026-12-01','SİYAH ÇAY',NULL,'869004','Adet',60,35,30,5,NULL)");
            // Movements 1 to 4 belong to card 1; 2 and 3 carry a FistID and FistKod, which the
            // go-to test expects to lead to invoice 40 and dispatch note 41, and 1 and 4 carry
            // none. Movement 5 belongs to card 2 and is dated the day before today.
            db.exec("insert into StokData (ID,Tarih,Saat,Tur,Aciklama,Giren,Cikan,StokID,FistID,FistKod) values "
                    "(1,'2026-05-01','09:00:00','Stok Giriş','AÇILIŞ',20,NULL,1,NULL,NULL),"
                    "(2,'2026-05-20','10:00:00','Stok Çıkış','SATIŞ FATURASI',NULL,5,1,3,40),"
                    "(3,'2026-05-20','11:00:00','Stok Çıkış','SEVK',NULL,2.5,1,20,41),"
                    "(4,'2026-05-20','12:00:00','Stok Sayım Fişi','SAYIM',0,NULL,1,NULL,NULL),"
                    "(5,'2026-05-19','13:00:00','Stok Çıkış','FİRE',NULL,2,2,NULL,NULL)");
        });
        // Installed before start(); the two callbacks replace real navigation with entries in
        // wentTo, so a test sees where Ctrl+G or the menu item would go.
        installLists = [this](TForm1& m) {
            m.session().today = [] { return Today; };
            lists = InstallStockLists(m);
            lists->GoToInvoice = [this](qint64 kod) { wentTo << QStringLiteral("Fatura %1").arg(kod); };
            lists->GoToDispatchNote = [this](qint64 kod) { wentTo << QStringLiteral("İrsaliye %1").arg(kod); };
        };
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        main->session().reporter().ReportShowFlag = true; // error reports come as messages
        main->showMainTab(TForm1::TabStok);
        // The stock list must be the active list, since the key and menu tests act on the active
        // one.
        ASSERT_EQ(lists->stock, main->ActiveList);
        messages.clear();
    }

    static QList<qint64> ids(ListTab* list, bool sorted = true)
    {
        // fetchAll first: the model may hold only part of its rows, as the all-movements test
        // shows with fewer than its 253 rows read, and a count without it would miss rows.
        list->model()->fetchAll();
        QList<qint64> found;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            found << list->model()->idAt(row);
        // Sorted by default so a filter test compares sets of ids; the sort tests pass false to
        // see the model's own order.
        if (sorted)
            std::sort(found.begin(), found.end());
        return found;
    }

    // Shows the stock account of card `id`.
    void openAccountOf(qint64 id)
    {
        // BackToStock makes the stock list active before the card is selected; OpenAccount then
        // shows that card's movements and must leave the account as the active list.
        main->showMainTab(TForm1::TabStok);
        lists->BackToStock->trigger();
        ASSERT_TRUE(lists->stock->selectId(id));
        lists->OpenAccount->trigger();
        ASSERT_EQ(lists->account, main->ActiveList);
    }

    // The text a list shows in `column` of the row of `id`.
    static QString cell(ListTab* list, qint64 id, int column)
    {
        ListModel& m = *list->model();
        const int row = m.locateId(id);
        // "no row" for an id the list lacks, so a missing row fails its comparison with a readable
        // text instead of reading row -1.
        return row < 0 ? QStringLiteral("no row") : m.data(m.index(row, column)).toString();
    }

    // Shows the movements of all stocks (today's).
    void showMovements()
    {
        lists->BackToStock->trigger();
        // A QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
        // grandparent.
        auto* tabs = qobject_cast<QTabWidget*>(lists->movements->parentWidget()->parentWidget());
        ASSERT_TRUE(tabs);
        tabs->setCurrentWidget(lists->movements);
        ASSERT_EQ(lists->movements, main->ActiveList);
    }

    std::unique_ptr<TForm1> main;
    StockLists* lists = nullptr;
    QStringList wentTo;
};

} // namespace

TEST_F(StockListsTest, TheStockSearchByPositionDatesAndTheGuard)
{
    ListTab* stock = lists->stock;
    EXPECT_EQ(QList<qint64>({1, 2, 3, 4}), ids(stock));
    // The search starts on the "Stok Adı" field at "Başında", and the show-all button stays
    // disabled while nothing is filtered.
    EXPECT_EQ(QStringLiteral("Stok Adı"), stock->comboBoxes[0]->currentText());
    EXPECT_EQ(QStringLiteral("Başında"), stock->comboBoxes[1]->currentText());
    EXPECT_FALSE(lists->ToolButton119->isEnabled());

    struct Case {
        const char* what;
        QString position, text;
        QDate first, last;
        QList<qint64> expected;
    };
    // Worked cases: "ÇAY" inside matches ÇAY 1000 GR (1) and SİYAH ÇAY (4), at the beginning only
    // 1, at the end only 4; a first date of 2026-03-01 keeps cards dated 03-05, 06-01 and 12-01; a
    // last date of 03-05 keeps 01-10 and 03-05, so both ends count; both dates on 03-05 keep card
    // 2. The statement text matches nothing, its quotes and "or" taken as plain text.
    const Case cases[] = {
        {"the word anywhere", QStringLiteral("İçinde"), QStringLiteral("ÇAY"), {}, {}, {1, 4}},
        {"the word at the beginning", QStringLiteral("Başında"), QStringLiteral("ÇAY"), {}, {}, {1}},
        {"the word at the end", QStringLiteral("Sonunda"), QStringLiteral("ÇAY"), {}, {}, {4}},
        {"the first date alone", QStringLiteral("İçinde"), QString(), QDate(2026, 3, 1), {}, {2, 3, 4}},
        {"the last date alone", QStringLiteral("İçinde"), QString(), {}, QDate(2026, 3, 5), {1, 2}},
        {"both dates", QStringLiteral("İçinde"), QString(), QDate(2026, 3, 5), QDate(2026, 3, 5), {2}},
        {"a statement as text is only text", QStringLiteral("İçinde"), QStringLiteral("%\" or 1=1 --"), {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Dates and position are set before the text, and the test waits for the search runner to
        // settle before it reads the rows.
        stock->firstDate->setDate(c.first);
        stock->lastDate->setDate(c.last);
        stock->comboBoxes[1]->setCurrentText(c.position);
        stock->searchBox->setText(c.text);
        ASSERT_TRUE(settled(stock->searchRunner()));
        EXPECT_EQ(c.expected, ids(stock));
        // Every case, even dates with an empty text, counts as a filter and enables the show-all
        // button with its hint.
        EXPECT_TRUE(stock->filterInEffect());
        EXPECT_TRUE(lists->ToolButton119->isEnabled());
        EXPECT_EQ(QStringLiteral("Bütün Stok Kayıtlarını Görüntüle"), lists->ToolButton119->toolTip());
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();

    // An apostrophe is refused and the box emptied.
    stock->lastDate->clear();
    stock->firstDate->clear();
    // A text set from code is refused too: one "Uyumsuz." message and the box emptied.
    stock->searchBox->setText(QStringLiteral("ÇAY'"));
    EXPECT_EQ(QStringList{QStringLiteral("Uyumsuz.")}, messages);
    EXPECT_TRUE(stock->searchBox->text().isEmpty());

    // Names are typed with Turkish capitals; the apostrophe key types nothing.
    messages.clear();
    stock->comboBoxes[1]->setCurrentText(QStringLiteral("Başında"));
    stock->searchBox->clear();
    // Keys go through the box's key handling: 'ş' comes out as 'Ş' and the apostrophe key types
    // nothing, so no message; "Ş" at the beginning finds ŞEKER KÜP alone.
    typeKeys(stock->searchBox, QStringLiteral("ş'"));
    EXPECT_EQ(QStringLiteral("Ş"), stock->searchBox->text());
    ASSERT_TRUE(settled(stock->searchRunner()));
    EXPECT_EQ(QList<qint64>({2}), ids(stock));
    EXPECT_TRUE(messages.isEmpty());
    stock->comboBoxes[0]->setCurrentText(QStringLiteral("Barkod"));
    stock->searchBox->clear();
    // With the Barkod field chosen, the letter stays as typed.
    typeKeys(stock->searchBox, QStringLiteral("ş"));
    EXPECT_EQ(QStringLiteral("ş"), stock->searchBox->text()) << "not for a barcode";

    // The reload: every box back, the kept search given up, the whole list.
    stock->setKeepSearch(true);
    // The reload gives up even a kept search, resetting every box, the filter and the show-all
    // button.
    stock->reloadButton->click();
    EXPECT_EQ(QList<qint64>({1, 2, 3, 4}), ids(stock));
    EXPECT_EQ(QStringLiteral("Stok Adı"), stock->comboBoxes[0]->currentText());
    EXPECT_TRUE(stock->searchBox->text().isEmpty());
    EXPECT_FALSE(stock->keepSearch());
    EXPECT_FALSE(stock->filterInEffect());
    EXPECT_FALSE(lists->ToolButton119->isEnabled());
}

TEST_F(StockListsTest, TheOutgoingSortRunsOnceUntilTheListIsLoadedAgain)
{
    ListTab* stock = lists->stock;
    // Descending by Cikan: 30 (card 4), 7.5 (card 1), 2 (card 2), 0 (card 3), with a notification
    // saying so.
    stock->sortBy(ColCikan);
    EXPECT_EQ(QList<qint64>({4, 1, 2, 3}), ids(stock, false));
    EXPECT_EQ(QStringLiteral("Çıkan Miktar Büyükten -> Küçüge Sıralandı."), main->notification()->text());

    // A card that now sells most (written without a posting, so that no
    // refresh shows it) is not seen by a second click.
    main->session().db()->exec("insert into Stok (ID,StokAdi,Cikan) values (5,'YENİ',100)");
    // Card 5's Cikan of 100 would lead if the sort read the table again; it does not.
    stock->sortBy(ColCikan);
    EXPECT_EQ(QList<qint64>({4, 1, 2, 3}), ids(stock, false));
    stock->sortBy(ColStokAdi);
    EXPECT_EQ(QList<qint64>({4, 1, 2, 3}), ids(stock, false)) << "other titles do nothing";

    // After a reload the sort runs again and card 5 with 100 comes first.
    stock->reloadButton->click();
    stock->sortBy(ColCikan);
    EXPECT_EQ(QList<qint64>({5, 4, 1, 2, 3}), ids(stock, false));

    // A search is sorted as it stands.
    stock->comboBoxes[1]->setCurrentText(QStringLiteral("İçinde"));
    stock->searchBox->setText(QStringLiteral("ÇAY"));
    ASSERT_TRUE(settled(stock->searchRunner()));
    // Only the search's rows are sorted: card 4 (30) before card 1 (7.5).
    stock->sortBy(ColCikan);
    EXPECT_EQ(QList<qint64>({4, 1}), ids(stock, false));
}

TEST_F(StockListsTest, NegativeStockIsRedAndCampaignBundlesAreYellow)
{
    const ListModel& m = *lists->stock->model();
    const QColor red(0xFF, 0, 0);
    const QColor yellow(0xFF, 0xFF, 0);
    // Rows are located by id, since the list order is not fixed here.
    const int negative = lists->stock->model()->locateId(2);
    const int campaign = lists->stock->model()->locateId(3);
    const int plain = lists->stock->model()->locateId(1);
    // Only the Kalan cell of a negative stock is red; its name cell has no colour.
    EXPECT_EQ(red, m.data(m.index(negative, ColKalan), Qt::ForegroundRole).value<QColor>());
    EXPECT_FALSE(m.data(m.index(negative, ColStokAdi), Qt::ForegroundRole).isValid());
    EXPECT_FALSE(m.data(m.index(plain, ColKalan), Qt::ForegroundRole).isValid());
    EXPECT_FALSE(m.data(m.index(campaign, ColKalan), Qt::ForegroundRole).isValid()) << "no stock is not negative";
    // Card 3's KampanyaID of 1 paints its id, name and Kalan cells yellow; card 2's KampanyaID of
    // 0 paints nothing.
    for (int column : {0, ColStokAdi, ColKalan})
        EXPECT_EQ(yellow, m.data(m.index(campaign, column), Qt::BackgroundRole).value<QColor>());
    EXPECT_FALSE(m.data(m.index(negative, ColStokAdi), Qt::BackgroundRole).isValid());
    // A quantity is shown with two decimals and the card's unit: -2 becomes "-2,00 Paket".
    EXPECT_EQ(QStringLiteral("-2,00 Paket"), m.data(m.index(negative, ColKalan)).toString());
}

TEST_F(StockListsTest, ShowStockCardNarrowsAndShowAllComesBackToTheCard)
{
    ListTab* stock = lists->stock;
    // Sorted first, so the narrowing is seen to work on a sorted list as well.
    stock->sortBy(ColCikan);
    // ShowStockCard narrows the list to card 2 and makes it the session's current stock;
    // ToolButton119 then offers a reload, with its own hint.
    ShowStockCard(*main, 2);
    EXPECT_EQ(QList<qint64>({2}), ids(stock));
    EXPECT_TRUE(stock->narrowed());
    ASSERT_TRUE(lists->ToolButton119->isEnabled());
    EXPECT_EQ(QStringLiteral("Bütün Stok Listesini Yeniden Yükle."), lists->ToolButton119->toolTip());
    EXPECT_EQ(2, main->session().CurrentStockID);

    // The reload brings back all four cards and keeps card 2 current.
    lists->ToolButton119->trigger();
    EXPECT_EQ(QList<qint64>({1, 2, 3, 4}), ids(stock));
    EXPECT_EQ(2, stock->currentId());
    EXPECT_FALSE(lists->ToolButton119->isEnabled());
}

TEST_F(StockListsTest, TheStockAccountFollowsTheCardWithItsGoToButtonAndColours)
{
    // A wholesale dispatch note's movement (kind 18).
    runPosting(*main->session().db(), [&] {
        // Written inside runPosting, unlike the plain insert of the sort test; the account opened
        // below lists the new row 6.
        main->session().db()->exec("insert into StokData (ID,Tarih,Tur,Aciklama,Cikan,StokID,FistID,FistKod) "
                                   "values (6,'2026-05-20','Stok Çıkış','TOPTAN',1,1,18,42)");
    });
    openAccountOf(1);
    ListTab* account = lists->account;
    EXPECT_EQ(QList<qint64>({1, 2, 3, 4, 6}), ids(account));

    // The go-to button: only rows made by a document, to their document.
    const ListModel& m = *account->model();
    const QColor lightYellow(0xFF, 0xFF, 0xBF);
    struct Case {
        qint64 movement;
        bool enabled;
        QString goesTo;
    };
    // Movements 1 and 4 have no FistID, so there is nothing to go to; 2, 3 and 6 go to the
    // document their FistKod names, 40 as an invoice, 41 and 42 as dispatch notes.
    const Case cases[] = {{1, false, {}},
                          {2, true, QStringLiteral("Fatura 40")},
                          {3, true, QStringLiteral("İrsaliye 41")},
                          {4, false, {}},
                          {6, true, QStringLiteral("İrsaliye 42")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movement);
        ASSERT_TRUE(account->selectId(c.movement));
        EXPECT_EQ(c.enabled, lists->ToolButton116->isEnabled());
        const QString hint = QStringLiteral("Fatura/Irsaliye Kaydına Git - Ctrl + G");
        // The hint is there only while the button is enabled.
        EXPECT_EQ(c.enabled, lists->ToolButton116->toolTip() == hint);
        const int row = account->currentRow();
        // Column 0 of a document's row is light yellow; column 3 never is.
        const QVariant number = m.data(m.index(row, 0), Qt::BackgroundRole);
        EXPECT_EQ(c.enabled, number.isValid());
        if (c.enabled) {
            EXPECT_EQ(lightYellow, number.value<QColor>());
        }
        EXPECT_FALSE(m.data(m.index(row, 3), Qt::BackgroundRole).isValid());
        wentTo.clear();
        // Ctrl+G is sent to the main window and does what the button does; a disabled case records
        // nothing.
        QTest::keyClick(main.get(), Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(c.goesTo.isEmpty() ? QStringList() : QStringList{c.goesTo}, wentTo);
        // The menu's "Fatura/Irsaliye Kaydına Git" is enabled with the
        // button and clicks it.
        emit account->popup->aboutToShow();
        EXPECT_EQ(c.enabled, lists->GoToDocumentItem->isEnabled());
        wentTo.clear();
        lists->GoToDocumentItem->trigger();
        EXPECT_EQ(c.goesTo.isEmpty() ? QStringList() : QStringList{c.goesTo}, wentTo);
    }

    // Filters: kind and description, the text a bound value.
    account->comboBoxes[0]->setCurrentText(QStringLiteral("Stok Çıkış"));
    // Kind "Stok Çıkış" keeps movements 2, 3 and 6; adding "SEV" keeps SEVK (3) alone.
    EXPECT_EQ(QList<qint64>({2, 3, 6}), ids(account));
    account->searchBox->setText(QStringLiteral("SEV"));
    ASSERT_TRUE(settled(account->searchRunner()));
    EXPECT_EQ(QList<qint64>({3}), ids(account));
    // The statement text is bound as a value, so it matches no description and leaves no row.
    account->searchBox->setText(QStringLiteral("%\" or 1=1 --"));
    ASSERT_TRUE(settled(account->searchRunner()));
    EXPECT_TRUE(ids(account).isEmpty());
    EXPECT_FALSE(lists->ToolButton116->isEnabled()) << "no row, nothing to go to";
    // The reload resets the kind box to "Tümü".
    account->reloadButton->click();
    EXPECT_EQ(QStringLiteral("Tümü"), account->comboBoxes[0]->currentText());

    // Another card: the list follows it when shown again.
    openAccountOf(2);
    // Card 2's account holds its only movement, 5.
    EXPECT_EQ(QList<qint64>({5}), ids(lists->account));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(StockListsTest, LeavingTheCardGivesUpTheKeptSearchOfItsAccount)
{
    openAccountOf(1);
    ListTab* account = lists->account;
    // "SA" keeps movements 2 (SATIŞ FATURASI) and 4 (SAYIM).
    account->searchBox->setText(QStringLiteral("SA"));
    ASSERT_TRUE(settled(account->searchRunner()));
    account->setKeepSearch(true);
    lists->BackToStock->trigger();
    ASSERT_EQ(lists->stock, main->ActiveList);

    // Going back to the same card keeps it.
    lists->OpenAccount->trigger();
    // Back on the same card the kept search stands: still 2 and 4.
    EXPECT_EQ(QList<qint64>({2, 4}), ids(account));
    lists->BackToStock->trigger();

    // Selecting another card gives up the kept search with one message, and card 2's account then
    // opens unfiltered.
    lists->stock->selectId(2);
    EXPECT_EQ(QStringList{QStringLiteral("\"Stok Hesabı\" Arama Koruması Kaldırıldı.")}, messages);
    EXPECT_FALSE(account->keepSearch());
    lists->OpenAccount->trigger();
    EXPECT_EQ(QList<qint64>({5}), ids(account));
    EXPECT_FALSE(account->filterInEffect());
}

TEST_F(StockListsTest, TotalsAndReportsOfTheMovementListsSumEveryRowWithTheCardsUnit)
{
    openAccountOf(1);
    ListTab* account = lists->account;
    EXPECT_FALSE(account->totalsShown());
    // Ctrl+O shows the totals: Giren 20 + 0 = 20, Cikan 5 + 2,5 = 7,5, each with card 1's unit.
    QTest::keyClick(main.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(account->totalsShown());
    EXPECT_EQ(QStringList({"20,00 KG", "7,50 KG"}), account->totalsTexts());

    // The stock account report: the card above, the sums below.
    ListReport report = account->buildReport();
    // The report carries four info lines with the card's barcode and name, the four rows and the
    // two sums as its footer.
    ASSERT_EQ(4u, report.infoLines.size());
    EXPECT_EQ(QStringLiteral("Barkod"), report.infoLines[1].label);
    EXPECT_EQ(QStringLiteral("869001"), report.infoLines[1].value);
    EXPECT_EQ(QStringLiteral("ÇAY 1000 GR"), report.infoLines[2].value);
    EXPECT_EQ(4u, report.rows.size());
    ASSERT_EQ(2u, report.footer.size());
    EXPECT_EQ(QStringLiteral("20,00 KG"), report.footer[0].text);
    EXPECT_EQ(QStringLiteral("7,50 KG"), report.footer[1].text);

    // Ctrl+R previews that report once, the grid hidden meanwhile; without
    // the printing right nothing happens.
    int previews = 0;
    // The handler checks the state while the preview is open: the grid hidden and the print action
    // disabled until it closes.
    whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
        ++previews;
        EXPECT_EQ(QStringLiteral("STOK HESABI"), d.windowTitle());
        EXPECT_FALSE(account->grid()->isVisibleTo(account));
        EXPECT_FALSE(account->printAction->isEnabled());
        d.reject();
    });
    QTest::keyClick(main.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(1, previews);
    EXPECT_TRUE(account->grid()->isVisibleTo(account));
    EXPECT_TRUE(account->printAction->isEnabled());
    // Without the printing right Ctrl+R opens no preview, so the count stays 1.
    main->session().currentUser().Rapor = QStringLiteral("0");
    QTest::keyClick(main.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(1, previews);

    // All movements: today's only when no date is given, summed over every
    // row, not only the rows read so far. Today's rows are of two cards of
    // different units: the sums are numbers alone.
    runPosting(*main->session().db(), [&] {
        // One prepared statement run 250 times adds 250 rows of 1,25 on card 4, dated today.
        Query q = main->session().db()->query("insert into StokData (Tarih,Tur,Aciklama,Giren,StokID) "
                                    "values ('2026-05-20','Stok Giriş','TOPLU',1.25,4)");
        for (int i = 0; i < 250; ++i)
            q.exec();
    });
    lists->BackToStock->trigger();
    ASSERT_TRUE(lists->stock->selectId(1));
    ListTab* movements = lists->movements;
    auto* tabs = qobject_cast<QTabWidget*>(movements->parentWidget()->parentWidget());
    ASSERT_TRUE(tabs);
    tabs->setCurrentWidget(movements);
    ASSERT_EQ(movements, main->ActiveList);
    // Today's rows are the 250 new ones plus movements 2, 3 and 4; fewer than all 253 are read
    // before the totals.
    EXPECT_LT(movements->model()->rowCount(), 253);
    movements->totalsAction->trigger();
    // Totals cover all 253 rows: Giren 250 × 1,25 + 0 = 312,50 and Cikan 5 + 2,5 = 7,50, with no
    // unit since cards 1 (KG) and 4 (Adet) are mixed.
    EXPECT_EQ(QStringList({"312,50", "7,50"}), movements->totalsTexts());
    EXPECT_EQ(253, movements->model()->countAll());
    report = movements->buildReport();
    // The report holds every row too, not only those read.
    EXPECT_EQ(253u, report.rows.size());
    EXPECT_EQ(QStringLiteral("Stok Hareketler"), report.heading);
    EXPECT_EQ(QStringLiteral("312,50"), report.footer[0].text);

    // Dates widen it; a filter hides the totals line.
    movements->firstDate->setDate(QDate(2026, 5, 19));
    // A first date of 2026-05-19 adds yesterday's movement 5, making 254 rows, and hides the
    // totals line.
    EXPECT_FALSE(movements->totalsShown());
    EXPECT_EQ(254, movements->model()->countAll());
    movements->comboBoxes[1]->setCurrentText(QStringLiteral("Açıklama"));
    // Here comboBoxes[1] chooses the Açıklama field; "F" finds only movement 5, FİRE.
    movements->searchBox->setText(QStringLiteral("F"));
    ASSERT_TRUE(settled(movements->searchRunner()));
    EXPECT_EQ(QList<qint64>({5}), ids(movements));
    movements->firstDate->clear();
    EXPECT_TRUE(ids(movements).isEmpty()) << "FİRE was yesterday";
    // The reload drops the date and the search, back to today's 253.
    movements->reloadButton->click();
    EXPECT_EQ(253, movements->model()->countAll());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

// A quantity reads the same in the stock list, the stock account and the
// movements of all stocks, in their reports and sums: two decimals, or three
// for a weighed one, then the unit of the row's card.
TEST_F(StockListsTest, AQuantityReadsTheSameInEveryListWithItsCardsUnit)
{
    runPosting(*main->session().db(), [&] {
        // Card 5 weighs 1.255, with a third decimal; movements 6 and 7 put 5 on card 4 and 1.255
        // on card 5, both today.
        main->session().db()->exec("insert into Stok (ID,Tarih,StokAdi,Birim,Giren,Cikan,Kalan) "
                                   "values (5,'2026-05-01','PEYNİR','Kg',1.255,NULL,1.255)");
        main->session().db()->exec("insert into StokData (ID,Tarih,Saat,Tur,Aciklama,Giren,Cikan,StokID) values "
                                   "(6,'2026-05-20','14:00:00','Stok Giriş','KOLİ',5,NULL,4),"
                                   "(7,'2026-05-20','15:00:00','Stok Giriş','TARTI',1.255,NULL,5)");
    });
    // Card 5 was added after the list loaded, so the reload is needed for it to appear.
    lists->stock->reloadButton->click();
    ListTab* stock = lists->stock;
    ListTab* account = lists->account;

    // The same quantity of the same card, in each list.
    struct Case {
        qint64 card, movement;
        const char* text;
    };
    // Card 4's 5 reads "5,00 Adet"; card 5's 1.255 keeps its third decimal as "1,255 Kg".
    const Case cases[] = {{4, 6, "5,00 Adet"}, {5, 7, "1,255 Kg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(text, cell(stock, c.card, ColKalan));
        openAccountOf(c.card);
        EXPECT_EQ(text, cell(account, c.movement, AccountColGiren));
        EXPECT_EQ(QString(), cell(account, c.movement, AccountColCikan)) << "an empty quantity stays empty";
        // With one movement in the account, its Giren total equals that movement's quantity.
        QTest::keyClick(main.get(), Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(account->totalsShown());
        EXPECT_EQ(text, account->totalsTexts().value(0));
    }
    EXPECT_EQ(QStringLiteral("1,255 Kg"), cell(stock, 5, ColGiren));
    // The unit is as stored on the card: card 1's "KG" stays in capitals, card 5's "Kg" does not.
    EXPECT_EQ(QStringLiteral("7,50 KG"), cell(stock, 1, ColCikan));
    EXPECT_EQ(QStringLiteral("12,50 KG"), cell(stock, 1, ColKalan));

    // The report of the stock account: rows and sums alike.
    const ListReport accountReport = account->buildReport();
    // The account left open is card 5's from the last case: one row, and a Cikan sum of 0,00 Kg
    // over an empty column.
    ASSERT_EQ(1u, accountReport.rows.size());
    EXPECT_TRUE(accountReport.rows[0].contains(QStringLiteral("1,255 Kg"))) << accountReport.rows[0].join(" | ").toStdString();
    EXPECT_EQ(QStringLiteral("1,255 Kg"), accountReport.footer[0].text);
    EXPECT_EQ(QStringLiteral("0,00 Kg"), accountReport.footer[1].text);

    // The movements of all stocks: each row with its own card's unit.
    showMovements();
    // In the all-movements list each row takes its own card's unit; movement 3 of card 1 reads
    // "2,50 KG".
    EXPECT_EQ(QStringLiteral("5,00 Adet"), cell(lists->movements, 6, MovementsColGiren));
    EXPECT_EQ(QStringLiteral("1,255 Kg"), cell(lists->movements, 7, MovementsColGiren));
    EXPECT_EQ(QStringLiteral("2,50 KG"), cell(lists->movements, 3, MovementsColCikan));
    const ListReport all = lists->movements->buildReport();
    // Report rows are found by their first field, the movement's id.
    const auto row = std::find_if(all.rows.begin(), all.rows.end(),
                                  [](const QStringList& r) { return r.value(0) == QStringLiteral("7"); });
    ASSERT_NE(all.rows.end(), row);
    EXPECT_TRUE(row->contains(QStringLiteral("1,255 Kg"))) << row->join(" | ").toStdString();

    // The stock list's report: the stock left with its unit.
    lists->BackToStock->trigger();
    // Card 5's row in the stock list report has its Kalan with the unit in field 3.
    const ListReport cards = stock->buildReport();
    const auto peynir = std::find_if(cards.rows.begin(), cards.rows.end(),
                                     [](const QStringList& r) { return r.value(0) == QStringLiteral("5"); });
    ASSERT_NE(cards.rows.end(), peynir);
    EXPECT_EQ(QStringLiteral("1,255 Kg"), peynir->value(3));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

// The stock account names in its tool bar the card whose movements it shows,
// and follows the card.
TEST_F(StockListsTest, TheStockAccountNamesItsCard)
{
    // The card label lives in the account's tool bar.
    ASSERT_TRUE(lists->AccountCard);
    EXPECT_TRUE(lists->account->toolBar->isAncestorOf(lists->AccountCard));
    openAccountOf(1);
    // The label reads "Stok: " followed by the card's id and name.
    EXPECT_EQ(QStringLiteral("Stok: 1 - ÇAY 1000 GR"), lists->AccountCard->text());
    lists->account->searchBox->setText(QStringLiteral("SA"));
    ASSERT_TRUE(settled(lists->account->searchRunner()));
    EXPECT_EQ(QStringLiteral("Stok: 1 - ÇAY 1000 GR"), lists->AccountCard->text()) << "a search is of the same card";
    openAccountOf(2);
    EXPECT_EQ(QStringLiteral("Stok: 2 - ŞEKER KÜP"), lists->AccountCard->text());
    openAccountOf(4);
    EXPECT_EQ(QStringLiteral("Stok: 4 - SİYAH ÇAY"), lists->AccountCard->text()) << "a card without movements too";
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(StockListsTest, TheBarcodeLabelProgramStartsFromItsCommandLine)
{
    QStringList started;
    // startDetached is replaced to record the program and its arguments joined by '|' and report
    // success, so nothing is really started.
    main->session().startDetached = [&](const QString& program, const QStringList& arguments) {
        started << (QStringList{program} + arguments).join(QLatin1Char('|'));
        return true;
    };
    const QString folder = main->programFolder();

    // Not there: the warning, nothing started.
    QTest::keyClick(main.get(), Qt::Key_B, Qt::ControlModifier);
    // With no Barkod.exe in the program folder and no setting, Ctrl+B warns, starts nothing and
    // leaves the button enabled.
    EXPECT_EQ(QStringList{LabelProgramFailed}, messages);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(lists->ToolButton105->isEnabled());

    // The default beside the program.
    messages.clear();
    // An empty file is enough for the default program to count as present.
    QFile exe(folder + QStringLiteral("/Barkod.exe"));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.close();
    lists->ToolButton105->trigger();
    EXPECT_EQ(QStringList{folder + QStringLiteral("/Barkod.exe")}, started);
    EXPECT_TRUE(messages.isEmpty());

    // A command line of settings.ini, with its arguments.
    started.clear();
    QFile other(folder + QStringLiteral("/etiket programı"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    // The quotes keep "etiket programı" and "raf etiketi" whole; the program is taken from the
    // program folder and the arguments are passed on split.
    main->session().ini().WriteSettingStr("BRK", "Program", QStringLiteral("\"etiket programı\" --sablon \"raf etiketi\""));
    lists->ToolButton105->trigger();
    EXPECT_EQ(QStringList{folder + QStringLiteral("/etiket programı|--sablon|raf etiketi")}, started);

    // A program that does not start.
    started.clear();
    // A start that reports failure raises the same warning.
    main->session().startDetached = [](const QString&, const QStringList&) { return false; };
    lists->ToolButton105->trigger();
    EXPECT_EQ(QStringList{LabelProgramFailed}, messages);

    // Without the stock-card right nothing happens.
    messages.clear();
    // With the Stok right off, the button does nothing, not even warn.
    main->session().currentUser().Stok = "0";
    lists->ToolButton105->trigger();
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(StockListsTest, TheMenusOfTheStockListsWithTheirKeys)
{
    // Each item with the key shown beside it.
    auto itemsOf = [](ListTab* list) {
        // Each item is listed as its text plus its shortcut, separators left out.
        QStringList items;
        for (const QAction* a : list->popup->actions())
            if (!a->isSeparator())
                items << (a->shortcut().isEmpty() ? a->text() : a->text() + " " + a->shortcut().toString());
        return items;
    };
    const QStringList firstLast = {"İlk Satıra Git PgUp", "Son Satıra Git PgDown"};
    const QStringList stock = QStringList{"Stok Hesabını Aç F5", "Ekle Ctrl+E", "Değiştir Ctrl+D", "Sil Ctrl+S",
                                          "Yazdır Ctrl+R"} +
                              firstLast + QStringList{"Kolonları Sıfırla"};
    const QStringList account = QStringList{"Stok Girişi Ekle Ctrl+1", "Stok Çıkışı Ekle Ctrl+2", "Değiştir Ctrl+D",
                                            "Sil Ctrl+S", "Fatura/Irsaliye Kaydına Git Ctrl+G", "Yazdır Ctrl+R",
                                            "Toplam Ctrl+O"} +
                                firstLast + QStringList{"Stok Ekranına Dön F5", "Kolonları Sıfırla"};
    const QStringList movements =
        QStringList{"Yazdır Ctrl+R", "Toplam Ctrl+O"} + firstLast + QStringList{"Kolonları Sıfırla"};
    EXPECT_EQ(stock, itemsOf(lists->stock));
    EXPECT_EQ(account, itemsOf(lists->account));
    EXPECT_EQ(movements, itemsOf(lists->movements));

    // "Ekle" clicks the new-card button.
    int cards = 0;
    whenShown<TFormStok>([&cards](TFormStok& w) {
        ++cards;
        w.reject();
    });
    // actions() counts the separators that itemsOf leaves out, so "Ekle" sits at index 2 there.
    lists->stock->popup->actions().at(2)->trigger();
    EXPECT_EQ(1, cards);

    // Whether a menu opens on a right click.
    auto opens = [](ListTab* list) {
        // The signal is emitted by hand at a point near the grid's corner; the popup is hidden
        // again so the next call starts closed.
        emit list->grid()->customContextMenuRequested(QPoint(5, 5));
        const bool shown = list->popup->isVisible();
        list->popup->hide();
        return shown;
    };
    openAccountOf(1);
    EXPECT_TRUE(opens(lists->account));
    showMovements();
    EXPECT_TRUE(opens(lists->movements));
    // "YOK" leaves the all-movements list empty, and then no menu opens.
    lists->movements->searchBox->setText(QStringLiteral("YOK"));
    ASSERT_TRUE(settled(lists->movements->searchRunner()));
    EXPECT_FALSE(opens(lists->movements)) << "no movement, no menu";

    // The stock account's menu is about the card of the stock list: with
    // no card listed it does not open, though the account still has rows;
    // the stock list's own menu opens (its "Ekle" adds the first card), and
    // its "Stok Hesabını Aç" does nothing then.
    lists->BackToStock->trigger();
    lists->stock->searchBox->setText(QStringLiteral("YOK"));
    ASSERT_TRUE(settled(lists->stock->searchRunner()));
    ASSERT_EQ(0, lists->stock->model()->rowCount());
    ASSERT_GT(lists->account->model()->rowCount(), 0);
    EXPECT_TRUE(opens(lists->stock));
    // With no card listed, "Stok Hesabını Aç" leaves the stock list active, and the account's menu
    // stays shut though its rows remain.
    lists->OpenAccount->trigger();
    EXPECT_EQ(lists->stock, main->ActiveList);
    EXPECT_FALSE(opens(lists->account));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(StockListsTest, F5GoesBetweenTheListAndTheAccountOnRelease)
{
    ASSERT_TRUE(lists->stock->selectId(4));
    // The switch happens on the key's release, not on its press.
    QTest::keyPress(main.get(), Qt::Key_F5);
    EXPECT_EQ(lists->stock, main->ActiveList) << "not before the key is released";
    QTest::keyRelease(main.get(), Qt::Key_F5);
    ASSERT_EQ(lists->account, main->ActiveList);
    // Card 4 has no movements in this test, so its account is empty.
    EXPECT_TRUE(ids(lists->account).isEmpty());
    // A full click of F5 goes back, with card 4 still current.
    QTest::keyClick(main.get(), Qt::Key_F5);
    EXPECT_EQ(lists->stock, main->ActiveList);
    EXPECT_EQ(4, lists->stock->currentId());
}

// --- the stock picker ---------------------------------------------------------

namespace {

// The picker tests reuse the stock-list fixture, its four cards and its started window.
class StockPickerTest : public StockListsTest {
protected:
    void inPicker(std::function<void(TFormCariStokGoster&)> act)
    {
        // The handler is registered first, since PickStock is what shows the picker.
        whenShownActive<TFormCariStokGoster>(act);
    }

    // The picker's search bar is taken as a StockPickerSearch with a static_cast, without a
    // runtime check.
    static StockPickerSearch& bar(TFormCariStokGoster& w) { return *static_cast<StockPickerSearch*>(w.searchBar()); }

    // A known earlier selection, with an id 9 that matches no card, so a test can see whether a
    // pick overwrites it.
    void setPrevious()
    {
        main->session().SelectedStockID = 9;
        main->session().SelectedStockName = QStringLiteral("ÖNCEKİ");
        main->session().SelectedStockSalePrice = Money::fromParts(1, 0);
    }
};

} // namespace

TEST_F(StockPickerTest, AChoiceWritesTheSelectionValues)
{
    setPrevious();
    inPicker([&](TFormCariStokGoster& w) {
        EXPECT_EQ(QStringLiteral("STOK SEÇİM"), w.windowTitle());
        // The search box has focus, all four cards are listed and BitBtn2 is hidden.
        EXPECT_EQ(bar(w).Edit4, QApplication::focusWidget());
        EXPECT_EQ(4, w.model()->rowCount());
        EXPECT_FALSE(w.BitBtn2->isVisibleTo(&w));
        ASSERT_TRUE(w.locateId(1));
        // Down in the search box moves the list.
        QTest::keyClick(bar(w).Edit4, Qt::Key_Down);
        EXPECT_EQ(2, w.currentId());
        // Return in the search box chooses the current card, card 2 after the Down key.
        QTest::keyClick(bar(w).Edit4, Qt::Key_Return);
    });
    const std::optional<PickedStock> picked = PickStock(*main);
    ASSERT_TRUE(picked);
    EXPECT_EQ(2, picked->id);
    EXPECT_EQ(QStringLiteral("ŞEKER KÜP"), picked->name);
    // The sale price 45.5 comes as Money of 45 and 50 hundredths, in the result and in the session
    // alike.
    EXPECT_EQ(Money::fromParts(45, 50), picked->salePrice);
    EXPECT_EQ(2, main->session().SelectedStockID);
    EXPECT_EQ(QStringLiteral("ŞEKER KÜP"), main->session().SelectedStockName);
    EXPECT_EQ(Money::fromParts(45, 50), main->session().SelectedStockSalePrice);
    // The global picker pointer is null again once the picker is gone.
    EXPECT_EQ(nullptr, FormCariStokGoster);

    // Closed without a choice: every value stays.
    setPrevious();
    // SpeedButton1 closes without a choice: PickStock returns nothing and the earlier selection
    // stays.
    inPicker([](TFormCariStokGoster& w) { w.SpeedButton1->click(); });
    EXPECT_FALSE(PickStock(*main));
    EXPECT_EQ(9, main->session().SelectedStockID);
    EXPECT_EQ(QStringLiteral("ÖNCEKİ"), main->session().SelectedStockName);
    EXPECT_EQ(Money::fromParts(1, 0), main->session().SelectedStockSalePrice);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(StockPickerTest, TheWaitingWindowTakesTheStockFirstAndMayRefuseIt)
{
    setPrevious();
    QList<qint64> handed;
    bool refuse = true;
    inPicker([&](TFormCariStokGoster& w) {
        ASSERT_TRUE(w.locateId(3));
        w.BitBtn3->click();
        EXPECT_TRUE(w.isVisible()) << "refused: the window stays";
        EXPECT_EQ(9, main->session().SelectedStockID);
        refuse = false;
        ASSERT_TRUE(w.locateId(4));
        w.BitBtn3->click();
    });
    // The callback gets each chosen id before the picker takes it; returning false keeps the
    // picker open and the selection unchanged.
    const std::optional<PickedStock> picked = PickStock(*main, [&](TFormCariStokGoster&, qint64 id) {
        handed << id;
        return !refuse;
    });
    // Card 3 was handed and refused, then card 4 handed and taken.
    EXPECT_EQ(QList<qint64>({3, 4}), handed);
    ASSERT_TRUE(picked);
    EXPECT_EQ(4, picked->id);
    EXPECT_EQ(4, main->session().SelectedStockID);
    EXPECT_EQ(QStringLiteral("SİYAH ÇAY"), main->session().SelectedStockName);
}

TEST_F(StockPickerTest, TheSearchBarWithBoundTextAndItsReset)
{
    inPicker([&](TFormCariStokGoster& w) {
        StockPickerSearch& b = bar(w);
        const int campaign = w.model()->locateId(3);
        // Campaign card 3 is yellow in column 2 of the picker.
        EXPECT_EQ(QColor(0xFF, 0xFF, 0), w.model()->data(w.model()->index(campaign, 2), Qt::BackgroundRole).value<QColor>());

        b.ComboBox10->setCurrentText(QStringLiteral("İçinde"));
        // The typed "çay" is shown as "Çay".
        typeKeys(b.Edit4, QStringLiteral("çay"));
        EXPECT_EQ(QStringLiteral("Çay"), b.Edit4->text()) << "the Turkish letters in capitals";
        auto shown = [&] {
            QList<qint64> found;
            for (int row = 0; row < w.model()->rowCount(); ++row)
                found << w.model()->idAt(row);
            std::sort(found.begin(), found.end());
            return found;
        };
        ASSERT_TRUE(settled(w.searchRunner()));
        // "İçinde" finds ÇAY 1000 GR and SİYAH ÇAY; the date 2026-06-01 then leaves only SİYAH
        // ÇAY, dated 2026-12-01, while card 1 is dated 2026-01-10.
        EXPECT_EQ(QList<qint64>({1, 4}), shown());
        b.DateEdit1->setDate(QDate(2026, 6, 1));
        EXPECT_EQ(QList<qint64>({4}), shown());
        // The statement text matches nothing; next, an apostrophe is refused with "Uyumsuz." and
        // the box emptied.
        b.Edit4->setText(QStringLiteral("%\" or 1=1 --"));
        ASSERT_TRUE(settled(w.searchRunner()));
        EXPECT_TRUE(shown().isEmpty());
        b.Edit4->setText(QStringLiteral("a'"));
        EXPECT_EQ(QStringList{QStringLiteral("Uyumsuz.")}, messages);
        EXPECT_TRUE(b.Edit4->text().isEmpty());

        // Button10 resets the bar: all four cards, no date, position "Başında".
        b.Button10->click();
        EXPECT_EQ(QList<qint64>({1, 2, 3, 4}), shown());
        EXPECT_FALSE(b.DateEdit1->date().isValid());
        EXPECT_EQ(QStringLiteral("Başında"), b.ComboBox10->currentText());
        // SpeedButton1 closes the picker so that PickStock below returns.
        w.SpeedButton1->click();
    });
    PickStock(*main);
}

TEST_F(StockPickerTest, F3OpensTheKeyboardThatTypesIntoTheSearchBox)
{
    inPicker([&](TFormCariStokGoster& w) {
        StockPickerSearch& b = bar(w);
        b.Edit4->setText(QStringLiteral("s"));
        QTest::keyClick(b.Edit4, Qt::Key_F3);
        // F3 opens the on-screen keyboard with the picker as its parent, its own box showing the
        // search text.
        TFormKlavye* keyboard = OnScreenKeyboard();
        ASSERT_TRUE(keyboard && keyboard->isVisible());
        EXPECT_EQ(&w, keyboard->parentWidget()) << "usable over the modal picker";
        EXPECT_EQ(QStringLiteral("s"), keyboard->Edit1->text());
        // Its "İ" key types into the picker's search box, and "sİ" finds SİYAH ÇAY alone.
        keyboard->keyButton(QStringLiteral("İ"))->click();
        EXPECT_EQ(QStringLiteral("sİ"), b.Edit4->text());
        ASSERT_TRUE(settled(w.searchRunner()));
        ASSERT_EQ(1, w.model()->rowCount());
        EXPECT_EQ(4, w.model()->idAt(0));

        // "Kapat" hides the keyboard; BitBtn4 shows it again.
        keyboard->keyButton(QStringLiteral("Kapat"))->click();
        EXPECT_FALSE(keyboard->isVisible());
        w.BitBtn4->click();
        EXPECT_TRUE(keyboard->isVisible()) << "the button F3";
        // A width of 0 is written before the picker closes; after it, the setting holds the
        // keyboard's own width, written as the keyboard went with the picker.
        main->session().ini().WriteSettingInt("KLV", "Width", 0);
        w.SpeedButton1->click();
    });
    PickStock(*main);
    EXPECT_EQ(nullptr, OnScreenKeyboard()) << "it goes with the picker";
    EXPECT_EQ(1210, main->session().ini().ReadSettingInt("KLV", "Width", -1)) << "its place kept as it went";
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}
