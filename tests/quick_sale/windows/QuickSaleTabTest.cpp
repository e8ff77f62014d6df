// The till tab on a started main window: a scanner types its digits and
// Enter into the barcode box, the basket fills, the cash sale is posted and
// its receipt written to the receipt port (a file here).

#include "app/MainWindowFixture.h"
#include "accounts/windows/AccountList.h"
#include "quick_sale/TillPayment.h"
#include "quick_sale/windows/QuickSaleTab.h"
#include "quick_sale/windows/TFormHizliSatisVeresiyeTarihi.h"
#include "quick_sale/windows/TFormKeyPad.h"
#include "quick_sale/windows/TFormParcaliOdeme.h"
#include "session/Session.h"
#include "session/SettingsIni.h"
#include "stock_docs/windows/StockPicker.h"
#include "stock_docs/windows/TFormStok.h"
#include "ui/TFormCariStokGoster.h"
#include "ui/Shell.h"

#include <QApplication>
#include <QColorDialog>
#include <QSplitter>
#include <QWheelEvent>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// Fixture for the till tab. Each test starts on a started main window that shows the till tab,
// with three stocks, one customer and an empty basket. Tests drive it with key clicks, read widget
// text and query the company database directly.
class QuickSaleTabTest : public Startup {
protected:
    // The order matters. The company file and settings.ini are written first, then the install
    // hook is set, then the login, and only then start(). Showing the tab comes last, once the
    // window exists.
    void SetUp() override
    {
        // The base SetUp runs first. It provides m_home and the start machinery that the steps
        // below rely on.
        Startup::SetUp();
        // Stock 1 costs 5, stock 2 costs 3.25 and stock 3 costs 100. Each has the barcode the
        // tests scan, so every total below can be traced from these three prices.
        makeCompanyFile([](Database& db) {
            db.exec("insert into Stok (ID,StokAdi,Birim,SatisFiyati,SatisKDV,KdvOrani,Barkod,KritikAdet,KampanyaID) "
                    "values (1,'EKMEK','Adet',5,'Dahil',1,'8690000000011',0,0),"
                    "(2,'SÜT','Adet',3.25,'Dahil',1,'8690000000028',0,0),"
                    "(3,'TÜP','Adet',100,'Dahil',1,'8690000000035',0,0)");
            // Account 1 starts with every amount at zero. The cash sale test reads its Bakiye back
            // as 0.
            db.exec("insert into Cari (ID,Unvan,Hesap,Borc,Alacak,Bakiye) values (1,'PERAKENDE MÜŞTERİ','Aktif',0,0,0)");
        });
        // The receipt goes as plain text to the port, here a file; printed
        // after every sale without asking.
        receiptFile = QDir(m_home.path()).filePath(QStringLiteral("fis.txt"));
        // settings.ini sits in the fixture's home directory and is written completely before
        // start() is called.
        QFile ini(QDir(m_home.path()).filePath(QStringLiteral("settings.ini")));
        // A failed open stops SetUp, so no test runs against a till with a half-written
        // settings.ini.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The HS section puts the receipt file's path under YP and writes FT and F as 0. The line
        // ends are CRLF, as in the rest of the file.
        ini.write(QStringLiteral("[HS]\r\nYP=%1\r\nFT=0\r\nF=0\r\n").arg(receiptFile).toUtf8());
        // A till's screen.
        ini.write("[Frm1]\r\nWidth=1366\r\nHeight=768\r\nTop=0\r\nLeft=0\r\n");
        // extraSettings is empty for this fixture. SavedTillLayoutTest fills it in its
        // constructor, which runs before SetUp, so its sections end up in this same file.
        ini.write(extraSettings.toUtf8());
        ini.close();
        // The hook installs the account list and the till tab into the given main window. The tab
        // it returns is kept in till, which every test uses.
        installLists = [this](TForm1& m) {
            InstallAccountList(m);
            till = InstallQuickSaleTab(m);
        };
        // The login is set before start(), so the session that start() builds belongs to admin.
        logIn("admin", "admin");
        // start() hands over ownership of the main window. If starting failed, the assert prints
        // the collected messages joined by " | ".
        main = start();
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        // The tab's layout is read when it first shows.
        main->show();
        main->showMainTab(Shell::TabHizliSatis);
        // Messages from start-up are dropped, so each test's message checks see only what that
        // test caused.
        messages.clear();
    }

    // A USB scanner: the digits, then Enter, into the focused box.
    void scan(const char* barcode)
    {
        // keyClicks sends the digits straight to EditBarkod, so the box does not need the focus.
        // The Return that follows starts the lookup.
        QTest::keyClicks(till->EditBarkod, QString::fromLatin1(barcode));
        QTest::keyClick(till->EditBarkod, Qt::Key_Return);
    }

    // Runs a one-value query on the session's database and returns it as text. Amounts come back
    // in the database's form, such as "13.25", while widgets show "13,25 ₺".
    QString text(const char* sql) { return main->session().db()->scalarText(sql); }

    // The main window is owned here for the whole test.
    std::unique_ptr<TForm1> main;
    // Points into the main window's tab and stays valid while main lives.
    QuickSaleTab* till = nullptr;
    QString receiptFile;
    // More of settings.ini, as a fixture written before the start leaves it.
    QString extraSettings;
};

} // namespace

// Two breads and one milk: the repeated barcode adds to the existing line instead of making a
// second row. The total is 2 × 5 + 3,25 = 13,25.
TEST_F(QuickSaleTabTest, ScannedItemsAreSoldForCashWithTheirRowsAndReceipt)
{
    // The empty till shows a zero total in the company file's currency.
    EXPECT_EQ(QStringLiteral("0,00 ₺"), till->DBEdit28->text()) << "in the currency of the company file";
    scan("8690000000011");
    scan("8690000000011");
    scan("8690000000028");
    // The barcode box is emptied after each lookup, ready for the next scan.
    EXPECT_TRUE(till->EditBarkod->text().isEmpty());
    // Two rows for three scans, because bread's second scan raised the quantity of its row.
    ASSERT_EQ(2, till->DBGridHizliSatis->model()->rowCount());
    // Column 2 holds the quantity and column 5 the line total, here 2 × 5,00 = 10,00 ₺.
    EXPECT_EQ(QStringLiteral("2,00"), till->DBGridHizliSatis->model()->index(0, 2).data().toString());
    EXPECT_EQ(QStringLiteral("10,00 ₺"), till->DBGridHizliSatis->model()->index(0, 5).data().toString())
        << "in the currency of the company file";
    EXPECT_EQ(QStringLiteral("13,25 ₺"), till->DBEdit28->text());

    // F1: a cash sale to the account list's customer.
    QTest::keyClick(till->EditBarkod, Qt::Key_F1);
    // The invoice's Tur, Durum and Tutar are joined with "|". Cash account 1 takes the whole 13.25
    // in Giren.
    EXPECT_EQ(QStringLiteral("Perakende Satış|Nakit|13.25"), text("select Tur||'|'||Durum||'|'||Tutar from Fatura"));
    EXPECT_EQ(QStringLiteral("13.25"), text("select Giren from Kasa where ID=1"));
    // A cash sale is recorded as paid, so the customer's Bakiye stays at 0.
    EXPECT_EQ(QStringLiteral("0"), text("select Bakiye from Cari where ID=1")) << "a cash sale leaves the balance";
    EXPECT_EQ(0, till->DBGridHizliSatis->model()->rowCount()) << "the basket is cleared";
    EXPECT_EQ(QStringLiteral("0,00 ₺"), till->DBEdit28->text());

    // The receipt was written to the file named under YP in SetUp, without any dialog.
    QFile receipt(receiptFile);
    ASSERT_TRUE(receipt.open(QIODevice::ReadOnly));
    const QString printed = QString::fromUtf8(receipt.readAll());
    EXPECT_TRUE(printed.contains(QStringLiteral("Fiş Toplamı = 13,25 ₺"))) << printed.toStdString();
    // The receipt lines end with CRLF.
    EXPECT_TRUE(printed.contains(QStringLiteral("\r\n")));
}

// Code 123 matches no barcode. The test then types a number and presses Space to add stock 2 by
// its ID.
TEST_F(QuickSaleTabTest, AnUnknownCodeFlashesRedAndSpaceTakesTheTextAsAStockNumber)
{
    scan("123");
    EXPECT_EQ(0, till->DBGridHizliSatis->model()->rowCount());
    // The caption keeps its trailing space, so the comparison includes it.
    EXPECT_EQ(QStringLiteral("Stok Bulunamadı "), till->Panel80Caption->text());
    EXPECT_TRUE(till->EditBarkod->styleSheet().contains(QStringLiteral("red")));
    // The timer must be running right after the miss. The loop below waits for it to stop.
    ASSERT_TRUE(till->TimerHizliSatisUrunBulunamadi->isActive());
    // Waits in 20 ms steps for at most 3 seconds and stops as soon as the timer has fired.
    for (int waited = 0; waited < 3000 && till->TimerHizliSatisUrunBulunamadi->isActive(); waited += 20)
        QTest::qWait(20);
    EXPECT_TRUE(till->Panel80Caption->text().isEmpty()) << "a second later the signal is gone";

    // "2" followed by Space is taken as stock number 2, not as a barcode, which is why milk is
    // added.
    QTest::keyClicks(till->EditBarkod, QStringLiteral("2"));
    QTest::keyClick(till->EditBarkod, Qt::Key_Space);
    ASSERT_EQ(1, till->DBGridHizliSatis->model()->rowCount());
    EXPECT_EQ(QStringLiteral("SÜT"), till->DBGridHizliSatis->model()->index(0, 1).data().toString());

    // The line's button deletes it.
    till->DBGridHizliSatis->selectRow(0);
    // Deletes the selected row. With the only row gone, the total drops back to 0,00 ₺.
    till->deleteCurrentLine();
    EXPECT_EQ(0, till->DBGridHizliSatis->model()->rowCount());
    EXPECT_EQ(QStringLiteral("0,00 ₺"), till->DBEdit28->text());
}

