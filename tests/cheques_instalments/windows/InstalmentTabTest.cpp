// The "Taksit" tab on a started main window: plans and rows with their
// totals, the plan check holding the person on a plan that does not add
// up (and the main window's refusals while it does), the collect/pay menu,
// the row delete, the account list's item and the go-to.

#include "app/MainWindowFixture.h"

#include "accounts/AccountLedger.h"
#include "accounts/windows/AccountList.h"
#include "accounts/windows/StatementList.h"
#include "cash_bank/CashBankLedger.h"
#include "cheques_instalments/InstalmentPlan.h"
#include "cheques_instalments/windows/InstalmentOperations.h"
#include "cheques_instalments/windows/InstalmentTab.h"
#include "session/Session.h"
#include "ui/KeyDispatcher.h"
#include "ui/Layouts.h"
#include "ui/ListTab.h"

#include <QAction>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

const QDate Today(2026, 5, 20);
const QString Unbalanced = InstalmentTabText::TotalsDiffer;

// Account 5 has plan 1 (debit 300,00 in three, balanced), plan 2 (debit
// 300,00 with instalments of 100 + 100 + 90) and plan 4 (credit 200,00,
// 50,00 of it paid in cash from cash box 1 under settlement code 12).
// Account 6 (passive) has plan 3, the credit plan of invoice 41.
class InstalmentTabTest : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([](Database& db) {
            db.exec("insert into Cari (ID,Unvan,Hesap) values (5,'ALİ VELİ','Aktif'),(6,'AYŞE','Pasif')");
            db.exec("insert into Taksit (ID,Tarih,TakSayisi,Borc,Alacak,CariID,FistKod) values "
                    "(1,'2026-05-01',3,300,NULL,5,NULL),(2,'2026-05-02',3,300,NULL,5,NULL),"
                    "(3,'2026-05-03',1,NULL,700,6,41),(4,'2026-05-04',1,NULL,200,5,NULL)");
            db.exec("insert into Taksitler (ID,Kod,TaksitNo,Tarih,Tur,Borc,Alacak,Vade,CariID,TaksitID,KasaKod) values "
                    "(10,NULL,3,'2026-05-01','Borç Dekontu',100,NULL,'2026-07-17',5,1,NULL),"
                    "(11,NULL,1,'2026-05-01','Borç Dekontu',100,NULL,'2026-05-17',5,1,NULL),"
                    "(12,NULL,2,'2026-05-01','Borç Dekontu',100,NULL,'2026-06-17',5,1,NULL),"
                    "(20,NULL,1,'2026-05-02','Borç Dekontu',100,NULL,'2026-05-20',5,2,NULL),"
                    "(21,NULL,2,'2026-05-02','Borç Dekontu',100,NULL,'2026-06-20',5,2,NULL),"
                    "(22,NULL,3,'2026-05-02','Borç Dekontu',90,NULL,'2026-07-20',5,2,NULL),"
                    "(30,NULL,1,'2026-05-03','Alacak Dekontu',NULL,700,'2026-06-03',6,3,NULL),"
                    "(40,NULL,1,'2026-05-04','Alacak Dekontu',NULL,200,'2026-06-04',5,4,NULL),"
                    "(41,12,NULL,'2026-05-10','Nakit Ödeme',50,NULL,NULL,5,4,0)");
            db.exec("insert into KasaData (Kod,Tarih,Tur,Cikan,KasaID,CariID,TaksitlerKod) values "
                    "(1,'2026-05-10','Nakit Ödeme',50,1,5,12),(2,'2026-05-11','Nakit Tahsilat',NULL,1,5,NULL)");
            db.exec("update KasaData set Giren=30 where TaksitlerKod is NULL");
            RecomputeCashBoxBalance(db, 1);
            RecomputeAccountBalance(db, 5, Today);
        });
        installLists = [](TForm1& m) {
            m.session().today = [] { return Today; };
            InstallAccountList(m);
            InstallAccountStatement(m);
            InstallInstalmentTab(m);
        };
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        main->session().reporter().ReportShowFlag = true;
        tab = FindInstalmentTab(*main);
        ASSERT_NE(nullptr, tab);
        accounts = main->list(QString::fromLatin1(AccountListName));
        messages.clear();
    }

    void TearDown() override
    {
        main.reset();
        Startup::TearDown();
    }

    // The account list on `cariId`, then its item "Cari'nin Taksit Hesabını Aç".
    void openPlansOf(qint64 cariId)
    {
        main->showMainTab(Shell::TabCari);
        accounts->showSubTab();
        ASSERT_TRUE(accounts->selectId(cariId));
        tab->accountListItem->trigger();
    }

    static QList<qint64> ids(ListTab& list)
    {
        list.model()->fetchAll();
        QList<qint64> found;
        for (int row = 0; row < list.model()->rowCount(); ++row)
            found << list.model()->idAt(row);
        return found;
    }

    bool press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        return main->keys().dispatch(QString::fromLatin1(InstalmentTabName), event);
    }

    // The captions of the collect/pay menu's items that are shown.
    QStringList shownSettlements() const
    {
        QStringList shown;
        for (const QAction* item : tab->settleItems)
            if (item->isVisible())
                shown << item->text();
        return shown;
    }

    static bool red(const QLineEdit* box) { return box->palette().color(QPalette::Text) == QColor(Qt::red); }

    std::unique_ptr<TForm1> main;
    InstalmentTab* tab = nullptr;
    ListTab* accounts = nullptr;
};

} // namespace

