// The account statement on the main window: opened from the account list,
// filtered, its row buttons, Ctrl+P, one movement shown and its report.

#include "app/MainWindowFixture.h"

#include "accounts/StatementRules.h"
#include "accounts/windows/AccountList.h"
#include "accounts/windows/StatementList.h"
#include "accounts/windows/StatementOperations.h"
#include "session/Session.h"
#include "ui/Gradient.h"
#include "ui/Layouts.h"
#include "ui/ListTab.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <algorithm>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// Fixture with two accounts. Account 1 has a debit due today, a credit with no due date, and an
// invoice row with document code 77 due tomorrow. Account 2 has one row. Both lists are installed,
// so F5 and the menus can move between them.
class StatementListTest : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        // Due dates are set relative to the day of the run, so rows 1 and 3 get the same colours
        // on any day.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
        makeCompanyFile([&](Database& db) {
            db.exec("insert into Cari (ID,Unvan,Gsm,il,Hesap,Borc,Alacak,Bakiye) values "
                    "(1,'ALİ VELİ','5321112233','İZMİR','Aktif',250.25,100,150.25),"
                    "(2,'BERK GIDA',NULL,NULL,'Aktif',10,0,10)");
            Query q = db.query("insert into Data (ID,CariID,Tarih,Tur,Aciklama,Borc,Alacak,VadeTarihi,FistKod) values "
                               "(1,1,'2026-01-05','Borç Dekontu','KİRA OCAK',100,NULL,:Today,NULL),"
                               "(2,1,'2026-02-05','Tahsilat Dekontu','KİRA ŞUBAT',NULL,100,NULL,NULL),"
                               "(3,1,'2026-03-05','Satış Faturası','FATURA',150.25,NULL,:Tomorrow,77),"
                               "(4,2,'2026-03-06','Borç Dekontu','BERK',10,NULL,NULL,NULL)");
            // The insert is prepared with named placeholders, and the two dates are bound before
            // it runs.
            q.bind(":Today", today).bind(":Tomorrow", tomorrow).exec();
        });
        // The links are global. They are cleared here and in TearDown, so recording lambdas from
        // one test never reach the next.
        AccountStatementLinks() = {};
        AccountStatementLinks().goToInvoice = [this](qint64 kod) { opened << QStringLiteral("fatura %1").arg(kod); };
        AccountStatementLinks().openAccountSummary = [this](qint64 id) {
            opened << QStringLiteral("özet %1").arg(id);
        };
        // start() calls installLists before FormCreate, so both lists exist when the window builds
        // its tabs and keys.
        installLists = [this](TForm1& m) {
            accounts = InstallAccountList(m);
            statement = InstallAccountStatement(m);
        };
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started);
        main->show();
        main->showMainTab(TForm1::TabCari);
        // Startup messages are dropped so each test sees only its own.
        messages.clear();
    }
    void TearDown() override
    {
        main.reset();
        AccountStatementLinks() = {};
        Startup::TearDown();
    }

    // The IDs are sorted, so the comparisons do not depend on the grid's sort order.
    QList<qint64> shownIds() const
    {
        QList<qint64> ids;
        for (int row = 0; row < statement->model()->rowCount(); ++row)
            ids << statement->model()->idAt(row);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The key goes to the focused widget when it belongs to the main window, so shortcuts see the
    // same context they would on screen. Otherwise it goes to the window itself.
    void press(QKeyCombination key)
    {
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = focus && focus->window() == main.get() ? focus : main.get();
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }

    // Matches the full action text, & mnemonic included. Returns null when no action has that
    // text.
    QAction* item(QMenu* menu, const QString& text) const
    {
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    // The statement of account `id` opened by F5 on the account list.
    void openStatementOf(qint64 id)
    {
        accounts->selectId(id);
        accounts->grid()->setFocus();
        // F5 opens the statement only from the account list's key context, so the context is
        // checked first.
        ASSERT_EQ(QString::fromLatin1(AccountListName), main->keyContext());
        press(QKeyCombination(Qt::Key_F5));
        // The switch can arrive after the key event, so the test waits for it for up to two
        // seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->activeList() == statement; }, 2000));
    }

    std::unique_ptr<TForm1> main;
    ListTab* accounts = nullptr;
    ListTab* statement = nullptr;
    QStringList opened;
};

} // namespace

