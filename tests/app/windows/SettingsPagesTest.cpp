// The administrator's settings windows on a started main window: the
// working settings (each list saved as it is picked, company-file settings
// and this machine's settings.ini), the company's own record and the
// appearance window's colours.

#include "app/MainWindowFixture.h"

#include "app/windows/SettingsPages.h"
#include "app/windows/ShellPages.h"
#include "store/Database.h"
#include "store/Posting.h"
#include "ui/Gradient.h"
#include "ui/ListModel.h"
#include "ui/ListTab.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

using Window = WorkingSettingsWindow;

// Fixture for the settings windows: a company file with two cash boxes, a cash-box list on the
// cash tab, and an administrator logged in. Start messages are cleared before each test.
class SettingsPages : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile([](Database& db) {
            // Cash boxes 1 "KASA1" and 3 "KASA3" (2 deleted); an amount in
            // the first; the currency as older files store it.
            Query add = db.query("insert into Kasa (KasaAdi,Giren) values (:KasaAdi,:Giren)");
            // The file's first box keeps ID 1. Adding two boxes and deleting the middle one leaves
            // IDs 1 and 3, so picking entry 1 of the default cash-box list must store 3.
            for (const char* name : {"KASA2", "KASA3"})
                add.bind(":KasaAdi", name).bind(":Giren", Money::fromParts(1, 0)).exec();
            db.exec("delete from Kasa where KasaAdi='KASA2'");
            // The first box holds 1234.50, which the grid shows as "1.234,50" followed by the
            // currency.
            db.query("update Kasa set Giren=:Giren where ID=1").bind(":Giren", Money::fromParts(1234, 50)).exec();
            db.exec("update Ayarlar set ParaBirimi='TL'");
        });
        installLists = [this](TForm1& m) {
            ListSpec cashBoxes;
            cashBoxes.name = QStringLiteral("TestKasa");
            cashBoxes.gridSection = QStringLiteral("TKGrd");
            // Column 1 is the money column that `shownAmount` reads.
            cashBoxes.columns = {{"ID", QStringLiteral("Kasa No"), ColumnFormat::Integer},
                                 {"Giren", QStringLiteral("Giren"), ColumnFormat::Money}};
            cashBoxes.base = [] { return BoundSql{QStringLiteral("select * from Kasa"), {}}; };
            list = m.addList(TForm1::TabKasa, cashBoxes);
        };
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started);
        messages.clear();
    }

    Database& db() { return *main->session().db(); }
    SettingsIni& ini() { return main->session().ini(); }

    QVariant stored(const char* sql)
    {
        Query q = db().query(sql);
        // First column of the first row, or a null QVariant when the query returns no row.
        return q.next() ? q.value(0) : QVariant();
    }

    void post(const char* sql)
    {
        runPosting(db(), [&] { db().exec(sql); });
    }

    // Opens the working settings and does `act` in the window.
    void inWorkingSettings(std::function<void(Window&)> act)
    {
        // The handler is registered before opening, so it runs on the window this call shows.
        whenShown<Window>(std::move(act));
        OpenWorkingSettings(*main);
    }

    // A person picks the entry `index` of a list.
    static void choose(QComboBox* box, int index)
    {
        // setCurrentIndex alone does not emit `activated`, which Qt sends only for a user's pick,
        // so it is emitted by hand to run the save.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // The first amount of the cash-box list as the grid shows it.
    QString shownAmount()
    {
        main->showMainTab(TForm1::TabKasa);
        return list->model()->data(list->model()->index(0, 1), Qt::DisplayRole).toString();
    }

    std::unique_ptr<TForm1> main;
    ListTab* list = nullptr;
};

using ListOf = std::function<QComboBox*(Window&)>;