TEST_F(InstalmentTabTest, TheAccountListItemShowsThePlansAndTheRowsOfTheFirstPlan)
{
    openPlansOf(5);
    EXPECT_EQ(Shell::TabCari, main->currentTab());
    EXPECT_EQ(&tab->plans, main->activeList());
    EXPECT_EQ(QList<qint64>({1, 2, 4}), ids(tab->plans));
    EXPECT_EQ(1, tab->currentPlanId);
    EXPECT_EQ(QList<qint64>({11, 12, 10}), ids(*tab->lines)) << "in the order of their instalments";
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();

    EXPECT_EQ(QStringLiteral("600,00 ₺"), tab->planBorc->text());
    EXPECT_EQ(QStringLiteral("200,00 ₺"), tab->planAlacak->text());
    EXPECT_EQ(QStringLiteral("300,00 ₺"), tab->lineBorc->text());
    EXPECT_EQ(QStringLiteral("0,00 ₺"), tab->lineAlacak->text());
    EXPECT_EQ(QStringLiteral("300,00 ₺"), tab->lineKalan->text());
    EXPECT_FALSE(red(tab->lineBorc));
    EXPECT_EQ(QStringLiteral("-3"), tab->dueDays->text()) << "the first row fell due three days ago";
    ASSERT_TRUE(tab->lines->selectId(12));
    EXPECT_EQ(QStringLiteral("28"), tab->dueDays->text());

    // A debit plan is collected: only the collections are offered.
    EXPECT_TRUE(tab->collectPay->isEnabled());
    EXPECT_EQ(QStringLiteral("Tahsilat Yap"), tab->collectPay->toolTip());
    EXPECT_EQ(QStringList({"Gelen Havale / Eft", "Kredi Kartı İle Tahsilat", "Nakit Tahsilat"}), shownSettlements());
    EXPECT_FALSE(tab->goToInvoice->isEnabled());

    // A click on either bold title orders the rows by it.
    auto boldTitle = [&](int column) {
        return tab->lines->model()->headerData(column, Qt::Horizontal, Qt::FontRole).value<QFont>().bold();
    };
    EXPECT_TRUE(boldTitle(0));
    EXPECT_TRUE(boldTitle(1));
    EXPECT_FALSE(boldTitle(2));
    tab->lines->grid()->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(QList<qint64>({10, 11, 12}), ids(*tab->lines));
    tab->lines->grid()->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(QList<qint64>({11, 12, 10}), ids(*tab->lines));

    // The credit plan is paid; its paid row is a settlement.
    ASSERT_TRUE(tab->plans.selectId(4));
    EXPECT_EQ(QList<qint64>({40, 41}), ids(*tab->lines));
    EXPECT_EQ(QStringList({"Gönderilen Havale / Eft", "Kredi Kartı İle Ödeme", "Nakit Ödeme"}), shownSettlements());
    EXPECT_EQ(QStringLiteral("-150,00 ₺"), tab->lineKalan->text());
    emit tab->lines->popup->aboutToShow();
    EXPECT_EQ(QStringLiteral("Ödeme Yap"), tab->collectPayItem->text());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();

    // The two reports: the account's plans and the rows of the plan in view.
    const ListReport plansReport = tab->plans.buildReport();
    EXPECT_EQ(QStringLiteral("TAKSİTLER"), plansReport.heading);
    ASSERT_FALSE(plansReport.infoLines.empty());
    EXPECT_EQ(QStringLiteral("ALİ VELİ"), plansReport.infoLines.front().value);
    EXPECT_EQ(3u, plansReport.rows.size());
    const ListReport linesReport = tab->lines->buildReport();
    EXPECT_EQ(QStringLiteral("4 NOLU TAKSİT DETAYI"), linesReport.heading);
    EXPECT_EQ(2u, linesReport.rows.size());
}

