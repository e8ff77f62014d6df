// A cash or bank movement referred from the statement by its voucher code:
// changed or deleted by the cash and bank routines, whatever tab is shown.

#include "app/MainWindowFixture.h"

#include "accounts/AccountLedger.h"
#include "cash_bank/CashBankLedger.h"
#include "cash_bank/PlaceMovementChanges.h"
#include "cash_bank/windows/PlaceMovementActions.h"
#include "cash_bank/windows/PlaceOperations.h"
#include "session/Session.h"

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// Fixture with one cash row (ID 7, code 41) for account 5, the statement row 3 that points to it
// through KasaKod 41, and an unrelated debit row 4. Opening a voucher is sent to a recorder
// instead of a window.
class MovementByCode : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        // The routing is global. It is saved here and put back in TearDown, so the lambda that
        // captures this fixture does not outlive it.
        savedRoutes = PlaceMovementRouting();
        PlaceMovementRouting().openVoucher = [this](Shell&, Ledger ledger, const QString& kind, qint64 rowId) {
            // Each call is recorded as "ledger kind rowId". For the seeded row that gives "Kasa
            // Nakit Tahsilat 7".
            calls << QStringLiteral("%1 %2 %3").arg(ledger == Ledger::Cash ? "Kasa" : "Banka", kind).arg(rowId);
        };
        makeCompanyFile([](Database& db) {
            db.exec("insert into Cari (ID,Unvan) values (5,'ALİ VELİ')");
            db.exec("insert into KasaData (ID,Kod,Tur,Giren,KasaID,CariID) values "
                    "(7,41,'Nakit Tahsilat',250.5,1,5)");
            db.exec("insert into Data (ID,Tur,Alacak,CariID,KasaKod) values (3,'Nakit Tahsilat',250.5,5,41)");
            db.exec("insert into Data (ID,Tur,Borc,CariID) values (4,'Borç Dekontu',400,5)");
            // Balances are worked out from the inserted rows, so the delete test can see them
            // worked out again once the movement is gone.
            RecomputeCashBoxBalance(db, 1);
            RecomputeAccountBalance(db, 5);
        });
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started);
        // The invoice tab is shown first so the delete test can check that the tab does not
        // change.
        main->showMainTab(TForm1::TabFatura);
        messages.clear();
    }
    void TearDown() override
    {
        // The window is destroyed before the routes are restored, so nothing can call the recorder
        // after the fixture's state goes.
        main.reset();
        PlaceMovementRouting() = savedRoutes;
        Startup::TearDown();
    }

    Database& db() { return *main->session().db(); }

    std::unique_ptr<TForm1> main;
    PlaceMovementRoutes savedRoutes;
    QStringList calls;
};

} // namespace

TEST_F(MovementByCode, ChangeOpensTheMovementOfTheCodeAndAMissingCodeIsTold)
{
    // Code 41 is found in the cash ledger. The recorder gets the row's ID 7, not the code.
    ChangePlaceMovementByCode(*main, Ledger::Cash, 41);
    EXPECT_EQ(QStringList({"Kasa Nakit Tahsilat 7"}), calls);
    EXPECT_TRUE(messages.isEmpty());

    calls.clear();
    // Neither call finds a row: code 41 is not in the bank ledger and code 99 is in no ledger.
    // Each one reports the record as deleted, in call order.
    ChangePlaceMovementByCode(*main, Ledger::Bank, 41);
    DeletePlaceMovementByCode(*main, Ledger::Cash, 99);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(QStringList({"Bu Banka Kaydı Silinmiş.", "Bu Kasa Kaydı Silinmiş."}), messages);
    // The calls that failed left both statement rows of account 5 in place.
    EXPECT_EQ(2, db().scalarInt("select count(*) from Data where CariID=5"));
}

TEST_F(MovementByCode, DeleteRemovesBothSidesAndRecomputesWithoutMovingTheTabs)
{
    DeletePlaceMovementByCode(*main, Ledger::Cash, 41);
    // Only the delete question is shown. confirmAnswer is true by default, so the delete goes
    // ahead.
    EXPECT_EQ(QStringList{PlaceMovementText::DeleteQuestion}, messages);
    EXPECT_EQ(0, db().scalarInt("select count(*) from KasaData where Kod=41"));
    // The statement row tied to the movement by KasaKod 41 is removed along with the cash row, so
    // only row 4 is left.
    EXPECT_EQ(QStringLiteral("4"), db().scalarText("select group_concat(ID) from Data where CariID=5"));
    // 400 is the debit of row 4 alone, because the 250.5 credit is gone.
    EXPECT_EQ(400, db().scalarInt("select Bakiye from Cari where ID=5"));
    // With its only movement removed, the cash box has nothing left.
    EXPECT_EQ(0, db().scalarInt("select coalesce(Kalan,0) from Kasa where ID=1"));
    EXPECT_EQ(TForm1::TabFatura, main->currentTab());
}