TEST_F(StatementListTest, OpensOnTheCurrentAccountFromTheAccountList)
{
    openStatementOf(2);
    EXPECT_TRUE(AccountStatementShown(*main));
    EXPECT_EQ(QList<qint64>({4}), shownIds());
    EXPECT_TRUE(main->windowTitle().endsWith(QStringLiteral(" - BERK GIDA")));

    // Another account: the statement follows it, by the menu item too.
    accounts->showSubTab();
    accounts->selectId(1);
    // Selecting another account only marks the statement stale; it is not reloaded until it is
    // opened again.
    EXPECT_TRUE(statement->stale);
    QAction* open = item(accounts->popup, QStringLiteral("Cari'nin Hesabını &Aç"));
    ASSERT_NE(nullptr, open);
    open->trigger();
    // Opening through the menu loads account 1's rows 1 to 3 with no filter, which leaves Show All
    // disabled.
    EXPECT_EQ(QList<qint64>({1, 2, 3}), shownIds());
    EXPECT_FALSE(statement->filterInEffect());
    EXPECT_FALSE(statement->showAllAction->isEnabled());

    // F5 on the statement goes back to the account list.
    statement->grid()->setFocus();
    press(QKeyCombination(Qt::Key_F5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->activeList() == accounts; }, 2000));
}

TEST_F(StatementListTest, TypedFilterIsBoundAndShowAllBringsBackEveryRow)
{
    openStatementOf(1);
    // "KİRA" matches the descriptions of rows 1 and 2. The search runs in the background, so the
    // test waits for it to settle.
    typeKeys(statement->searchBox, QStringLiteral("KİRA"));
    ASSERT_TRUE(settled(statement->searchRunner()));
    EXPECT_EQ(QList<qint64>({1, 2}), shownIds());
    // The kind box narrows the typed filter further: only row 2 is a collection.
    statement->comboBoxes[0]->setCurrentText(StatementKind::Tahsilat);
    EXPECT_EQ(QList<qint64>({2}), shownIds());
    EXPECT_TRUE(statement->filterInEffect());
    EXPECT_TRUE(statement->showAllAction->isEnabled());
    EXPECT_EQ(QStringLiteral("Bütün Kayıtları Göster"), statement->showAllAction->toolTip());

    // An apostrophe is refused and empties the box; the kind stays.
    typeKeys(statement->searchBox, QStringLiteral("'"));
    ASSERT_TRUE(settled(statement->searchRunner()));
    EXPECT_EQ(QStringList({"Uyumsuz."}), messages);
    EXPECT_TRUE(statement->searchBox->text().isEmpty());
    EXPECT_EQ(QList<qint64>({2}), shownIds());

    // Shift+2 never reaches the box.
    statement->searchBox->setFocus();
    QTest::keyClick(statement->searchBox, Qt::Key_2, Qt::ShiftModifier);
    EXPECT_TRUE(statement->searchBox->text().isEmpty());

    // Show All clears both the text and the kind filter. Row 2 stays current.
    statement->showAllAction->trigger();
    EXPECT_EQ(QList<qint64>({1, 2, 3}), shownIds());
    EXPECT_EQ(2, statement->currentId());
    EXPECT_EQ(StatementKind::All, statement->comboBoxes[0]->currentText());
}

TEST_F(StatementListTest, RowColoursAndButtonsFollowTheRowAndItsLinks)
{
    openStatementOf(1);
    ListModel& model = *statement->model();
    // Cells are looked up by ID, because the grid row that holds an ID depends on the sort.
    auto background = [&](qint64 id, int column) {
        return model.data(model.index(model.heldRow(id), column), Qt::BackgroundRole);
    };
    EXPECT_EQ(QVariant(fromWindowsColor(0xC184FF)), background(1, 3)); // due today
    // An uncoloured cell must return an empty variant, not a colour.
    EXPECT_EQ(QVariant(), background(2, 3));                            // no due date
    EXPECT_EQ(QVariant(fromWindowsColor(0x00FF00)), background(3, 3)); // due tomorrow
    EXPECT_EQ(QVariant(fromWindowsColor(0xBFFFFF)), background(3, 0)); // a document's number

    QAction* goToInvoice = item(statement->popup, QStringLiteral("İlgili Fatura Kaydına Git"));
    ASSERT_NE(nullptr, goToInvoice);
    QAction* settleItem = item(statement->popup, StatementSettle::Collect);
    ASSERT_NE(nullptr, settleItem);

    statement->selectId(1);
    // Row 1 has no document code: the settle item is visible and the go-to is disabled. Row 3 with
    // code 77 shows the opposite.
    EXPECT_TRUE(settleItem->isVisible());
    EXPECT_FALSE(goToInvoice->isEnabled());

    statement->selectId(3);
    EXPECT_FALSE(settleItem->isVisible());
    EXPECT_TRUE(goToInvoice->isEnabled());
    statement->grid()->setFocus();
    // Ctrl+G hands the link the row's document code 77, not its ID 3.
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_G));
    EXPECT_EQ(QStringList({"fatura 77"}), opened);

    // Without its link the go-to stays disabled.
    AccountStatementLinks().goToInvoice = nullptr;
    // The action state is set when a row is selected. Moving away and back re-evaluates it, and
    // with the link now null the go-to stays disabled.
    statement->selectId(2);
    statement->selectId(3);
    EXPECT_FALSE(goToInvoice->isEnabled());
}