TEST_F(InstalmentTabTest, APlanThatDoesNotAddUpHoldsThePersonUntilItIsCorrected)
{
    openPlansOf(5);
    ASSERT_TRUE(tab->plans.selectId(2));
    EXPECT_EQ(QStringList({Unbalanced}), messages);
    EXPECT_TRUE(main->session().InstalmentPlanUnbalanced);
    EXPECT_TRUE(red(tab->lineBorc));
    EXPECT_FALSE(red(tab->lineAlacak));
    EXPECT_FALSE(tab->collectPay->isEnabled());
    EXPECT_FALSE(tab->plans.printAction->isEnabled()) << "the plans are not printed";

    // Another plan: the list returns to this one and tells it again.
    messages.clear();
    tab->plans.selectId(1);
    EXPECT_EQ(2, tab->plans.currentId());
    EXPECT_EQ(2, tab->currentPlanId);
    EXPECT_EQ(QStringList({Unbalanced}), messages);

    // The main window refuses to leave, lock and close.
    messages.clear();
    main->showMainTab(Shell::TabFatura);
    EXPECT_EQ(Shell::TabCari, main->currentTab());
    accounts->showSubTab();
    EXPECT_EQ(&tab->plans, main->activeList());
    EXPECT_TRUE(tab->plans.isVisibleTo(main.get()));
    main->BitBtn16Click();
    EXPECT_FALSE(main->FormCloseQuery());
    EXPECT_EQ(QStringList({"Taksit Hesabında Taksitleri Toplamı Eşit Olmayan Kayıt Var!",
                           Session::UnbalancedPlanMessage, Session::UnbalancedPlanMessage,
                           Session::UnbalancedPlanMessage}),
              messages);

    // The missing 10,00 added elsewhere: the refresh after the commit
    // checks the plan again and lets the person go.
    messages.clear();
    runPosting(*main->session().db(), [&] {
        main->session().db()->exec("update Taksitler set Borc=100 where ID=22");
    });
    EXPECT_FALSE(main->session().InstalmentPlanUnbalanced);
    EXPECT_FALSE(red(tab->lineBorc));
    EXPECT_TRUE(tab->collectPay->isEnabled());
    EXPECT_TRUE(tab->plans.printAction->isEnabled());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    main->showMainTab(Shell::TabFatura);
    EXPECT_EQ(Shell::TabFatura, main->currentTab());
}

TEST_F(InstalmentTabTest, DeletingARowAsksAndASettlementTakesItsCashRowAlong)
{
    openPlansOf(5);
    ASSERT_TRUE(tab->plans.selectId(4));
    ASSERT_TRUE(tab->lines->selectId(41));

    confirmAnswer = false;
    press(Qt::Key_7);
    EXPECT_EQ(QStringList({"İşlem Silinecek ?"}), messages);
    EXPECT_EQ(2, main->session().db()->scalarInt("select count(*) from KasaData"));

    confirmAnswer = true;
    messages.clear();
    press(Qt::Key_7);
    EXPECT_EQ(QStringList({"İşlem Silinecek ?"}), messages);
    EXPECT_EQ(QList<qint64>({40}), ids(*tab->lines));
    EXPECT_EQ(40, tab->lines->currentId()) << "the row before the deleted one";
    EXPECT_EQ(QStringLiteral("0,00 ₺"), tab->lineBorc->text());
    Database& db = *main->session().db();
    EXPECT_EQ(1, db.scalarInt("select count(*) from KasaData where TaksitlerKod is NULL"));
    EXPECT_EQ(0, db.scalarInt("select count(*) from KasaData where TaksitlerKod=12"));
    EXPECT_EQ(Money::fromParts(30, 0), ReadPlaceTotals(db, Ledger::Cash, 1)->Kalan);
    // Account 5: 300 + 300 − 10 of plans 1 and 2 against the 200 of plan 4.
    EXPECT_EQ(Money::fromParts(390, 0), ReadAccountTotals(db, 5)->Bakiye);

    // Deleting an instalment leaves its plan short: the plan holds the person.
    ASSERT_TRUE(tab->plans.selectId(1));
    ASSERT_TRUE(tab->lines->selectId(12));
    messages.clear();
    press(Qt::Key_7);
    EXPECT_EQ(QStringList({"İşlem Silinecek ?", Unbalanced}), messages);
    EXPECT_TRUE(main->session().InstalmentPlanUnbalanced);
    EXPECT_EQ(1, tab->currentPlanId);
    EXPECT_EQ(11, tab->lines->currentId());
    EXPECT_EQ(1, db.scalarInt("select count(*) from KasaData"));
}

