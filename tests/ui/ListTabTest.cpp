// The list pattern of the main window, on a small list of the test's own
// over the cash boxes: lazy loading, the refresh, kept searches, the search
// guard, totals over every row, the list report, the keys and closing.

#include "app/MainWindowFixture.h"

#include "reports/ListReportPrinter.h"
#include "store/BackgroundReader.h"
#include "store/Posting.h"
#include "ui/KeyDispatcher.h"
#include "ui/Layouts.h"
#include "ui/ListTab.h"
#include "ui/NotificationPopup.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// The cash boxes, searched by name ("Başında": the name starts with the text).
ListSpec cashBoxList()
{
    ListSpec definition;
    definition.name = QStringLiteral("TestKasa");
    definition.gridSection = QStringLiteral("TKGrd");
    // Model column 2 is Giren, the money column that the width tests measure.
    definition.columns = {{"ID", QStringLiteral("Kasa No"), ColumnFormat::Integer},
                    {"KasaAdi", QStringLiteral("Kasa Adı"), ColumnFormat::Text},
                    {"Giren", QStringLiteral("Giren"), ColumnFormat::Money}};
    // The list with no search: the whole table.
    definition.base = [] { return BoundSql{QStringLiteral("select * from Kasa"), {}}; };
    // Empty text returns no statement, meaning the base list. Any other text becomes a prefix
    // match that is bound as :p and never spliced into the SQL text, which the search guard test
    // checks.
    definition.filter = [](const ListFilter& f) -> std::optional<BoundSql> {
        if (f.text.isEmpty())
            return std::nullopt;
        return BoundSql{QStringLiteral("select * from Kasa where KasaAdi like :p"), {{":p", f.text + "%"}}};
    };
    ListReportSpec report;
    report.title = report.heading = QStringLiteral("KASALAR");
    report.columns = {{QStringLiteral("Kasa No"), "ID", ColumnFormat::Integer, 1},
                      {QStringLiteral("Kasa Adı"), "KasaAdi", ColumnFormat::Text, 2},
                      {QStringLiteral("Giren"), "Giren", ColumnFormat::Money, 1}};
    // The report sum and the window totals both add Giren over every row of the list, not just the
    // rows held.
    report.sums = {{QStringLiteral("Toplam Giren ="), "Giren"}};
    report.rowCount = true;
    definition.report = report;
    definition.totals = {{QStringLiteral("Toplam Giren ="), "Giren"}};
    return definition;
}

class ListFrame : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        // Boxes 2..301, 1.50 in each; box 1 "KASA1" has none.
        makeCompanyFile([](Database& db) {
            Query q = db.query("insert into Kasa (KasaAdi,Giren) values (:KasaAdi,:Giren)");
            for (int i = 2; i <= 301; ++i) {
                q.bind(":KasaAdi", QStringLiteral("KUTU%1").arg(i, 3, 10, QLatin1Char('0')));
                q.bind(":Giren", Money::fromParts(1, 50));
                q.exec();
            }
        });
        // installLists is set before start(), so addList runs while the window starts up and list
        // points at the tab's ListTab.
        installLists = [this](TForm1& m) { list = m.addList(TForm1::TabKasa, listDefinition()); };
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started);
        // Messages from startup are dropped, so each test sees only its own.
        messages.clear();
    }

    // The list under test.
    virtual ListSpec listDefinition() { return cashBoxList(); }

    // Runs the SQL as a posting, the change the window announces to its lists. A bare exec is not
    // announced, as the first test shows.
    void post(const char* sql)
    {
        runPosting(*main->session().db(), [&] { main->session().db()->exec(sql); });
    }

    std::unique_ptr<TForm1> main;
    ListTab* list = nullptr;
};

} // namespace

