#pragma once

// A started main window on the till tab with its customer window and its
// type-ahead picker installed, over a shop whose stock names share letters
// ("SÜT", "SÜTLAÇ", "YAĞLI SÜT"), a campaign bundle and names with "%" and
// "_" in them.

#include "app/MainWindowFixture.h"
#include "accounts/windows/AccountList.h"
#include "quick_sale/windows/QuickSaleTab.h"
#include "quick_sale/windows/TillWindows.h"
#include "session/Session.h"
#include "ui/Shell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace ferlo::test {

class TillWindowTest : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([](Database& db) {
            db.exec("insert into Stok (ID,StokAdi,Birim,SatisFiyati,SatisKDV,KdvOrani,Barkod,KritikAdet,KampanyaID) "
                    "values (1,'EKMEK','Adet',5,'Dahil',1,'8690000000011',0,0),"
                    "(2,'SÜT','Adet',3.25,'Dahil',1,'8690000000028',0,0),"
                    "(3,'SÜTLAÇ','Adet',15,'Dahil',1,'8690000000035',0,0),"
                    "(4,'YAĞLI SÜT','Adet',30,'Dahil',1,'8690000000042',0,0),"
                    "(5,'ÇAY SETİ','Adet',20,'Dahil',1,'8690000000059',0,1),"
                    "(6,'%50 İNDİRİMLİ SABUN','Adet',7,'Dahil',20,'8690000000066',0,0),"
                    "(7,'A_B KALEM','Adet',2,'Dahil',20,'8690000000073',0,0),"
                    "(8,'AXB KALEM','Adet',2,'Dahil',20,'8690000000080',0,0)");
            db.exec("insert into Cari (ID,Unvan,Hesap,Borc,Alacak,Bakiye) values (1,'PERAKENDE MÜŞTERİ','Aktif',0,0,0)");
        });
        QFile ini(QDir(m_home.path()).filePath(QStringLiteral("settings.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The receipt goes to a file, without asking.
        ini.write(QStringLiteral("[HS]\r\nYP=%1\r\nFT=0\r\nF=0\r\n")
                      .arg(QDir(m_home.path()).filePath(QStringLiteral("fis.txt")))
                      .toUtf8());
        ini.write("[Frm1]\r\nWidth=1366\r\nHeight=768\r\nTop=0\r\nLeft=0\r\n");
        ini.write(extraSettings.toUtf8());
        ini.close();
        installLists = [this](TForm1& m) {
            InstallAccountList(m);
            till = InstallQuickSaleTab(m);
            InstallCustomerWindow(m, *till);
            InstallTypeAheadPicker(m, *till);
        };
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started) << messages.join(" | ").toStdString();
        main->show();
        main->showMainTab(Shell::TabHizliSatis);
        messages.clear();
    }

    // A USB scanner: the digits, then Enter, into the barcode box.
    void scan(const char* barcode)
    {
        QTest::keyClicks(till->EditBarkod, QString::fromLatin1(barcode));
        QTest::keyClick(till->EditBarkod, Qt::Key_Return);
    }

    // The till's kept windows of type W (made at their first use).
    template <class W>
    static QList<W*> windows()
    {
        QList<W*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<W*>(w))
                found << window;
        return found;
    }

    // The basket's stock names, in order.
    QStringList basketNames() const
    {
        QStringList names;
        for (const TBasketLine& line : till->till().basket.lines)
            names << line.StokAdi;
        return names;
    }

    std::unique_ptr<TForm1> main;
    QuickSaleTab* till = nullptr;
    // More of settings.ini, set before SetUp writes it.
    QString extraSettings;
};

} // namespace ferlo::test
