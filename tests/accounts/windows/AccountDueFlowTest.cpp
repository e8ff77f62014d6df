// A debit voucher due in 30 days followed through the account's lists: the
// statement colours it, the due list counts its days, the surcharge
// calculator prices it, and settling it clears the balance and the due
// list.

#include "app/MainWindowFixture.h"
#include "accounts/AccountLedger.h"
#include "accounts/windows/AccountList.h"
#include "accounts/windows/DueSettlement.h"
#include "accounts/windows/MovementLists.h"
#include "accounts/windows/StatementList.h"
#include "accounts/windows/StatementOperations.h"
#include "store/Posting.h"
#include "ui/AmountBox.h"
#include "ui/ListModel.h"
#include "ui/ListTab.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// Fixture for the due flow: a company file with one active account, ID 1, whose debit, credit and
// balance all start at 0, and a main window started and shown with the account list, the statement
// and the movement lists installed.
class AccountDueFlow : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([](Database& db) {
            db.exec("insert into Cari (ID,Unvan,Hesap,Borc,Alacak,Bakiye) values (1,'ALİ VELİ','Aktif',0,0,0)");
        });
        // Cleared here and again in TearDown, so statement links stored during one test are not
        // seen by the next.
        AccountStatementLinks() = {};
        // The lambda fills accounts, statement and lists from the window it is given; the test
        // body uses all three, so they are only usable once it has run.
        installLists = [this](TForm1& m) {
            accounts = InstallAccountList(m);
            statement = InstallAccountStatement(m);
            lists = InstallMovementLists(m);
        };
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        main->show();
        // Messages from start-up are dropped so later expectations see only what the test itself
        // triggers.
        messages.clear();
    }
    void TearDown() override
    {
        // The window is destroyed before the statement links are cleared and before Startup's own
        // teardown runs.
        main.reset();
        AccountStatementLinks() = {};
        Startup::TearDown();
    }

    Database& db() { return *main->session().db(); }

    std::unique_ptr<TForm1> main;
    ListTab* accounts = nullptr;
    ListTab* statement = nullptr;
    MovementLists lists;
};

} // namespace

TEST_F(AccountDueFlow, ADebitDueIn30DaysIsGreenCountedPricedAndSettled)
{
    const QDate due = QDate::currentDate().addDays(30);
    runPosting(db(), [&] {
        Query q = db().query("insert into Data (CariID,Tarih,Saat,Tur,Aciklama,Borc,VadeTarihi) values "
                             "(1,:Tarih,'10:00:00','Borç Dekontu','KİRA',1000,:Vade)");
        q.bind(":Tarih", QDate::currentDate()).bind(":Vade", due).exec();
        RecomputeAccountBalance(db(), 1);
    });
    // Only the debit exists in Data at this point, so the single ID returned is its own.
    const qint64 debit = db().scalarInt("select ID from Data");

    // The statement shows it green.
    main->showMainTab(Shell::TabCari);
    ASSERT_TRUE(accounts->selectId(1));
    OpenAccountStatement(*main);
    ASSERT_TRUE(statement->selectId(debit));
    const QModelIndex row = statement->model()->index(statement->currentRow(), 0);
    EXPECT_EQ(QColor(0, 255, 0), statement->model()->data(row, Qt::BackgroundRole).value<QColor>());

    // The due list counts 30 days to it.
    lists.due->showSubTab();
    lists.due->reload();
    ASSERT_TRUE(lists.due->selectId(debit));
    // The day counter is a label whose text is trimmed before comparing; 30 is the due date minus
    // today, as posted above.
    EXPECT_EQ(QStringLiteral("30"), lists.dayCounter->text().trimmed());

    // The calculator: 1.000 at 1,5 % a month for 30 days.
    whenShown<SurchargeCalculator>([](SurchargeCalculator& w) {
        w.BitBtn13->click();
        EXPECT_EQ(QStringLiteral("30 Gün"), w.Label12->text());
        // 1.000 × 1,5 % = 15 for one 30-day month, so 1.015,00 in the grouped Turkish format with
        // the currency sign.
        EXPECT_EQ(QStringLiteral("1.015,00 ₺"), w.DBEdit3->text());
        w.reject();
    });
    OpenSurchargeCalculator(*main, due, Money::fromParts(1000, 0));

    // "Bu Borcu Tahsil Et": a collection of the whole amount.
    whenShown<TForm4>([](TForm4& w) {
        EXPECT_EQ(QStringLiteral("1.000,00 ₺"), w.DBEdit1->text());
        w.BitBtn2->click();
    });
    confirmAnswer = false; // no receipt
    // With confirmAnswer false, the question asked while settling is answered No; it has to be set
    // before the call, because the question comes during it.
    SettleDueRow(*main, debit);
    EXPECT_EQ(QStringLiteral("Tahsilat Dekontu|1000"),
              db().scalarText("select Tur||'|'||Alacak from Data where Alacak is not null"));
    EXPECT_EQ(QStringLiteral("0"), db().scalarText("select Bakiye from Cari where ID=1"));
    lists.due->reload();
    EXPECT_FALSE(lists.due->selectId(debit)) << "no longer due";
}