TEST_F(SettingsPages, EachCompanySettingIsStoredTheMomentItIsPicked)
{
    // Before any change, the stored "TL" is shown as the grid's currency.
    EXPECT_EQ(QStringLiteral("1.234,50 TL"), shownAmount());
    // Cleared so that finding it set later proves the scale change marked the shortcut panel
    // stale.
    main->session().ShortcutPanelStale = false;

    struct Case {
        const char* what;
        Window::Page page;
        ListOf list;
        int choice;
        const char* query;
        QVariant expected;
    };
    // Each case also checks the caption at its index, so a shifted list fails on the text rather
    // than storing a wrong value. The default bank's entry 2 stores 3, and "UYARMA" at 9 stores 9.
    const Case cases[] = {
        {"₺", Window::Currency, [](Window& w) { return w.currency; }, 1, "select ParaBirimi from Ayarlar", "₺"},
        {"c", Window::Currency, [](Window& w) { return w.subUnit; }, 1, "select KurusBirimi from Ayarlar", "c"},
        {"Stok Seçim Alanında", Window::General, [](Window& w) { return w.startField; }, 1,
         "select FistImlecKonum from Ayarlar", 1},
        {"KASA3", Window::General, [](Window& w) { return w.defaultCashBox; }, 1,
         "select VarsayilanKasa from Ayarlar", 3},
        {"VAKIF BANK", Window::General, [](Window& w) { return w.defaultBank; }, 2,
         "select VarsayilanBanka from Ayarlar", 3},
        {"5 Dakika", Window::General, [](Window& w) { return w.screenLock; }, 1, "select EKilidi from Ayarlar", 1},
        {"İşlem Yapma", Window::Invoice, [](Window& w) { return w.paymentAfterInvoice; }, 0,
         "select OdemeOto from Ayarlar", 0},
        {"Hayır Yazdırılmasın", Window::Receipts, [](Window& w) { return w.voucherReceipt; }, 1,
         "select MakbuzYaz from Ayarlar", 1},
        {"UYARMA", Window::Cheques, [](Window& w) { return w.dueWarning; }, 9,
         "select UyariKalanGun from CekSenetAyarlar", 9},
        {"28", Window::Scales, [](Window& w) { return w.scalePrefix[1]; }, 2,
         "select ikinciTeraziBayrakKod from TeraziAyarlar", 2},
        {"Fiyat", Window::Scales, [](Window& w) { return w.scaleMeaning[2]; }, 1,
         "select UcuncuKarsilik from TeraziAyarlar", 1},
    };
    inWorkingSettings([&](Window& w) {
        // The window opens on the general page.
        EXPECT_EQ(Window::General, w.pages->currentIndex());
        for (const Case& c : cases) {
            w.showPage(c.page);
            QComboBox* box = c.list(w);
            EXPECT_EQ(QString::fromUtf8(c.what), box->itemText(c.choice));
            choose(box, c.choice);
            EXPECT_EQ(c.expected.toString(), stored(c.query).toString()) << c.what;
        }
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

    // The whole program follows at once.
    const TProgramSettings& settings = main->session().settings();
    EXPECT_EQ(QStringLiteral("₺"), settings.ParaBirimi);
    EXPECT_EQ(QStringLiteral("1.234,50 ₺"), shownAmount());
    EXPECT_EQ(3, settings.VarsayilanKasa);
    EXPECT_EQ(1, settings.MakbuzYaz);
    EXPECT_FALSE(settings.OdemeOto);
    EXPECT_TRUE(main->TEkran->isActive());
    EXPECT_EQ(300, main->idleLock().limit());
    EXPECT_TRUE(main->session().ShortcutPanelStale) << "the till sets its scales up again";

    // Opened again, the lists show what is stored.
    inWorkingSettings([](Window& w) {
        EXPECT_EQ(QStringLiteral("KASA3"), w.defaultCashBox->currentText());
        EXPECT_EQ(QStringLiteral("5 Dakika"), w.screenLock->currentText());
        w.showPage(Window::Cheques);
        EXPECT_EQ(QStringLiteral("UYARMA"), w.dueWarning->currentText());
        w.showPage(Window::Scales);
        EXPECT_EQ(QStringLiteral("28"), w.scalePrefix[1]->currentText());
        EXPECT_EQ(QStringLiteral("Fiyat"), w.scaleMeaning[2]->currentText());
    });
}

// Stored unit texts map onto list entries. "TL" shows as "₺", "lt" as "L" and "g" as "gr". A text
// with no entry, such as "XYZ" or "x", leaves the list with no entry chosen, shown here as "-".
TEST_F(SettingsPages, TheUnitListsShowTheStoredTextThroughTheirMapping)
{
    struct Case {
        const char* currency;
        const char* subUnit;
        const char* shownCurrency; // "-": no entry chosen
        const char* shownSubUnit;
    };
    const Case cases[] = {
        {"TL", "kr", "₺", "kr"}, {"lt", "c", "L", "c"}, {"g", "x", "gr", "-"}, {"", "kr", "", "kr"},
        {"kg", "kr", "kg", "kr"}, {"XYZ", "kr", "-", "kr"},
    };
    for (const Case& c : cases) {
        runPosting(db(), [&] {
            db().query("update Ayarlar set ParaBirimi=:p, KurusBirimi=:k")
                .bind(":p", QString::fromUtf8(c.currency))
                .bind(":k", QString::fromUtf8(c.subUnit))
                .exec();
        });
        inWorkingSettings([&](Window& w) {
            w.showPage(Window::Currency);
            auto shown = [](QComboBox* box) { return box->currentIndex() < 0 ? QStringLiteral("-") : box->currentText(); };
            EXPECT_EQ(QString::fromUtf8(c.shownCurrency), shown(w.currency)) << c.currency;
            EXPECT_EQ(QString::fromUtf8(c.shownSubUnit), shown(w.subUnit)) << c.subUnit;
        });
    }
}

TEST_F(SettingsPages, MachineOptionsAreWrittenToSettingsIni)
{
    struct Case {
        const char* what;
        Window::Page page;
        ListOf list;
        int choice;
        const char* section;
        const char* key;
        QString expected;
    };
    const Case cases[] = {
        {"Evet Yapılsın", Window::General, [](Window& w) { return w.autoBackup; }, 0, "YDK", "y", "0"},
        {"Başlangıçta Müşteri Ekranı Açılmasın", Window::QuickSale, [](Window& w) { return w.customerDisplay; }, 1,
         "HS", "MEk", "1"},
        {"Terazi Ekranı Otomatik Açılsın", Window::QuickSale, [](Window& w) { return w.scaleWindow; }, 0, "HSTE", "0",
         "0"},
        {"Satış Sonrası Sor", Window::QuickSale, [](Window& w) { return w.receiptAfterSale; }, 2, "HS", "F", "2"},
        {"COM11", Window::QuickSale, [](Window& w) { return w.receiptPrinterPort; }, 9, "HS", "YP", "COM11"},
        {"İkaz Sesi Kapalı", Window::QuickSale, [](Window& w) { return w.warningSound; }, 1, "HS", "i", "1"},
        {"COM15", Window::QuickSale, [](Window& w) { return w.scalePort; }, 13, "HS", "TP", "COM15"},
        {"3. Fiş Türü ( Normal )", Window::QuickSale, [](Window& w) { return w.receiptType; }, 2, "HS", "FT", "2"},
    };
    inWorkingSettings([&](Window& w) {
        // Without the keys the defaults show.
        EXPECT_EQ(QStringLiteral("Hayır Yapılmasın"), w.autoBackup->currentText());
        // With no key, the backup folder defaults to a "Yedek" folder under the test home, and the
        // close question is ticked.
        EXPECT_EQ(QDir(m_home.path()).filePath("Yedek"), w.backupFolder->text());
        EXPECT_TRUE(w.closeQuestion->isChecked());
        for (const Case& c : cases) {
            w.showPage(c.page);
            QComboBox* box = c.list(w);
            EXPECT_EQ(QString::fromUtf8(c.what), box->itemText(c.choice));
            choose(box, c.choice);
            // Each pick is read back from settings.ini. "-" as the default shows when the key was
            // never written.
            EXPECT_EQ(c.expected, ini().ReadSettingStr(c.section, c.key, "-")) << c.what;
        }
        w.showPage(Window::General);
        w.closeQuestion->click();
        // Unticking the close question writes 0 under KSR/S.
        EXPECT_EQ(0, ini().ReadSettingInt("KSR", "S", 1));

        // The seconds of the scale's confirmation.
        w.showPage(Window::QuickSale);
        EXPECT_EQ(QStringLiteral("1"), w.scaleSeconds->text());
        struct Typed {
            const char* text;
            const char* shown;
            int stored;
        };
        // These run in order. 75 is cut to 50; an empty box stores nothing, so 50 stays. 0 is
        // raised to 1, and 12 is kept as typed.
        for (const Typed& t : {Typed{"75", "50", 50}, Typed{"", "", 50}, Typed{"0", "1", 1}, Typed{"12", "12", 12}}) {
            w.scaleSeconds->setText(t.text);
            EXPECT_EQ(QString::fromUtf8(t.shown), w.scaleSeconds->text()) << t.text;
            EXPECT_EQ(t.stored, ini().ReadSettingInt("HSTE", "1", -1)) << t.text;
        }
    });
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(SettingsPages, AFailedSaveIsToldAndTheListShowsTheStoredValueAgain)
{
    // These triggers make every update of the two settings tables fail with the text "kilitli".
    post("CREATE TRIGGER kilit1 BEFORE UPDATE ON Ayarlar BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
    post("CREATE TRIGGER kilit2 BEFORE UPDATE ON TeraziAyarlar BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
    struct Case {
        Window::Page page;
        ListOf list;
        int choice;
        const char* shownAfter;
    };
    // After each failed pick the list goes back to the stored value. For currency that is the
    // stored "TL" shown as "₺".
    const Case cases[] = {
        {Window::Currency, [](Window& w) { return w.currency; }, 3, "₺"},
        {Window::General, [](Window& w) { return w.defaultCashBox; }, 1, "KASA1"},
        {Window::Scales, [](Window& w) { return w.scalePrefix[0]; }, 3, "27"},
    };
    inWorkingSettings([&](Window& w) {
        for (const Case& c : cases) {
            messages.clear();
            w.showPage(c.page);
            choose(c.list(w), c.choice);
            EXPECT_EQ(QString::fromUtf8(c.shownAfter), c.list(w)->currentText());
            ASSERT_EQ(1, messages.size());
            // Each failure is told in exactly one message that carries the database error's text.
            EXPECT_TRUE(messages.front().contains("kilitli")) << messages.front().toStdString();
        }
    });
    // The file, the session's settings and the first scale prefix all keep their earlier values.
    EXPECT_EQ(QStringLiteral("TL"), stored("select ParaBirimi from Ayarlar").toString());
    EXPECT_EQ(QStringLiteral("TL"), main->session().settings().ParaBirimi);
    EXPECT_EQ(1, stored("select BirinciTeraziBayrakKod from TeraziAyarlar").toInt());
}

// --- the company's own record ---------------------------------------------------

class CompanyRecordTest : public SettingsPages {
protected:
    // Opens the record and does `act` in the window; the window's result.
    int inCompanyRecord(std::function<void(TFormSirketKayit&)> act)
    {
        // Stays -1 when the record window is never shown.
        int result = -1;
        whenShown<TFormSirketKayit>([&](TFormSirketKayit& w) {
            act(w);
            result = w.result();
        });
        OpenCompanyRecord(*main);
        return result;
    }

    static void fillIn(TFormSirketKayit& w)
    {
        // The leading and trailing blanks, and the blank after the city, must be trimmed on save;
        // the expected rows hold "A&B LTD" and "İzmir".
        w.Unvan->setText(QStringLiteral("  A&B LTD  "));
        w.Yetkili->setText(QStringLiteral("AYŞE"));
        w.il->setText(QStringLiteral("İzmir "));
        w.Web->setText(QStringLiteral("ab.com.tr"));
    }

    QStringList rows()
    {
        QStringList all;
        Query q = db().query("select Unvan,Yetkili,il,Web,Gsm from Sirket order by ID");
        // Each row becomes one string with its five fields joined by '|', in ID order.
        while (q.next())
            all << QStringList{q.text(0), q.text(1), q.text(2), q.text(3), q.text(4)}.join('|');
        return all;
    }
};

TEST_F(CompanyRecordTest, TurkishCapitalsInTheTitleAndTheContact)
{
    inCompanyRecord([](TFormSirketKayit& w) {
        EXPECT_EQ(QStringLiteral("İşyeri Bilgileri"), w.windowTitle());
        // The window is filled from the stored record, whose fields start out as "YOK".
        EXPECT_EQ(QStringLiteral("YOK"), w.Unvan->text()) << "filled from the record";
        for (QLineEdit* box : {w.Unvan, w.Yetkili}) {
            box->clear();
            // Keys are typed rather than set, because the capitals are made while typing. The
            // Turkish letters ş and i become Ş and İ.
            typeKeys(box, QStringLiteral("şirin ali"));
            EXPECT_EQ(QStringLiteral("ŞİRİN ALİ"), box->text());
        }
        w.reject();
    });
}

TEST_F(CompanyRecordTest, ASaveWritesEveryRowAndAnEmptyTableGetsItsRow)
{
    struct Case {
        const char* setUp;
        int rowsAfter;
    };
    const Case cases[] = {
        {"insert into Sirket (Unvan,Gsm) values ('İKİNCİ','555')", 2},
        {"delete from Sirket", 1},
    };
    for (const Case& c : cases) {
        post(c.setUp);
        messages.clear();
        const int result = inCompanyRecord([](TFormSirketKayit& w) {
            fillIn(w);
            // The mobile field is cleared, so the expected rows end with an empty field.
            w.Gsm->clear();
            w.BitBtn2->click();
        });
        EXPECT_EQ(QDialog::Accepted, result) << c.setUp;
        EXPECT_EQ(QStringList{"Kayıt Başarılı."}, messages);
        const QStringList expected(c.rowsAfter, QStringLiteral("A&B LTD|AYŞE|İzmir|ab.com.tr|"));
        EXPECT_EQ(expected, rows()) << c.setUp;
    }
}

TEST_F(CompanyRecordTest, ATitleOfBlanksIsRefusedAndAFailedSaveCanBeTriedAgain)
{
    const QStringList before = rows();
    post("CREATE TRIGGER kilit BEFORE UPDATE ON Sirket BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
    const int result = inCompanyRecord([&](TFormSirketKayit& w) {
        fillIn(w);
        // A title of only blanks counts as empty. It is refused with one message and the save
        // button stays usable.
        w.Unvan->setText(QStringLiteral("   "));
        w.BitBtn2->click();
        EXPECT_EQ(QStringList{"\"Ünvan\" Kısmını Doldurulmalıdır"}, messages);
        EXPECT_TRUE(w.BitBtn2->isEnabled());

        messages.clear();
        w.Unvan->setText(QStringLiteral("A&B LTD"));
        // The trigger makes this save fail. The message carries the error, the rows stay as
        // before, and the button can be pressed again.
        w.BitBtn2->click();
        ASSERT_EQ(1, messages.size());
        EXPECT_TRUE(messages.front().contains("kilitli"));
        EXPECT_TRUE(w.BitBtn2->isEnabled()) << "what was typed can be saved again";
        EXPECT_EQ(before, rows());

        messages.clear();
        // With the trigger gone, the same typed values save.
        post("DROP TRIGGER kilit");
        w.BitBtn2->click();
        EXPECT_EQ(QStringList{"Kayıt Başarılı."}, messages);
    });
    EXPECT_EQ(QDialog::Accepted, result);
    // The mobile field was not cleared in this test, so it keeps "YOK".
    EXPECT_EQ(QStringList{"A&B LTD|AYŞE|İzmir|ab.com.tr|YOK"}, rows());
}

TEST_F(CompanyRecordTest, AMissingTableIsMadeAndEditedAtTheNextOpening)
{
    post("DROP TABLE Sirket");
    // Opening with the table gone makes the table with one row of "YOK" fields and opens no
    // window.
    OpenCompanyRecord(*main); // no window: an unexpected one fails the test
    EXPECT_TRUE(db().tableExists("Sirket"));
    EXPECT_EQ(QStringList{"YOK|YOK|YOK|YOK|YOK"}, rows());
    // The exit button closes the window as rejected.
    EXPECT_EQ(QDialog::Rejected, inCompanyRecord([](TFormSirketKayit& w) { w.exitButton->click(); }));
}

// --- the appearance window ----------------------------------------------------

TEST_F(SettingsPages, ThePresetsAndTheSwatchesStoreWindowsColourValues)
{
    // A swatch shows a colour when its style sheet contains the colour's "#rrggbb" name.
    auto swatchesShow = [](TFormGorsel& w, const QColor& upper, const QColor& lower) {
        EXPECT_TRUE(w.upperSwatch->styleSheet().contains(upper.name())) << w.upperSwatch->styleSheet().toStdString();
        EXPECT_TRUE(w.lowerSwatch->styleSheet().contains(lower.name())) << w.lowerSwatch->styleSheet().toStdString();
    };
    whenShown<TFormGorsel>([&](TFormGorsel& w) {
        // A settings file without [GRS]: ticked, both white.
        EXPECT_TRUE(w.CheckBox1->isChecked());
        swatchesShow(w, Qt::white, Qt::white);

        struct Preset {
            int upper, lower;
        };
        // Colours are stored as integers with red in the lowest byte. The last preset, 65535 and
        // 8388608, is why the swatches then show (255,255,0) and (0,0,128).
        const Preset presets[4] = {{65535, 255}, {8388736, 16711680}, {0, 16777215}, {65535, 8388608}};
        for (int p = 0; p < 4; ++p) {
            w.presets[p]->click();
            EXPECT_EQ(presets[p].upper, ini().ReadSettingInt("GRS", "RU", -1)) << p;
            EXPECT_EQ(presets[p].lower, ini().ReadSettingInt("GRS", "RA", -1)) << p;
        }
        swatchesShow(w, QColor(255, 255, 0), QColor(0, 0, 128));

        // The colour dialog: OK stores the colour blue-green-red, Cancel
        // leaves it.
        whenShown<QColorDialog>([](QColorDialog& d) {
            // Accepting (0x12,0x34,0x56) stores 0x563412, with blue first and red last.
            d.setCurrentColor(QColor(0x12, 0x34, 0x56));
            d.accept();
        });
        w.upperSwatch->click();
        EXPECT_EQ(0x563412, ini().ReadSettingInt("GRS", "RU", -1));
        // Cancelling leaves the lower colour at the last preset's 8388608.
        whenShown<QColorDialog>([](QColorDialog& d) {
            d.setCurrentColor(Qt::green);
            d.reject();
        });
        w.lowerSwatch->click();
        EXPECT_EQ(8388608, ini().ReadSettingInt("GRS", "RA", -1));
        swatchesShow(w, QColor(0x12, 0x34, 0x56), QColor(0, 0, 128));

        // Unticking writes false under GRS/R.
        w.CheckBox1->click();
        EXPECT_FALSE(ini().ReadSettingBool("GRS", "R", true));
    });
    // The window is opened only after its handler is registered, and no messages may appear.
    OpenAppearance(*main);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

} // namespace
