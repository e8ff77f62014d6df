// The instalment settlement window in the main window, headless.

#include "app/MainWindowFixture.h"

#include "accounts/AccountLedger.h"
#include "accounts/windows/StatementChanges.h"
#include "cash_bank/CashBankLedger.h"
#include "cheques_instalments/InstalmentPlan.h"
#include "cheques_instalments/windows/InstalmentOperations.h"
#include "cheques_instalments/windows/InstalmentSettlementWindow.h"
#include "session/Session.h"
#include "ui/AmountBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QStackedWidget>

#include <vector>

using namespace ferlo;
using ferlo::test::tl;
using ferlo::test::Startup;

namespace {

// Tests open the instalment settlement window TFormTaksit_Ta_Od on a started main window and check
// the rows written, the balances and the text receipts. savePlan writes a plan dated today through
// SaveNewInstalmentPlan; it counts a returned error as a failure and gives back the plan's id.
// SetUp seeds two accounts with one plan each, sets the default bank and cash box, and leaves
// SelectedCariID on the other account. It also captures every text receipt into `printed`.
// `opening` builds the opening for a menu item's title, and `settle` fills and saves whichever
// page that opening shows.
qint64 savePlan(Database& db, PlanSide side, Money amount, int count, qint64 cariId)
{
    InstalmentPlanEntry e;
    e.side = side;
    e.tarih = QDate::currentDate();
    e.saat = QTime(9, 0);
    e.cariId = cariId;
    e.amount = amount;
    e.countText = QString::number(count);
    e.grid = MakeInstalments(amount, count, QDate::currentDate());
    e.today = QDate::currentDate();
    qint64 id = 0;
    if (SaveNewInstalmentPlan(db, e, &id))
        ADD_FAILURE() << "plan not saved";
    return id;
}

// A main window on a file with a debit plan of 1.000,00 in 4 (plan 1) of
// "ALİ VELİ" (5) and a credit plan of 300,00 in 3 (plan 2) of "BERK GIDA"
// (6). The default bank is
// "ZİRAAT BANKASI" (1), the default cash box "KASA1" (1); receipts are
// printed (MakbuzYaz 0).
class InstalmentSettlementWindowTest : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([](Database& db) {
            // MakbuzYaz=0 makes each new settlement ask whether the printer is ready and then
            // print.
            db.exec("update Ayarlar set KendiUnvanim='KENDİ FİRMAM', ParaBirimi='₺', MakbuzYaz=0");
            db.exec("insert into Cari (ID,Unvan,Hesap) values (5,'ALİ VELİ','Aktif'),(6,'BERK GIDA','Aktif')");
            savePlan(db, PlanSide::Borc, tl(1000), 4, 5);
            savePlan(db, PlanSide::Alacak, tl(300), 3, 6);
        });
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        // The defaults are set on the running session after start, and the window reads them as it
        // opens.
        main->session().settings().VarsayilanBanka = 1;
        main->session().settings().VarsayilanKasa = 1;
        main->session().SelectedCariID = 6; // a selection left from elsewhere
        // Receipt lines are collected instead of printed. TearDown removes this output before the
        // main window goes.
        SetAccountReceiptOutput([this](const QStringList& lines) { printed.push_back(lines); });
        messages.clear();
    }
    void TearDown() override
    {
        SetAccountReceiptOutput(nullptr);
        main.reset();
        Startup::TearDown();
    }

    Database& db() { return *main->session().db(); }
    // Returns the smallest Taksitler ID that belongs to the given plan.
    qint64 firstInstalment(qint64 plan)
    {
        Query q = db().query("select min(ID) from Taksitler where TaksitID=:ID");
        q.bind(":ID", plan);
        q.next();
        return q.integer(0);
    }
    // The amount left (Kalan) in a bank or cash place.
    Money placeLeft(Ledger ledger, qint64 id) { return ReadPlaceTotals(db(), ledger, id)->Kalan; }

    // The six menu items' openings and the change of a row.
    static InstalmentSettlementOpening opening(const QString& title, bool bank, qint64 plan, qint64 line)
    {
        // Collections (GelenHavale, KartTahsilat, NakitTahsilat) take side Alacak and direction
        // Giren; payments take Borc and Cikan. The braces fill the fields in order, the first
        // being change, set to false.
        const bool in = title == InstalmentLineType::GelenHavale || title == InstalmentLineType::KartTahsilat
                        || title == InstalmentLineType::NakitTahsilat;
        return {false, in ? QStringLiteral("Alacak") : QStringLiteral("Borc"), title,
                in ? QStringLiteral("Giren") : QStringLiteral("Cikan"), bank, plan, line};
    }

    // A new settlement of `amount` saved through the page the opening shows.
    std::optional<qint64> settle(const InstalmentSettlementOpening& o, Money amount)
    {
        whenShown<TFormTaksit_Ta_Od>([amount](TFormTaksit_Ta_Od& w) {
            // The current tab decides which controls are used. The bank page uses Edit2, DBEdit1
            // and BitBtn2; the cash page uses Edit4, DBEdit2 and BitBtn4.
            const bool bank = w.PageControl1->currentWidget() == w.TabBanka;
            (bank ? w.Edit2 : w.Edit4)->setText(QStringLiteral("peşinat"));
            (bank ? w.DBEdit1 : w.DBEdit2)->setValue(amount);
            (bank ? w.BitBtn2 : w.BitBtn4)->click();
        });
        return OpenInstalmentSettlement(*main, o);
    }

    std::unique_ptr<TForm1> main;
    std::vector<QStringList> printed;
};

} // namespace

