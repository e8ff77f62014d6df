// The "Kasa" and "Banka" tabs on a started main window, both tabs through
// one table where they are twins: the shown place's list and a typed
// filter, the search box's guard, show-all back on the same row, totals,
// the picker button, the go-to routines by each key and for a deleted
// voucher, the go-to buttons, today's movements of every place with their
// search in capitals, the new-entry menus, the account list's money items,
// and the four reports with their sums.

#include "app/MainWindowFixture.h"

#include "accounts/windows/AccountList.h"
#include "cash_bank/windows/PlaceTabs.h"
#include "reports/ListReportPrinter.h"
#include "stock_docs/windows/DocumentLists.h"
#include "ui/DateBox.h"
#include "ui/Gradient.h"
#include "ui/KeyDispatcher.h"
#include "ui/ListTab.h"
#include "ui/TFormCariStokGoster.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// The fixed day that installLists gives the session clock, so date filters do not depend on the
// real calendar. Rows 2, 3 and 4 fall on it, row 5 is one day earlier and row 1 two days earlier;
// "today's movements" below means rows 2, 3 and 4.
const QDate Today(2026, 5, 20);

// Holds what differs between the cash and bank ledgers, so each test can run the same steps once
// per side: the tab, the movement table and its place column, the Ctrl key that opens the picker,
// the text expected for a deleted voucher, and the go-to routine.
struct Side {
    const char* name;
    Ledger ledger;
    Shell::MainTab tab;
    const char* table;
    const char* place;
    Qt::Key pickerKey;
    QString notFound;
    // The go-to routine's three optional keys are the voucher code, the document code and the
    // paper code, in the order the go-to test passes them. It returns whether it went to any rows.
    std::function<bool(Shell&, std::optional<qint64>, std::optional<qint64>, std::optional<qint64>)> goTo;
};

// Cash comes first and bank second; the report test picks a side by this order.
const Side sides[] = {
    {"cash", Ledger::Cash, Shell::TabKasa, "KasaData", "KasaID", Qt::Key_K, QStringLiteral("Bu Kasa Kaydı Silinmiş."),
     &GoToCashMovement},
    {"bank", Ledger::Bank, Shell::TabBanka, "BankaData", "BankaID", Qt::Key_B,
     QStringLiteral("Bu Banka Kaydı Silinmiş."), &GoToBankMovement},
};

// Places 1 "MERKEZ" and 2 "ŞUBE" in both ledgers with the same rows: 1 to
// 3 in place 1, 4 and 5 in place 2; rows 2 and 5 were made by invoice 7,
// row 2 also by cheque 5. Today is 20.05.2026.
class PlaceTabsTest : public Startup {
protected:
    // Seeds the same five movements into both ledgers, pins the clock, installs the lists and
    // starts the main window. Each test therefore begins on a logged-in window with no leftover
    // messages.
    void SetUp() override
    {
        Startup::SetUp();
        // The callback runs on the company database before start() opens it. Cash place 2 is
        // inserted while bank place 2 is only renamed.
        makeCompanyFile([](Database& db) {
            db.exec("update Kasa set KasaAdi='MERKEZ' where ID=1");
            db.exec("insert into Kasa (ID,KasaAdi) values (2,'ŞUBE')");
            db.exec("update Banka set BankaAdi='MERKEZ' where ID=1");
            db.exec("update Banka set BankaAdi='ŞUBE' where ID=2");
            // Account 1 is marked 'Pasif', which is what makes the account list's money items ask
            // a question first.
            db.exec("insert into Cari (ID,Unvan,Hesap) values (1,'ALİ VELİ','Pasif')");
            // Invoice ID 1 has code 7, so the FistKod 7 on rows 2 and 5 points at it. The
            // go-to-button test expects the invoice tab to show ID 1.
            db.exec("insert into Fatura (ID,Kod,Tarih,Tur,Unvan,Tutar,Durum) values "
                    "(1,7,'2026-05-20','Toptan Satış','ALİ VELİ',50.25,'Nakit')");
            // Both tables get identical rows, which is why every expectation in the tests holds
            // for either side unchanged.
            for (const Side& s : sides) {
                // %1 is the movement table and %2 its place column, both taken from the Side.
                const QString insert =
                    QStringLiteral("insert into %1 (ID,Kod,Tarih,Saat,Tur,Aciklama,Giren,Cikan,%2,FistKod,CekSenKod) "
                                   "values ")
                        .arg(QLatin1String(s.table), QLatin1String(s.place));
                // The Kod values 40 to 44 are the voucher codes that the go-to test searches by,
                // so code 43 reaches row 4. Only row 2 has both a FistKod (7) and a CekSenKod (5);
                // row 5 has FistKod 7 but sits in place 2.
                db.exec((insert + QStringLiteral("(1,40,'2026-05-18','10:00:00','Giriş','AÇILIŞ',1234.5,NULL,1,NULL,NULL),"
                                                 "(2,41,'2026-05-20','11:00:00','Çek Tahsilat','ALİ VELİ',50.25,NULL,1,7,5),"
                                                 "(3,42,'2026-05-20','12:00:00','Çıkış','ŞOFÖR',NULL,20,1,NULL,NULL),"
                                                 "(4,43,'2026-05-20','13:00:00','Virman Girişi','ŞUBEYE',5,NULL,2,NULL,NULL),"
                                                 "(5,44,'2026-05-19','14:00:00','Çıkış','KİRA',NULL,30,2,7,NULL)"))
                            .toUtf8()
                            .constData());
            }
        });
        // start() calls this hook while building the window. The clock is replaced before any list
        // is installed, so the lists' first loads already filter by Today.
        installLists = [this](TForm1& m) {
            m.session().today = [] { return Today; };
            InstallDocumentLists(m);
            InstallAccountList(m);
            // The tab set is kept only as a pointer; the main window it was installed on owns it.
            tabs = InstallCashBankTabs(m);
        };
        // The login has to be in place before start(), which is the step that runs installLists.
        logIn("admin", "admin");
        main = start();
        // On a failed start, the collected messages are printed to show why.
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        main->session().reporter().ReportShowFlag = true; // error reports come as messages
        // Startup messages are dropped so that each test sees only the messages its own steps
        // produced.
        messages.clear();
    }