TEST_F(StatementListTest, CtrlPChecksThenOpensTheSummaryOfTheAccount)
{
    openStatementOf(1);
    statement->grid()->setFocus();
    // With Rapor "0" the first Ctrl+P opens nothing. The same press after setting "1" opens
    // account 1's summary, so the permission is read on each press.
    main->session().currentUser().Rapor = QStringLiteral("0");
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_P));
    EXPECT_TRUE(opened.isEmpty());
    main->session().currentUser().Rapor = QStringLiteral("1");
    press(QKeyCombination(Qt::ControlModifier, Qt::Key_P));
    EXPECT_EQ(QStringList({"özet 1"}), opened);
}

TEST_F(StatementListTest, GoToMovementShowsOneRowThenEveryRowOnIt)
{
    openStatementOf(2);
    // Account 2's statement is open, but the call asks for row 2 of account 1. The statement
    // switches to account 1 with only that row, and the account list follows.
    GoToMovement(*main, 2, 1, QStringLiteral("ALİ VELİ"));
    EXPECT_TRUE(AccountStatementShown(*main));
    EXPECT_EQ(QList<qint64>({2}), shownIds());
    EXPECT_EQ(1, accounts->currentId());
    EXPECT_TRUE(statement->showAllAction->isEnabled());
    statement->showAllAction->trigger();
    // Show All brings back all three rows and keeps row 2 current.
    EXPECT_EQ(QList<qint64>({1, 2, 3}), shownIds());
    EXPECT_EQ(2, statement->currentId());
}

TEST_F(StatementListTest, ReportHoldsTheAccountItsRowsAndSums)
{
    openStatementOf(1);
    const ListReport report = statement->buildReport();
    // Amounts are compared as display text in the company's currency, so the test does not depend
    // on how that currency is written.
    const QString currency = main->session().settings().ParaBirimi;
    EXPECT_EQ(QStringLiteral("CARİ HESAP HAREKETLERİ"), report.heading);
    ASSERT_GE(report.infoLines.size(), 2u);
    EXPECT_EQ(QStringLiteral("ALİ VELİ"), report.infoLines[0].value);
    EXPECT_EQ(QStringLiteral("5321112233"), report.infoLines[1].value);
    ASSERT_EQ(3u, report.rows.size());
    EXPECT_TRUE(report.showRowCount);
    QStringList amounts;
    for (const QStringList& row : report.rows)
        amounts << row[3] + QLatin1Char('|') + row[4];
    EXPECT_TRUE(amounts.contains(Money::fromParts(150, 25).toDisplay(currency) + QLatin1Char('|')));
    ASSERT_EQ(3u, report.footer.size());
    // Footer: debit 100 + 150.25 = 250.25, credit 100, and debit minus credit 250.25 − 100 =
    // 150.25.
    EXPECT_EQ(Money::fromParts(250, 25).toDisplay(currency), report.footer[0].text);
    EXPECT_EQ(Money::fromParts(100, 0).toDisplay(currency), report.footer[1].text);
    EXPECT_EQ(QStringLiteral("Borç - Alacak ="), report.footer[2].caption);
    EXPECT_EQ(Money::fromParts(150, 25).toDisplay(currency), report.footer[2].text);
    // The displayed amount uses a comma as its decimal separator.
    EXPECT_TRUE(report.footer[2].text.contains(QStringLiteral("150,25")));
}