TEST_F(InstalmentSettlementWindowTest, ANewBankCollectionOpensOnTheInstalmentAndWritesBothRows)
{
    // With the printer question answered Cancel, the question is asked once and nothing is
    // printed.
    confirmAnswer = false; // "Yazıcı Hazır Mı ?" answered Cancel
    const qint64 instalment = firstInstalment(1);
    whenShown<TFormTaksit_Ta_Od>([](TFormTaksit_Ta_Od& w) {
        EXPECT_EQ(QStringLiteral("Gelen Havale/Eft ( Yeni Kayıt )"), w.windowTitle());
        EXPECT_EQ(w.TabBanka, w.PageControl1->currentWidget());
        EXPECT_TRUE(w.PanelBanka->isEnabled());
        EXPECT_FALSE(w.PanelKasa->isEnabled());
        EXPECT_EQ(QStringLiteral("ZİRAAT BANKASI"), w.EditBanka->text());
        // 1000 in 4 proposes 250 for the instalment line.
        EXPECT_EQ(std::optional<Money>(tl(250)), w.DBEdit1->value()); // the instalment proposed
        EXPECT_TRUE(w.CheckBox1->isChecked());
        EXPECT_FALSE(w.CheckBox3->isChecked());
        EXPECT_EQ(QDate::currentDate(), w.DateTimePicker1->date());
        w.Edit2->setText(QStringLiteral("peşinat"));
        w.DBEdit1->setValue(tl(400));
        w.BitBtn2->click();
    });
    const std::optional<qint64> id = OpenInstalmentSettlement(
        *main, opening(InstalmentLineType::GelenHavale, true, 1, instalment));
    ASSERT_TRUE(id);
    EXPECT_EQ(QStringList{InstalmentSettlementText::PrinterReady}, messages);
    EXPECT_TRUE(printed.empty());

    Query line = db().query("select Kod,Tur,Aciklama,Alacak,CariID,TaksitID,BankaKod,KasaKod from Taksitler where ID=:ID");
    line.bind(":ID", *id);
    ASSERT_TRUE(line.next());
    // The line's Kod is 1, and the bank row's TaksitlerKod points back to it. The line's text
    // names the bank, while the bank row's text names the account.
    EXPECT_EQ(1, line.integer("Kod"));
    EXPECT_EQ(QStringLiteral("peşinat ( ZİRAAT BANKASI ) "), line.text("Aciklama"));
    EXPECT_EQ(tl(400), line.money("Alacak"));
    EXPECT_EQ(5, line.integer("CariID")); // the plan's account, not the list's
    EXPECT_EQ(0, line.integer("BankaKod"));
    EXPECT_TRUE(line.isNull("KasaKod"));
    EXPECT_EQ(QStringLiteral("peşinat ( ALİ VELİ ) "),
              db().scalarText("select Aciklama from BankaData where TaksitlerKod=1"));
    EXPECT_EQ(tl(400), placeLeft(Ledger::Bank, 1));
    // Bank 1 holds the 400, and the account's balance is 1000 − 400 = 600. The account becomes the
    // session's selected one.
    EXPECT_EQ(tl(600), ReadAccountTotals(db(), 5)->Bakiye);
    EXPECT_EQ(5, main->session().SelectedCariID);
}