// The tab must read nothing until its first visit, and afterwards reload only when a posting has
// marked it stale.
TEST_F(ListFrame, AListLoadsOnItsFirstVisitAndAgainOnlyWhenStale)
{
    EXPECT_TRUE(list->stale);
    EXPECT_FALSE(list->model()->isOpen()) << "not loaded at start";

    main->showMainTab(TForm1::TabKasa);
    EXPECT_EQ(list, main->ActiveList);
    EXPECT_FALSE(list->stale);
    // countAll still sees all 301 rows while only the first page is held.
    EXPECT_EQ(ListModel::PageSize, list->model()->rowCount()) << "the first page only";
    EXPECT_EQ(301, list->model()->countAll());

    // A change that is no posting is not announced: coming back does not
    // reload.
    main->session().db()->exec("delete from Kasa where ID>250");
    main->showMainTab(TForm1::TabFatura);
    main->showMainTab(TForm1::TabKasa);
    EXPECT_EQ(ListModel::PageSize, list->model()->rowCount());

    // A posting committed while another tab shows marks it stale; the next
    // visit reloads.
    main->showMainTab(TForm1::TabFatura);
    // Deletes everything but box 1 while another tab shows. The revisit must then hold that single
    // row.
    post("delete from Kasa where ID>1");
    EXPECT_TRUE(list->stale);
    main->showMainTab(TForm1::TabKasa);
    EXPECT_EQ(1, list->model()->rowCount());
}

TEST_F(ListFrame, ACommittedPostingShowsInTheOpenListAtOnce)
{
    main->showMainTab(TForm1::TabKasa);
    ASSERT_TRUE(list->selectId(250));
    // Rows held around the current one, looked at without moving the list.
    auto nameOf = [this](qint64 id) {
        // heldRow gives -1 for an ID outside the window. nameOf reports that instead of moving the
        // list.
        const int row = list->model()->heldRow(id);
        return row < 0 ? QStringLiteral("(not held)") : list->model()->value(row, "KasaAdi").toString();
    };
    ASSERT_EQ(QStringLiteral("KUTU249"), nameOf(249)) << "read into the list";
    // Two statements in one posting: one renames a held row, the other adds a row that gets ID 302
    // next to the 301 existing ones.
    post("update Kasa set KasaAdi='DEĞİŞTİ' where ID=249; insert into Kasa (KasaAdi,Giren) values ('YENİ KASA',7)");
    EXPECT_EQ(250, list->currentId()) << "on the same row";
    EXPECT_EQ(QStringLiteral("DEĞİŞTİ"), nameOf(249)) << "the rows were read again";
    EXPECT_EQ(QStringLiteral("YENİ KASA"), nameOf(302)) << "the new row is in the list";

    // A posting that fails changes nothing and is not announced.
    list->selectId(2);
    // The throw inside runPosting undoes the delete and passes out of it. The count therefore
    // stays at 302 (301 plus the new row) and the current row stays on box 2.
    EXPECT_THROW(runPosting(*main->session().db(), [&] {
                     main->session().db()->exec("delete from Kasa where ID=2");
                     throw std::runtime_error("stopped");
                 }),
                 std::runtime_error);
    EXPECT_EQ(302, list->model()->countAll());
    EXPECT_EQ(2, list->currentId());
}

TEST_F(ListFrame, TheRefreshKeepsTheSelectedRowBeyondTheFirstPage)
{
    main->showMainTab(TForm1::TabKasa);
    ASSERT_TRUE(list->selectId(250));
    post("update Kasa set KasaAdi='YENİ' where ID=250");
    // The tab is the one shown, so the refresh reopens it on the current ID instead of marking it
    // stale.
    main->RefreshViews();
    EXPECT_FALSE(list->stale) << "the visible list is reopened, not marked";
    EXPECT_EQ(250, list->currentId());
    EXPECT_EQ(QVariant("YENİ"), list->model()->value(list->currentRow(), "KasaAdi"));
}