// PickStock opens the picker as a general window. Because the till is the shown tab, the chosen
// stock is put into the basket.
TEST_F(QuickSaleTabTest, AStockChosenInThePickerWhileTheTillIsShownGoesIntoTheBasket)
{
    // The handler must be registered before the action that opens the window. It finds ID 2 and
    // presses BitBtn3Click as the choice.
    whenShown<TFormCariStokGoster>([](TFormCariStokGoster& w) {
        ASSERT_TRUE(w.locateId(2));
        w.BitBtn3Click();
    });
    // A value from PickStock means a stock was chosen and not cancelled.
    ASSERT_TRUE(PickStock(*main).has_value());
    ASSERT_EQ(1, till->DBGridHizliSatis->model()->rowCount());
    EXPECT_EQ(QStringLiteral("SÜT"), till->DBGridHizliSatis->model()->index(0, 1).data().toString());
}

namespace {

// What a person types into a box of the split window, then TAMAM.
std::function<void(TFormParcaliOdeme&)> typeSplit(bool cash, const char* amount)
{
    // DBEdit31 is the cash box and DBEdit32 the card box. The amount is a pointer to a string
    // literal, so it outlives the lambda.
    return [cash, amount](TFormParcaliOdeme& w) {
        QTest::keyClicks(cash ? w.DBEdit31 : w.DBEdit32, QString::fromLatin1(amount));
        w.SpeedTamam->click();
    };
}

} // namespace

// Each of the first four F3 presses is refused or cancelled on a 100 basket, and nothing is
// posted. The fifth split, 30 cash and 70 card, is posted.
TEST_F(QuickSaleTabTest, F3SplitsTheSaleIntoCashAndCardOnlyWhenBothPartsMakeTheTotal)
{
    // The total is 100, so every split below must add up to 100.
    scan("8690000000035"); // 100
    // Cancelled: nothing is posted and nothing is said.
    whenShown<TFormParcaliOdeme>([](TFormParcaliOdeme& w) {
        QTest::keyClicks(w.DBEdit31, QStringLiteral("30"));
        QTest::keyClick(w.DBEdit31, Qt::Key_Escape);
    });
    QTest::keyClick(till->EditBarkod, Qt::Key_F3);
    // The whole total in cash, and a cash part beyond it.
    whenShown<TFormParcaliOdeme>(typeSplit(true, "100"));
    QTest::keyClick(till->EditBarkod, Qt::Key_F3);
    // A cash part of 150 leaves 100 − 150 = −50 for the card, which the window shows at once.
    whenShown<TFormParcaliOdeme>([](TFormParcaliOdeme& w) {
        QTest::keyClicks(w.DBEdit31, QStringLiteral("150"));
        EXPECT_EQ(QStringLiteral("-50,00"), w.DBEdit32->text());
        w.SpeedTamam->click();
    });
    QTest::keyClick(till->EditBarkod, Qt::Key_F3);
    // Both parts typed separately: the card box empties what the cash box
    // had, so the parts are set as a second keypad would leave them.
    whenShown<TFormParcaliOdeme>([this](TFormParcaliOdeme& w) {
        QTest::keyClicks(w.DBEdit31, QStringLiteral("40"));
        till->till().basket.kkarti = Money::fromParts(70, 0);
        w.SpeedTamam->click();
    });
    QTest::keyClick(till->EditBarkod, Qt::Key_F3);
    // The three refusals in order: the whole total in cash, then two splits that did not add up.
    EXPECT_EQ((QStringList{TillPaymentText::CashIsTotal, TillPaymentText::PartsNotTotal,
                           TillPaymentText::PartsNotTotal}),
              messages);
    // None of the refusals wrote an invoice, and the basket's single line is still there.
    EXPECT_EQ(QStringLiteral("0"), text("select count(*) from Fatura"));
    EXPECT_EQ(1, till->DBGridHizliSatis->model()->rowCount());

    // TAMAM with no amount stays open; then 70 on the card leaves 30 in cash.
    messages.clear();
    // TAMAM with both boxes empty leaves the window open, which is why result() is still Rejected.
    whenShown<TFormParcaliOdeme>([](TFormParcaliOdeme& w) {
        w.SpeedTamam->click();
        EXPECT_EQ(QDialog::Rejected, w.result());
        // 70 typed in the card box fills the cash box with 100 − 70 = 30,00. Return then accepts
        // the split.
        QTest::keyClicks(w.DBEdit32, QStringLiteral("70"));
        EXPECT_EQ(QStringLiteral("30,00"), w.DBEdit31->text());
        QTest::keyClick(w.DBEdit32, Qt::Key_Return);
    });
    QTest::keyClick(till->EditBarkod, Qt::Key_F3);
    // The accepted split shows NoCash once and nothing else.
    EXPECT_EQ(QStringList{TillPaymentText::NoCash}, messages);
    // The invoice is marked Nakit-K.Kartı for the full 100, while the cash account takes only the
    // 30 cash part.
    EXPECT_EQ(QStringLiteral("Nakit-K.Kartı|100"), text("select Durum||'|'||Tutar from Fatura"));
    EXPECT_EQ(QStringLiteral("30"), text("select Giren from Kasa where ID=1"));
    // After posting, both parts of the split are cleared and SpeedNakitKKarti can be used again.
    EXPECT_FALSE(till->till().basket.nakit.has_value());
    EXPECT_FALSE(till->till().basket.kkarti.has_value());
    EXPECT_TRUE(till->SpeedNakitKKarti->isEnabled());
}

// The due-date window is checked for day counts and for a day that has become invalid. The credit
// invoice is then stored with the chosen date, and F6 stores today.
TEST_F(QuickSaleTabTest, F4SellsOnCreditDueOnACompleteDateOrToday)
{
    scan("8690000000011");
    whenShown<TFormHizliSatisVeresiyeTarihi>([this](TFormHizliSatisVeresiyeTarihi& w) {
        // Index 0 of the year list is not a year. The years then run from 2022 up to 2050.
        EXPECT_EQ(QStringLiteral("2022"), w.ComboBox_Yil->itemText(1));
        EXPECT_EQ(QStringLiteral("2050"), w.ComboBox_Yil->itemText(w.ComboBox_Yil->count() - 1));
        w.ComboBox_Yil->setCurrentText(QStringLiteral("2024"));
        w.ComboBox_Ay->setCurrentText(QStringLiteral("02"));
        // February 2024 has 29 days and the day list has one extra entry in front of them, so the
        // count is 1 + 29. In 2023 it is 1 + 28.
        EXPECT_EQ(1 + 29, w.ComboBox_Gun->count()) << "a leap year";
        w.ComboBox_Yil->setCurrentText(QStringLiteral("2023"));
        EXPECT_EQ(1 + 28, w.ComboBox_Gun->count());
        // January 31 is chosen first, so that switching the month afterwards shows the day being
        // reset to "Gün".
        w.ComboBox_Ay->setCurrentText(QStringLiteral("01"));
        w.ComboBox_Gun->setCurrentText(QStringLiteral("31"));
        // Another month: the day is to be chosen again.
        w.ComboBox_Ay->setCurrentText(QStringLiteral("02"));
        EXPECT_EQ(QStringLiteral("Gün"), w.ComboBox_Gun->currentText());
        // Return with no day keeps the window open and shows the missing-date message.
        QTest::keyClick(&w, Qt::Key_Return);
        EXPECT_EQ(QDialog::Rejected, w.result());
        EXPECT_EQ(QStringList{QStringLiteral("Vade Tarihi Belirlenmemiş.")}, messages);
        w.ComboBox_Gun->setCurrentText(QStringLiteral("28"));
        w.BitBtnTamam->click();
    });
    QTest::keyClick(till->EditBarkod, Qt::Key_F4);
    // The due date is stored in ISO form, 2023-02-28, alongside the Veresiye status.
    EXPECT_EQ(QStringLiteral("Veresiye|2023-02-28"), text("select Durum||'|'||Vade from Fatura"));

    // Cancelled: nothing posted; F6: due today.
    scan("8690000000011");
    // Cancelling the date window posts nothing, so there is still one invoice. The basket keeps
    // the second bread for the next F4.
    whenShown<TFormHizliSatisVeresiyeTarihi>([](TFormHizliSatisVeresiyeTarihi& w) { w.BitBtnIptal->click(); });
    QTest::keyClick(till->EditBarkod, Qt::Key_F4);
    EXPECT_EQ(QStringLiteral("1"), text("select count(*) from Fatura"));
    // F6 in the date window takes today's date. The newest invoice, the highest Kod, must then
    // carry today in ISO form.
    whenShown<TFormHizliSatisVeresiyeTarihi>([](TFormHizliSatisVeresiyeTarihi& w) { QTest::keyClick(&w, Qt::Key_F6); });
    QTest::keyClick(till->EditBarkod, Qt::Key_F4);
    EXPECT_EQ(QDate::currentDate().toString(Qt::ISODate),
              text("select Vade from Fatura order by Kod desc limit 1"));
}

// Only one sale can be held. F5 with a basket holds it, F5 during another sale is refused, and F5
// on an empty basket brings the held sale back.
TEST_F(QuickSaleTabTest, F5HoldsOneSaleAndBringsItBackAfterTheNextIsSold)
{
    scan("8690000000011");
    scan("8690000000011");
    scan("8690000000028");
    // Holding empties the grid and the total and starts the blink timer for the held sale.
    QTest::keyClick(till->EditBarkod, Qt::Key_F5);
    EXPECT_EQ(0, till->DBGridHizliSatis->model()->rowCount());
    EXPECT_EQ(QStringLiteral("0,00 ₺"), till->DBEdit28->text());
    EXPECT_TRUE(till->TimerHizliSatisBeklemede->isActive()) << "the held sale blinks";

    // A new sale is under way while one is held, so F5 refuses with FinishCurrentSale and keeps
    // the new line.
    scan("8690000000035");
    QTest::keyClick(till->EditBarkod, Qt::Key_F5);
    EXPECT_EQ(QStringList{TillPaymentText::FinishCurrentSale}, messages);
    EXPECT_EQ(1, till->DBGridHizliSatis->model()->rowCount());
    // Only TÜP's 100 is invoiced. The held lines are not part of the sale.
    QTest::keyClick(till->EditBarkod, Qt::Key_F1);
    EXPECT_EQ(QStringLiteral("100"), text("select Tutar from Fatura"));

    // With the basket empty, F5 restores the held lines in their order and with their quantities:
    // 2 × 5 + 3,25 = 13,25. It also stops the blink and empties held.
    QTest::keyClick(till->EditBarkod, Qt::Key_F5);
    ASSERT_EQ(2, till->DBGridHizliSatis->model()->rowCount());
    EXPECT_EQ(QStringLiteral("EKMEK"), till->DBGridHizliSatis->model()->index(0, 1).data().toString());
    EXPECT_EQ(QStringLiteral("2,00"), till->DBGridHizliSatis->model()->index(0, 2).data().toString());
    EXPECT_EQ(QStringLiteral("SÜT"), till->DBGridHizliSatis->model()->index(1, 1).data().toString());
    EXPECT_EQ(QStringLiteral("13,25 ₺"), till->DBEdit28->text());
    EXPECT_FALSE(till->TimerHizliSatisBeklemede->isActive());
    EXPECT_TRUE(till->till().held.empty());
}

