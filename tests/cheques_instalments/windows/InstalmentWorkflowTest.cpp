// One plan through the instalment tab as a person works it: the plan window
// from F1, a cash collection from the collect/pay menu, an instalment
// deleted and added back through the line window, and the plan deleted.

#include "app/MainWindowFixture.h"

#include "accounts/windows/AccountList.h"
#include "cash_bank/PlaceCards.h"
#include "cheques_instalments/InstalmentRecords.h"
#include "cheques_instalments/windows/InstalmentOperations.h"
#include "cheques_instalments/windows/InstalmentPlanWindow.h"
#include "cheques_instalments/windows/InstalmentSettlementWindow.h"
#include "cheques_instalments/windows/InstalmentSlipWindow.h"
#include "cheques_instalments/windows/InstalmentTab.h"
#include "session/Session.h"
#include "ui/AmountBox.h"
#include "ui/ListTab.h"

#include <QAction>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// The account row that SetUp inserts has ID 5, and accountBorc queries ID=5 literally, so the two
// must change together.
constexpr qint64 Customer = 5;

class InstalmentWorkflowTest : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        // Seeds the company file before the window starts: the '₺' symbol set here is what appears
        // at the end of the lineKalan texts, such as "600,00 ₺".
        makeCompanyFile([](Database& db) {
            db.exec("update Ayarlar set ParaBirimi='₺', MakbuzYaz=1");
            db.exec("insert into Cari (ID,Unvan,Hesap) values (5,'ALİ VELİ','Aktif')");
        });
        // The list tabs are installed through this hook, which is set before start();
        // FindInstalmentTab below finds the tab only if it was installed here.
        installLists = [](TForm1& m) {
            InstallAccountList(m);
            InstallInstalmentTab(m);
        };
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        // Cash place 1 is made the default, and that is the place whose totals the collection
        // checks read through ReadPlaceTotals.
        main->session().settings().VarsayilanKasa = 1;
        tab = FindInstalmentTab(*main);
        ASSERT_NE(nullptr, tab);
        // Account 5 is selected in the account list and the tab's account item is triggered, so
        // the plan commands below act on that account. The messages are then emptied so later
        // checks see only the workflow's own messages.
        ListTab* accounts = main->list(QString::fromLatin1(AccountListName));
        main->showMainTab(Shell::TabCari);
        accounts->showSubTab();
        ASSERT_TRUE(accounts->selectId(Customer));
        tab->accountListItem->trigger();
        messages.clear();
    }
    void TearDown() override
    {
        main.reset();
        Startup::TearDown();
    }

    Database& db() { return *main->session().db(); }
    Money accountBorc()
    {
        Query q = db().query("select Borc from Cari where ID=5");
        q.next();
        return q.money("Borc");
    }

    std::unique_ptr<TForm1> main;
    InstalmentTab* tab = nullptr;
};

} // namespace

