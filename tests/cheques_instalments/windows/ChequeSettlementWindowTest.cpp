/*
 * Settles a received cheque on a started main window, through the settlement window or refused
 * before it opens, then undoes that settlement. The undo comes by a two-question delete, by the
 * settlement change window, or by the cash list's delete hook. The fixture writes one cheque of
 * 1.500,00 for account 5, sets KASA1 as the default cash box and keeps the paper's ID. Each test
 * registers its window handler before calling the opener, then checks cash in, account credit, the
 * paper's state and its settlement rows. CashBankPaperLinks() is shared between tests, so SetUp
 * saves it and TearDown puts it back after the window is gone.
 */
#include "app/MainWindowFixture.h"
#include "accounts/AccountLedger.h"
#include "cash_bank/CashBankLedger.h"
#include "cash_bank/windows/PlaceOperations.h"
#include "cheques_instalments/ChequeRecord.h"
#include "cheques_instalments/ChequeSettlement.h"
#include "cheques_instalments/windows/ChequeOperations.h"
#include "cheques_instalments/windows/ChequeSettlementWindow.h"
#include "session/Session.h"

#include <QLineEdit>
#include <QPushButton>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// Used both as the stored Tutar of the cheque and as the expected cash in and account credit after
// a settlement.
const Money Amount = Money::fromParts(1500, 0);

// A main window on a file with "ALİ VELİ" and a received cheque of
// 1.500,00 due in 10 days; the default cash box is "KASA1" (ID 1).
class ChequeSettlementWindowTest : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        // Saved before the window starts, so links the window or a test installs can be undone in
        // TearDown.
        savedPapers = CashBankPaperLinks();
        makeCompanyFile([](Database& db) {
            db.exec("insert into Cari (ID,Unvan) values (5,'ALİ VELİ')");
            Query q = db.query("insert into CekSenet (Kod,Tarih,Tur,Unvan,Borclu,Tutar,Durum,Vade,GunSayisi,CariID) "
                               "values (1,:Tarih,'Çek Girişi','ALİ VELİ','ALİ VELİ',:Tutar,'Bekliyor',:Vade,'10',5)");
            // These dates come from the real current date, not a fixed one; only their 10-day
            // distance matters here.
            q.bind(":Tarih", QDate::currentDate()).bind(":Tutar", Amount).bind(":Vade", QDate::currentDate().addDays(10));
            q.exec();
        });
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        // With cash box 1 as default, the settlement window shows "KASA1" as its place.
        main->session().settings().VarsayilanKasa = 1;
        // The ID is given by the database, so it is looked up by the Kod 1 written above.
        id = db().scalarInt("select ID from CekSenet where Kod=1");
        messages.clear();
    }
    void TearDown() override
    {
        // The window is destroyed before the shared links are restored and the base fixture is
        // torn down.
        main.reset();
        CashBankPaperLinks() = savedPapers;
        Startup::TearDown();
    }

    Database& db() { return *main->session().db(); }
    // paper() dereferences the loaded paper, so it is only usable while the paper exists. Tests
    // that delete the paper call LoadChequePaper directly.
    SettlementPaper paper() { return *LoadChequePaper(db(), id); }
    // Cash in is the Giren total of cash place 1, and account credit is the Alacak total of
    // account 5. Both dereference the read result.
    Money cashIn() { return ReadPlaceTotals(db(), Ledger::Cash, 1)->Giren; }
    Money accountCredit() { return ReadAccountTotals(db(), 5)->Alacak; }
    qint64 settlementRows()
    {
        // Counts the cash and account rows whose CekSenKod is 1, the fixture paper's Kod; both
        // must be 0 after any undo.
        return db().scalarInt("select (select count(*) from KasaData where CekSenKod=1) + "
                              "(select count(*) from Data where CekSenKod=1)");
    }

    // Ctrl+K through the cash box the window shows.
    void settleThroughDefaultCashBox()
    {
        // The handler checks the title and the default place, then saves with BitBtn3.
        whenShown<TFormCekIslemler>([](TFormCekIslemler& w) {
            EXPECT_EQ(QStringLiteral("KASA1"), w.Edit1->text());
            EXPECT_EQ(QStringLiteral("Tahsilat"), w.windowTitle());
            w.BitBtn3->click();
        });
        OpenChequeSettlement(*main, Ledger::Cash, id);
    }

    // Message answers in turn (OK = true), each text recorded.
    void answer(QList<bool> answers)
    {
        // Each shown message is recorded and answered from the list in turn; once the list is used
        // up, every further message gets OK. With {true, false}, the census gets OK, the second
        // question Cancel.
        SetMessageHandler([this, answers](MessageKind, const QString& text) mutable {
            messages << text;
            return answers.isEmpty() ? true : answers.takeFirst();
        });
    }

    std::unique_ptr<TForm1> main;
    qint64 id = 0;
    PaperLinks savedPapers;
};

} // namespace

