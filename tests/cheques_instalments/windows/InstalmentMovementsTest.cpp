// The "Taksit Hareketler" tab of the account page in the main window:
// today's rows, the filter bar, the kept search, totals, the report and the
// pop-up menu.

#include "app/MainWindowFixture.h"
#include "session/ProgramInfo.h"

#include "accounts/windows/AccountList.h"
#include "cheques_instalments/windows/InstalmentOperations.h"
#include "reports/ListReport.h"
#include "session/Session.h"
#include "ui/DateBox.h"
#include "ui/Gradient.h"
#include "ui/ListTab.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// Rows 1, 2 and 4 are dated Today (20.05.2026); row 3 is two days earlier.
const QDate Today(2026, 5, 20);

// Accounts 1 "ABA TİCARET", 2 "İNCİ LTD"; rows (ID: account, date, kind,
// amount):
//   1: 1, 20th, Borç Dekontu 100
//   2: 2, 20th, Nakit Ödeme 50
//   3: 2, 18th, Nakit Ödeme 70
//   4: 1, 20th, Nakit Tahsilat 30,50
class InstalmentMovementsTest : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([](Database& db) {
            db.exec("insert into Cari (ID,Unvan) values (1,'ABA TİCARET'),(2,'İNCİ LTD')");
            db.exec("insert into Taksitler (ID,CariID,Tarih,Saat,Tur,Aciklama,Borc,Alacak,Vade,TaksitID) values "
                    "(1,1,'2026-05-20','10:00:00','Borç Dekontu','1. taksit',100,NULL,'2026-06-20',1),"
                    "(2,2,'2026-05-20','11:00:00','Nakit Ödeme','ödeme',50,NULL,NULL,2),"
                    "(3,2,'2026-05-18','12:00:00','Nakit Ödeme','eski',70,NULL,NULL,2),"
                    "(4,1,'2026-05-20','13:00:00','Nakit Tahsilat','kasa',NULL,30.5,NULL,1)");
        });
        installLists = [this](TForm1& m) {
            m.session().today = [] { return Today; };
            InstallAccountList(m);
            // The installer returns the movements tab, kept in list. It must become the active
            // list once the account page and its sub-tab are shown.
            list = InstallInstalmentMovements(m);
        };
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        main->session().reporter().ReportShowFlag = true; // error reports come as messages
        main->showMainTab(Shell::TabCari);
        list->showSubTab();
        ASSERT_EQ(list, main->ActiveList);
        messages.clear();
    }

    QList<qint64> ids()
    {
        // Fetches every row, then sorts the IDs so comparisons do not depend on list order.
        list->model()->fetchAll();
        QList<qint64> found;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            found << list->model()->idAt(row);
        std::sort(found.begin(), found.end());
        return found;
    }

    void search(const QString& text)
    {
        list->searchBox->setText(text);
        // Waits for the delayed search run to finish; the test stops if it never settles.
        ASSERT_TRUE(settled(list->searchRunner()));
    }

    void ctrl(Qt::Key key) { QTest::keyClick(main.get(), key, Qt::ControlModifier); }

    std::unique_ptr<TForm1> main;
    ListTab* list = nullptr;
};

} // namespace