// The till has no customer, and the earlier SelectedCariID must not be used in its place. The
// picker is closed without a choice, so F1 posts nothing, says nothing and leaves SpeedNakit
// enabled.
TEST_F(QuickSaleTabTest, PaymentKeysWithoutACustomerGoOnOnlyWithOneChosenNow)
{
    scan("8690000000011");
    main->session().CurrentAccountID = 0;
    main->session().CurrentAccountUnvan.clear();
    main->session().SelectedCariID = 1; // chosen earlier elsewhere
    whenShown<TFormCariStokGoster>([](TFormCariStokGoster& w) { w.reject(); });
    QTest::keyClick(till->EditBarkod, Qt::Key_F1);
    EXPECT_EQ(QStringLiteral("0"), text("select count(*) from Fatura"));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(till->SpeedNakit->isEnabled());
}

// The discount page's previews and the values it applies are checked, first for one line and then
// for the whole sale.
TEST_F(QuickSaleTabTest, CtrlTOpensTheDiscountPageWhosePreviewIsWhatApplyingStores)
{
    // Ctrl+T on an empty basket stays on the sale page.
    QTest::keyClick(till->EditBarkod, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(till->TabSheetSatis, till->PageControl7->currentWidget()) << "nothing to discount";

    scan("8690000000011");
    scan("8690000000011"); // 2 × 5,00
    QTest::keyClick(till->EditBarkod, Qt::Key_T, Qt::ControlModifier);
    // With a line present, Ctrl+T opens the line tab, index 0. The keypad writes into EditIndirim,
    // and Edit7 shows the line's 2 × 5,00.
    ASSERT_EQ(till->TabSheetindirim, till->PageControl7->currentWidget());
    EXPECT_EQ(0, till->PageControl9->currentIndex());
    EXPECT_EQ(KeypadTarget::EditIndirim, till->till().keypad.target);
    EXPECT_EQ(QStringLiteral("10,00 ₺"), till->Edit7->text());

    // Only digits and one comma, at most four characters, at most 99,9.
    QTest::keyClicks(till->EditIndirim, QStringLiteral("150"));
    // "150" is capped at 99,9. Edit25 then shows 99,9% of 10,00, which is 9,99, and Edit11 the
    // remaining 0,01.
    EXPECT_EQ(QStringLiteral("99,9"), till->EditIndirim->text());
    EXPECT_EQ(QStringLiteral("9,99 ₺"), till->Edit25->text());
    EXPECT_EQ(QStringLiteral("0,01 ₺"), till->Edit11->text());
    till->EditIndirim->clear();
    QTest::keyClicks(till->EditIndirim, QStringLiteral("1a,E5,"));
    // The letters and the second comma in "1a,E5," are dropped, leaving 1,5.
    EXPECT_EQ(QStringLiteral("1,5"), till->EditIndirim->text());
    till->EditIndirim->clear();
    QTest::keyClicks(till->EditIndirim, QStringLiteral("15"));
    // 15% of 10,00 is 1,50 off, leaving 8,50.
    EXPECT_EQ(QStringLiteral("1,50 ₺"), till->Edit25->text());
    EXPECT_EQ(QStringLiteral("8,50 ₺"), till->Edit11->text());
    // Return applies the discount. It goes back to the sale page, empties the keypad target,
    // stores rate 15,00 in column 4 and sets the line total to 8,50.
    QTest::keyClick(till->EditIndirim, Qt::Key_Return);
    EXPECT_EQ(till->TabSheetSatis, till->PageControl7->currentWidget());
    EXPECT_TRUE(till->till().keypad.target.isEmpty());
    EXPECT_EQ(QStringLiteral("15,00"), till->DBGridHizliSatis->model()->index(0, 4).data().toString());
    EXPECT_EQ(QStringLiteral("8,50 ₺"), till->DBGridHizliSatis->model()->index(0, 5).data().toString());
    EXPECT_EQ(QStringLiteral("8,50 ₺"), till->DBEdit28->text());

    // The discounted line again: the preview starts from 2 × 5,00, as
    // applying does.
    till->BitBtn29->click();
    QTest::keyClick(till->EditBarkod, Qt::Key_T, Qt::ControlModifier);
    // The preview starts from the undiscounted 10,00, not 8,50, and shows the stored rate 15 with
    // no result yet.
    EXPECT_EQ(QStringLiteral("10,00 ₺"), till->Edit7->text());
    EXPECT_EQ(QStringLiteral("15"), till->EditIndirim->text());
    EXPECT_TRUE(till->Edit11->text().isEmpty());
    till->BitBtn29->click();
    // Without a discounted total in Edit11, BitBtn29 stays on the page and applies nothing.
    EXPECT_EQ(till->TabSheetindirim, till->PageControl7->currentWidget()) << "no discounted total, nothing applied";
    // setText refreshes the preview as typing does: 20% of 10,00 is 2,00 off, giving 8,00.
    till->EditIndirim->setText(QStringLiteral("20"));
    EXPECT_EQ(QStringLiteral("8,00 ₺"), till->Edit11->text());
    till->BitBtn29->click();
    // The new 20% replaces the old 15% on the original 10,00. It is not taken from 8,50, which
    // would give 6,80.
    EXPECT_EQ(QStringLiteral("8,00 ₺"), till->DBGridHizliSatis->model()->index(0, 5).data().toString());

    // Ctrl+T on the page switches to the sale's tab, where the lines are
    // discounted together; Esc goes back without applying.
    scan("8690000000028"); // 3,25
    QTest::keyClick(till->EditBarkod, Qt::Key_T, Qt::ControlModifier);
    QTest::keyClick(till->EditIndirim, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(1, till->PageControl9->currentIndex());
    EXPECT_EQ(KeypadTarget::EditIndirim1, till->till().keypad.target);
    // The sale tab also starts from undiscounted amounts: 10,00 + 3,25 = 13,25, not 8,00 + 3,25.
    EXPECT_EQ(QStringLiteral("13,25 ₺"), till->Edit9->text());
    QTest::keyClicks(till->EditIndirim1, QStringLiteral("10"));
    EXPECT_EQ(QStringLiteral("1,32 ₺"), till->Edit27->text()) << "1,00 and 0,32, each line rounded";
    // 13,25 minus the discount of 1,32 leaves 11,93.
    EXPECT_EQ(QStringLiteral("11,93 ₺"), till->Edit26->text());
    QTest::keyPress(till->EditIndirim1, Qt::Key_Escape);
    EXPECT_EQ(till->TabSheetindirim, till->PageControl7->currentWidget()) << "not before Esc is released";
    QTest::keyRelease(till->EditIndirim1, Qt::Key_Escape);
    EXPECT_EQ(till->TabSheetSatis, till->PageControl7->currentWidget());
    // Esc applied nothing, so the total is still 8,00 + 3,25 = 11,25.
    EXPECT_EQ(QStringLiteral("11,25 ₺"), till->DBEdit28->text());
    QTest::keyClick(till->EditBarkod, Qt::Key_T, Qt::ControlModifier);
    QTest::keyClick(till->EditIndirim, Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(till->Edit26->text().isEmpty()) << "the page opens without results";
    till->EditIndirim1->clear();
    QTest::keyClicks(till->EditIndirim1, QStringLiteral("10"));
    QTest::keyClick(till->EditIndirim1, Qt::Key_Return);
    // Applied, the 10% on the sale replaces the line's 20%: 9,00 + 2,93 = 11,93.
    EXPECT_EQ(QStringLiteral("11,93 ₺"), till->DBEdit28->text());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

// While the discount page is shown, the keys that post, hold or delete are refused.
TEST_F(QuickSaleTabTest, OnTheDiscountPageThePaymentKeysAndTheDeleteRefuse)
{
    scan("8690000000011");
    QTest::keyClick(till->EditBarkod, Qt::Key_T, Qt::ControlModifier);
    // Ctrl+T on a one-line basket must land on the discount page before the keys are tried.
    ASSERT_TRUE(till->onDiscountPage());
    // F1 and F2 work on the sale page only; F3 to F5 and the delete say why.
    for (Qt::Key key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5})
        QTest::keyClick(till->EditIndirim, key);
    till->deleteCurrentLine();
    // Four messages: one each for F3, F4, F5 and the delete. F1 and F2 add none.
    EXPECT_EQ(QStringList(4, TillDiscountText::LeaveDiscountPage), messages);
    EXPECT_EQ(QStringLiteral("0"), text("select count(*) from Fatura"));
    EXPECT_EQ(1, till->DBGridHizliSatis->model()->rowCount());
    EXPECT_TRUE(till->till().held.empty());

    // BitBtn28 goes back to the sale page, where F1 posts the sale.
    till->BitBtn28->click();
    QTest::keyClick(till->EditBarkod, Qt::Key_F1);
    EXPECT_EQ(QStringLiteral("1"), text("select count(*) from Fatura"));
}

// The table of steps runs in order and shares the basket. Each step is checked by the row count
// and by the current line's name and quantity.
TEST_F(QuickSaleTabTest, TheToolColumnKeysMoveChangeDeleteAndPick)
{
    const struct {
        QPushButton* button;
        const char* hint;
    } hints[] = {
        {till->SpeedPrior, "Bir Önceki Kayıt"},
        {till->SpeedNext, "Bir Sonraki Kayıt"},
        {till->SpeedStokBul, "Stok Seç  Ctrl+B\nEklenen Kayıt Adedi Ctrl+Space"},
        {till->SpeedSil, "Kayıt Sil Ctrl+S - Satış İptal (  Basılı Tut )"},
        {till->SpeedArttir, "Miktar Arttır Ctrl+A\nShift+Fare Tekerlek"},
        {till->SpeedAzalt, "Miktar Azalt Ctrl+Z\nShift+Fare Tekerlek"},
        {till->SpeedIndirim, "İndirim Uygula Ctrl+T"},
    };
    // Each key in the tool column shows its shortcut in its tooltip, exactly as listed.
    for (const auto& h : hints)
        EXPECT_EQ(QString::fromUtf8(h.hint), h.button->toolTip());

    scan("8690000000011");
    scan("8690000000028");
    scan("8690000000035"); // EKMEK, SÜT, TÜP; TÜP current
    // To the tab itself: a line edit would take Ctrl+A and Ctrl+Z for its
    // own while the test window has no focus widget.
    const auto ctrl = [this](Qt::Key key) {
        // The key goes to the tab widget, not a box, so the tab's own shortcuts handle Ctrl+A and
        // Ctrl+Z.
        return [this, key] { QTest::keyClick(till, key, Qt::ControlModifier); };
    };
    // A step that simply clicks the given button.
    const auto press = [](QPushButton* button) { return [button] { button->click(); }; };
    const struct {
        const char* step;
        std::function<void()> act;
        int rows;
        const char* current; // the current line's name and quantity
    } steps[] = {
        {"Ctrl+A", ctrl(Qt::Key_A), 3, "TÜP 2,00"},
        {"Ctrl+Z", ctrl(Qt::Key_Z), 3, "TÜP 1,00"},
        {"Ctrl+Z on 1", ctrl(Qt::Key_Z), 3, "TÜP 1,00"},
        {"next on the last", press(till->SpeedNext), 3, "TÜP 1,00"},
        {"prior", press(till->SpeedPrior), 3, "SÜT 1,00"},
        {"prior", press(till->SpeedPrior), 3, "EKMEK 1,00"},
        {"prior on the first", press(till->SpeedPrior), 3, "EKMEK 1,00"},
        {"next", press(till->SpeedNext), 3, "SÜT 1,00"},
        {"Ctrl+S", ctrl(Qt::Key_S), 2, "TÜP 1,00"}, // SÜT deleted
        // On the discount page the tool keys do nothing; the delete says why.
        {"Ctrl+T", ctrl(Qt::Key_T), 2, "TÜP 1,00"},
        {"Ctrl+A on the discount page", ctrl(Qt::Key_A), 2, "TÜP 1,00"},
        {"Ctrl+Z on the discount page", ctrl(Qt::Key_Z), 2, "TÜP 1,00"},
        {"prior on the discount page", press(till->SpeedPrior), 2, "TÜP 1,00"},
        {"Ctrl+B on the discount page", ctrl(Qt::Key_B), 2, "TÜP 1,00"},
        {"Ctrl+S on the discount page", ctrl(Qt::Key_S), 2, "TÜP 1,00"},
        {"back", press(till->BitBtn28), 2, "TÜP 1,00"},
        // The stock chosen in the picker goes into the basket.
        {"Ctrl+B",
         [this] {
             whenShown<TFormCariStokGoster>([](TFormCariStokGoster& w) {
                 ASSERT_TRUE(w.locateId(3));
                 w.BitBtn3Click();
             });
             QTest::keyClick(till, Qt::Key_B, Qt::ControlModifier);
         },
         2, "TÜP 2,00"},
    };
    // Each step acts first, then reads the grid. The current row comes from the grid's current
    // index, not from the step.
    for (const auto& s : steps) {
        s.act();
        QAbstractItemModel* grid = till->DBGridHizliSatis->model();
        EXPECT_EQ(s.rows, grid->rowCount()) << s.step;
        const int row = till->DBGridHizliSatis->currentIndex().row();
        EXPECT_EQ(QString::fromUtf8(s.current),
                  grid->index(row, 1).data().toString() + QLatin1Char(' ') + grid->index(row, 2).data().toString())
            << s.step;
    }
    // Of all the steps, only Ctrl+S on the discount page gave a message.
    EXPECT_EQ(QStringList{TillDiscountText::LeaveDiscountPage}, messages);
    // Bread at 5,00 plus TÜP at 2 × 100 = 205,00. SÜT was deleted.
    EXPECT_EQ(QStringLiteral("205,00 ₺"), till->DBEdit28->text());
}

// Holding SpeedSil until its timer fires empties the whole basket. A short click removes only the
// current line.
TEST_F(QuickSaleTabTest, HoldingTheDeleteKeyForASecondEmptiesTheBasket)
{
    scan("8690000000011");
    scan("8690000000028");
    scan("8690000000035");
    // Pressing the button starts the cancel timer. The basket is emptied only once the timer
    // fires, before the release.
    QTest::mousePress(till->SpeedSil, Qt::LeftButton);
    ASSERT_TRUE(till->TimerHizliSatisSatisIptal->isActive());
    for (int waited = 0; waited < 3000 && till->TimerHizliSatisSatisIptal->isActive(); waited += 20)
        QTest::qWait(20);
    QTest::mouseRelease(till->SpeedSil, Qt::LeftButton);
    EXPECT_EQ(0, till->DBGridHizliSatis->model()->rowCount());
    EXPECT_EQ(QStringLiteral("0,00 ₺"), till->DBEdit28->text());

    // A short click deletes the current line only.
    scan("8690000000011");
    scan("8690000000028");
    // The click releases before the timer fires. Only the current line, the milk scanned last, is
    // removed, and the bread stays.
    QTest::mouseClick(till->SpeedSil, Qt::LeftButton);
    EXPECT_FALSE(till->TimerHizliSatisSatisIptal->isActive());
    ASSERT_EQ(1, till->DBGridHizliSatis->model()->rowCount());
    EXPECT_EQ(QStringLiteral("EKMEK"), till->DBGridHizliSatis->model()->index(0, 1).data().toString());
}

TEST_F(QuickSaleTabTest, TheKeypadAreaTakesBanknotesDigitsAndQuantityKeys)
{
    scan("8690000000011"); // 5,00
    // Looks through the current PageControl8 page for a button with the given caption. When there
    // is none it records a failure and returns null.
    const auto button = [this](const char* caption) {
        for (QPushButton* b : till->PageControl8->currentWidget()->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(caption))
                return b;
        ADD_FAILURE() << caption;
        return static_cast<QPushButton*>(nullptr);
    };

    // F7: the banknotes make the tendered amount and the change.
    QTest::keyClick(till, Qt::Key_F7);
    EXPECT_EQ(0, till->PageControl8->currentIndex());
    EXPECT_EQ(KeypadTarget::DBEditAlinanPara, till->till().keypad.target);
    button("10 ₺")->click();
    button("20 ₺")->click();
    // 10 + 20 tendered makes 30,00, and the change is 30,00 − 5,00 = 25,00.
    EXPECT_EQ(QStringLiteral("30,00"), till->DBEditAlinanPara->text());
    EXPECT_EQ(QStringLiteral("25,00"), till->DBEditParaUstu->text());
    // Typed into the box, the amount replaces the banknotes; a click on the
    // change starts again from nothing.
    QTest::keyClicks(till->DBEditAlinanPara, QStringLiteral("50"));
    // The typed 50 replaces the banknote sum of 30, giving change of 50,00 − 5,00 = 45,00.
    EXPECT_EQ(QStringLiteral("50,00"), till->DBEditAlinanPara->text());
    EXPECT_EQ(QStringLiteral("45,00"), till->DBEditParaUstu->text());
    // A click on the change box sets both the tendered amount and the change back to 0,00.
    QTest::mouseClick(till->DBEditParaUstu, Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("0,00"), till->DBEditAlinanPara->text());
    EXPECT_EQ(QStringLiteral("0,00"), till->DBEditParaUstu->text());

    // F8: the digit pad writes the current line's quantity, its F11 button
    // the price (the F11 key also locks the screen).
    QTest::keyClick(till, Qt::Key_F8);
    EXPECT_EQ(1, till->PageControl8->currentIndex());
    EXPECT_EQ(KeypadTarget::DBGridHizliSatis, till->till().keypad.target);
    // "3" becomes the line's quantity, making 3 × 5,00 = 15,00.
    button("3")->click();
    EXPECT_EQ(QStringLiteral("15,00 ₺"), till->DBEdit28->text());
    // The key switches the pad from quantity to unit price, and its caption reads "Birim Fiyat".
    till->Speed_Miktar_Fiyat->click();
    EXPECT_EQ(QStringLiteral("Birim Fiyat"), till->Speed_Miktar_Fiyat->text());
    button("4")->click();
    button(",")->click();
    button("5")->click();
    EXPECT_EQ(QStringLiteral("13,50 ₺"), till->DBEdit28->text()) << "3 × 4,50";
    till->Speed_Miktar_Fiyat->click();
    EXPECT_EQ(QStringLiteral("Miktar"), till->Speed_Miktar_Fiyat->text());

    // F9: the quantity keys.
    QTest::keyClick(till, Qt::Key_F9);
    EXPECT_EQ(2, till->PageControl8->currentIndex());
    // x2 doubles 3 to 6, x- takes one off to leave 5, and Sil brings the quantity back to 1.
    button("x2")->click();
    EXPECT_EQ(QStringLiteral("6,00"), till->DBGridHizliSatis->model()->index(0, 2).data().toString());
    button("x-")->click();
    EXPECT_EQ(QStringLiteral("5,00"), till->DBGridHizliSatis->model()->index(0, 2).data().toString());
    button("Sil")->click();
    EXPECT_EQ(QStringLiteral("1,00"), till->DBGridHizliSatis->model()->index(0, 2).data().toString());

    // Panel91 shows the next page, after the last the first.
    till->Panel91->click();
    EXPECT_EQ(0, till->PageControl8->currentIndex());
    till->Panel91->click();
    EXPECT_EQ(1, till->PageControl8->currentIndex());

    // The digit pad types a barcode into the barcode box (the target once it
    // has had the focus) and its Enter, enabled while an entry box has the
    // focus, looks it up.
    EXPECT_FALSE(till->Speed_enter->isEnabled());
    // The target is set by hand, because the barcode box never had the focus here.
    till->till().keypad.target = KeypadTarget::EditBarkod;
    for (const QChar c : QStringLiteral("8690000000028"))
        button(QString(c).toUtf8().constData())->click();
    EXPECT_EQ(QStringLiteral("8690000000028"), till->EditBarkod->text());
    // keypadKey runs the pad's Enter directly, even though the button itself is disabled.
    till->keypadKey(QStringLiteral("Enter"));
    ASSERT_EQ(2, till->DBGridHizliSatis->model()->rowCount());
    EXPECT_EQ(QStringLiteral("SÜT"), till->DBGridHizliSatis->model()->index(1, 1).data().toString());
    EXPECT_TRUE(till->EditBarkod->text().isEmpty());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

// --- the shortcut panel ----------------------------------------------------------------

namespace {

// Adds the shortcut panel to the fixture: groups are stored as tabs with their buttons. The panel
// is built from the database only when the session marks it stale.
class ShortcutPanelTabTest : public QuickSaleTabTest {
protected:
    // Manav (100-pixel buttons) holds bread, milk and a card that is gone,
    // stored in the order 3, 1, 2; Kasap (200 pixels) holds none.
    void addShortcuts()
    {
        // Both inserts go through runPosting on the session's database.
        runPosting(*main->session().db(), [this] {
            Database& db = *main->session().db();
            // The two groups with their ZeminRenk and their button size: 100 for Manav, 200 for
            // Kasap.
            db.exec("insert into StokGrup (GrupAdi,ZeminRenk,ButEbat) values ('Manav',255,100),('Kasap',16711680,200)");
            // The rows are stored with SiraNo 3, 1, 2. stokNo 99 has no Stok row, and yok.png is
            // not among the fixture's files.
            db.exec("insert into HSKisayol (SiraNo,stokNo,StokAdi,SatisFiyati,GrupAdi,ResimYolu) values "
                    "(3,99,'SİLİNMİŞ',1,'Manav',''),(1,1,'EKMEK',5,'Manav','yok.png'),(2,2,'SÜT',3.25,'Manav','')");
        });
    }
    // Marks the panel stale and calls shown(), which builds the panel again from the database.
    void rebuild()
    {
        main->session().ShortcutPanelStale = true;
        till->shown();
    }
    // Only buttons named ShortcutButton count. The add button and any other child buttons are left
    // out.
    std::vector<QPushButton*> buttons(int tab)
    {
        std::vector<QPushButton*> found;
        for (QPushButton* b : till->PageControl6->widget(tab)->findChildren<QPushButton*>())
            if (b->objectName() == QLatin1String("ShortcutButton"))
                found.push_back(b);
        return found;
    }
    // The add button of the given group tab, or null if that tab has none.
    QPushButton* addButton(int tab)
    {
        return till->PageControl6->widget(tab)->findChild<QPushButton*>(QStringLiteral("KisayolEkle"));
    }
};

} // namespace

// The build is checked for tab order, button order by SiraNo, sizes and captions. A second build
// must give the same result.
TEST_F(ShortcutPanelTabTest, GroupsBecomeTabsWithTheirButtonsInOrderAndSize)
{
    addShortcuts();
    int editorOpened = 0;
    // The callback only counts calls, so the add button's effect can be checked.
    till->openShortcutEditor = [&] { ++editorOpened; };
    rebuild();
    // The build clears the stale flag and reports nothing.
    EXPECT_FALSE(main->session().ShortcutPanelStale);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    ASSERT_EQ(till->PageControl6->count(), 2);
    EXPECT_EQ(till->PageControl6->tabText(0), QStringLiteral("Manav"));
    EXPECT_EQ(till->PageControl6->tabText(1), QStringLiteral("Kasap"));

    const std::vector<QPushButton*> manav = buttons(0);
    ASSERT_EQ(manav.size(), 3u);
    // Sorted by SiraNo 1, 2, 3, the buttons carry stokNo 1, 2 and 99.
    const qint64 order[] = {1, 2, 99};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(manav[i]->property("stokNo").toLongLong(), order[i]);
    // The button is as large as the group's size. Its picture label is the full width and 75 high.
    EXPECT_EQ(manav[0]->size(), QSize(100, 100));
    const QLabel* picture = manav[0]->findChild<QLabel*>(QStringLiteral("Picture"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(100, 75));
    // The picture file is missing, so the pixmap is left empty.
    EXPECT_TRUE(picture->pixmap().isNull()) << "a missing picture file shows none";
    QStringList captions;
    for (const QLabel* l : manav[1]->findChildren<QLabel*>())
        if (!l->text().isEmpty()) {
            captions << l->text();
            EXPECT_EQ(l->font().pointSize(), 7);
        }
    // The two non-empty labels of the milk button: its stock number and price followed by the
    // currency, then its name, both at point size 7.
    EXPECT_EQ(captions, QStringList({QStringLiteral("2 - 3,25 ") + main->session().settings().ParaBirimi,
                                     QStringLiteral("SÜT")}));
    // The add button is 2 pixels larger than its group's size: 102 for 100 and 202 for 200.
    EXPECT_EQ(addButton(0)->size(), QSize(102, 102));

    // The empty group holds only "Kısayol Ekle", at its own size.
    EXPECT_TRUE(buttons(1).empty());
    ASSERT_TRUE(addButton(1));
    EXPECT_EQ(addButton(1)->size(), QSize(202, 202));
    addButton(1)->click();
    EXPECT_EQ(editorOpened, 1);
    // With the callback unset, a click on the add button does nothing.
    till->openShortcutEditor = nullptr;
    addButton(0)->click(); // unset: nothing
    EXPECT_EQ(editorOpened, 1);

    // A rebuild starts from an empty panel.
    rebuild();
    EXPECT_EQ(till->PageControl6->count(), 2);
    EXPECT_EQ(buttons(0).size(), 3u);
}

// A shortcut press adds to the basket like a scan, and it brings the page back from the discount
// page.
TEST_F(ShortcutPanelTabTest, APressSellsAndAGoneStockFlashesNotFound)
{
    addShortcuts();
    rebuild();
    const std::vector<QPushButton*> manav = buttons(0);
    ASSERT_EQ(manav.size(), 3u);
    // Pressed on an empty basket, the discount key stays on the sale page, so the first press
    // sells normally.
    till->SpeedIndirimClick(); // an empty basket stays on the sale page
    manav[0]->click();
    till->SpeedIndirimClick();
    ASSERT_TRUE(till->onDiscountPage());
    manav[0]->click();
    EXPECT_FALSE(till->onDiscountPage()) << "a press goes back to the sale page";
    // Both presses went to the same line: quantity 2 and a total of 2 × 5 = 10.
    ASSERT_EQ(till->till().basket.lines.size(), 1u);
    EXPECT_EQ(till->till().basket.lines[0].Miktar, Quantity::fromInt(2));
    EXPECT_EQ(till->till().basket.genel_toplam, Money::fromParts(10, 0));

    // stokNo 99 has no stock, so the basket is unchanged and the not-found caption shows.
    manav[2]->click();
    EXPECT_EQ(till->till().basket.lines.size(), 1u);
    EXPECT_EQ(till->Panel80Caption->text(), QStringLiteral("Stok Bulunamadı "));
}

TEST_F(ShortcutPanelTabTest, F10CyclesTheGroups)
{
    addShortcuts();
    rebuild();
    ASSERT_EQ(till->PageControl6->count(), 2);
    till->PageControl6->setCurrentIndex(0);
    // F10 moves to the next group tab and wraps from the last to the first.
    QTest::keyClick(till->EditBarkod, Qt::Key_F10);
    EXPECT_EQ(till->PageControl6->currentIndex(), 1);
    QTest::keyClick(till->EditBarkod, Qt::Key_F10);
    EXPECT_EQ(till->PageControl6->currentIndex(), 0) << "after the last the first";
}

TEST_F(ShortcutPanelTabTest, NoGroupAsksToCreateOneAndStillSetsUpTheTill)
{
    const QString question = QStringLiteral(
        "Stok Grup Bulunamadı. Hızlı Satış Kısayollarının Listelenebilmesi İçin Öncelikle Bir veya Daha Fazla Stok "
        "Grup Oluşturulmalıdır ( Örn: Manav, Kasap, Şarküteri ). Stok Grup Oluşturulsun Mu?");
    int groupEditor = 0;
    // The test runs twice, answering OK and then cancel. Each time saleCounter is set to 5 so the
    // reset shows that set-up ran.
    for (bool ok : {true, false}) {
        till->openGroupEditor = [&] { ++groupEditor; };
        confirmAnswer = ok;
        messages.clear();
        till->till().saleCounter = 5;
        rebuild();
        // With no groups, each build asks this question once and builds no tabs.
        EXPECT_EQ(messages, QStringList{question});
        EXPECT_EQ(till->PageControl6->count(), 0);
        EXPECT_EQ(till->till().saleCounter, 0) << "the set-up ran";
    }
    // The group editor was called once, for the OK answer only.
    EXPECT_EQ(groupEditor, 1) << "only OK opens the group editor";
    till->openGroupEditor = nullptr;
    confirmAnswer = true;
    // The editor callback is unset and the answer is OK, yet nothing is opened.
    rebuild(); // unset: nothing happens
}

TEST_F(ShortcutPanelTabTest, AStalePanelIsRebuiltWhenTheTillComesBackIntoView)
{
    addShortcuts();
    // Not stale: showing the tab keeps the panel as it is.
    till->shown();
    EXPECT_EQ(till->PageControl6->count(), 0);
    // A card saved meanwhile: the main window active again rebuilds.
    main->session().ShortcutPanelStale = true;
    // A WindowActivate event on the main window rebuilds a stale panel and clears the flag.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(main.get(), &activate);
    EXPECT_EQ(till->PageControl6->count(), 2);
    EXPECT_FALSE(main->session().ShortcutPanelStale);
}

TEST_F(ShortcutPanelTabTest, TheCustomerWindowOpensByTheSetting)
{
    int opened = 0;
    till->openCustomerWindow = [&] { ++opened; };
    addShortcuts();
    rebuild();
    // With MEk not written, building the panel opens the customer window once. Once MEk is 1, a
    // build does not open it.
    EXPECT_EQ(opened, 1) << "MEk defaults to 0";
    main->session().ini().WriteSettingInt(QStringLiteral("HS"), QStringLiteral("MEk"), 1);
    rebuild();
    EXPECT_EQ(opened, 1);
}

TEST_F(QuickSaleTabTest, F6MakesTheChosenAccountTheTillsCustomerAndAClosedPickerChangesNothing)
{
    // A second account to choose in the picker.
    main->session().db()->exec(
        "insert into Cari (ID,Unvan,Hesap,Borc,Alacak,Bakiye) values (2,'BAKKAL ALİ','Aktif',0,0,0)");
    EXPECT_EQ(QStringLiteral("Müşteri Seç"), till->Panel86->toolTip());
    // On entry the panel shows the session's current account name.
    EXPECT_EQ(main->session().CurrentAccountUnvan, till->Panel86->text()) << "the current account on entry";
    ASSERT_FALSE(till->Panel86->text().isEmpty());
    main->session().CurrentAccountID = 0;
    main->session().CurrentAccountUnvan.clear();
    till->shown();
    // With no current account, shown() changes the panel text to the prompt with its F6 key.
    EXPECT_EQ(QStringLiteral("Müşteri Seç F6"), till->Panel86->text()) << "no current account";

    whenShown<TFormCariStokGoster>([](TFormCariStokGoster& w) {
        ASSERT_TRUE(w.locateId(2));
        w.BitBtn3Click();
    });
    QTest::keyClick(till->EditBarkod, Qt::Key_F6);
    // The choice sets both the session's current account and the panel text.
    EXPECT_EQ(2, main->session().CurrentAccountID);
    EXPECT_EQ(QStringLiteral("BAKKAL ALİ"), main->session().CurrentAccountUnvan);
    EXPECT_EQ(QStringLiteral("BAKKAL ALİ"), till->Panel86->text());

    // Closed without a choice, even with another account chosen earlier
    // elsewhere: the customer stays.
    main->session().SelectedCariID = 1;
    whenShown<TFormCariStokGoster>([](TFormCariStokGoster& w) { w.reject(); });
    QTest::keyClick(till->EditBarkod, Qt::Key_F6);
    EXPECT_EQ(2, main->session().CurrentAccountID);
    EXPECT_EQ(QStringLiteral("BAKKAL ALİ"), till->Panel86->text());

    scan("8690000000011");
    QTest::keyClick(till->EditBarkod, Qt::Key_F1);
    // The invoice carries the till customer's ID and name.
    EXPECT_EQ(QStringLiteral("2|BAKKAL ALİ"), text("select CariID||'|'||Unvan from Fatura"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}

TEST_F(QuickSaleTabTest, TheInvoiceBoxGoesToTheTypedInvoiceAndTheCtrlKeysFocusTheBoxes)
{
    EXPECT_EQ(QStringLiteral("Ctrl+F - İlgili Fatura Kaydına Git [Fatura Kod -> Enter]"), till->EditFaturaNo->toolTip());
    // The invoice box takes at most 9 characters.
    EXPECT_EQ(9, till->EditFaturaNo->maxLength());
    QList<qint64> wentTo;
    // Records the code of each invoice asked for, instead of opening it.
    till->goToInvoice = [&wentTo](qint64 kod) { wentTo << kod; };
    // Shown and active, so that the boxes can take the focus.
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));

    // Ctrl+R, Ctrl+N and Ctrl+F each take their box from any other.
    const struct {
        Qt::Key key;
        QLineEdit* box;
    } focus[] = {{Qt::Key_F, till->EditFaturaNo}, {Qt::Key_N, till->EditStokNo}, {Qt::Key_R, till->EditBarkod},
                 {Qt::Key_F, till->EditFaturaNo}};
    for (const auto& f : focus) {
        // Each shortcut is sent to whichever widget has the focus at that point. The last Ctrl+F
        // therefore starts from the barcode box.
        QTest::keyClick(QApplication::focusWidget(), f.key, Qt::ControlModifier);
        EXPECT_EQ(f.box, QApplication::focusWidget()) << f.box->objectName().toStdString();
    }
    // Focusing the invoice box makes it the keypad target and enables the pad's Enter.
    EXPECT_EQ(KeypadTarget::EditFaturaNo, till->till().keypad.target);
    EXPECT_TRUE(till->Speed_enter->isEnabled());

    QTest::keyClicks(till->EditFaturaNo, QStringLiteral("12a3"));
    // The letter in "12a3" is dropped.
    EXPECT_EQ(QStringLiteral("123"), till->EditFaturaNo->text()) << "digits only";
    // Return asks for invoice 123 and empties the box.
    QTest::keyClick(till->EditFaturaNo, Qt::Key_Return);
    EXPECT_EQ(QList<qint64>{123}, wentTo);
    EXPECT_TRUE(till->EditFaturaNo->text().isEmpty());
    QTest::keyClick(till->EditFaturaNo, Qt::Key_Return);
    EXPECT_EQ(QList<qint64>{123}, wentTo) << "an empty box goes nowhere";

    // The digit pad types into the box and its Enter goes too.
    till->showKeypadPage(1);
    for (const char* key : {"4", "5", "Enter"})
        till->keypadKey(QString::fromLatin1(key));
    EXPECT_EQ((QList<qint64>{123, 45}), wentTo);
    EXPECT_TRUE(till->EditFaturaNo->text().isEmpty());
}

TEST_F(QuickSaleTabTest, CtrlSpaceTellsTheNumberOfBasketLines)
{
    QTest::keyClick(till, Qt::Key_Space, Qt::ControlModifier);
    scan("8690000000011");
    scan("8690000000011"); // the same line, one more
    scan("8690000000028");
    QTest::keyClick(till, Qt::Key_Space, Qt::ControlModifier);
    // First 0 lines on an empty basket, then 2: bread's second scan counted as the same line.
    EXPECT_EQ((QStringList{QStringLiteral("Eklenen Kayıt Adedi = 0"), QStringLiteral("Eklenen Kayıt Adedi = 2")}),
              messages);
}

TEST_F(QuickSaleTabTest, TheGridMenuDeletesTheLineAndResetsTheColumns)
{
    // The signal is emitted directly instead of a real right click, and it must show
    // PopHizliSatis2.
    emit till->DBGridHizliSatis->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(till->PopHizliSatis2->isVisible()) << "the grid's menu on a right click";
    till->PopHizliSatis2->hide();
    // On a miss it records a failure and returns a new action owned by till, which has nothing
    // connected to it.
    const auto item = [this](const char* caption) {
        for (QAction* action : till->PopHizliSatis2->actions())
            if (action->text() == QString::fromUtf8(caption))
                return action;
        ADD_FAILURE() << caption;
        return new QAction(till);
    };

    scan("8690000000011");
    scan("8690000000028");
    // Sil removes the current line, the milk scanned last, leaving bread's 5,00.
    item("Sil")->trigger();
    EXPECT_EQ(1, till->DBGridHizliSatis->model()->rowCount());
    EXPECT_EQ(QStringLiteral("5,00 ₺"), till->DBEdit28->text());
    QTest::keyClick(till, Qt::Key_T, Qt::ControlModifier);
    // On the discount page Sil refuses, keeps the line and shows the message.
    item("Sil")->trigger();
    EXPECT_EQ(1, till->DBGridHizliSatis->model()->rowCount());
    EXPECT_EQ(QStringList{TillDiscountText::LeaveDiscountPage}, messages);
    till->BitBtn28->click();

    QTableView* grid = till->DBGridHizliSatis;
    QFont font = grid->font();
    font.setPointSize(20);
    grid->setFont(font);
    for (int c = 0; c < 7; ++c)
        grid->setColumnWidth(c, 40);
    // The reset sets the seven column widths and the grid's point size to 12.
    item("Kolonları Sıfırla")->trigger();
    const int widths[] = {100, 200, 70, 100, 70, 150, 30};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(widths[c], grid->columnWidth(c)) << c;
    EXPECT_EQ(12, grid->font().pointSize());
}

// --- the key map ------------------------------------------------------------------------

TEST_F(QuickSaleTabTest, EachKeyRunsItsRowOnTheSaleOrTheDiscountPage)
{
    // The callbacks count calls, so the rows for Ctrl+M and Ctrl+K can be checked without opening
    // windows.
    int customerWindow = 0, shortcutEditor = 0;
    till->openCustomerWindow = [&] { ++customerWindow; };
    till->openShortcutEditor = [&] { ++shortcutEditor; };
    scan("8690000000011"); // 5,00
    const QString leave = TillDiscountText::LeaveDiscountPage;
    // An empty message means the row expects no message at all.
    const struct {
        const char* what;
        QKeyCombination key;
        bool discountPage; // the page the key is pressed on
        std::function<bool()> done;
        QString message = {};
    } rows[] = {
        {"F7: the banknotes and the tendered amount", QKeyCombination(Qt::Key_F7), false,
         [&] { return till->PageControl8->currentIndex() == 0 && till->till().keypad.target == KeypadTarget::DBEditAlinanPara; }},
        {"F9: the quantity keys, on either page", QKeyCombination(Qt::Key_F9), true,
         [&] { return till->PageControl8->currentIndex() == 2; }},
        {"F8: the digit pad for the basket", QKeyCombination(Qt::Key_F8), false,
         [&] {
             return till->PageControl8->currentIndex() == 1 && till->till().keypad.target == KeypadTarget::DBGridHizliSatis
                    && till->Speed_Miktar_Fiyat->text() == QLatin1String("Miktar");
         }},
        {"F11: the unit price", QKeyCombination(Qt::Key_F11), false,
         [&] { return till->Speed_Miktar_Fiyat->text() == QLatin1String("Birim Fiyat"); }},
        {"F11 on the discount page changes nothing", QKeyCombination(Qt::Key_F11), true,
         [&] { return till->Speed_Miktar_Fiyat->text() == QLatin1String("Birim Fiyat"); }},
        {"F1 on the discount page does nothing", QKeyCombination(Qt::Key_F1), true,
         [&] { return till->DBGridHizliSatis->model()->rowCount() == 1; }},
        {"F2 on the discount page does nothing", QKeyCombination(Qt::Key_F2), true,
         [&] { return till->DBGridHizliSatis->model()->rowCount() == 1; }},
        {"F3 on the discount page refuses", QKeyCombination(Qt::Key_F3), true, [] { return true; }, leave},
        {"F4 on the discount page refuses", QKeyCombination(Qt::Key_F4), true, [] { return true; }, leave},
        {"F5 on the discount page refuses", QKeyCombination(Qt::Key_F5), true, [] { return true; }, leave},
        {"Ctrl+S on the discount page refuses", QKeyCombination(Qt::ControlModifier, Qt::Key_S), true,
         [&] { return till->DBGridHizliSatis->model()->rowCount() == 1; }, leave},
        {"Ctrl+M: the customer window", QKeyCombination(Qt::ControlModifier, Qt::Key_M), false,
         [&] { return customerWindow == 1; }},
        {"Ctrl+K: the shortcut editor", QKeyCombination(Qt::ControlModifier, Qt::Key_K), true,
         [&] { return shortcutEditor == 1; }},
        {"Ctrl+Space: the line count", QKeyCombination(Qt::ControlModifier, Qt::Key_Space), true, [] { return true; },
         QStringLiteral("Eklenen Kayıt Adedi = 1")},
        {"Ctrl+T on the sale page: the line tab", QKeyCombination(Qt::ControlModifier, Qt::Key_T), false,
         [&] { return till->onDiscountPage() && till->PageControl9->currentIndex() == 0; }},
        {"Ctrl+T on the discount page: the other tab", QKeyCombination(Qt::ControlModifier, Qt::Key_T), true,
         [&] { return till->onDiscountPage() && till->PageControl9->currentIndex() == 1; }},
        {"Ctrl+A: one more", QKeyCombination(Qt::ControlModifier, Qt::Key_A), false,
         [&] { return till->DBEdit28->text() == QStringLiteral("10,00 ₺"); }},
        {"Ctrl+Z on the discount page does nothing", QKeyCombination(Qt::ControlModifier, Qt::Key_Z), true,
         [&] { return till->DBEdit28->text() == QStringLiteral("10,00 ₺"); }},
    };
    // The rows share one basket and run in order. F11 follows F8, Ctrl+A raises bread to 2 × 5,00
    // = 10,00, and Ctrl+Z on the discount page must leave that total.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Before each key the right page is made current: SpeedIndirimClick opens the discount
        // page and BitBtn28Click returns to the sale page.
        if (row.discountPage && !till->onDiscountPage())
            till->SpeedIndirimClick();
        if (!row.discountPage && till->onDiscountPage())
            till->BitBtn28Click();
        messages.clear();
        // Every key goes to the main window, so the till must handle keys from anywhere in it.
        QTest::keyClick(main.get(), row.key.key(), row.key.keyboardModifiers());
        EXPECT_TRUE(row.done()) << till->DBEdit28->text().toStdString();
        // The message list must match exactly, either empty or the single expected text.
        EXPECT_EQ(row.message.isEmpty() ? QStringList() : QStringList{row.message}, messages);
    }
}

// --- the layout -------------------------------------------------------------------------

TEST_F(QuickSaleTabTest, TheLayoutStartsFromItsDefaultsAndIsWrittenAtExitOnlyWhenChanged)
{
    // With no layout saved, the tab uses its default sizes and pages. Saving writes nothing until
    // something changes.
    const SettingsIni& ini = main->session().ini();
    EXPECT_EQ(700, till->Panel76->width());
    EXPECT_EQ(216, till->Panel81->width());
    EXPECT_EQ(75, till->Panel78->height());
    EXPECT_EQ(27, till->Panel80->height());
    EXPECT_EQ(65, till->Panel92->width());
    EXPECT_EQ(0, till->PageControl8->currentIndex()) << "the banknotes";
    EXPECT_EQ(9, till->DBGridHizliSatis->font().pointSize());
    EXPECT_EQ(100, till->DBGridHizliSatis->columnWidth(1));
    EXPECT_EQ(QStringLiteral("200 ₺"), till->banknoteKeys[5]->text());
    // Loading the defaults does not count as a change.
    EXPECT_FALSE(till->layoutChanged());
    main->SaveMainWindowLayout();
    // Each section is read with a default of "-" or −1. Getting the default back means the key was
    // not written.
    for (const char* section : {"HSP", "PC8", "HSGRCL", "HSGrd"})
        EXPECT_TRUE(ini.ReadSettingStr(QLatin1String(section), QStringLiteral("0"), QStringLiteral("-")) == "-"
                    && ini.ReadSettingInt(QLatin1String(section), QStringLiteral("Pn76"), -1) == -1
                    && ini.ReadSettingInt(QLatin1String(section), QStringLiteral("GrdClr"), -1) == -1
                    && ini.ReadSettingInt(QLatin1String(section), QStringLiteral("F"), -1) == -1)
            << section << " written although nothing changed";

    // The splitter above the barcode row dragged down: the boxes follow the
    // row's height and the layout is written at exit.
    QList<int> sizes = till->Panel76Splitter->sizes();
    // 13 pixels move from index 2 to index 1, so the barcode row grows from 27 to 40.
    sizes[1] += 13;
    sizes[2] -= 13;
    till->Panel76Splitter->setSizes(sizes);
    ASSERT_EQ(40, till->Panel80->height());
    EXPECT_EQ(18, till->EditBarkod->font().pointSize());
    // The three boxes are 40 high with 5-pixel gaps: 0 + 240 + 5 = 245 and 245 + 120 + 5 = 370.
    EXPECT_EQ(QRect(0, 0, 240, 40), till->EditBarkod->geometry());
    EXPECT_EQ(QRect(245, 0, 120, 40), till->EditStokNo->geometry());
    EXPECT_EQ(QRect(370, 0, 120, 40), till->EditFaturaNo->geometry());
    EXPECT_TRUE(till->layoutChanged());
    // The keypad area moves to page 1, which is saved under PC8 as 0=1.
    till->Panel91->click();
    main->SaveMainWindowLayout();
    EXPECT_EQ(40, ini.ReadSettingInt(QStringLiteral("HSP"), QStringLiteral("Pn80"), -1));
    EXPECT_EQ(700, ini.ReadSettingInt(QStringLiteral("HSP"), QStringLiteral("Pn76"), -1));
    EXPECT_EQ(75, ini.ReadSettingInt(QStringLiteral("HSP"), QStringLiteral("Pn78"), -1));
    EXPECT_EQ(1, ini.ReadSettingInt(QStringLiteral("PC8"), QStringLiteral("0"), -1));
    EXPECT_EQ(9, ini.ReadSettingInt(QStringLiteral("HSGrd"), QStringLiteral("F"), -1));
    // Colours are stored with red in the low byte, so 0x0DB9F2 is red F2, green B9 and blue 0D,
    // the highlight the reset gives.
    EXPECT_EQ(0x0DB9F2, ini.ReadSettingInt(QStringLiteral("HSGRCL"), QStringLiteral("SatClr"), -1));
    EXPECT_EQ(int(0xFF000005), ini.ReadSettingInt(QStringLiteral("HSGRCL"), QStringLiteral("GrdClr"), -1))
        << "the platform's window colour";
}

TEST_F(QuickSaleTabTest, ThePanelsLayTheirKeysOutByTheirSize)
{
    // Payment keys a fifth of the row each; the tool column's keys a seventh
    // of the basket's height; the digit pad in a grid of three by six.
    const int w = till->Panel78->width() / 5 - 2;
    EXPECT_EQ(QRect(0, 0, w, 75), till->SpeedNakit->geometry());
    EXPECT_EQ(QRect(4 * (w + 2), 0, w, 75), till->SpeedBekle->geometry());
    EXPECT_LE(till->SpeedBekle->geometry().right(), till->Panel78->width()) << "the last key inside the row";
    // Each tool key is a seventh of the column's height. The seventh key, SpeedIndirim, starts at
    // 6h and is 65 wide.
    const int h = till->Panel83->height() / 7;
    EXPECT_EQ(QRect(0, 6 * h, 65, h), till->SpeedIndirim->geometry());
    till->showKeypadPage(1);
    const QSize pad = till->Panel84->size();
    // Keys are a third of the pad's width and a sixth of its height, less 6 pixels each, placed
    // from a 5-pixel margin in steps of kw + 5 and kh + 5.
    const int kw = pad.width() / 3 - 6, kh = pad.height() / 6 - 6;
    // digitKeys[5] is in column 1, row 1: 5 + kw + 5 = kw + 10.
    EXPECT_EQ(QRect(kw + 10, kh + 10, kw, kh), till->digitKeys[5]->geometry());
    // digitKeys[0] is two keys wide, on row 3 at 5 + 3 × (kh + 5).
    EXPECT_EQ(QRect(5, 3 * kh + 20, 2 * kw + 5, kh), till->digitKeys[0]->geometry());
    EXPECT_EQ(QRect(kw + kw / 2 + 13, 4 * kh + 25, kw + kw / 2 + 3, kh), till->Speed_enter->geometry());
    EXPECT_EQ(QRect(5, 5 * kh + 30, 3 * kw + 10, kh), till->Speed_Miktar_Fiyat->geometry());
    // The total's point size is half the height of its panel.
    EXPECT_EQ(till->Panel79->height() / 2, till->DBEdit28->font().pointSize());

    // With a currency of "$" the banknotes read "5 $" to "200 $".
    main->session().settings().ParaBirimi = QStringLiteral("$");
    // LoadQuickSaleLayout reads ParaBirimi again for the banknote captions.
    till->LoadQuickSaleLayout();
    QStringList captions;
    for (QPushButton* key : till->banknoteKeys)
        captions << key->text();
    EXPECT_EQ((QStringList{"5 $", "10 $", "20 $", "50 $", "100 $", "200 $"}), captions);
}

namespace {

// A till whose settings.ini holds a layout saved in an earlier run.
class SavedTillLayoutTest : public QuickSaleTabTest {
protected:
    // The constructor runs before SetUp, so these sections are written into settings.ini before
    // the start.
    SavedTillLayoutTest()
    {
        // The colours 255, 65280 and 16711680 are red, green and blue with red in the low byte.
        // Column 1 is saved at 250, and no width is saved for column 2.
        extraSettings = QStringLiteral("[HSP]\r\nPn76=600\r\nPn80=30\r\nPn81=260\r\nPn92=80\r\n"
                                       "[PC8]\r\n0=2\r\n"
                                       "[HSGRCL]\r\nGrdClr=255\r\nSatClr=65280\r\nYazClr=16711680\r\n"
                                       "[HSGrd]\r\nF=14\r\n1=250\r\n");
    }
};

} // namespace

TEST_F(SavedTillLayoutTest, ASavedLayoutIsAppliedWhenTheTabFirstShows)
{
    EXPECT_EQ(600, till->Panel76->width());
    EXPECT_EQ(260, till->Panel81->width());
    EXPECT_EQ(30, till->Panel80->height());
    EXPECT_EQ(80, till->Panel92->width());
    EXPECT_EQ(2, till->PageControl8->currentIndex());
    const QPalette colours = till->DBGridHizliSatis->palette();
    EXPECT_EQ(QColor(Qt::red), colours.color(QPalette::Base)) << "colours are stored red in the low byte";
    EXPECT_EQ(QColor(Qt::green), colours.color(QPalette::Highlight));
    EXPECT_EQ(QColor(Qt::blue), colours.color(QPalette::Text));
    EXPECT_EQ(14, till->DBGridHizliSatis->font().pointSize());
    EXPECT_EQ(250, till->DBGridHizliSatis->columnWidth(1));
    // Column 2 was not saved, so it keeps its default of 100.
    EXPECT_EQ(100, till->DBGridHizliSatis->columnWidth(2));
    // A layout read from the file does not count as a change.
    EXPECT_FALSE(till->layoutChanged());
    // Shown again, the tab keeps what the person made of it.
    till->Panel91->click();
    main->showMainTab(Shell::TabCari);
    main->showMainTab(Shell::TabHizliSatis);
    EXPECT_EQ(0, till->PageControl8->currentIndex());
}

TEST_F(QuickSaleTabTest, TheBasketMenuSetsItsColoursAndTheShortcutMenuResetsTheKeypadArea)
{
    const SettingsIni& ini = main->session().ini();
    // Finds the menu action with the given caption, or records a failure and returns null.
    const auto item = [](QMenu* menu, const char* caption) {
        for (QAction* action : menu->actions())
            if (action->text() == QString::fromUtf8(caption))
                return action;
        ADD_FAILURE() << caption;
        return static_cast<QAction*>(nullptr);
    };
    // Each colour item's chosen colour, the ini key it is written under and the palette role it
    // sets.
    const struct {
        const char* item;
        QColor chosen;
        const char* key;
        QPalette::ColorRole role;
    } colours[] = {{"Zemin Rengi", QColor(0x12, 0x34, 0x56), "GrdClr", QPalette::Base},
                   {"Satır Rengi", QColor(0x40, 0x50, 0x60), "SatClr", QPalette::Highlight},
                   {"Yazı Rengi", QColor(0x01, 0x02, 0x03), "YazClr", QPalette::Text}};
    for (const auto& c : colours) {
        SCOPED_TRACE(c.item);
        // Sets the colour and accepts as soon as the dialog shows.
        whenShown<QColorDialog>([&c](QColorDialog& w) {
            w.setCurrentColor(c.chosen);
            w.accept();
        });
        item(till->PopHizliSatis2, c.item)->trigger();
        EXPECT_EQ(c.chosen, till->DBGridHizliSatis->palette().color(c.role));
        // The colour is stored with red in the low byte, so 0x12, 0x34, 0x56 is written as
        // 0x563412, right when it is chosen.
        EXPECT_EQ(c.chosen.red() | c.chosen.green() << 8 | c.chosen.blue() << 16,
                  ini.ReadSettingInt(QStringLiteral("HSGRCL"), QLatin1String(c.key), -1))
            << "written at once";
    }
    // A colour window closed without a choice changes nothing.
    whenShown<QColorDialog>([](QColorDialog& w) { w.reject(); });
    item(till->PopHizliSatis2, "Zemin Rengi")->trigger();
    EXPECT_EQ(QColor(0x12, 0x34, 0x56), till->DBGridHizliSatis->palette().color(QPalette::Base));
    // The earlier colour choices still count as a change of layout.
    EXPECT_TRUE(till->layoutChanged());
    // "Kolonları Sıfırla" brings the first colours back too.
    item(till->PopHizliSatis2, "Kolonları Sıfırla")->trigger();
    // The reset brings the highlight back to F2, B9, 0D and the background back to the style's
    // standard colour.
    EXPECT_EQ(QColor(0xF2, 0xB9, 0x0D), till->DBGridHizliSatis->palette().color(QPalette::Highlight));
    EXPECT_EQ(till->DBGridHizliSatis->style()->standardPalette().color(QPalette::Base),
              till->DBGridHizliSatis->palette().color(QPalette::Base));

    // "Görseli Sıfırla": the keypad area back to its first width.
    QList<int> sizes = till->Splitter2->sizes();
    // 100 pixels move from index 1 to index 2, widening Panel81 from 216 to 316.
    sizes[1] -= 100;
    sizes[2] += 100;
    till->Splitter2->setSizes(sizes);
    ASSERT_EQ(316, till->Panel81->width());
    item(till->PopHizliSatis, "Görseli Sıfırla")->trigger();
    // Görseli Sıfırla puts both the keypad area and Panel76 back to their defaults.
    EXPECT_EQ(216, till->Panel81->width());
    EXPECT_EQ(700, till->Panel76->width());
}

TEST_F(QuickSaleTabTest, TheBasketGridTakesTheWheelAndADoubleClick)
{
    scan("8690000000011");
    QWidget* view = till->DBGridHizliSatis->viewport();
    // Builds a wheel event at point 10,10 of the viewport with the given angle and modifiers, and
    // sends it straight to the viewport.
    const auto wheel = [view](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent turn(QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta),
                         Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &turn);
    };
    // Shift: one more turned up, one less turned down.
    till->till().keypad.buffer = QStringLiteral("12");
    wheel(120, Qt::ShiftModifier);
    wheel(120, Qt::ShiftModifier);
    // Two turns up make 3 × 5,00 = 15,00, and one turn down makes 2 × 5,00 = 10,00.
    EXPECT_EQ(QStringLiteral("15,00 ₺"), till->DBEdit28->text());
    EXPECT_TRUE(till->till().keypad.buffer.isEmpty()) << "any turn empties what was typed";
    wheel(-120, Qt::ShiftModifier);
    EXPECT_EQ(QStringLiteral("10,00 ₺"), till->DBEdit28->text());
    // Ctrl: the font from 9 up to 30 turned down, back down to 9 turned up.
    for (int i = 0; i < 25; ++i)
        wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(30, till->DBGridHizliSatis->font().pointSize());
    for (int i = 0; i < 25; ++i)
        wheel(120, Qt::ControlModifier);
    EXPECT_EQ(9, till->DBGridHizliSatis->font().pointSize());
    EXPECT_TRUE(till->layoutChanged());

    // A double click opens the line's stock card for change.
    QString opened;
    // Reads which stock card opened, then closes it without saving.
    whenShown<TFormStok>([&opened](TFormStok& w) {
        opened = w.Edit1->text();
        w.reject();
    });
    const QModelIndex line = till->DBGridHizliSatis->model()->index(0, 1);
    // The signal is emitted for row 0, which is the bread line.
    emit till->DBGridHizliSatis->doubleClicked(line);
    EXPECT_EQ(QStringLiteral("EKMEK"), opened);
}

TEST_F(QuickSaleTabTest, F7ShowsTheKeypadWindowOnceMadeAndItsKeysTender)
{
    scan("8690000000011");
    // F7 on the main window creates the keypad window and shows it.
    QTest::keyClick(main.get(), Qt::Key_F7);
    TFormKeyPad* keypad = till->keypadWindow();
    ASSERT_NE(nullptr, keypad);
    EXPECT_TRUE(keypad->isVisible());
    EXPECT_EQ(QStringLiteral("Numaratör"), keypad->windowTitle());
    // The digit keys 2 and 0 tender 20,00, leaving change of 20,00 − 5,00 = 15,00.
    keypad->digitKeys[2]->click();
    keypad->digitKeys[0]->click();
    EXPECT_EQ(QStringLiteral("20,00"), till->DBEditAlinanPara->text());
    EXPECT_EQ(QStringLiteral("15,00"), till->DBEditParaUstu->text());
    // The window's Enter hides it without destroying it.
    keypad->enterKey->click();
    EXPECT_FALSE(keypad->isVisible());
    // The second F7 shows the same window again and starts the tender at 0,00.
    QTest::keyClick(main.get(), Qt::Key_F7);
    EXPECT_EQ(keypad, till->keypadWindow()) << "kept for the next time";
    EXPECT_TRUE(keypad->isVisible());
    EXPECT_EQ(QStringLiteral("0,00"), till->DBEditAlinanPara->text()) << "the tender starts again";
}

// Two presses on the bread button, 10 and 20 tendered, then F3 with 4 in
// cash: the sale is split between the cash box and the bank.
TEST_F(ShortcutPanelTabTest, BreadTwiceTenderedAndSoldInCashAndByCard)
{
    addShortcuts();
    rebuild();
    // The first button in SiraNo order is bread, stock 1.
    QPushButton* bread = buttons(0)[0];
    bread->click();
    bread->click();
    EXPECT_EQ(QStringLiteral("10,00 ₺"), till->DBEdit28->text());
    QTest::keyClick(main.get(), Qt::Key_F7);
    // banknoteKeys[1] and [2] are the 10 and 20 keys, tendering 30 against 10,00 and leaving
    // change of 20,00.
    till->banknoteKeys[1]->click();
    till->banknoteKeys[2]->click();
    EXPECT_EQ(QStringLiteral("30,00"), till->DBEditAlinanPara->text());
    EXPECT_EQ(QStringLiteral("20,00"), till->DBEditParaUstu->text());
    whenShown<TFormParcaliOdeme>([](TFormParcaliOdeme& w) {
        // 4 in cash fills the card box with 10 − 4 = 6,00. Return accepts the split.
        QTest::keyClicks(w.DBEdit31, QStringLiteral("4"));
        EXPECT_EQ(QStringLiteral("6,00"), w.DBEdit32->text());
        QTest::keyClick(w.DBEdit31, Qt::Key_Return);
    });
    QTest::keyClick(main.get(), Qt::Key_F3);
    EXPECT_EQ(QStringLiteral("Nakit-K.Kartı|10"), text("select Durum||'|'||Tutar from Fatura"));
    // The cash account takes the 4 and the bank account the 6.
    EXPECT_EQ(QStringLiteral("4"), text("select Giren from Kasa where ID=1"));
    EXPECT_EQ(QStringLiteral("6"), text("select Giren from Banka where ID=1"));
    // A single Tahsilat Dekontu row whose Alacak adds up to the sale's 10.
    EXPECT_EQ(QStringLiteral("1|10"), text("select count(*)||'|'||sum(Alacak) from Data where Tur='Tahsilat Dekontu'"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
}