TEST_F(ChequeSettlementWindowTest, CollectedThroughTheDefaultCashBoxAndUndoneFromTheTab)
{
    settleThroughDefaultCashBox();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    EXPECT_EQ(Amount, cashIn());
    EXPECT_EQ(Amount, accountCredit());
    EXPECT_EQ(ChequeState::TahsilatYapildi, paper().durum);

    // Settled once, the paper is refused a second time without a window.
    OpenChequeSettlement(*main, Ledger::Bank, id);
    // The second settlement is refused before any window, so no handler is needed.
    EXPECT_EQ(QStringList{ChequeSettlementText::AlreadySettled}, messages);

    // The census, then OK to "only the settlement".
    messages.clear();
    answer({true, true});
    DeleteChequeWithLinks(*main, id);
    ASSERT_EQ(2, messages.size());
    // The census lists the linked records found: cheque, account and cash marked VAR, bank left
    // blank.
    EXPECT_EQ(QStringLiteral("Çek-Senet    : VAR\rCari Hesabı  : VAR\rBanka           : \rKasa              : VAR\r\r"
                             "Bulunan Bağlantılı Kayıtlar Silinecek ?"),
              messages[0]);
    EXPECT_EQ(ChequeSettlementText::UndoQuestion, messages[1]);
    // OK at the undo question removes only the settlement. The cash and account totals go back to
    // zero, and the paper is Bekliyor again with no cash box.
    EXPECT_EQ(0, settlementRows());
    EXPECT_EQ(Money(), cashIn());
    EXPECT_EQ(Money(), accountCredit());
    EXPECT_EQ(ChequeState::Bekliyor, paper().durum);
    EXPECT_EQ(std::nullopt, paper().kasaId);
}

TEST_F(ChequeSettlementWindowTest, TheDeleteAnsweredCancelAtTheSecondQuestionDeletesThePaperToo)
{
    settleThroughDefaultCashBox();
    answer({true, false});
    DeleteChequeWithLinks(*main, id);
    EXPECT_EQ(2, messages.size());
    // Cancel at the second question removes the paper itself along with its settlement rows.
    EXPECT_FALSE(LoadChequePaper(db(), id));
    EXPECT_EQ(0, settlementRows());
    EXPECT_EQ(Money(), cashIn());

    // A census cancelled writes nothing.
    const qint64 open = runPosting(db(), [&] {
        // runPosting returns the lambda's value, here the ID of a second open paper with Kod 2.
        db().exec("insert into CekSenet (Kod,Tur,Tutar,Durum,CariID) values (2,'Çek Girişi',5,'Bekliyor',5)");
        return db().lastInsertId();
    });
    messages.clear();
    answer({false});
    DeleteChequeWithLinks(*main, open);
    EXPECT_EQ(1, messages.size());
    // With the census cancelled, one message is shown and the paper is still there.
    EXPECT_TRUE(LoadChequePaper(db(), open));
}

