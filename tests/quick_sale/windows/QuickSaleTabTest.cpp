// The till tab on a started main window: a scanner types its digits and
// Enter into the barcode box, the basket fills, the cash sale is posted and
// its receipt written to the receipt port (a file here).

#include "app/MainWindowFixture.h"
#include "accounts/windows/AccountList.h"
#include "quick_sale/windows/QuickSaleTab.h"
#include "stock_docs/windows/StockPicker.h"
#include "ui/TFormCariStokGoster.h"
#include "ui/Shell.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTest>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

class QuickSaleTabTest : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([](Database& db) {
            db.exec("insert into Stok (ID,StokAdi,Birim,SatisFiyati,SatisKDV,KdvOrani,Barkod,KritikAdet,KampanyaID) "
                    "values (1,'EKMEK','Adet',5,'Dahil',1,'8690000000011',0,0),"
                    "(2,'SÜT','Adet',3.25,'Dahil',1,'8690000000028',0,0)");
            db.exec("insert into Cari (ID,Unvan,Hesap,Borc,Alacak,Bakiye) values (1,'PERAKENDE MÜŞTERİ','Aktif',0,0,0)");
        });
        // The receipt goes as plain text to the port, here a file; printed
        // after every sale without asking.
        receiptFile = QDir(m_home.path()).filePath(QStringLiteral("fis.txt"));
        QFile ini(QDir(m_home.path()).filePath(QStringLiteral("settings.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[HS]\r\nYP=%1\r\nFT=0\r\nF=0\r\n").arg(receiptFile).toUtf8());
        ini.close();
        installLists = [this](TForm1& m) {
            InstallAccountList(m);
            till = InstallQuickSaleTab(m);
        };
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        main->showMainTab(Shell::TabHizliSatis);
        messages.clear();
    }

    // A USB scanner: the digits, then Enter, into the focused box.
    void scan(const char* barcode)
    {
        QTest::keyClicks(till->EditBarkod, QString::fromLatin1(barcode));
        QTest::keyClick(till->EditBarkod, Qt::Key_Return);
    }

    QString text(const char* sql) { return main->session().db()->scalarText(sql); }

    std::unique_ptr<TForm1> main;
    QuickSaleTab* till = nullptr;
    QString receiptFile;
};

} // namespace

TEST_F(QuickSaleTabTest, ScannedItemsAreSoldForCashWithTheirRowsAndReceipt)
{
    scan("8690000000011");
    scan("8690000000011");
    scan("8690000000028");
    EXPECT_TRUE(till->EditBarkod->text().isEmpty());
    ASSERT_EQ(2, till->DBGridHizliSatis->model()->rowCount());
    EXPECT_EQ(QStringLiteral("2,00"), till->DBGridHizliSatis->model()->index(0, 2).data().toString());
    EXPECT_EQ(QStringLiteral("10,00 ₺"), till->DBGridHizliSatis->model()->index(0, 5).data().toString())
        << "in the currency of the company file";
    EXPECT_EQ(QStringLiteral("13,25 ₺"), till->DBEdit28->text());

    // F1: a cash sale to the account list's customer.
    QTest::keyClick(till->EditBarkod, Qt::Key_F1);
    EXPECT_EQ(QStringLiteral("Perakende Satış|Nakit|13.25"), text("select Tur||'|'||Durum||'|'||Tutar from Fatura"));
    EXPECT_EQ(QStringLiteral("13.25"), text("select Giren from Kasa where ID=1"));
    EXPECT_EQ(QStringLiteral("0"), text("select Bakiye from Cari where ID=1")) << "a cash sale leaves the balance";
    EXPECT_EQ(0, till->DBGridHizliSatis->model()->rowCount()) << "the basket is cleared";
    EXPECT_EQ(QStringLiteral("0,00 ₺"), till->DBEdit28->text());

    QFile receipt(receiptFile);
    ASSERT_TRUE(receipt.open(QIODevice::ReadOnly));
    const QString printed = QString::fromUtf8(receipt.readAll());
    EXPECT_TRUE(printed.contains(QStringLiteral("Fiş Toplamı = 13,25 ₺"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("\r\n")));
}

TEST_F(QuickSaleTabTest, AnUnknownCodeFlashesRedAndSpaceTakesTheTextAsAStockNumber)
{
    scan("123");
    EXPECT_EQ(0, till->DBGridHizliSatis->model()->rowCount());
    EXPECT_EQ(QStringLiteral("Stok Bulunamadı "), till->Panel80Caption->text());
    EXPECT_TRUE(till->EditBarkod->styleSheet().contains(QStringLiteral("red")));
    ASSERT_TRUE(till->TimerHizliSatisUrunBulunamadi->isActive());
    for (int waited = 0; waited < 3000 && till->TimerHizliSatisUrunBulunamadi->isActive(); waited += 20)
        QTest::qWait(20);
    EXPECT_TRUE(till->Panel80Caption->text().isEmpty()) << "a second later the signal is gone";

    QTest::keyClicks(till->EditBarkod, QStringLiteral("2"));
    QTest::keyClick(till->EditBarkod, Qt::Key_Space);
    ASSERT_EQ(1, till->DBGridHizliSatis->model()->rowCount());
    EXPECT_EQ(QStringLiteral("SÜT"), till->DBGridHizliSatis->model()->index(0, 1).data().toString());

    // The line's button deletes it.
    till->DBGridHizliSatis->selectRow(0);
    till->deleteCurrentLine();
    EXPECT_EQ(0, till->DBGridHizliSatis->model()->rowCount());
    EXPECT_EQ(QStringLiteral("0,00 ₺"), till->DBEdit28->text());
}

TEST_F(QuickSaleTabTest, AStockChosenInThePickerWhileTheTillIsShownGoesIntoTheBasket)
{
    whenShown<TFormCariStokGoster>([](TFormCariStokGoster& w) {
        ASSERT_TRUE(w.locateId(2));
        w.BitBtn3Click();
    });
    ASSERT_TRUE(PickStock(*main).has_value());
    ASSERT_EQ(1, till->DBGridHizliSatis->model()->rowCount());
    EXPECT_EQ(QStringLiteral("SÜT"), till->DBGridHizliSatis->model()->index(0, 1).data().toString());
}
