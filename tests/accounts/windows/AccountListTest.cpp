// The account list of the main window: search, sorting, colours, narrowing
// to one account and the deletion of an account.

#include "app/MainWindowFixture.h"

#include "accounts/windows/AccountList.h"
#include "accounts/windows/TForm2.h"
#include "store/Posting.h"
#include "ui/Gradient.h"
#include "ui/Layouts.h"
#include "ui/ListTab.h"
#include "ui/NotificationPopup.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// Four accounts: 1 active with balance 100, 2 passive with balance -50, 3 active with equal debit
// and credit and balance 0, 4 active with NULL totals. Account 1 also has a movement row, which
// the deletion test relies on.
class AccountListTest : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([](Database& db) {
            db.exec("insert into Cari (ID,Unvan,Hesap,Borc,Alacak,Bakiye) values "
                    "(1,'ALİ VELİ','Aktif',100,0,100),(2,'BERK GIDA','Pasif',0,50,-50),"
                    "(3,'CAN KIRTASİYE','Aktif',20,20,0),(4,'DENİZ','Aktif',NULL,NULL,NULL)");
            db.exec("insert into Data (CariID,Tur,Borc) values (1,'Borç Dekontu',100)");
        });
        // Only the account list is installed here; the handle it returns is kept in list.
        installLists = [this](TForm1& m) { list = InstallAccountList(m); };
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started);
        messages.clear();
        main->showMainTab(TForm1::TabCari);
    }

    // The IDs are read in row order, so each comparison checks both which accounts are shown and
    // their order.
    QList<qint64> shownIds()
    {
        QList<qint64> ids;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            ids << list->model()->idAt(row);
        return ids;
    }

    std::unique_ptr<TForm1> main;
    ListTab* list = nullptr;
};

} // namespace

// The first account is current at start. Selecting row 2 fills the session's current-account
// fields and adds its title to the window title, which is dropped on another tab and comes back on
// the account tab.
TEST_F(AccountListTest, OpenAtStartItsRowIsTheCurrentAccount)
{
    EXPECT_EQ(QList<qint64>({1, 2, 3, 4}), shownIds());
    EXPECT_EQ(1, main->session().CurrentAccountID);
    EXPECT_EQ(QStringLiteral("ALİ VELİ"), main->session().CurrentAccountUnvan);
    list->selectId(2);
    EXPECT_EQ(2, main->session().CurrentAccountID);
    EXPECT_EQ(QStringLiteral("Pasif"), main->session().CurrentAccountHesap);
    EXPECT_EQ(QStringLiteral("Ferlo Pro - 1.0.2 - BERK GIDA"), main->windowTitle());
    main->showMainTab(TForm1::TabStok);
    EXPECT_EQ(QStringLiteral("Ferlo Pro - 1.0.2"), main->windowTitle());
    main->showMainTab(TForm1::TabCari);
    EXPECT_EQ(QStringLiteral("Ferlo Pro - 1.0.2 - BERK GIDA"), main->windowTitle());
}

TEST_F(AccountListTest, SearchBoxesAndCapitals)
{
    list->searchBox->setText("C");
    // The rows are read only after settled(...) holds for the search runner, so the result of the
    // typed "C" is what gets compared.
    ASSERT_TRUE(settled(list->searchRunner()));
    EXPECT_EQ(QList<qint64>({3}), shownIds());
    // With "C" only account 3 is left, and it is active, so the passive-only filter leaves
    // nothing.
    list->comboBoxes[2]->setCurrentIndex(2); // "Pasif Hesaplar"
    EXPECT_TRUE(shownIds().isEmpty());
    list->comboBoxes[2]->setCurrentIndex(0);

    // The account number takes digits only and no other box applies.
    list->comboBoxes[0]->setCurrentIndex(0); // "Cari NO ya Göre"
    EXPECT_TRUE(list->searchBox->text().isEmpty());
    EXPECT_FALSE(list->comboBoxes[1]->isEnabled());
    // In account-number mode the letters are not kept, so "x2y" leaves "2", which matches account
    // 2 only.
    QTest::keyClicks(list->searchBox, "x2y");
    EXPECT_EQ(QStringLiteral("2"), list->searchBox->text());
    ASSERT_TRUE(settled(list->searchRunner()));
    EXPECT_EQ(QList<qint64>({2}), shownIds());

    // Titles are searched in Turkish capitals.
    list->comboBoxes[0]->setCurrentIndex(1);
    list->searchBox->clear();
    QTest::keyClicks(list->searchBox, "ali");
    // Lower-case i becomes the dotted capital İ, as in Turkish casing, so "ali" turns into "ALİ"
    // and matches "ALİ VELİ".
    EXPECT_EQ(QStringLiteral("ALİ"), list->searchBox->text());
    ASSERT_TRUE(settled(list->searchRunner()));
    EXPECT_EQ(QList<qint64>({1}), shownIds());
}