TEST_F(ListFrame, TheKeysWalkTheWholeListBeyondTheRowsHeld)
{
    main->showMainTab(TForm1::TabKasa);
    ListGrid* grid = list->grid();
    grid->setFocus();
    // Ctrl+End must reach the list's last row, which leaves only the last page held.
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(301, list->currentId()) << "Ctrl+End: the last row of the list";
    ASSERT_TRUE(list->model()->canFetchPrevious()) << "only the last page is held";
    // 250 steps up from box 301 must land on box 51 (301 - 250), which needs each Up to read
    // earlier rows in when it passes the top of the window.
    for (int i = 0; i < 250; ++i)
        QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(51, list->currentId()) << "Up goes on past the first row held";
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(1, list->currentId()) << "Ctrl+Home: the first row";
    // Up on the list's first row stays on it.
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(1, list->currentId());
}

namespace {

// The cash-box list with the first and last row items, its menu only over
// rows.
class MenuFrame : public ListFrame {
protected:
    ListSpec listDefinition() override
    {
        ListSpec definition = cashBoxList();
        // firstLastRows adds the first/last row actions. popupOpens = hasRows lets the popup open
        // only when the list has rows.
        definition.firstLastRows = true;
        definition.popupOpens = ListTab::hasRows;
        return definition;
    }
};

} // namespace