TEST_F(InstalmentSettlementWindowTest, TheTextReceiptIsTheInstalmentOneOnTheBankPageAndThePlainOneOnTheCashPage)
{
    // The bank page prints the 11-line instalment receipt with the instalment number, the amount,
    // and the instalment and general balances (1000 − 400 = 600).
    ASSERT_TRUE(settle(opening(InstalmentLineType::GelenHavale, true, 1, 0), tl(400)));
    ASSERT_EQ(1u, printed.size());
    ASSERT_EQ(11, printed[0].size());
    EXPECT_EQ(ReceiptHeading(ReceiptKind::Collection), printed[0][1]);
    EXPECT_EQ(QStringLiteral("TAHSİLAT YAPILAN TAKSİT.: 1 NOLU TAKSİT."), printed[0][5]);
    EXPECT_EQ(QStringLiteral("TAHSIL EDILEN MIKTAR....: 400,00 ₺"), printed[0][6]);
    EXPECT_EQ(QStringLiteral("TAKSİT BAKIYE...........: 600,00 ₺"), printed[0][7]);
    EXPECT_EQ(QStringLiteral("GENEL BAKIYE............: 600,00 ₺"), printed[0][8]);

    // Through the cash box: the plain collection receipt.
    ASSERT_TRUE(settle(opening(InstalmentLineType::NakitTahsilat, false, 1, 0), tl(100)));
    ASSERT_EQ(2u, printed.size());
    EXPECT_EQ(9, printed[1].size());
    EXPECT_EQ(QStringLiteral("TAHSIL EDILEN MIKTAR : 100,00 ₺"), printed[1][5]);
    EXPECT_EQ(QStringLiteral("BAKIYE...............: 500,00 ₺"), printed[1][6]);
    EXPECT_EQ(tl(100), placeLeft(Ledger::Cash, 1));

    // A payment of the credit plan, on each page.
    ASSERT_TRUE(settle(opening(InstalmentLineType::KartOdeme, true, 2, 0), tl(100)));
    ASSERT_EQ(3u, printed.size());
    EXPECT_EQ(ReceiptHeading(ReceiptKind::Payment), printed[2][1]);
    EXPECT_EQ(QStringLiteral("CARİ NO..............: 6"), printed[2][3]);
    EXPECT_EQ(QStringLiteral("ÖDEME YAPILAN TAKSİT.: 2 NOLU TAKSİT."), printed[2][5]);
    EXPECT_EQ(QStringLiteral("TAKSİT BAKIYE........: -200,00 ₺"), printed[2][7]);
    // Paying 50 out in cash leaves the box at 100 − 50 = 50.
    ASSERT_TRUE(settle(opening(InstalmentLineType::NakitOdeme, false, 2, 0), tl(50)));
    ASSERT_EQ(4u, printed.size());
    EXPECT_EQ(QStringLiteral("ÖDENEN MIKTAR....... : 50,00 ₺"), printed[3][5]);
    EXPECT_EQ(tl(50), placeLeft(Ledger::Cash, 1));

    // With MakbuzYaz 1 nothing is asked or printed.
    runPosting(db(), [&] { db().exec("update Ayarlar set MakbuzYaz=1"); });
    main->session().LoadSettingsRecord();
    messages.clear();
    ASSERT_TRUE(settle(opening(InstalmentLineType::NakitTahsilat, false, 1, 0), tl(10)));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    EXPECT_EQ(4u, printed.size());
}