TEST_F(InstalmentTabTest, ASettledPlanIsNeitherChangedNorDeletedAndAPassiveAccountIsAskedFirst)
{
    openPlansOf(5);
    ASSERT_TRUE(tab->plans.selectId(4));
    press(Qt::Key_2);
    press(Qt::Key_3);
    EXPECT_EQ(QStringList({InstalmentPlanText::SettledChange, InstalmentPlanText::SettledDelete}), messages);
    EXPECT_EQ(4, main->session().db()->scalarInt("select count(*) from Taksit"));

    // A passive account: "Cancel" opens no plan window.
    openPlansOf(6);
    messages.clear();
    confirmAnswer = false;
    press(Qt::Key_F1, Qt::NoModifier);
    press(Qt::Key_F2, Qt::NoModifier);
    EXPECT_EQ(QStringList({"Bu Carinin Hesap Durumu \"Pasif\". Devam Edilsin Mi?",
                           "Bu Carinin Hesap Durumu \"Pasif\". Devam Edilsin Mi?"}),
              messages);
}

TEST_F(InstalmentTabTest, GoToShowsOnePlanFromASettlementCodeOrAnInvoice)
{
    // From the cash list: a settlement's code, the plan's own account.
    main->showMainTab(Shell::TabKasa);
    GoToInstalment(*main, std::nullopt, 12, 0);
    EXPECT_EQ(Shell::TabCari, main->currentTab());
    EXPECT_EQ(&tab->plans, main->activeList());
    EXPECT_EQ(QList<qint64>({4}), ids(tab->plans)) << "the tab switch left the plan found";
    EXPECT_EQ(41, tab->lines->currentId());
    EXPECT_EQ(QList<qint64>({5}), ids(*accounts));
    EXPECT_TRUE(tab->showAll->isVisible());
    EXPECT_TRUE(tab->showAll->isEnabled());
    EXPECT_TRUE(tab->plans.grid()->styleSheet().contains(QStringLiteral("#C0DCC0")));

    // "Tümü": every plan of the account, on the same plan and row.
    tab->showAll->trigger();
    EXPECT_EQ(QList<qint64>({1, 2, 4}), ids(tab->plans));
    EXPECT_EQ(4, tab->currentPlanId);
    EXPECT_EQ(41, tab->lines->currentId());
    EXPECT_FALSE(tab->showAll->isVisible());

    // From the invoice list: the invoice's plan with its account.
    main->showMainTab(Shell::TabFatura);
    GoToInstalment(*main, 41, std::nullopt, 6);
    EXPECT_EQ(QList<qint64>({3}), ids(tab->plans));
    EXPECT_EQ(QList<qint64>({30}), ids(*tab->lines));
    EXPECT_TRUE(tab->goToInvoice->isEnabled());
    EXPECT_EQ(QStringLiteral("İlgili Fatura Kaydını Göster"), tab->goToInvoice->toolTip());
    EXPECT_EQ(QStringLiteral("700,00 ₺"), tab->planAlacak->text()) << "the totals of account 6";
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();

    // Entering the tab again shows every plan of the account.
    main->showMainTab(Shell::TabFatura);
    main->showMainTab(Shell::TabCari);
    EXPECT_EQ(QList<qint64>({3}), ids(tab->plans)) << "account 6 has one plan";
    EXPECT_FALSE(tab->showAll->isVisible());
    EXPECT_FALSE(tab->plans.grid()->styleSheet().contains(QStringLiteral("#C0DCC0")));
}