TEST_F(AccountListTest, TitleClicksSortTheLastSearchAndColoursFollowTheRows)
{
    list->sortBy(19); // Bakiye
    // Ascending by balance: 4 (NULL) first, then 2 (-50), 3 (0) and 1 (100). The second click on
    // the same column reverses the order.
    EXPECT_EQ(QList<qint64>({4, 2, 3, 1}), shownIds()) << "ascending first (NULL first)";
    EXPECT_EQ(QStringLiteral("Bakiye KÜÇÜKTEN -> BÜYÜĞE sıralandı."), main->notification()->text());
    list->sortBy(19);
    EXPECT_EQ(QList<qint64>({1, 3, 2, 4}), shownIds());
    list->sortBy(3); // Yetkili: not sortable
    // A click on column 3 leaves the order as it was.
    EXPECT_EQ(QList<qint64>({1, 3, 2, 4}), shownIds());

    // After narrowing to one account a title click sorts the last search.
    ShowAccount(*main, 3);
    EXPECT_EQ(QList<qint64>({3}), shownIds());
    ASSERT_TRUE(list->showAllAction->isEnabled());
    list->sortBy(0);
    // The last search was the whole list, so the click brings all four back in ID order rather
    // than sorting only account 3.
    EXPECT_EQ(QList<qint64>({1, 2, 3, 4}), shownIds());

    const ListModel& m = *list->model();
    const int passive = list->model()->locateId(2);
    // Expected colours: the passive account 2 has a grey background in column 2 and red text in
    // the balance column at -50. Account 3, active with balance 0, has blue balance text and no
    // background in column 2.
    EXPECT_EQ(QColor(0xC0, 0xC0, 0xC0), m.data(m.index(passive, 2), Qt::BackgroundRole).value<QColor>());
    EXPECT_EQ(QColor(Qt::red), m.data(m.index(passive, 19), Qt::ForegroundRole).value<QColor>());
    const int zero = list->model()->locateId(3);
    EXPECT_EQ(QColor(Qt::blue), m.data(m.index(zero, 19), Qt::ForegroundRole).value<QColor>());
    EXPECT_FALSE(m.data(m.index(zero, 2), Qt::BackgroundRole).isValid());
}

// The count and the sums of the account list, whole, searched or sorted,
// are read from a narrow index of the account table, never from its rows.
TEST_F(AccountListTest, CountAndTotalsComeFromACoveringIndex)
{
    // For the model's current query, aggregateOver wraps it with count(*) and with the three sums.
    // The SQLite plan must then be exactly one step that scans or searches Cari through a covering
    // index, so no table rows are read.
    auto expectCovered = [&](const char* state) {
        SCOPED_TRACE(state);
        const BoundSql& shown = list->model()->query();
        for (const QString& aggregates :
             {QStringLiteral("count(*)"), QStringLiteral("sum(\"Borc\"),sum(\"Alacak\"),sum(\"Bakiye\")")}) {
            const QStringList plan = test::queryPlan(*main->session().db(), aggregateOver(shown, aggregates));
            ASSERT_EQ(1, plan.size()) << plan.join('\n').toStdString();
            EXPECT_TRUE(plan.first().startsWith(QLatin1String("SCAN TABLE Cari USING COVERING INDEX "))
                        || plan.first().startsWith(QLatin1String("SEARCH TABLE Cari USING COVERING INDEX ")))
                << shown.sql.toStdString() << " -> " << plan.first().toStdString();
        }
    };
    const std::vector<QByteArray> fields{"Borc", "Alacak", "Bakiye"};
    expectCovered("the whole list");
    EXPECT_EQ(4, list->model()->countAll());
    // Sums: Borc 100+0+20 = 120, Alacak 0+50+20 = 70, Bakiye 100-50+0 = 50. The NULLs of account 4
    // add nothing.
    EXPECT_EQ(std::vector<Money>({Money::fromParts(120, 0), Money::fromParts(70, 0), Money::fromParts(50, 0)}),
              list->model()->sumMoney(fields));

    list->sortBy(19); // Bakiye
    expectCovered("sorted by the balance");
    EXPECT_EQ(4, list->model()->countAll());
    EXPECT_EQ(std::vector<Money>({Money::fromParts(120, 0), Money::fromParts(70, 0), Money::fromParts(50, 0)}),
              list->model()->sumMoney(fields));

    list->comboBoxes[2]->setCurrentIndex(1); // "Aktif Hesaplar"
    EXPECT_EQ(QList<qint64>({1, 3, 4}), shownIds());
    EXPECT_EQ(3, list->model()->countAll());
    // Active accounts 1, 3 and 4 only: Borc 100+20 = 120, Alacak 0+20 = 20, Bakiye 100+0 = 100.
    EXPECT_EQ(std::vector<Money>({Money::fromParts(120, 0), Money::fromParts(20, 0), Money::fromParts(100, 0)}),
              list->model()->sumMoney(fields));
}

