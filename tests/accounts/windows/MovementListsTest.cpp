// The movement and due lists of the account tab in the main window: today's
// movements by default, a typed filter, totals, the account's balance, the
// due list's sort, date box and day counter, the surcharge calculator and
// the account card it opens, and both reports with their sums.

#include "app/MainWindowFixture.h"

#include "accounts/windows/AccountList.h"
#include "accounts/windows/MovementLists.h"
#include "accounts/windows/TForm2.h"
#include "reports/ListReportPrinter.h"
#include "ui/DateBox.h"
#include "ui/Layouts.h"
#include "ui/ListTab.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// This date is injected as the session's today, so "today's movements" and the day counters do not
// depend on the day the test runs.
const QDate Today(2026, 5, 20);

QDate may(int day)
{
    return QDate(2026, 5, day);
}

// Accounts 1 "ALİ TİCARET" and 2 "VELİ LTD" (balance 180); rows (ID:
// account, entry date, kind, amount, due date):
//   1: 1, 18th, Borç Dekontu 100, due 25th
//   2: 1, 20th, Alacak Dekontu 40,50, due 20th
//   3: 2, 20th, Tahsilat Dekontu 60
//   4: 2, 15th, Borç Dekontu 1.250, due 19th
//   5: 2, 19th, Nakit Tahsilat 10
class MovementListsTest : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([](Database& db) {
            // The account totals are stored as given, not recomputed. Ctrl+B and the totals read
            // them: VELİ's 1250 − 70 = 1180.
            db.exec("insert into Cari (ID,Unvan,Hesap,Borc,Alacak,Bakiye) values "
                    "(1,'ALİ TİCARET','Aktif',100,40.5,59.5),(2,'VELİ LTD','Aktif',1250,70,1180)");
            db.exec("insert into Data (ID,CariID,Tarih,Saat,Tur,Aciklama,Borc,Alacak,VadeTarihi) values "
                    "(1,1,'2026-05-18','10:00:00','Borç Dekontu','SATIŞ',100,NULL,'2026-05-25'),"
                    "(2,1,'2026-05-20','11:00:00','Alacak Dekontu','İADE',NULL,40.5,'2026-05-20'),"
                    "(3,2,'2026-05-20','12:00:00','Tahsilat Dekontu','PEŞİN',NULL,60,NULL),"
                    "(4,2,'2026-05-15','13:00:00','Borç Dekontu','SATIŞ',1250,NULL,'2026-05-19'),"
                    "(5,2,'2026-05-19','14:00:00','Nakit Tahsilat','KASA',NULL,10,NULL)");
        });
        // Assigned before start() so the fixed date and both lists are in place for the started
        // window. lists keeps the installed tabs for the tests.
        installLists = [this](TForm1& m) {
            m.session().today = [] { return Today; };
            InstallAccountList(m);
            lists = InstallMovementLists(m);
        };
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        main->session().reporter().ReportShowFlag = true; // error reports come as messages
        messages.clear();
    }

    void TearDown() override
    {
        // Restores the surcharge opener saved when the fixture was built, because one test
        // installs a lambda that captures a local vector.
        DueListSurchargeOpener() = keptOpener;
        Startup::TearDown();
    }

    // Switches to the account tab and the list's sub tab, then checks that the list became the
    // active one.
    ListTab* show(ListTab* list)
    {
        main->showMainTab(Shell::TabCari);
        list->showSubTab();
        EXPECT_EQ(list, main->ActiveList);
        return list;
    }

    // The IDs in the list's order.
    static QList<qint64> rows(ListTab* list)
    {
        // Fetches every row first so lazily loaded rows are counted.
        list->model()->fetchAll();
        QList<qint64> found;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            found << list->model()->idAt(row);
        return found;
    }

    // Sorted IDs, for checks where only membership matters, not order.
    static QList<qint64> ids(ListTab* list)
    {
        QList<qint64> found = rows(list);
        std::sort(found.begin(), found.end());
        return found;
    }

    void ctrl(Qt::Key key) { QTest::keyClick(main.get(), key, Qt::ControlModifier); }

    std::unique_ptr<TForm1> main;
    MovementLists lists;
    SurchargeOpener keptOpener = DueListSurchargeOpener();
};

} // namespace