TEST_F(MenuFrame, FirstAndLastRowOfTheWholeListFromTheMenuAndPgUpPgDnInTheGrid)
{
    main->showMainTab(TForm1::TabKasa);
    ASSERT_TRUE(list->firstRowAction && list->lastRowAction);
    EXPECT_EQ(QStringLiteral("İlk Satıra Git"), list->firstRowAction->text());
    EXPECT_EQ(QKeySequence(Qt::Key_PageUp), list->firstRowAction->shortcut());
    EXPECT_EQ(QStringLiteral("Son Satıra Git"), list->lastRowAction->text());
    EXPECT_EQ(QKeySequence(Qt::Key_PageDown), list->lastRowAction->shortcut());
    EXPECT_TRUE(list->popup->actions().contains(list->firstRowAction));

    // The actions work on the whole list, not just the held rows.
    list->lastRowAction->trigger();
    EXPECT_EQ(301, list->currentId()) << "beyond the first page held";
    list->firstRowAction->trigger();
    EXPECT_EQ(1, list->currentId());

    // The keys, in the grid of the window on the screen.
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    ListGrid* grid = list->grid();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_PageDown);
    EXPECT_EQ(301, list->currentId());
    QTest::keyClick(grid, Qt::Key_PageUp);
    EXPECT_EQ(1, list->currentId());
    // Any reported error would appear in messages, so an empty list means the keys raised none.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(MenuFrame, ThePopupMenuOpensOnlyOverRows)
{
    main->showMainTab(TForm1::TabKasa);
    // Emitting the signal directly stands for a right click at that point of the grid.
    emit list->grid()->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(list->popup->isVisible());
    list->popup->hide();

    // Every name starts with "KASA" or "KUTU", so this prefix empties the list.
    list->searchBox->setText(QStringLiteral("YOK"));
    ASSERT_TRUE(settled(list->searchRunner()));
    ASSERT_EQ(0, list->model()->rowCount());
    emit list->grid()->customContextMenuRequested(QPoint(5, 5));
    EXPECT_FALSE(list->popup->isVisible());
    // The keys do nothing either.
    list->lastRowAction->trigger();
    EXPECT_EQ(-1, list->currentRow());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(ListFrame, AKeptSearchRunsAgainAfterTheRefresh)
{
    main->showMainTab(TForm1::TabKasa);
    // The prefix "KUTU01" matches KUTU010 to KUTU019, so 10 rows.
    list->searchBox->setText("KUTU01");
    ASSERT_TRUE(settled(list->searchRunner()));
    EXPECT_TRUE(list->filterInEffect());
    EXPECT_EQ(10, list->model()->rowCount()); // KUTU010 .. KUTU019
    list->setKeepSearch(true);

    // The new name also matches the kept search, so rerunning the search gives 11 rows.
    post("insert into Kasa (KasaAdi) values ('KUTU01X')");
    main->showMainTab(TForm1::TabFatura);
    main->RefreshViews();
    EXPECT_EQ(11, list->model()->rowCount()) << "the kept search ran again";
    EXPECT_TRUE(list->keepSearch());

    // Ticked without a search in effect: the box is unticked.
    main->showMainTab(TForm1::TabKasa);
    // reload drops the search. With the box still ticked but no search in effect, the next refresh
    // unticks it.
    list->reload();
    main->RefreshViews();
    EXPECT_FALSE(list->keepSearch());

    // A ticked box keeps the list from reloading on entry.
    list->searchBox->setText("KUTU30");
    ASSERT_TRUE(settled(list->searchRunner()));
    list->setKeepSearch(true);
    // stale is forced, but the ticked box keeps the tab from reloading on entry. The two rows of
    // the "KUTU30" search therefore remain.
    list->stale = true;
    main->showMainTab(TForm1::TabFatura);
    main->showMainTab(TForm1::TabKasa);
    EXPECT_EQ(2, list->model()->rowCount()) << "KUTU300, KUTU301";
}

TEST_F(ListFrame, TheSearchGuardAndTypedTextAsAValue)
{
    main->showMainTab(TForm1::TabKasa);
    // The apostrophe is refused with a message, and the box is emptied.
    list->searchBox->setText("KU'TU");
    EXPECT_EQ(QStringList({"Uyumsuz."}), messages);
    EXPECT_TRUE(list->searchBox->text().isEmpty());
    EXPECT_FALSE(list->filterInEffect());

    messages.clear();
    // 181 characters are refused silently, while 180 stay in the box, so 180 is the longest text
    // accepted.
    list->searchBox->setText(QString(181, 'K'));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(list->searchBox->text().isEmpty());
    list->searchBox->setText(QString(180, 'K'));
    EXPECT_EQ(180, list->searchBox->text().size());

    // Quotes that reach the filter (as from a paste) are a value: they find
    // nothing and change no statement.
    for (const char* typed : {"x\" or 1=1 --", "KUTU0' or '1'='1", "%' --"}) {
        SCOPED_TRACE(typed);
        // Calling the filter directly skips the box's guard. The statement must not contain the
        // typed text, and the bound value matches no name.
        std::optional<BoundSql> bound = list->definition().filter(ListFilter{{}, typed, {}, {}});
        ASSERT_TRUE(bound);
        EXPECT_FALSE(bound->sql.contains(QString::fromUtf8(typed)));
        list->model()->setQuery(*bound);
        EXPECT_EQ(0, list->model()->rowCount());
    }
    EXPECT_EQ(301, main->session().db()->scalarInt("select count(*) from Kasa")) << "the table is still whole";
}

// Sum and report read every row of the list, not only the first page held.
TEST_F(ListFrame, TotalsAndTheReportCoverEveryRow)
{
    main->showMainTab(TForm1::TabKasa);
    EXPECT_FALSE(list->totalsShown());
    list->sum();
    ASSERT_TRUE(list->totalsShown());
    // Box 1 has no amount, so the total is 300 × 1,50 = 450,00.
    EXPECT_EQ(QStringList({"450,00 ₺"}), list->totalsTexts()) << "300 x 1,50 over more than one page";
    list->reload();
    EXPECT_FALSE(list->totalsShown()) << "a reload hides the totals";

    const ListReport report = list->buildReport();
    ASSERT_EQ(301u, report.rows.size());
    // Box 1's missing amount prints as an empty cell.
    EXPECT_EQ(QStringList({"1", "KASA1", ""}), report.rows.front());
    EXPECT_EQ(QStringList({"301", "KUTU301", "1,50 ₺"}), report.rows.back());
    ASSERT_EQ(1u, report.footer.size());
    EXPECT_EQ(QStringLiteral("450,00 ₺"), report.footer[0].text);
    QTemporaryDir dir;
    EXPECT_TRUE(printListReportToPdf(report, dir.filePath("kasa.pdf")));

    // The print button previews; without the printing right nothing happens.
    int previews = 0;
    // The modal handler stands in for the preview dialog and counts how often it would open.
    SetModalHandler([&](QDialog&) {
        ++previews;
        return int(QDialog::Accepted);
    });
    list->print();
    EXPECT_EQ(1, previews);
    // Setting Rapor to "0" removes the printing right, so print must not open a preview.
    main->session().currentUser().Rapor = "0";
    list->print();
    EXPECT_EQ(1, previews);
}

TEST_F(ListFrame, KeysOfTheListAndOfTheWindow)
{
    main->showMainTab(TForm1::TabKasa);
    EXPECT_EQ(QStringLiteral("TestKasa"), main->keyContext());
    // Keys go to whichever widget has focus, or to the window itself if none does.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : main.get();
    QTest::keyClick(target, Qt::Key_Space, Qt::ControlModifier);
    // Ctrl+Space must report "301", which matches the row count of the list.
    EXPECT_EQ(QStringList({"301"}), messages);

    QTest::keyClick(target, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(list->totalsShown());
}

TEST_F(ListFrame, ClosingAsksUnlessSwitchedOffOrQuickExit)
{
    main->show();
    // With confirmAnswer false, the closing question is answered with Cancel.
    confirmAnswer = false;
    main->close();
    EXPECT_EQ(QStringList({"Kapatılsın mı? (Hızlı Çıkış -> Ctrl+Q)"}), messages);
    EXPECT_TRUE(main->isVisible()) << "Cancel keeps the program open";
    EXPECT_NE(nullptr, main->session().db());

    messages.clear();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : main.get();
    // Ctrl+Q closes without asking.
    QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(messages.isEmpty()) << "Ctrl+Q asks nothing";
    EXPECT_FALSE(main->isVisible());
    // The window geometry is written at exit.
    EXPECT_GT(main->session().ini().ReadSettingInt("Frm1", "Width", 0), 0);
}

TEST_F(ListFrame, ColumnsStartWideEnoughForTheirValuesAndTheResetReturnsThere)
{
    main->showMainTab(TForm1::TabKasa);
    // The widths are measured in 9-point type, the grid font size that the exit test expects to be
    // written under "F".
    QFont font = list->grid()->font();
    font.setPointSize(9);
    const QFontMetrics metrics(font);
    const int money = list->grid()->columnWidth(2);
    // The money column must fit a nine-digit amount followed by the currency text from settings.
    EXPECT_GE(money, metrics.horizontalAdvance(QStringLiteral("999.999.999,99 ") +
                                               main->session().settings().ParaBirimi))
        << "an amount of nine digits is read whole";
    EXPECT_GE(list->grid()->columnWidth(1), 100);

    // A width the person sets is kept; "Kolonları Sıfırla" goes back.
    list->grid()->setColumnWidth(2, 40);
    list->reload();
    EXPECT_EQ(40, list->grid()->columnWidth(2));
    // The reset must bring back the width computed at first load, not the 40 set by hand.
    list->layoutState().reset(list->grid());
    EXPECT_EQ(money, list->grid()->columnWidth(2));
}

TEST_F(ListFrame, OnlyChangedGridLayoutsAreWrittenAtExit)
{
    main->showMainTab(TForm1::TabKasa);
    // KSR/S set to 0 switches the closing question off, so close() goes ahead without asking.
    main->session().ini().WriteSettingInt("KSR", "S", 0);
    // The reset marks this grid's layout as changed, which is why only TKGrd should be written at
    // exit.
    list->layoutState().reset(list->grid());
    main->close();
    EXPECT_TRUE(messages.isEmpty()) << "KSR/S 0: no question";
    EXPECT_EQ(9, main->session().ini().ReadSettingInt("TKGrd", "F", -1));
    EXPECT_EQ(list->grid()->columnWidth(2), main->session().ini().ReadSettingInt("TKGrd", "2", -1));
    EXPECT_EQ(-1, main->session().ini().ReadSettingInt("FTRGrd", "F", -1)) << "an untouched grid is not written";
}

TEST_F(ListFrame, TheMondayReindexRepairsAnOlderFile)
{
    // Drops three tables through a posting, leaving a file that lacks them.
    post("drop table KampanyaData; drop table Kampanya; drop table HSKisayol;");
    main->session().ini().WriteSettingInt("KSR", "S", 0);
    // today is replaced so that closing takes the Monday path, which must recreate the dropped
    // tables. The checks reopen the file after close.
    main->session().today = [] { return QDate(2026, 12, 14); }; // a Monday
    const QString path = main->session().companyFilePath();
    main->close();
    auto db = Database::open(path);
    EXPECT_TRUE(db->tableExists("Kampanya"));
    EXPECT_TRUE(db->tableExists("KampanyaData"));
    EXPECT_TRUE(db->tableExists("HSKisayol"));
    EXPECT_EQ(1, db->scalarInt("select count(*) from Sirket"));
}

TEST_F(ListFrame, ARestartStartsANewCopyOnlyWhenTheCloseGoesOn)
{
    std::vector<QStringList> started;
    // startDetached is replaced so the test records the new copy's arguments instead of starting a
    // process.
    main->session().startDetached = [&](const QString&, const QStringList& arguments) {
        started.push_back(arguments);
        return true;
    };
    confirmAnswer = false;
    main->RestartProgram();
    EXPECT_TRUE(started.empty()) << "a cancelled close restarts nothing";
    confirmAnswer = true;
    main->RestartProgram();
    ASSERT_EQ(1u, started.size());
    EXPECT_TRUE(started[0].contains("--wait-lock")) << "the new copy waits for this one's lock";
}

TEST_F(ListFrame, ANewNotificationReplacesTheShownOneAndItsCountdown)
{
    main->show();
    // The second notification must replace the first one's text and restart its countdown.
    main->ShowTimedNotification(4000, "SIRALAMA", "Ünvan'a göre");
    main->ShowTimedNotification(4000, QString(), "Otomatik Yedekleme Başarılı.");
    NotificationPopup* popup = main->notification();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(QStringLiteral("Otomatik Yedekleme Başarılı."), popup->text());
    EXPECT_EQ(4000, popup->Timerpopup->interval());
    EXPECT_TRUE(popup->Timerpopup->isActive());
    // A 30 ms notification must be hidden once the 300 ms wait is over.
    main->ShowTimedNotification(30, "KISA", "kısa");
    QTest::qWait(300);
    EXPECT_FALSE(popup->isVisible()) << "hidden when its time is up";
}

TEST_F(ListFrame, TheHiddenChordsSwitchTheReportDiagnostics)
{
    main->show();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : main.get();
    // Home is held down across both Ctrl+Shift+Delete presses. Each press switches the diagnostics
    // and reports its new state.
    QTest::keyPress(target, Qt::Key_Home);
    QTest::keyClick(target, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(target, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyRelease(target, Qt::Key_Home);
    EXPECT_EQ(QStringList({"-1_gösteriyor", "0_gösterMiyor"}), messages);
    // Without Home held the same keys do nothing.
    messages.clear();
    QTest::keyClick(target, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ListFrame, ColumnWidthsStayWhenTheListIsLoadedAgain)
{
    main->showMainTab(TForm1::TabKasa);
    // The width set by hand must survive a reload, a search and a refresh.
    list->grid()->setColumnWidth(1, 250);
    list->reload();
    list->searchBox->setText("KUTU1");
    ASSERT_TRUE(settled(list->searchRunner()));
    main->RefreshViews();
    EXPECT_EQ(250, list->grid()->columnWidth(1));
}

// A stored amount no Money can hold shows as damaged in its cell; the totals
// and the report, whose sum takes it in, report an error instead of a number.
TEST_F(ListFrame, ADamagedAmountShowsAsDamagedAndTheTotalsReportAnError)
{
    // 1e16 is outside what Money holds, and lands on box 2, row 1 in ID order. Row 2 is box 3,
    // which still shows 1,50.
    post("update Kasa set Giren=1e16 where ID=2");
    ListModel& model = *list->model();
    // A colour rule that reads the amount, as the account list's does.
    model.setStyle([](const ListModel& m, int row, int, int role) -> QVariant {
        if (role != Qt::ForegroundRole)
            return QVariant();
        return Money::fromDouble(m.value(row, "Giren").toDouble()) < Money() ? QVariant(QColor(Qt::red)) : QVariant();
    });
    main->show();
    main->showMainTab(TForm1::TabKasa);
    // The repaint makes the grid ask for every visible cell, so the colour rule runs on the
    // damaged row.
    list->grid()->viewport()->repaint(); // the view asks for every shown cell

    EXPECT_EQ(QVariant(QStringLiteral("#HATA")), model.data(model.index(1, 2)));
    EXPECT_EQ(QVariant(QStringLiteral("1,50 ₺")), model.data(model.index(2, 2)));
    // The colour rule reads the damaged value without failing and gives no colour.
    EXPECT_EQ(QVariant(), model.data(model.index(1, 2), Qt::ForegroundRole));

    // Both sums include the damaged value and throw StoreError. sum() lets nothing escape and
    // simply shows no totals.
    EXPECT_THROW(model.sumMoney({"Giren"}), StoreError);
    EXPECT_THROW(list->buildReport(), StoreError);
    list->sum();
    EXPECT_FALSE(list->totalsShown());
}

namespace {

// The cash-box list, its searches written down as they run; "SONSUZ"
// searches without end until it is stopped. A posting waits at most 300 ms
// for the file: a search that kept it waiting would make it fail.
class SearchFrame : public ListFrame {
protected:
    void SetUp() override
    {
        ListFrame::SetUp();
        // With ReportShowFlag on, a reported error becomes a message that the tests can check.
        main->session().reporter().ReportShowFlag = true; // a reported error is a message
        main->showMainTab(TForm1::TabKasa);
    }

    ListSpec listDefinition() override
    {
        ListSpec definition = cashBoxList();
        // Records every text that reaches the filter. "SONSUZ" becomes a four-way cross join that
        // can match no row and keeps the reader busy, since with 301 rows it has 301⁴ combinations
        // to check.
        definition.filter = [this, filter = definition.filter](const ListFilter& f) -> std::optional<BoundSql> {
            searched << f.text;
            if (f.text == QLatin1String("SONSUZ"))
                return BoundSql{QStringLiteral("select k1.* from Kasa k1, Kasa k2, Kasa k3, Kasa k4 "
                                               "where k1.Giren + k2.Giren + k3.Giren + k4.Giren < 0"),
                                {}};
            return filter(f);
        };
        return definition;
    }

    QStringList shownNames() const
    {
        QStringList names;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            names << list->model()->value(row, "KasaAdi").toString();
        return names;
    }

    // Whether a connection reads the file: another program cannot take it
    // whole meanwhile.
    bool fileRead() const { return !test::FileLockHolder(companyFile(), "BEGIN EXCLUSIVE").held; }

    // Postings in these tests wait at most 300 ms for the file, so a search that held the file
    // longer would make them fail.
    test::BusyTimeout m_shortWait{300};
    QStringList searched;
};

} // namespace

TEST_F(SearchFrame, TextTypedFastIsSearchedOnceForTheLastText)
{
    QSignalSpy shown(list->searchRunner(), &SearchRunner::shown);
    // keyClicks types one key at a time. The filter must not run per key, only once for the final
    // text after the runner settles.
    QTest::keyClicks(list->searchBox, "KUTU01");
    EXPECT_TRUE(searched.isEmpty()) << "nothing searched at each key";
    EXPECT_EQ(ListModel::PageSize, list->model()->rowCount()) << "the list as it was meanwhile";
    ASSERT_TRUE(settled(list->searchRunner()));
    EXPECT_EQ(QStringList{"KUTU01"}, searched);
    EXPECT_EQ(1, shown.count());
    EXPECT_EQ(10, list->model()->rowCount()); // KUTU010 .. KUTU019
    EXPECT_TRUE(list->filterInEffect());
    // A finished search selects its first row.
    EXPECT_EQ(0, list->currentRow()) << "on its first row";
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(SearchFrame, TheRowsOfATextNoLongerInTheBoxAreNeverShown)
{
    QSignalSpy shown(list->searchRunner(), &SearchRunner::shown);
    BackgroundReader& reader = *main->session().reader();
    // The first text is read while the window does nothing: its rows wait
    // to be shown when the text changes.
    reader.pause();
    list->searchBox->setText("KUTU01");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !searched.isEmpty(); }));
    reader.resume();
    reader.waitUntilIdle();
    // Only the "KUTU02" result (KUTU020 to KUTU029) may be shown, and only once.
    list->searchBox->setText("KUTU02");
    ASSERT_TRUE(settled(list->searchRunner()));

    EXPECT_EQ(QStringList({"KUTU01", "KUTU02"}), searched);
    EXPECT_EQ(1, shown.count());
    const QStringList names = shownNames();
    EXPECT_EQ(10, names.size());
    EXPECT_TRUE(std::all_of(names.begin(), names.end(), [](const QString& n) { return n.startsWith("KUTU02"); }))
        << names.join(" ").toStdString();
}

TEST_F(SearchFrame, ARefusedTextIsRefusedAtOnceAndDropsTheSearchBefore)
{
    struct Case {
        const char* what;
        QString text;
        QStringList said;
    };
    const Case cases[] = {
        {"an apostrophe", QStringLiteral("KU'TU"), {QStringLiteral("Uyumsuz.")}},
        {"more than 180 characters", QString(181, QLatin1Char('K')), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        searched.clear();
        QSignalSpy shown(list->searchRunner(), &SearchRunner::shown);
        // A valid text followed at once by a refused one: the pending "KUTU01" search must be
        // dropped before it runs, and the list stays whole.
        list->searchBox->setText("KUTU01");
        list->searchBox->setText(c.text);
        EXPECT_EQ(c.said, messages);
        EXPECT_TRUE(list->searchBox->text().isEmpty());
        EXPECT_FALSE(list->filterInEffect());
        EXPECT_EQ(ListModel::PageSize, list->model()->rowCount()) << "the whole list";
        ASSERT_TRUE(settled(list->searchRunner()));
        EXPECT_FALSE(searched.contains("KUTU01"));
        EXPECT_EQ(0, shown.count());
        EXPECT_EQ(ListModel::PageSize, list->model()->rowCount());
    }
}

TEST_F(SearchFrame, APostingStopsALongSearchAndCommitsTheSearchRunsAgainAfter)
{
    // A first search opens the read connection: from then on only a search
    // reads the file beside the window.
    list->searchBox->setText("KUTU01");
    ASSERT_TRUE(settled(list->searchRunner()));
    // After the search settles, no connection holds the file open for reading.
    ASSERT_FALSE(fileRead());

    QSignalSpy shown(list->searchRunner(), &SearchRunner::shown);
    list->searchBox->setText("SONSUZ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return fileRead(); })) << "the search reads the file";
    // The posting must commit within the 300 ms wait while "SONSUZ" is reading, which requires the
    // running search to be stopped.
    EXPECT_NO_THROW(post("insert into Kasa (KasaAdi) values ('YENİ KASA')"));
    EXPECT_EQ(1, main->session().db()->scalarInt("select count(*) from Kasa where KasaAdi='YENİ KASA'"));

    // Its text is still in the box: it reads again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fileRead(); }));
    // The text is still in the box, so the search starts again after the commit and shows nothing
    // yet.
    EXPECT_TRUE(list->searchRunner()->isBusy());
    EXPECT_EQ(0, shown.count());

    list->searchBox->setText(QStringLiteral("YENİ"));
    ASSERT_TRUE(settled(list->searchRunner()));
    EXPECT_EQ(QStringList{"YENİ KASA"}, shownNames());
    EXPECT_TRUE(messages.isEmpty()) << "no error: " << messages.join(" | ").toStdString();
}