TEST_F(InstalmentSettlementWindowTest, AZeroAmountIsQuestionedWhenSavingAndWhenPrinting)
{
    confirmAnswer = false;
    bool previewed = false;
    whenShown<TFormTaksit_Ta_Od>([&](TFormTaksit_Ta_Od& w) {
        // An empty amount makes saving, printing and BitBtn9 each ask AmountZeroQuestion. Answered
        // Cancel, that gives three messages and nothing saved.
        w.DBEdit2->setValue(Money());
        w.BitBtn4->click();
        w.BitBtn11->click();
        w.BitBtn9->click();
        EXPECT_EQ(QStringList(3, InstalmentSettlementText::AmountZeroQuestion), messages);
        EXPECT_TRUE(w.BitBtn4->isEnabled());

        // Answered OK the receipt shows the plan's own account, and no due date.
        confirmAnswer = true;
        w.Edit4->setText(QStringLiteral("nakit"));
        // While the preview is open, the print button is disabled; it is enabled again after the
        // preview is rejected.
        whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
            previewed = true;
            EXPECT_FALSE(w.BitBtn11->isEnabled());
            d.reject();
        });
        w.BitBtn11->click();
        EXPECT_TRUE(w.BitBtn11->isEnabled());
        const ListReport r = w.receiptReport(false);
        EXPECT_EQ(QStringLiteral("Nakit Tahsilat"), r.heading);
        QStringList labels;
        for (const ReportInfoLine& l : r.infoLines)
            labels << l.label;
        EXPECT_FALSE(labels.contains(QStringLiteral("Vade Tarihi")));
        // The receipt names plan 1's account, ALİ VELİ, not the selected account 6.
        EXPECT_TRUE(labels.contains(QStringLiteral("Cari Ünvan")));
        bool account = false;
        for (const ReportInfoLine& l : r.infoLines)
            account = account || l.value == QStringLiteral(": ALİ VELİ");
        EXPECT_TRUE(account);
        w.BitBtn3->click();
    });
    // Closing through BitBtn3 returns no id and writes no cash row.
    EXPECT_EQ(std::nullopt, OpenInstalmentSettlement(*main, opening(InstalmentLineType::NakitTahsilat, false, 1, 0)));
    EXPECT_TRUE(previewed);
    EXPECT_EQ(0, db().scalarInt("select count(*) from KasaData"));
}

TEST_F(InstalmentSettlementWindowTest, RefusalsKeepTheWindowOpenWithNothingWritten)
{
    // A default cash box that is gone leaves the place empty.
    main->session().settings().VarsayilanKasa = 9;
    whenShown<TFormTaksit_Ta_Od>([&](TFormTaksit_Ta_Od& w) {
        EXPECT_EQ(QString(), w.EditKasa->text());
        w.DBEdit2->setValue(tl(10));
        w.BitBtn4->click();
        EXPECT_EQ(QStringList{InstalmentSettlementText::CashBoxEmpty}, messages);
        // A place picked; more than is left of the plan.
        messages.clear();
        w.setPlace(1, QStringLiteral("KASA1"));
        // An amount above what is left of plan 1 is refused with RemainingExceeded, and saving
        // stays possible.
        w.DBEdit2->setValue(tl(1000, 1));
        w.BitBtn4->click();
        EXPECT_EQ(QStringList{InstalmentSettlementText::RemainingExceeded}, messages);
        EXPECT_TRUE(w.BitBtn4->isEnabled());
        w.BitBtn3->click();
    });
    EXPECT_EQ(std::nullopt, OpenInstalmentSettlement(*main, opening(InstalmentLineType::NakitTahsilat, false, 1, 0)));
    EXPECT_EQ(0, db().scalarInt("select count(*) from KasaData"));
    // No settlement line code was handed out.
    EXPECT_EQ(0, db().scalarInt("select SonEklenenTaksitlerKod from Kontrol"));
}