TEST_F(InstalmentMovementsTest, TodaysRowsTheFilterAndTotals)
{
    // At first only today's rows show, for every account.
    EXPECT_EQ(QList<qint64>({1, 2, 4}), ids());
    // Every account's rows: the caption names no account.
    EXPECT_FALSE(main->session().CurrentAccountUnvan.isEmpty());
    EXPECT_EQ(QString::fromUtf8(ProgramTitle), main->windowTitle());
    EXPECT_EQ(QStringLiteral("Tümü"), list->comboBoxes[0]->currentText());
    EXPECT_EQ(QStringLiteral("Ünvan"), list->comboBoxes[1]->currentText());
    EXPECT_FALSE(list->filterInEffect());

    // Kind and title, today only; then from a first date on.
    list->comboBoxes[0]->setCurrentText(QStringLiteral("Nakit Ödeme"));
    EXPECT_EQ(QList<qint64>({2}), ids());
    EXPECT_TRUE(list->filterInEffect());
    list->firstDate->setDate(QDate(2026, 5, 1));
    EXPECT_EQ(QList<qint64>({2, 3}), ids());
    search(QStringLiteral("ab"));
    EXPECT_TRUE(ids().isEmpty());

    // Turkish letters go in as capitals while the title is searched.
    list->searchBox->clear();
    list->searchBox->setFocus();
    // The typed "i" becomes "İ", which matches İNCİ LTD, rows 2 and 3, while the kind filter still
    // holds.
    typeKeys(list->searchBox, QStringLiteral("i"));
    EXPECT_EQ(QStringLiteral("İ"), list->searchBox->text());
    ASSERT_TRUE(settled(list->searchRunner()));
    EXPECT_EQ(QList<qint64>({2, 3}), ids());

    // An apostrophe is refused and the box emptied; "%" is a character.
    search(QStringLiteral("İ'"));
    EXPECT_EQ(QStringList{"Uyumsuz."}, messages);
    EXPECT_TRUE(list->searchBox->text().isEmpty());
    messages.clear();
    list->comboBoxes[0]->setCurrentText(QStringLiteral("Tümü"));
    // With every kind shown, "%" matches no title, so it is taken as a plain character.
    search(QStringLiteral("%"));
    EXPECT_TRUE(ids().isEmpty());

    // Totals over the search, Ctrl+T.
    list->comboBoxes[1]->setCurrentText(QStringLiteral("Cari No"));
    // Searching account number 1 keeps rows 1 and 4: borç 100,00 and alacak 30,50.
    search(QStringLiteral("1"));
    EXPECT_EQ(QList<qint64>({1, 4}), ids());
    ctrl(Qt::Key_T);
    ASSERT_TRUE(list->totalsShown());
    EXPECT_EQ(QStringList({"100,00 ₺", "30,50 ₺"}), list->totalsTexts());

    // Ctrl+Space: the number of listed rows.
    ctrl(Qt::Key_Space);
    EXPECT_EQ(1, messages.size());
    // Two rows are listed, so the count message must contain "2".
    EXPECT_TRUE(messages.value(0).contains(QLatin1Char('2'))) << messages.value(0).toStdString();
}

TEST_F(InstalmentMovementsTest, ReloadKeepsAKeptSearchAndOtherwiseGoesBackToToday)
{
    list->comboBoxes[0]->setCurrentText(QStringLiteral("Nakit Ödeme"));
    // Only row 3 (18 May) is a Nakit Ödeme row dated up to 19 May.
    list->lastDate->setDate(QDate(2026, 5, 19));
    EXPECT_EQ(QList<qint64>({3}), ids());

    list->keepSearchBox->setChecked(true);
    list->reloadButton->click();
    EXPECT_EQ(QList<qint64>({3}), ids());
    EXPECT_TRUE(list->filterInEffect());
    EXPECT_EQ(QStringLiteral("Nakit Ödeme"), list->comboBoxes[0]->currentText());

    list->keepSearchBox->setChecked(false);
    // Without the kept search, reload returns to today's rows, the "Tümü" kind and an empty last
    // date.
    list->reloadButton->click();
    EXPECT_EQ(QList<qint64>({1, 2, 4}), ids());
    EXPECT_FALSE(list->filterInEffect());
    EXPECT_EQ(QStringLiteral("Tümü"), list->comboBoxes[0]->currentText());
    EXPECT_FALSE(list->lastDate->date().isValid());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(InstalmentMovementsTest, TheReportAndThePopUpMenu)
{
    // From 1 May all four rows are in the report.
    list->firstDate->setDate(QDate(2026, 5, 1));
    const ListReport report = list->buildReport();
    EXPECT_EQ(QStringLiteral("TAKSİT HAREKETLER"), report.title);
    EXPECT_EQ(QStringLiteral("TAKSİT HAREKETLER"), report.heading);
    EXPECT_TRUE(report.showRowCount);
    EXPECT_EQ(4u, report.rows.size());
    const auto first = std::find_if(report.rows.begin(), report.rows.end(),
                                    [](const QStringList& r) { return r.value(1) == QStringLiteral("Nakit Tahsilat"); });
    ASSERT_NE(report.rows.end(), first);
    EXPECT_EQ(QStringList({"20.05.2026", "Nakit Tahsilat", "ABA TİCARET", "", "30,50 ₺"}), *first);
    QStringList footer;
    for (const ReportFooterLine& line : report.footer)
        footer << line.caption + " " + line.text;
    // Borç sums 100 + 50 + 70 = 220,00; Alacak is row 4's 30,50.
    EXPECT_EQ(QStringList({"Toplam Borç = 220,00 ₺", "Toplam Alacak = 30,50 ₺"}), footer);

    QStringList items;
    for (const QAction* a : list->popup->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // The pop-up holds exactly these items in this order, a separator included.
    EXPECT_EQ(QStringList({"Toplam", "İlk Satıra Git", "Son Satıra Git", "-", "&Kolonları Sıfırla"}), items);
    EXPECT_TRUE(list->toolBar->actions().contains(list->totalsAction));
    EXPECT_TRUE(list->toolBar->actions().contains(list->printAction));
}