    void TearDown() override
    {
        // The go-to-button test installs a goToCheque link that captures a local vector by
        // reference. Resetting the global links here keeps that lambda from outliving the test.
        CashBankPaperLinks() = PaperLinks{};
        Startup::TearDown();
    }

    // Collects the IDs of every row in a list. fetchAll() comes first so rows not yet fetched are
    // counted too, and sorting makes the comparisons independent of the list's display order.
    static QList<qint64> ids(ListTab* list)
    {
        list->model()->fetchAll();
        QList<qint64> found;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            found << list->model()->idAt(row);
        std::sort(found.begin(), found.end());
        return found;
    }

    // Shows the one-place list of a side.
    PlaceTab& show(const Side& s)
    {
        // The main tab must be shown before the sub tab, since the place tab belongs to it. The
        // EXPECT confirms that the shell's active list follows the switch.
        main->showMainTab(s.tab);
        PlaceTab& t = tabs->tab(s.ledger);
        t.place->showSubTab();
        EXPECT_EQ(t.place, main->ActiveList);
        return t;
    }

    // Goes through show() so the ledger's main tab is open, then switches to the every-place sub
    // tab.
    PlaceTab& showAll(const Side& s)
    {
        PlaceTab& t = show(s);
        t.all->showSubTab();
        EXPECT_EQ(t.all, main->ActiveList);
        return t;
    }

    // Reads the Current* place, which is what the tabs display. The Selected* fields are separate;
    // the picker test sets those to 2 to check that the tabs do not take them over.
    qint16 current(Ledger ledger)
    {
        const PlaceSelection& p = main->session().places;
        return ledger == Ledger::Cash ? p.CurrentCashBoxID : p.CurrentBankID;
    }

    // A list counts as filtered when its grid stylesheet carries this colour value. The tests use
    // that as the visible mark of a filter.
    static bool green(ListTab* list) { return list->grid()->styleSheet().contains(QLatin1String("C0DCC0")); }

    std::unique_ptr<TForm1> main;
    // This pointer does not own the tabs. It is set by installLists during start().
    PlaceTabs* tabs = nullptr;
};

} // namespace