TEST_F(InstalmentWorkflowTest, APlanIsMadeCollectedHeldWhileUnbalancedAndDeleted)
{
    const Money borcBefore = accountBorc();
    // The handler is registered before the command that shows the window. 1000,00 in 4 instalments
    // from 31 January gives 250,00 each, due 31 Jan, 28 Feb, 31 Mar and 30 Apr, as the expected
    // list shows.
    whenShown<TFormTaksit>([](TFormTaksit& w) {
        w.DBEdit1->setValue(Money::fromParts(1000, 0));
        w.DateTimePicker3->setDate(QDate(2027, 1, 31));
        w.Edit1->setText(QStringLiteral("4"));
        w.BitBtn1->click();
        w.BitBtn2->click();
    });
    tab->newDebitPlan->trigger();
    ASSERT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    ASSERT_GT(tab->currentPlanId, 0);
    const qint64 plan = tab->currentPlanId;
    {
        Query q = db().query("select Vade,Borc from Taksitler where TaksitID=:ID order by TaksitNo");
        q.bind(":ID", plan);
        QList<QDate> due;
        while (q.next()) {
            due << q.date("Vade");
            EXPECT_EQ(Money::fromParts(250, 0), q.money("Borc"));
        }
        EXPECT_EQ(QList<QDate>({QDate(2027, 1, 31), QDate(2027, 2, 28), QDate(2027, 3, 31), QDate(2027, 4, 30)}), due);
    }
    // Making the plan raises the account's Borc by the whole 1000,00.
    EXPECT_EQ(borcBefore + Money::fromParts(1000, 0), accountBorc());

    // A cash collection of 400,00 from the menu's "Nakit Tahsilat".
    const Money cashBefore = ReadPlaceTotals(db(), Ledger::Cash, 1)->Kalan;
    whenShown<TFormTaksit_Ta_Od>([](TFormTaksit_Ta_Od& w) {
        w.DBEdit2->setValue(Money::fromParts(400, 0));
        w.BitBtn4->click();
    });
    QAction* cash = nullptr;
    // The action is found by its text; if several matched, the last one would be kept.
    for (QAction* item : tab->settleItems)
        if (item->text() == QStringLiteral("Nakit Tahsilat"))
            cash = item;
    ASSERT_TRUE(cash && cash->isVisible());
    cash->trigger();
    EXPECT_EQ(cashBefore + Money::fromParts(400, 0), ReadPlaceTotals(db(), Ledger::Cash, 1)->Kalan);
    // 1000,00 less the 400,00 collected leaves 600,00.
    EXPECT_EQ(QStringLiteral("600,00 ₺"), tab->lineKalan->text());

    // One instalment deleted: the plan holds the person until it is back.
    ASSERT_TRUE(tab->lines->selectId(db().scalarInt("select min(ID) from Taksitler where TaksitNo=4")));
    tab->deleteLine->trigger();
    EXPECT_TRUE(main->session().InstalmentPlanUnbalanced);
    EXPECT_TRUE(messages.contains(QStringLiteral("Bu Kaydın Tutarı İle Taksitleri Toplamı Eşit Değil! Düzeltiniz.")))
        << messages.join(" | ").toStdString();
    // While the plan is unbalanced, the main window refuses to close.
    EXPECT_FALSE(main->FormCloseQuery());

    messages.clear();
    // Adding instalment 4 back at 250,00 brings the lines to 1000,00 again, which clears the flag
    // and leaves the remaining amount unchanged.
    whenShown<TFormTaksitDekont>([](TFormTaksitDekont& w) {
        w.Edit2->setText(QStringLiteral("4"));
        w.DBEdit1->setValue(Money::fromParts(250, 0));
        w.DateTimePicker3->setDate(QDate(2027, 4, 30));
        w.BitBtn2->click();
    });
    tab->addLine->trigger();
    EXPECT_FALSE(main->session().InstalmentPlanUnbalanced) << messages.join(" | ").toStdString();
    EXPECT_EQ(QStringLiteral("600,00 ₺"), tab->lineKalan->text());

    // A plan with a collection is not deleted; without it, it is.
    tab->deletePlan->trigger();
    EXPECT_TRUE(messages.contains(QStringLiteral("Tahsilat/Ödeme Yapılmış. Öncelikle Tahsilat/Ödeme Silinmelidir.")));
    // The collected instalment is the one row with a Kod. Deleting it takes the collection and its
    // cash away, and after that the plan itself can be deleted.
    ASSERT_TRUE(tab->lines->selectId(db().scalarInt("select ID from Taksitler where Kod is not null")));
    tab->deleteLine->trigger();
    EXPECT_EQ(cashBefore, ReadPlaceTotals(db(), Ledger::Cash, 1)->Kalan) << "the collection's cash row went with it";
    tab->deletePlan->trigger();
    // Deleting the plan removes both the header and the lines, and returns Borc to where it
    // started.
    EXPECT_EQ(0, db().scalarInt("select count(*) from Taksit"));
    EXPECT_EQ(0, db().scalarInt("select count(*) from Taksitler"));
    EXPECT_EQ(borcBefore, accountBorc());
    EXPECT_FALSE(main->session().InstalmentPlanUnbalanced);
}