// After narrowing to account 3, Tümü shows all four again, keeps account 3 current and disables
// itself.
TEST_F(AccountListTest, ShowAllAgainStaysOnTheAccount)
{
    ShowAccount(*main, 3);
    list->showAllAction->trigger();
    EXPECT_EQ(QList<qint64>({1, 2, 3, 4}), shownIds());
    EXPECT_EQ(3, list->currentId());
    EXPECT_FALSE(list->showAllAction->isEnabled());
}

// Account 1 has a movement row, so deletion is refused with two messages; the second lists where
// the account was found in use. Account 3 has none: No to the question keeps it, Yes deletes it
// and the list moves to account 2.
TEST_F(AccountListTest, AnAccountThatWasUsedIsNotDeleted)
{
    list->selectId(1);
    DeleteCurrentAccount(*main, *list);
    ASSERT_EQ(2, messages.size());
    EXPECT_EQ(QStringLiteral("Bu Cari Hareket Görmüş Silinemez."), messages[0]);
    EXPECT_TRUE(messages[1].contains(QStringLiteral("Cari Hesabı  : VAR\r")));
    EXPECT_EQ(1, main->session().db()->scalarInt("select count(*) from Cari where ID=1"));

    // An unused one goes after the question; the list stands on the account before it.
    messages.clear();
    confirmAnswer = false;
    list->selectId(3);
    DeleteCurrentAccount(*main, *list);
    EXPECT_EQ(QStringList({"Cari Silinecek ?"}), messages);
    EXPECT_EQ(1, main->session().db()->scalarInt("select count(*) from Cari where ID=3"));
    confirmAnswer = true;
    DeleteCurrentAccount(*main, *list);
    EXPECT_EQ(0, main->session().db()->scalarInt("select count(*) from Cari where ID=3"));
    EXPECT_EQ(2, list->currentId());

    // Without the right to delete nothing happens and nothing is said.
    messages.clear();
    // The user's Cari field is set to "1"; with that, the test expects deletion to leave account 2
    // and say nothing.
    main->session().currentUser().Cari = "1";
    DeleteCurrentAccount(*main, *list);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(1, main->session().db()->scalarInt("select count(*) from Cari where ID=2"));
}

TEST_F(AccountListTest, ASearchOpensTheWayBackAndASavedCardLeavesEveryAccountInView)
{
    ASSERT_NE(nullptr, list->showAllAction);
    EXPECT_FALSE(list->showAllAction->isEnabled());
    list->searchBox->setText("C");
    ASSERT_TRUE(settled(list->searchRunner()));
    EXPECT_TRUE(list->showAllAction->isEnabled()) << "after a search Tümü is offered";
    list->showAllAction->trigger();
    EXPECT_EQ(QList<qint64>({1, 2, 3, 4}), shownIds());
    EXPECT_FALSE(list->showAllAction->isEnabled());

    // A changed card saved from the list: every account stays in view, on
    // the saved one.
    ASSERT_TRUE(list->selectId(3));
    // The card handler is set before the edit action opens the card; it changes the title and
    // saves with BitBtn3.
    whenShown<TForm2>([](TForm2& w) {
        w.Edit1->setText(QStringLiteral("CAN KIRTASİYE LTD"));
        w.BitBtn3->click();
    });
    QAction* edit = nullptr;
    // The edit action is found by its caption on the toolbar; if several match, the last one is
    // kept.
    for (QAction* a : list->toolBar->actions())
        if (a->text() == QStringLiteral("Değiştir"))
            edit = a;
    ASSERT_NE(nullptr, edit);
    edit->trigger();
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(QList<qint64>({1, 2, 3, 4}), shownIds());
    EXPECT_FALSE(list->narrowed());
    EXPECT_EQ(3, list->currentId());
    EXPECT_EQ(QVariant(QStringLiteral("CAN KIRTASİYE LTD")), list->model()->value(list->currentRow(), "Unvan"));
}

TEST_F(AccountListTest, TheTitleAndTheBalancesAreReadWithoutScrolling)
{
    // The right edge of the title and the three balance columns is each section's viewport
    // position plus its width, and the largest must fit in 1366 - 40 pixels.
    QHeaderView* header = list->grid()->horizontalHeader();
    int right = 0;
    for (const char* field : {"Unvan", "Borc", "Alacak", "Bakiye"}) {
        const int column = list->model()->columnIndex(field);
        ASSERT_GE(column, 0) << field;
        right = std::max(right, header->sectionViewportPosition(column) + header->sectionSize(column));
    }
    EXPECT_LE(right, 1366 - 40) << "inside a 1366-pixel-wide window";
    EXPECT_GE(list->grid()->columnWidth(list->model()->columnIndex("Unvan")), 250);
}