TEST_F(MovementListsTest, TodaysMovementsATypedFilterTotalsAndTheAccountsBalance)
{
    ListTab* list = show(lists.movements);
    // Only rows 2 and 3 are dated the fixed 20th of May.
    EXPECT_EQ(QList<qint64>({2, 3}), ids(list));
    EXPECT_EQ(QStringLiteral("Ünvan"), list->comboBoxes[1]->currentText());

    // The title typed, still today only; then from the first date on.
    list->searchBox->setText(QStringLiteral("VELİ"));
    ASSERT_TRUE(settled(list->searchRunner()));
    EXPECT_EQ(QList<qint64>({3}), ids(list));
    list->firstDate->setDate(may(1));
    EXPECT_EQ(QList<qint64>({3, 4, 5}), ids(list));
    EXPECT_TRUE(list->filterInEffect());

    // A hostile text is refused and the box emptied.
    list->searchBox->setText(QStringLiteral("' or '1'='1"));
    EXPECT_EQ(QStringLiteral("Uyumsuz."), messages.value(0));
    EXPECT_TRUE(list->searchBox->text().isEmpty());
    messages.clear();

    list->searchBox->setText(QStringLiteral("VELİ"));
    ASSERT_TRUE(settled(list->searchRunner()));
    ctrl(Qt::Key_T);
    ASSERT_TRUE(list->totalsShown());
    // Totals of rows 3, 4 and 5: debit 1250, credit 60 + 10 = 70, difference 1180.
    EXPECT_EQ(QStringList({"1.250,00 ₺", "70,00 ₺", "1.180,00 ₺"}), list->totalsTexts());

    // Ctrl+B: the current row's account balance.
    list->selectId(4);
    // Ctrl+B reports the selected row's account's stored balance, which is VELİ's 1180.
    ctrl(Qt::Key_B);
    EXPECT_EQ(QStringList({"1.180,00 ₺"}), messages);
    messages.clear();

    // Reload goes back to today's rows and drops both the totals and the filter.
    list->reloadButton->click();
    EXPECT_EQ(QList<qint64>({2, 3}), ids(list));
    EXPECT_FALSE(list->totalsShown());
    EXPECT_FALSE(list->filterInEffect());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(MovementListsTest, TheDueListSortsByDueDateCountsDaysAndFiltersByItsDueDateBox)
{
    ListTab* list = show(lists.due);
    // Only rows with a due date are shown, newest due first: the 25th, the 20th, then the 19th.
    EXPECT_EQ(QList<qint64>({1, 2, 4}), rows(list));

    // The day counter: due in 5 days, today (0), yesterday (-1).
    const std::pair<qint64, const char*> days[] = {{1, "5"}, {2, "0"}, {4, "-1"}};
    for (const auto& [id, text] : days) {
        ASSERT_TRUE(list->selectId(id));
        EXPECT_EQ(QString::fromLatin1(text), lists.dayCounter->text()) << id;
    }

    QHeaderView* titles = list->grid()->horizontalHeader();
    // Each click on column 0 flips the due date order.
    emit titles->sectionClicked(0);
    EXPECT_EQ(QList<qint64>({4, 2, 1}), rows(list));
    emit titles->sectionClicked(0);
    EXPECT_EQ(QList<qint64>({1, 2, 4}), rows(list));
    emit titles->sectionClicked(2); // another title: nothing
    EXPECT_EQ(QList<qint64>({1, 2, 4}), rows(list));

    // A filter stays in effect under a sort.
    list->comboBoxes[0]->setCurrentText(QStringLiteral("Borç Dekontu"));
    EXPECT_EQ(QList<qint64>({1, 4}), ids(list));
    // This third click flips the order back to ascending, now within the filtered rows.
    emit titles->sectionClicked(0);
    EXPECT_EQ(QList<qint64>({4, 1}), rows(list));

    // The due date alone: that very day; with an entry date: up to it.
    list->comboBoxes[0]->setCurrentText(QStringLiteral("Tümü"));
    // The due date alone keeps only rows due on the 20th. With a first date added, rows due up to
    // the 20th are kept, so 4 (the 19th) joins, while 1 (the 25th) stays out.
    list->dueDate->setDate(may(20));
    EXPECT_EQ(QList<qint64>({2}), ids(list));
    list->firstDate->setDate(may(1));
    EXPECT_EQ(QList<qint64>({2, 4}), ids(list));
    EXPECT_FALSE(lists.dayCounter->text().isEmpty());
    list->searchBox->setText(QStringLiteral("YOK"));
    ASSERT_TRUE(settled(list->searchRunner()));
    EXPECT_TRUE(ids(list).isEmpty());
    EXPECT_TRUE(lists.dayCounter->text().isEmpty()) << "no row, no count";
    list->searchBox->clear();
    ASSERT_TRUE(settled(list->searchRunner()));

    ctrl(Qt::Key_T);
    // Rows 2 and 4: debit 1250, credit 40,50, difference 1250 − 40,50 = 1209,50.
    EXPECT_EQ(QStringList({"1.250,00 ₺", "40,50 ₺", "1.209,50 ₺"}), list->totalsTexts());

    list->reloadButton->click();
    // Reload empties the due date box.
    EXPECT_FALSE(list->dueDate->date().isValid());
    EXPECT_EQ(QList<qint64>({1, 2, 4}), rows(list));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(MovementListsTest, TheSurchargeCalculatorAndTheAccountCardOpenOnTheDueRow)
{
    std::vector<std::pair<std::optional<QDate>, std::optional<Money>>> opened;
    // Replaced so that Ctrl+V records its arguments instead of opening the calculator. Each call
    // gets the row's due date and its amount, whether that amount is a credit (row 2) or a debit
    // (row 4).
    DueListSurchargeOpener() = [&](Shell&, std::optional<QDate> due, std::optional<Money> amount) {
        opened.push_back({due, amount});
    };
    ListTab* list = show(lists.due);
    list->selectId(2);
    ctrl(Qt::Key_V);
    list->selectId(4);
    ctrl(Qt::Key_V);
    ASSERT_EQ(2u, opened.size());
    EXPECT_EQ(may(20), opened[0].first);
    EXPECT_EQ(Money::fromParts(40, 50), opened[0].second);
    EXPECT_EQ(may(19), opened[1].first);
    EXPECT_EQ(Money::fromParts(1250, 0), opened[1].second);

    // A double click: the card of the row's account.
    int cards = 0;
    whenShown<TForm2>([&](TForm2& card) {
        ++cards;
        EXPECT_EQ(QStringLiteral("VELİ LTD"), card.Edit1->text());
        card.reject();
    });
    // Double-clicking the current row, still row 4, opens the card of VELİ's account. The card is
    // rejected so it closes.
    emit list->grid()->doubleClicked(list->model()->index(list->currentRow(), 1));
    EXPECT_EQ(1, cards);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(MovementListsTest, BothReportsPrintTheirRowsWithSumsAndTheDifference)
{
    struct Case {
        const char* what;
        // A member pointer picks which of the two lists each case reports on.
        ListTab* MovementLists::*list;
        QString title, heading;
        QStringList first;
        int rows;
        QStringList footer;
    };
    const Case cases[] = {
        {"movements", &MovementLists::movements, "HAREKETLER RAPOR", "HAREKETLER",
         {"20.05.2026", "Alacak Dekontu", "ALİ TİCARET", "", "40,50 ₺"}, 2, {"0,00 ₺", "100,50 ₺", "-100,50 ₺"}},
        {"due dates", &MovementLists::due, "VADE TAKİBİ", "VADE TAKİBİ",
         {"25.05.2026", "Borç Dekontu", "ALİ TİCARET", "100,00 ₺", ""}, 3,
         {"1.350,00 ₺", "40,50 ₺", "1.309,50 ₺"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListTab* list = show(lists.*c.list);
        const ListReport report = list->buildReport();
        EXPECT_EQ(c.title, report.title);
        EXPECT_EQ(c.heading, report.heading);
        EXPECT_TRUE(report.showRowCount);
        ASSERT_EQ(size_t(c.rows), report.rows.size());
        EXPECT_EQ(c.first, report.rows[0]);
        QStringList footer;
        for (const ReportFooterLine& line : report.footer)
            footer << line.text;
        EXPECT_EQ(c.footer, footer);
        EXPECT_EQ(QStringLiteral("Borç - Alacak ="), report.footer.back().caption);
        // The PDF is written under the test home. A size over 1000 bytes is taken as proof that
        // content was drawn.
        const QString pdf = m_home.filePath(QStringLiteral("rapor.pdf"));
        ASSERT_TRUE(printListReportToPdf(report, pdf));
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}