TEST_F(PlaceTabsTest, TheShownPlaceAndATypedFilterShowAllAndTotals)
{
    for (const Side& s : sides) {
        SCOPED_TRACE(s.name);
        PlaceTab& t = show(s);
        ListTab* list = t.place;
        // Place 1 shows rows 1 to 3 only, because rows 4 and 5 belong to place 2.
        EXPECT_EQ(QList<qint64>({1, 2, 3}), ids(list));
        EXPECT_EQ(QStringLiteral("MERKEZ"), t.caption->text());
        EXPECT_FALSE(list->showAllAction->isEnabled());
        EXPECT_EQ(QStringLiteral("Tümü"), list->comboBoxes[0]->currentText());

        // A typed text filters by the beginning of the description.
        typeKeys(list->searchBox, QStringLiteral("AL"));
        // The search runs through a runner, so the test waits for it to settle before reading
        // rows.
        ASSERT_TRUE(settled(list->searchRunner()));
        // Only row 2's description "ALİ VELİ" begins with "AL"; row 1's "AÇILIŞ" starts with A but
        // not with AL.
        EXPECT_EQ(QList<qint64>({2}), ids(list));
        EXPECT_TRUE(list->filterInEffect());
        EXPECT_TRUE(green(list));
        EXPECT_TRUE(list->showAllAction->isEnabled());

        // The kind and a date narrow it together with the text.
        list->searchBox->clear();
        ASSERT_TRUE(settled(list->searchRunner()));
        // Row 5 is also a "Çıkış" row but lies in place 2, so the kind filter leaves row 3 alone.
        list->comboBoxes[0]->setCurrentText(QStringLiteral("Çıkış"));
        EXPECT_EQ(QList<qint64>({3}), ids(list));
        list->comboBoxes[0]->setCurrentText(QStringLiteral("Tümü"));
        // A first date of Today drops row 1, which is two days older, leaving rows 2 and 3.
        list->firstDate->setDate(Today);
        EXPECT_EQ(QList<qint64>({2, 3}), ids(list));

        // The guard: an apostrophe is refused and the box emptied; its key
        // types nothing.
        list->searchBox->setText(QStringLiteral("AL'"));
        EXPECT_EQ(QStringList{QStringLiteral("Uyumsuz.")}, messages);
        EXPECT_TRUE(list->searchBox->text().isEmpty());
        messages.clear();
        // A typed apostrophe is swallowed before it reaches the box, so no message is shown.
        typeKeys(list->searchBox, QStringLiteral("'"));
        EXPECT_TRUE(list->searchBox->text().isEmpty());
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(100, list->searchBox->maxLength());

        // Totals over the list as it is filtered; a filter hides them.
        ASSERT_TRUE(list->selectId(3));
        QTest::keyClick(main.get(), Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(list->totalsShown());
        EXPECT_EQ(QStringList({"50,25 ₺", "20,00 ₺"}), list->totalsTexts());

        // Show-all: the whole place again, on the same row, the bar cleared.
        list->setKeepSearch(true);
        // Show-all clears the date, the filter mark, keepSearch and the totals, yet stays on row
        // 3, the row selected before.
        list->showAllAction->trigger();
        EXPECT_EQ(QList<qint64>({1, 2, 3}), ids(list));
        EXPECT_EQ(3, list->currentId());
        EXPECT_FALSE(list->firstDate->date().isValid());
        EXPECT_FALSE(list->filterInEffect());
        EXPECT_FALSE(green(list));
        EXPECT_FALSE(list->keepSearch());
        EXPECT_FALSE(list->totalsShown());
        EXPECT_FALSE(list->showAllAction->isEnabled());
        list->totalsAction->trigger();
        // Unfiltered, the incoming total is 1234.5 + 50.25 = 1284.75; the only outgoing row inside
        // place 1 is row 3 with 20.
        EXPECT_EQ(QStringList({"1.284,75 ₺", "20,00 ₺"}), list->totalsTexts());

        // A movement made for a document: its number on light yellow.
        const int row = list->model()->locateId(2);
        EXPECT_EQ(QColor(0xFF, 0xFF, 0xBF),
                  list->model()->data(list->model()->index(row, 0), Qt::BackgroundRole).value<QColor>());
        const int plain = list->model()->locateId(1);
        EXPECT_FALSE(list->model()->data(list->model()->index(plain, 0), Qt::BackgroundRole).isValid());
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    }
}

TEST_F(PlaceTabsTest, ThePickerButtonChangesThePlaceOnlyOnAChoice)
{
    for (const Side& s : sides) {
        SCOPED_TRACE(s.name);
        PlaceTab& t = show(s);
        // Another place chosen elsewhere meanwhile is not taken over.
        PlaceSelection& p = main->session().places;
        // Writing 2 into both Selected* fields stands for a choice made in another window.
        // Cancelling the picker must still leave the tab's Current place at 1.
        p.SelectedCashBoxID = p.SelectedBankID = 2;

        // The handler rejects the picker as soon as it shows; Ctrl with the side's key is what
        // opens it.
        whenShown<TFormCariStokGoster>([](TFormCariStokGoster& w) { w.reject(); });
        QTest::keyClick(main.get(), s.pickerKey, Qt::ControlModifier);
        EXPECT_EQ(1, current(s.ledger));
        EXPECT_EQ(QList<qint64>({1, 2, 3}), ids(t.place));
        EXPECT_EQ(QStringLiteral("MERKEZ"), t.caption->text());
        EXPECT_TRUE(t.picker->isEnabled());

        // This time the picker locates place 2 and confirms it with F1, opened through the picker
        // action instead of the key.
        whenShownActive<TFormCariStokGoster>([](TFormCariStokGoster& w) {
            ASSERT_TRUE(w.locateId(2));
            QTest::keyClick(w.grid(), Qt::Key_F1);
        });
        t.picker->trigger();
        EXPECT_EQ(2, current(s.ledger));
        // After the choice, the list reloads to place 2's rows and the caption follows.
        EXPECT_EQ(QList<qint64>({4, 5}), ids(t.place));
        EXPECT_EQ(QStringLiteral("ŞUBE"), t.caption->text());
        EXPECT_TRUE(t.picker->isEnabled());
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    }
}

TEST_F(PlaceTabsTest, AGoToShowsTheRowsOfItsKeyAndANotFoundKeepsThePlace)
{
    for (const Side& s : sides) {
        SCOPED_TRACE(s.name);
        // Each case fills exactly one of the three keys and gives the rows, the current place and
        // the caption expected afterwards.
        struct Case {
            const char* what;
            std::optional<qint64> kod, fistKod, cekSenKod;
            QList<qint64> rows;
            qint16 place;
            QString name;
        };
        // Code 43 is row 4, in place 2. Document 7 made rows 2 and 5 in different places, so the
        // list shows both while the current place becomes 1, the place of the first of them. Paper
        // 5 belongs to row 2 alone.
        const Case cases[] = {
            {"by the voucher's code", 43, std::nullopt, std::nullopt, {4}, 2, QStringLiteral("ŞUBE")},
            {"by the document's code: the place of its first row", std::nullopt, 7, std::nullopt, {2, 5}, 1,
             QStringLiteral("MERKEZ")},
            {"by the paper's code", std::nullopt, std::nullopt, 5, {2}, 1, QStringLiteral("MERKEZ")},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Each case starts from another tab, which proves the routine switches to the ledger's
            // tab itself.
            main->showMainTab(Shell::TabCari);
            PlaceTab& t = tabs->tab(s.ledger);
            // keepSearch is set beforehand so that the go-to can be seen clearing it.
            t.place->setKeepSearch(true);
            EXPECT_TRUE(s.goTo(*main, c.kod, c.fistKod, c.cekSenKod));
            EXPECT_EQ(s.tab, main->currentTab());
            EXPECT_EQ(t.place, main->ActiveList);
            EXPECT_EQ(c.rows, ids(t.place));
            EXPECT_EQ(c.place, current(s.ledger));
            EXPECT_EQ(c.name, t.caption->text());
            EXPECT_FALSE(t.place->keepSearch());
            EXPECT_TRUE(green(t.place));
            EXPECT_TRUE(t.place->showAllAction->isEnabled());
            // The show-all tooltip names the place the go-to landed on.
            EXPECT_EQ(QStringLiteral("Bütün ") + c.name + QStringLiteral(" Hesabı Kayıtlarını Yükle"),
                      t.place->showAllAction->toolTip());
        }
        PlaceTab& t = tabs->tab(s.ledger);
        // The last case left place 1 current, so show-all returns to rows 1 to 3.
        t.place->showAllAction->trigger();
        EXPECT_EQ(QList<qint64>({1, 2, 3}), ids(t.place));

        // A voucher deleted since: the message, the place and its rows kept.
        main->showMainTab(Shell::TabCari);
        // No row has code 99. The routine returns false and shows the side's deleted message; the
        // tab still switches, but the place and its rows stay as they were.
        EXPECT_FALSE(s.goTo(*main, 99, std::nullopt, std::nullopt));
        EXPECT_EQ(QStringList{s.notFound}, messages);
        messages.clear();
        EXPECT_EQ(s.tab, main->currentTab());
        EXPECT_EQ(1, current(s.ledger));
        EXPECT_EQ(QStringLiteral("MERKEZ"), t.caption->text());
        EXPECT_EQ(QList<qint64>({1, 2, 3}), ids(t.place));
        // No key at all: nothing happens.
        EXPECT_FALSE(s.goTo(*main, std::nullopt, std::nullopt, std::nullopt));
        EXPECT_TRUE(messages.isEmpty());
    }
}

TEST_F(PlaceTabsTest, TheGoToButtonsFollowTheRow)
{
    // Records each code handed to the cheque link. It lives outside the loop, and the loop resets
    // the link for every side.
    std::vector<qint64> cheques;
    for (const Side& s : sides) {
        SCOPED_TRACE(s.name);
        CashBankPaperLinks() = PaperLinks{};
        PlaceTab& t = show(s);
        // Row 1 has neither a document nor a paper, so both buttons are off. Row 2 enables the
        // invoice button, but the cheque button stays off while no cheque link is installed.
        ASSERT_TRUE(t.place->selectId(1));
        EXPECT_FALSE(t.goToInvoice->isEnabled());
        EXPECT_FALSE(t.goToCheque->isEnabled());
        ASSERT_TRUE(t.place->selectId(2));
        EXPECT_TRUE(t.goToInvoice->isEnabled());
        EXPECT_EQ(QStringLiteral("Fatura Kaydına Git - Ctrl + F"), t.goToInvoice->toolTip());
        EXPECT_FALSE(t.goToCheque->isEnabled()) << "no cheque window yet";

        // With the cheque windows there: Ctrl+C goes to the row's paper.
        CashBankPaperLinks().goToCheque = [&](qint64 kod) { cheques.push_back(kod); };
        // Moving off row 2 and back makes the buttons re-evaluate now that the link exists.
        ASSERT_TRUE(t.place->selectId(1));
        ASSERT_TRUE(t.place->selectId(2));
        EXPECT_TRUE(t.goToCheque->isEnabled());
        // Ctrl+C hands the link row 2's CekSenKod, 5.
        QTest::keyClick(main.get(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(std::vector<qint64>({5}), cheques);
        cheques.clear();

        // Ctrl+F goes to the invoice.
        QTest::keyClick(main.get(), Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(Shell::TabFatura, main->currentTab());
        EXPECT_EQ(QList<qint64>({1}), ids(main->ActiveList));
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    }
}

TEST_F(PlaceTabsTest, TodaysMovementsOfEveryPlaceAndTheirSearch)
{
    for (const Side& s : sides) {
        SCOPED_TRACE(s.name);
        // The every-place list opens on today's rows of both places (2, 3 and 4), searching by the
        // field at index 1.
        ListTab* all = showAll(s).all;
        EXPECT_EQ(QList<qint64>({2, 3, 4}), ids(all));
        EXPECT_EQ(1, all->comboBoxes[1]->currentIndex());

        // The place's name is searched, its letters typed as capitals.
        typeKeys(all->searchBox, QStringLiteral("ş"));
        EXPECT_EQ(QStringLiteral("Ş"), all->searchBox->text());
        ASSERT_TRUE(settled(all->searchRunner()));
        EXPECT_EQ(QList<qint64>({4}), ids(all));

        // A Turkish letter goes in at the end wherever the caret stands.
        all->comboBoxes[1]->setCurrentText(QStringLiteral("Açıklama"));
        all->searchBox->setText(QStringLiteral("ŞOF"));
        all->searchBox->setCursorPosition(0);
        typeKeys(all->searchBox, QStringLiteral("ö"));
        EXPECT_EQ(QStringLiteral("ŞOFÖ"), all->searchBox->text());
        ASSERT_TRUE(settled(all->searchRunner()));
        EXPECT_EQ(QList<qint64>({3}), ids(all));

        // "İşlem No" by the beginning of the number, over every day.
        all->comboBoxes[1]->setCurrentText(QStringLiteral("İşlem No"));
        // Only row 1 matches "1", and row 1 falls outside the default day. Moving the first date
        // back to the start of the month brings it in.
        all->searchBox->setText(QStringLiteral("1"));
        ASSERT_TRUE(settled(all->searchRunner()));
        EXPECT_TRUE(ids(all).isEmpty()) << "row 1 was not today";
        all->firstDate->setDate(QDate(2026, 5, 1));
        EXPECT_EQ(QList<qint64>({1}), ids(all));

        // Reload restores the default: today's rows and the search field at index 1.
        all->reloadButton->click();
        EXPECT_EQ(QList<qint64>({2, 3, 4}), ids(all));
        EXPECT_EQ(1, all->comboBoxes[1]->currentIndex());
        all->totalsAction->trigger();
        // The incoming total is rows 2 and 4, 50.25 + 5 = 55.25; the outgoing total is row 3's 20.
        EXPECT_EQ(QStringList({"55,25 ₺", "20,00 ₺"}), all->totalsTexts());
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    }
}

TEST_F(PlaceTabsTest, TheNewEntryMenusAndTheirRight)
{
    struct Item {
        Ledger ledger;
        SlipOperation operation;
        QString caption;
        QKeySequence key;
    };
    // A sample of the new-entry actions, looked up by operation and checked for caption (including
    // its & accelerator) and shortcut.
    const Item items[] = {
        {Ledger::Cash, SlipOperation::GelenHavaleEft, QStringLiteral("Nakit &Tahsilat"), QKeySequence("Ctrl+3")},
        {Ledger::Cash, SlipOperation::BankayaYatirilan, QStringLiteral("Bankaya &Yatırılan"), QKeySequence("Ctrl+5")},
        {Ledger::Cash, SlipOperation::AcilisAlacak, QStringLiteral("Açılış &Alacak Girişi"), QKeySequence("Ctrl+Z")},
        {Ledger::Bank, SlipOperation::KKartiIleOdeme, QStringLiteral("Kredi Kartı İle &Ödeme"), QKeySequence("Ctrl+6")},
        {Ledger::Bank, SlipOperation::BankadanCekilen, QStringLiteral("Bankadan &Çekilen"), QKeySequence("Ctrl+8")},
    };
    for (const Item& i : items) {
        QAction* item = tabs->tab(i.ledger).newEntry.at(i.operation);
        EXPECT_EQ(i.caption, item->text());
        EXPECT_EQ(i.key, item->shortcut());
    }
    // The cash menu holds ten operations and the bank menu twelve.
    EXPECT_EQ(10u, tabs->cash.newEntry.size());
    EXPECT_EQ(12u, tabs->bank.newEntry.size());

    for (const Side& s : sides) {
        SCOPED_TRACE(s.name);
        PlaceTab& t = show(s);
        // Totals are shown first so the test can see whether opening the menu hides them.
        t.place->totalsAction->trigger();
        ASSERT_TRUE(t.place->totalsShown());
        // Without the money right the button does nothing.
        TCurrentUser& user = main->session().currentUser();
        // A reference to the current user's money right for this side. With "0", the add button
        // neither opens the menu nor hides the totals; with "2", it opens the menu and hides them.
        QString& right = s.ledger == Ledger::Cash ? user.KasaHesap : user.BankaHesap;
        right = QStringLiteral("0");
        t.add->trigger();
        EXPECT_FALSE(t.newEntries->isVisible());
        EXPECT_TRUE(t.place->totalsShown());
        right = QStringLiteral("2");
        t.add->trigger();
        EXPECT_TRUE(t.newEntries->isVisible());
        EXPECT_FALSE(t.place->totalsShown());
        // The menu is closed so the next side starts without it open.
        t.newEntries->close();
    }
}

TEST_F(PlaceTabsTest, TheAccountListsMoneyItemsAskAboutAPassiveAccountFirst)
{
    main->showMainTab(Shell::TabCari);
    // The account list is found by its registered name, and row 1, the passive account, is
    // selected before its popup is read.
    ListTab* accounts = main->list(QString::fromLatin1(AccountListName));
    ASSERT_TRUE(accounts && accounts->selectId(1));
    QStringList menus;
    // Only the two money submenus are collected, each as its caption followed by its items.
    for (QAction* a : accounts->popup->actions())
        if (a->menu() && (a->text() == QStringLiteral("Banka İşlemleri") || a->text() == QStringLiteral("Kasa İşlemleri"))) {
            QStringList captions;
            for (QAction* item : a->menu()->actions())
                captions << item->text();
            menus << a->text() + QStringLiteral(": ") + captions.join(QStringLiteral(", "));
        }
    EXPECT_EQ(QStringList({"Banka İşlemleri: Gelen Havale / Eft, Gönderilen Havale / Eft, Kredi Kartı İle Tahsilat, "
                           "Kredi Kartı İle Ödeme",
                           "Kasa İşlemleri: Nakit Tahsilat, Nakit Ödeme"}),
              menus);
    // The passive account's question answered Cancel: no voucher opens.
    confirmAnswer = false;
    QTest::keyClick(main.get(), Qt::Key_7, Qt::ControlModifier);
    EXPECT_EQ(QStringList{QStringLiteral("Bu Carinin Hesap Durumu \"Pasif\". Devam Edilsin Mi?")}, messages);
}

TEST_F(PlaceTabsTest, TheFourReportsPrintEveryRowWithTheirSums)
{
    struct Case {
        const char* what;
        Ledger ledger;
        bool place;
        QString title, heading;
        QStringList first; // the first row
        int rows;
        QStringList sums;
    };
    // The one-place reports list the three place-1 rows, with sums 1284.75 and 20. The movement
    // reports list today's three rows of both places, with a place-name column, sums 55.25 and 20,
    // and row 2 ("Çek Tahsilat") first.
    const Case cases[] = {
        {"cash box", Ledger::Cash, true, "KASA HESABI", "MERKEZ",
         {"1", "18.05.2026", "Giriş", "AÇILIŞ", "1.234,50 ₺", ""}, 3, {"1.284,75 ₺", "20,00 ₺"}},
        {"bank account", Ledger::Bank, true, "BANKA HESABI", "MERKEZ",
         {"1", "18.05.2026", "Giriş", "AÇILIŞ", "1.234,50 ₺", ""}, 3, {"1.284,75 ₺", "20,00 ₺"}},
        {"cash movements", Ledger::Cash, false, "KASA HAREKETLER", "KASA HAREKETLER",
         {"20.05.2026", "Çek Tahsilat", "MERKEZ", "ALİ VELİ", "50,25 ₺", ""}, 3, {"55,25 ₺", "20,00 ₺"}},
        {"bank movements", Ledger::Bank, false, "BANKA HAREKETLER", "BANKA HAREKETLER",
         {"20.05.2026", "Çek Tahsilat", "MERKEZ", "ALİ VELİ", "50,25 ₺", ""}, 3, {"55,25 ₺", "20,00 ₺"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Selects the side by its position in sides: cash at 0, bank at 1.
        const Side& s = sides[c.ledger == Ledger::Cash ? 0 : 1];
        PlaceTab& t = c.place ? show(s) : showAll(s);
        ListTab* list = c.place ? t.place : t.all;
        const ListReport report = list->buildReport();
        EXPECT_EQ(c.title, report.title);
        EXPECT_EQ(c.heading, report.heading);
        ASSERT_EQ(size_t(c.rows), report.rows.size());
        EXPECT_EQ(c.first, report.rows[0]);
        ASSERT_EQ(2u, report.footer.size());
        EXPECT_EQ(c.sums, QStringList({report.footer[0].text, report.footer[1].text}));
        // The PDF is written into the test's home folder. A size over 1000 bytes is taken as a
        // sign that content was printed.
        const QString pdf = m_home.filePath(QStringLiteral("rapor.pdf"));
        ASSERT_TRUE(printListReportToPdf(report, pdf));
        EXPECT_GT(QFileInfo(pdf).size(), 1000);

        // Ctrl+R previews it; the one-place list keeps its go-to buttons
        // still meanwhile.
        int previews = 0;
        // While the preview is open, ledgerPrinting is true only for the one-place list; once the
        // preview is rejected it is false again and printing stays enabled.
        whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            ++previews;
            EXPECT_EQ(c.title, d.windowTitle());
            EXPECT_EQ(c.place, t.ledgerPrinting);
            d.reject();
        });
        QTest::keyClick(main.get(), Qt::Key_R, Qt::ControlModifier);
        EXPECT_EQ(1, previews);
        EXPECT_FALSE(t.ledgerPrinting);
        EXPECT_TRUE(list->printAction->isEnabled());
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}