TEST_F(InstalmentSettlementWindowTest, AChangeShowsTheRowMovesTheBankAndPrintsNothing)
{
    const std::optional<qint64> id = settle(opening(InstalmentLineType::GelenHavale, true, 1, 0), tl(400));
    ASSERT_TRUE(id);
    printed.clear();
    messages.clear();

    InstalmentSettlementOpening change = opening(InstalmentLineType::GelenHavale, true, 1, *id);
    change.change = true;
    whenShown<TFormTaksit_Ta_Od>([&](TFormTaksit_Ta_Od& w) {
        EXPECT_EQ(QStringLiteral("Gelen Havale/Eft ( Değiştir )"), w.windowTitle());
        EXPECT_EQ(QStringLiteral("ZİRAAT BANKASI"), w.EditBanka->text());
        // The description is shown without its bracketed name part, keeping the space before it.
        EXPECT_EQ(QStringLiteral("peşinat "), w.Edit2->text()); // up to the names
        EXPECT_EQ(std::optional<Money>(tl(400)), w.DBEdit1->value());
        // More than the plan: refused, the window stays.
        w.DBEdit1->setValue(tl(1000, 1));
        w.BitBtn2->click();
        EXPECT_EQ(QStringList{InstalmentSettlementText::PlanTotalExceeded}, messages);
        EXPECT_TRUE(w.BitBtn2->isEnabled());
        w.setPlace(2, QStringLiteral("TÜRKİYE İŞ BANKASI"));
        w.DBEdit1->setValue(tl(1000));
        w.BitBtn2->click();
    });
    EXPECT_EQ(id, OpenInstalmentSettlement(*main, change));
    // The only message is that refusal, so a change asks nothing about the printer and prints
    // nothing.
    EXPECT_EQ(QStringList{InstalmentSettlementText::PlanTotalExceeded}, messages); // no printer question
    EXPECT_TRUE(printed.empty());
    // The whole amount moves from bank 1 to bank 2. The line's text takes the new bank's name, and
    // bank 2 becomes the selected bank.
    EXPECT_EQ(Money(), placeLeft(Ledger::Bank, 1));
    EXPECT_EQ(tl(1000), placeLeft(Ledger::Bank, 2));
    EXPECT_EQ(QStringLiteral("peşinat ( TÜRKİYE İŞ BANKASI ) "),
              db().scalarText("select Aciklama from Taksitler where Kod=1"));
    EXPECT_EQ(2, main->session().places.SelectedBankID);
}

TEST_F(InstalmentSettlementWindowTest, QuotesBecomeDoubleQuotesAndEscapeCancelsOnRelease)
{
    whenShownActive<TFormTaksit_Ta_Od>([&](TFormTaksit_Ta_Od& w) {
        w.Edit2->setFocus();
        // ' and ! are typed as ", and Esc closes only on release, writing no bank row.
        typeKeys(w.Edit2, QStringLiteral("a'b!"));
        EXPECT_EQ(QStringLiteral("a\"b\""), w.Edit2->text());
        QTest::keyPress(w.Edit2, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible());
        QTest::keyRelease(w.Edit2, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(std::nullopt, OpenInstalmentSettlement(*main, opening(InstalmentLineType::GelenHavale, true, 1, 0)));
    EXPECT_EQ(0, db().scalarInt("select count(*) from BankaData"));
}

TEST_F(InstalmentSettlementWindowTest, AFailedSaveIsRolledBackReportedAndKeepsTheWindowAsTyped)
{
    // A cash kind through a bank account cannot be written.
    whenShown<TFormTaksit_Ta_Od>([](TFormTaksit_Ta_Od& w) {
        // A cash kind opened on the bank page fails while writing. The window keeps the typed 100
        // and Kaydet stays enabled; BitBtn1 then leaves.
        w.DBEdit1->setValue(tl(100));
        w.BitBtn2->click();
        EXPECT_TRUE(w.BitBtn2->isEnabled());
        EXPECT_EQ(tl(100), w.DBEdit1->value());
        w.BitBtn1->click();
    });
    EXPECT_EQ(std::nullopt, OpenInstalmentSettlement(*main, opening(InstalmentLineType::NakitTahsilat, true, 1, 0)));
    ASSERT_FALSE(messages.isEmpty());
    // The failure is reported with the shell's failure lead. No bank row, no line Kod and no line
    // code counter remain, so the write was rolled back.
    EXPECT_TRUE(messages[0].startsWith(Shell::FailureLead)) << messages[0].toStdString();
    EXPECT_EQ(0, db().scalarInt("select count(*) from BankaData"));
    EXPECT_EQ(0, db().scalarInt("select count(*) from Taksitler where Kod is not null"));
    EXPECT_EQ(0, db().scalarInt("select SonEklenenTaksitlerKod from Kontrol"));
}