TEST_F(ChequeSettlementWindowTest, RefusalsAndAPlaceThatIsGone)
{
    // An endorsed paper is not settled; no window opens.
    runPosting(db(), [&] { db().exec("update CekSenet set Durum='Ciro',CiroKod=7 where Kod=1"); });
    OpenChequeSettlement(*main, Ledger::Cash, id);
    EXPECT_EQ(QStringList{ChequeSettlementText::Endorsed}, messages);
    messages.clear();
    // Its delete is refused with nothing written.
    DeleteChequeWithLinks(*main, id);
    // The census comes first, so the endorsed refusal is the second recorded message; the paper is
    // kept.
    EXPECT_EQ(ChequeSettlementText::EndorsedDelete, messages.value(1));
    EXPECT_TRUE(LoadChequePaper(db(), id));
    runPosting(db(), [&] { db().exec("update CekSenet set Durum='Bekliyor',CiroKod=NULL where Kod=1"); });

    // A default cash box that is gone leaves the place empty: the save says so
    // and writes nothing.
    messages.clear();
    // No cash box 9 exists, so the window's place is empty and its save is refused with
    // PlaceMissing. BitBtn1 then closes it; the paper stays Bekliyor with no settlement rows.
    main->session().settings().VarsayilanKasa = 9;
    whenShown<TFormCekIslemler>([this](TFormCekIslemler& w) {
        EXPECT_TRUE(w.Edit1->text().isEmpty());
        w.BitBtn3->click();
        EXPECT_EQ(QStringList{ChequeSettlementText::PlaceMissing}, messages);
        w.BitBtn1->click();
    });
    OpenChequeSettlement(*main, Ledger::Cash, id);
    EXPECT_EQ(ChequeState::Bekliyor, paper().durum);
    EXPECT_EQ(0, settlementRows());
}

TEST_F(ChequeSettlementWindowTest, TheChangeWindowShowsTheSettlementAndSavesANewDescription)
{
    settleThroughDefaultCashBox();
    whenShown<TFormCekIslemler>([](TFormCekIslemler& w) {
        EXPECT_EQ(QStringLiteral("Çek Tahsilat Değişim"), w.windowTitle());
        EXPECT_EQ(QStringLiteral("KASA1"), w.Edit1->text());
        w.Edit2->setText(QStringLiteral("BANKAYA VERİLDİ"));
        w.BitBtn3->click();
    });
    OpenChequeSettlementChange(*main, id);
    // The stored description is the new text followed by "[<ID> Nolu] Çek-Senet İşlemi ( KASA1 )
    // "; the cash total is unchanged.
    EXPECT_EQ(QStringLiteral("BANKAYA VERİLDİ[%1 Nolu] Çek-Senet İşlemi ( KASA1 ) ").arg(id),
              db().scalarText("select Aciklama from Data where CekSenKod=1"));
    EXPECT_EQ(Amount, cashIn());
}

TEST_F(ChequeSettlementWindowTest, TheCashListsDeleteUndoesTheSettlementWithoutAQuestion)
{
    // LinkChequeSettlement fills the shared deleteChequeSettlement hook, which TearDown later
    // restores.
    LinkChequeSettlement(*main);
    settleThroughDefaultCashBox();
    ASSERT_TRUE(CashBankPaperLinks().deleteChequeSettlement);
    EXPECT_TRUE(CashBankPaperLinks().deleteChequeSettlement(id));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    EXPECT_EQ(ChequeState::Bekliyor, paper().durum);
    EXPECT_EQ(0, settlementRows());
    EXPECT_EQ(Money(), cashIn());

    // Nothing left to undo: said, and false.
    EXPECT_FALSE(CashBankPaperLinks().deleteChequeSettlement(id));
    EXPECT_EQ(QStringList{ChequeSettlementText::NotRecognised}, messages);
}
