// The start of the program on temporary program folders: first run (new
// file, restore), the company-file refusals, a second copy, the login, the
// administrator's menu items, the lock window and the automatic backup.
// Message boxes and modal windows are answered through the one message
// routine; the texts are asserted exactly.

#include "app/MainWindowFixture.h"

#include "app/windows/MainWindow.h"
#include "app/windows/TFormEkranKilidi.h"
#include "app/windows/TFormGiris.h"
#include "app/windows/TFormKullanicilar.h"
#include "app/windows/TFormUye.h"
#include "platform/SingleInstance.h"
#include "session/Backup.h"
#include "store/Posting.h"
#include "store/Schema.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/NotificationPopup.h"
#include "ui/OnScreenKeyboard.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <map>
#include <optional>
#include <typeinfo>

using namespace ferlo;
using ferlo::test::fileBytes;
using ferlo::test::Startup;


// Walks the first run with a new file: RadioButton4 and BitBtn12 lead to the password window,
// whose answers become user 1. The login then types " gizli1 " for the stored "gizli1" and still
// gets in, so the typed password is compared without its outer spaces.
TEST_F(Startup, FirstRunCreatesTheFileAndTheAdministratorThenLogsIn)
{
    // Handlers are registered before start(), because the first-run, password and login windows
    // are shown from inside start() and must be answered there.
    whenShown<TFormUye>([](TFormUye& w) {
        w.RadioButton4->setChecked(true);
        w.BitBtn12->click();
    });
    whenShown<TFormKullanicilar>([](TFormKullanicilar& w) {
        EXPECT_EQ(QStringLiteral("İlk Şifrenizi Oluşturun"), w.windowTitle());
        w.EditAdSoyad->setText("Ayşe Yılmaz");
        w.EditKullaniciAdi->setText("ayse");
        w.EditSifre->setText("gizli1");
        w.EditSifreTekrar->setText("gizli1");
        w.ButtonKaydet->click();
    });
    logIn("ayse", " gizli1 ");

    auto main = start();
    // On a refused start, the failure prints every collected message joined with " | ", so the
    // reason shows in the test output.
    ASSERT_TRUE(started) << messages.join(" | ").toStdString();
    EXPECT_EQ(QStringList({"Firma Oluşturma Başarılı.", "İşlem Başarılı"}), messages);
    // The first user created in a new file gets ID "1" and type Yönetici, which is why the three
    // administrator menu items below are visible.
    EXPECT_EQ(QStringLiteral("1"), main->session().currentUser().ID);
    EXPECT_EQ(QStringLiteral("Yönetici"), main->session().currentUser().Tur);
    EXPECT_TRUE(main->MenuItem49->isVisible());
    EXPECT_TRUE(main->MenuItem32->isVisible());
    EXPECT_TRUE(main->MenuItem12->isVisible());
    EXPECT_TRUE(main->MainSetupDone);
    // The defaults a new file starts with: the ₺ currency, cash box 1, bank 1, and the invoice
    // list query stored under key "1".
    EXPECT_EQ(QStringLiteral("₺"), main->session().settings().ParaBirimi);
    EXPECT_EQ(1, main->session().places.CurrentCashBoxID);
    EXPECT_EQ(1, main->session().places.CurrentBankID);
    EXPECT_EQ(QStringLiteral("select * from Fatura"), main->session().catalogue().lookup(SqlCatalogue::Invoices, "1"));
}

// The good backup is a real company file made outside the program folder; the bad one is 4096
// bytes of 'z'. Choosing the bad one refuses it and leaves the restore button disabled. Choosing
// the good one enables the restore, and the restored company file must then equal the backup byte
// for byte.
TEST_F(Startup, RestoresAGoodBackupAndRefusesABadOne)
{
    QTemporaryDir elsewhere;
    const QString good = elsewhere.filePath("05.03.2024.pmdyedek");
    // CreateCompanyFile hands back an open database; it is closed at once, so the picker and the
    // restore meet a file that no connection holds.
    CreateCompanyFile(good, {"admin", "admin", ""})->close();
    const QString bad = elsewhere.filePath("bozuk.pmdyedek");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'z'));
    }

    whenShown<TFormUye>([&](TFormUye& w) {
        w.RadioButton3->setChecked(true);
        w.BitBtn12->click();
        EXPECT_TRUE(w.Panel10->isVisibleTo(&w));
        EXPECT_EQ(QStringLiteral("YEDEK YÜKLE"), w.windowTitle());

        // Clicking a disabled button does nothing, so this click only checks that a restore cannot
        // start before a file is picked.
        w.BitBtn7->click(); // disabled: nothing chosen yet
        EXPECT_FALSE(w.BitBtn7->isEnabled());

        // This handler is nested inside the TFormUye handler because BitBtn2 opens the file dialog
        // while the member window is already on screen.
        whenShown<QFileDialog>([&](QFileDialog& d) {
            d.selectFile(bad);
            static_cast<QDialog&>(d).accept();
        });
        w.BitBtn2->click();
        // A rejected pick leaves both the path box and the restore button as they were before the
        // pick.
        EXPECT_TRUE(w.Edit8->text().isEmpty()) << "a file that is not a company file is never offered";
        EXPECT_FALSE(w.BitBtn7->isEnabled());

        whenShown<QFileDialog>([&](QFileDialog& d) {
            d.selectFile(good);
            static_cast<QDialog&>(d).accept();
        });
        w.BitBtn2->click();
        EXPECT_EQ(good, w.Edit8->text());
        ASSERT_TRUE(w.BitBtn7->isEnabled());
        w.BitBtn7->click();
    });
    logIn("admin", "admin");

    auto main = start();
    ASSERT_TRUE(started) << messages.join(" | ").toStdString();
    // The refusal of the bad file is collected first, then the success of the restore; the order
    // follows the clicks above.
    EXPECT_EQ(QStringList({"7bb2c Hata! Yüklemeye Çalışılan Yedek Dosyası Değil !", "Yedek Yükleme Başarılı"}),
              messages);
    EXPECT_EQ(fileBytes(good), fileBytes(companyFile()));
}

// Cancelling the first-run choice must leave nothing behind: start fails, a close is requested, no
// company file exists and no connection is open.
TEST_F(Startup, CancellingTheFirstRunEndsTheProgramWithoutAFile)
{
    whenShown<TFormUye>([](TFormUye& w) { w.BitBtn11->click(); });
    auto main = start();
    EXPECT_FALSE(started);
    EXPECT_TRUE(main->ClosingRequested);
    EXPECT_FALSE(QFile::exists(companyFile()));
    EXPECT_EQ(nullptr, main->session().db());
}

// Each case writes a different unusable file at the company-file path and starts the program. It
// then expects exactly one refusal text, a requested close, and the file left byte for byte as the
// case made it.
TEST_F(Startup, RefusesABrokenCompanyFileAndSaysWhy)
{
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
        QString message;
        // When set, a second connection holds an exclusive transaction on the file during the
        // whole start.
        bool held = false; // another program holds the file meanwhile
    };
    auto writeBytes = [](const QString& p, const QByteArray& bytes) {
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    };
    // Builds a valid company file holding 200 Cari rows, each with a 200-character address (40,000
    // characters in all). The file therefore has enough data for the truncated case to cut through
    // it and fail the integrity check instead of failing to open.
    auto companyFileWithRows = [](const QString& p) {
        auto db = CreateCompanyFile(p, {"admin", "admin", "Yönetici"});
        runPosting(*db, [&] {
            // One prepared statement is bound and executed 200 times inside a single runPosting.
            Query q = db->query("insert into Cari (Unvan,Adres) values ('CARİ',:a)");
            for (int i = 0; i < 200; ++i)
                q.bind(":a", QString(200, QLatin1Char('a'))).exec();
        });
        db->close();
    };
    const Case cases[] = {
        {"empty file", [&](const QString& p) { writeBytes(p, {}); },
         "Program Data Dosyası Bozuk. Program Başlatılamıyor!"},
        {"keyed file without Cari",
         [](const QString& p) {
             // The program's own create makes the file, but it holds only a Stok table, so the
             // missing Cari table is the only fault.
             auto db = Database::create(p);
             db->exec("create table Stok (ID integer)");
         },
         "Program Başlatılamıyor!!!  Firma Dosyası Doğru Değil!"},
        {"held by another program", companyFileWithRows,
         "Program Başlatılamıyor!!!  Firma Dosyası Başka Bir Program Tarafından Kullanılıyor. O Program "
         "Kapandıktan Sonra Tekrar Deneyiniz.",
         true},
        {"plain SQLite file",
         [](const QString& p) {
             // Opened through sqlite3 with no key: a normal SQLite file that even has a Cari
             // table, and is still refused as not a company file.
             sqlite3* db = nullptr;
             sqlite3_open(p.toUtf8().constData(), &db);
             sqlite3_exec(db, "create table Cari (ID integer)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "Program Başlatılamıyor!!!  Dosya Bir Firma Dosyası Değil."},
        {"keyed with another key",
         [](const QString& p) {
             sqlite3* db = nullptr;
             sqlite3_open(p.toUtf8().constData(), &db);
             // The length 14 is the UTF-8 byte count of "başka anahtar": 13 characters, with ş
             // taking two bytes.
             sqlite3_key(db, "başka anahtar", 14);
             sqlite3_exec(db, "create table Cari (ID integer)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "Program Başlatılamıyor!!!  Firma Dosyası Başka Bir Anahtarla Şifrelenmiş."},
        {"text", [&](const QString& p) { writeBytes(p, "SQLite format 3"); },
         "Program Başlatılamıyor!!!  Dosya Bir Firma Dosyası Değil."},
        {"truncated",
         [&](const QString& p) {
             companyFileWithRows(p);
             QFile f(p);
             // Halving the size cuts off the back part of the file, including rows written by
             // companyFileWithRows.
             f.resize(f.size() / 2);
         },
         "Program Başlatılamıyor!!!  Firma Dosyası Bozuk; Bütünlük Denetimi Başarısız."},
    };
    // Created once outside the loop, so it stays in force for every case, including the held file.
    test::BusyTimeout timeout(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // mkpath covers a first case that runs before the folder exists; the remove makes sure
        // each make() starts from no file.
        QDir().mkpath(QFileInfo(companyFile()).path());
        QFile::remove(companyFile());
        c.make(companyFile());
        // Read before the lock is taken and before start(), so the final comparison checks only
        // what the program did to the file.
        const QByteArray before = fileBytes(companyFile());
        std::optional<test::FileLockHolder> other;
        if (c.held) {
            other.emplace(companyFile(), "BEGIN EXCLUSIVE");
            ASSERT_TRUE(other->held);
        }
        // Cleared for each case so that each one expects only its own single message.
        messages.clear();
        auto main = start();
        EXPECT_FALSE(started);
        EXPECT_TRUE(main->ClosingRequested);
        EXPECT_EQ(QStringList({c.message}), messages);
        // The main window is destroyed before the lock holder is released, and both go before the
        // file is read again.
        main.reset();
        other.reset();
        EXPECT_EQ(before, fileBytes(companyFile())) << "a refused file is left as it was";
    }
}

// Another holder of the "FerloPro" instance in m_locks is taken before start(), so start() meets a
// running copy. The leftover Restart.BAT checks that the refused copy does no cleanup in the home
// folder.
TEST_F(Startup, ASecondCopyStopsAtOnce)
{
    makeCompanyFile();
    const QString leftover = QDir(m_home.path()).filePath("Restart.BAT");
    QFile(leftover).open(QIODevice::WriteOnly);

    platform::SingleInstance first("FerloPro", m_locks.path());
    ASSERT_TRUE(first.tryAcquire());
    auto main = start();
    EXPECT_FALSE(started);
    EXPECT_EQ(QStringList({"FerloPro Programı zaten çalışıyor"}), messages);
    EXPECT_TRUE(QFile::exists(leftover)) << "a second copy deletes nothing";
    EXPECT_EQ(nullptr, main->session().db()) << "a second copy opens no connection";
}

// Adds user "kasa" of type Kullanıcı, then walks the refusals in order: no user chosen, a password
// of spaces only, and a password in the wrong letter case. The right password is then entered with
// Return rather than the button.
TEST_F(Startup, LoginRefusalsThenAUserWithoutAdministratorItems)
{
    makeCompanyFile();
    {
        auto db = Database::open(companyFile());
        runPosting(*db, [&] { InsertUserRow(*db, "kasa", "Kasa1", "Kasiyer", "Kullanıcı"); });
    }
    whenShown<TFormGiris>([](TFormGiris& w) {
        EXPECT_EQ(QStringLiteral("Ferlo Pro - 1.0.2 Giriş"), w.windowTitle());
        // Item 0 is a placeholder text, so with no choice made the first BitBtn4 click finds no
        // user.
        EXPECT_EQ(QStringLiteral("Kullanıcı Adı"), w.ComboBox1->itemText(0));
        w.BitBtn4->click();
        w.ComboBox1->setCurrentIndex(w.ComboBox1->findText("kasa"));
        w.Edit1->setText("   ");
        // A password of only spaces counts as no password at all, in line with the trimming shown
        // by the first-run test.
        w.BitBtn4->click();
        w.Edit1->setText("kasa1"); // letter case matters
        w.BitBtn4->click();
        EXPECT_EQ(QStringLiteral("kasa1"), w.Edit1->selectedText()) << "the wrong password is selected";
        w.Edit1->setText("Kasa1");
        QTest::keyClick(w.Edit1, Qt::Key_Return);
    });
    auto main = start();
    ASSERT_TRUE(started);
    EXPECT_EQ(QStringList({"Kullanıcı Seçilmemiş", "Şifre Girilmemiş.", "Girilen Şifre Yanlış!"}), messages);
    EXPECT_EQ(QStringLiteral("kasa"), main->session().currentUser().KullaniciAdi);
    EXPECT_EQ(QStringLiteral("2"), main->session().currentUser().Fatura);
    // Logged in as a Kullanıcı, the three administrator items that the first-run test shows for
    // Yönetici are hidden.
    EXPECT_FALSE(main->MenuItem49->isVisible());
    EXPECT_FALSE(main->MenuItem32->isVisible());
    EXPECT_FALSE(main->MenuItem12->isVisible());
}

TEST_F(Startup, ClosingTheLoginWindowEndsTheProgram)
{
    makeCompanyFile();
    whenShown<TFormGiris>([](TFormGiris& w) { w.reject(); });
    auto main = start();
    EXPECT_FALSE(started);
    EXPECT_TRUE(main->ClosingRequested);
}

// The paper falls due two days after today, and the announcement already comes right after login.
TEST_F(Startup, DuePapersAreAnnouncedAfterLogin)
{
    makeCompanyFile();
    {
        auto db = Database::open(companyFile());
        runPosting(*db, [&] {
            Query q = db->query("insert into CekSenet (Kod,Durum,Vade,Tutar) values (1,'Bekliyor',:Vade,:Tutar)");
            q.bind(":Vade", QDate::currentDate().addDays(2)).bind(":Tutar", Money::fromParts(500, 0));
            q.exec();
        });
    }
    logIn("admin", "admin");
    auto main = start();
    ASSERT_TRUE(started);
    EXPECT_EQ(QStringList({"Vade Tarihi Gelmiş Çek-Senet Hesabı Var."}), messages);
}

TEST_F(Startup, AFileOfAnEarlierVersionGetsTheLookUpIndexesWhenOpened)
{
    auto speedIndexesIn = [](Database& db) {
        QStringList names;
        for (const schema::Index& index : schema::speedIndexes()) {
            // Counts index rows in sqlite_master with exactly this name; a count of 1 means the
            // index is present.
            Query q = db.query("select count(*) from sqlite_master where type='index' and name=:name");
            q.bind(":name", index.name);
            if (q.next() && q.integer(0) == 1)
                names << QString::fromUtf8(index.name);
        }
        return names;
    };
    makeCompanyFile([&](Database& db) {
        for (const schema::Index& index : schema::speedIndexes())
            db.exec((QByteArrayLiteral("DROP INDEX \"") + index.name + "\"").constData());
        // ASSERT inside a lambda returns only from the lambda, but a failure still marks the test
        // as failed.
        ASSERT_TRUE(speedIndexesIn(db).isEmpty());
    });
    logIn("admin", "admin");
    auto main = start();
    ASSERT_TRUE(started);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    // Opening the file recreates every index in speedIndexes, and does so without any message.
    EXPECT_EQ(qsizetype(schema::speedIndexes().size()), speedIndexesIn(*main->session().db()).size());
}

// Starts with a logged-in administrator and clears the startup messages, so each test sees only
// what it causes itself. main is held by the fixture, so the window lives for the whole test.
class Working : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile();
        logIn("admin", "admin");
        main = start();
        ASSERT_TRUE(started);
        messages.clear();
    }
    std::unique_ptr<TForm1> main;
};

TEST_F(Working, TheAdministratorPasswordQuestion)
{
    // With no administrator password stored, the call returns true and shows no dialog; no handler
    // is registered yet.
    EXPECT_TRUE(main->AskAdministratorPassword()) << "no password: no question";

    runPosting(*main->session().db(), [&] { main->session().db()->query("update Ayarlar set YoneticiSifre='Patron'").exec(); });
    // Registers a one-shot answer for the next question: it checks the dialog's title, its label
    // and the password echo, then closes the dialog with the given result.
    auto answer = [&](const QString& typed, int result) {
        whenShown<QInputDialog>([typed, result](QInputDialog& input) {
            EXPECT_EQ(QStringLiteral("Yönetici Şifresi"), input.windowTitle());
            EXPECT_EQ(QStringLiteral("Lütfen Yönetici Şifresini Girin"), input.labelText());
            EXPECT_EQ(QLineEdit::Password, input.textEchoMode());
            input.setTextValue(typed);
            input.done(result);
        });
    };
    // The four answers in turn: the wrong letter case is refused; spaces around the right password
    // are accepted; Cancel refuses; an empty answer refuses. Only the first one leaves the single
    // expected message.
    answer("patron", QDialog::Accepted);
    EXPECT_FALSE(main->AskAdministratorPassword());
    answer(" Patron ", QDialog::Accepted);
    EXPECT_TRUE(main->AskAdministratorPassword());
    answer("Patron", QDialog::Rejected);
    EXPECT_FALSE(main->AskAdministratorPassword());
    answer("", QDialog::Accepted);
    EXPECT_FALSE(main->AskAdministratorPassword());
    EXPECT_EQ(QStringList({"Yönetici Şifresi Yanlış ! Giriş Yapılamıyor... "}), messages);
}

// The stored password is changed to 'yeni' after login. The lock still opens only for the password
// used at login, typed here with spaces around it, and 'yeni' is refused.
TEST_F(Working, TheLockWindowOpensOnlyToThePasswordOfTheLogin)
{
    // The password changed during the run: the one valid at login unlocks.
    runPosting(*main->session().db(), [&] { main->session().db()->query("update Kullanicilar set KullaniciSifresi='yeni'").exec(); });
    whenShown<TFormEkranKilidi>([&](TFormEkranKilidi& w) {
        EXPECT_TRUE(main->screenLocked());
        w.reject(); // Escape does not unlock
        EXPECT_EQ(0, w.result());
        w.EditSifre->setText("yeni");
        w.SpeedTamam->click();
        w.EditSifre->setText(" admin ");
        w.SpeedTamam->click();
    });
    // Opens the lock window and returns once the handler has unlocked it.
    main->BitBtn16Click();
    EXPECT_FALSE(main->screenLocked());
    EXPECT_EQ(QStringList({"Girilen Şifre Yanlış!"}), messages);
    EXPECT_FALSE(main->ClosingRequested);

    // SpeedKapat on the lock window ends the program instead of unlocking it.
    whenShown<TFormEkranKilidi>([](TFormEkranKilidi& w) { w.SpeedKapat->click(); });
    main->BitBtn16Click();
    EXPECT_TRUE(main->ClosingRequested);
}

// Uses the password "1234" so the keyboard's digit keys can type it.
TEST_F(Startup, TheKeyboardOverTheLockWindowTypesThePasswordAndEnterTriesIt)
{
    CreateCompanyFile(companyFile(), {"admin", "1234", "Yönetici"})->close();
    logIn("admin", "1234");
    auto main = start();
    ASSERT_TRUE(started);
    whenShown<TFormEkranKilidi>([&](TFormEkranKilidi& w) {
        // As it is on the screen: every other window waits for the lock.
        w.setWindowModality(Qt::ApplicationModal);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // F3 in the password box opens the on-screen keyboard as a child of the lock window, with
        // password echo.
        QTest::keyClick(w.EditSifre, Qt::Key_F3);
        TFormKlavye* keyboard = OnScreenKeyboard();
        ASSERT_TRUE(keyboard && keyboard->isVisible());
        EXPECT_EQ(&w, keyboard->parentWidget());
        EXPECT_EQ(QLineEdit::Password, keyboard->Edit1->echoMode());
        // Clicks through the window system, which drops those on a window
        // that the modal lock blocks.
        auto type = [&](const QStringList& keys) {
            for (const QString& key : keys) {
                QPushButton* button = keyboard->keyButton(key);
                // The click is sent to the keyboard's native window at the button centre, mapped
                // into keyboard coordinates. It goes through the window system, so the modal block
                // applies as it would on screen.
                QTest::mouseClick(keyboard->windowHandle(), Qt::LeftButton, {},
                                  button->mapTo(keyboard, button->rect().center()));
            }
        };
        type({"1", "2"});
        EXPECT_EQ("12", w.EditSifre->text()) << "the keys work over the modal lock";
        // Return on the keyboard hides it and tries "12", which fails, so the lock stays and one
        // message is left.
        QTest::keyClick(keyboard->Edit1, Qt::Key_Return);
        EXPECT_FALSE(keyboard->isVisible());
        EXPECT_EQ(QStringList({"Girilen Şifre Yanlış!"}), messages);
        EXPECT_TRUE(w.isVisible()) << "a wrong password keeps the lock";

        // A click on the password box opens it too, starting from the box.
        click(w.EditSifre);
        ASSERT_TRUE(keyboard->isVisible());
        EXPECT_EQ("12", keyboard->Edit1->text());
        // The reopened keyboard starts from "12", so typing "3" and "4" makes "1234", and its
        // Enter key tries that password and accepts the lock.
        type({"3", "4", "Enter"});
        EXPECT_FALSE(keyboard->isVisible());
        EXPECT_EQ(QDialog::Accepted, w.result());
    });
    main->BitBtn16Click();
    EXPECT_FALSE(main->screenLocked());
    EXPECT_EQ(QStringList({"Girilen Şifre Yanlış!"}), messages);
}

// Setting EKilidi=1 and showing the window starts TEkran with a limit of 300. Up to 400 direct
// ticks are then given, which is room for the limit plus a first tick that may count as movement.
// The loop stops as soon as the lock window appears.
TEST_F(Working, TheIdleCounterLocksTheScreen)
{
    runPosting(*main->session().db(), [&] { main->session().db()->query("update Ayarlar set EKilidi=1").exec(); });
    main->show(); // the show handler sets the counter from the settings
    EXPECT_TRUE(main->TEkran->isActive());
    EXPECT_EQ(300, main->idleLock().limit());
    bool locked = false;
    whenShown<TFormEkranKilidi>([&](TFormEkranKilidi& w) {
        locked = true;
        w.EditSifre->setText("admin");
        w.SpeedTamam->click();
    });
    for (int i = 0; i < 400 && !locked; ++i) // the first tick may see the cursor "move" from 0
        main->TEkranTimer();
    EXPECT_TRUE(locked);
}

TEST_F(Working, TheAutomaticBackupAtShowWhenSwitchedOn)
{
    // With this setting, the show handler writes today's backup file into Yedek under the home
    // folder.
    main->session().ini().WriteSettingInt("YDK", "y", 0);
    main->show();
    const QString copy = QDir(m_home.path()).filePath("Yedek/" + backupFileName(QDate::currentDate()));
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_TRUE(messages.isEmpty()) << "announced by the pop-up, not a message box";
    EXPECT_EQ(QStringLiteral("Otomatik Yedekleme Başarılı."), main->notification()->text());
}

// By default show() writes no backup. A missing folder gives one message with \r line breaks, and
// the existing Yedek folder then succeeds.
TEST_F(Working, NoAutomaticBackupByDefaultAndAWarningForAMissingFolder)
{
    main->show();
    EXPECT_FALSE(QFile::exists(QDir(m_home.path()).filePath("Yedek/" + backupFileName(QDate::currentDate()))));

    main->BackupDatabase(QDir(m_home.path()).filePath("yok"));
    EXPECT_EQ(QStringList({"Daha Önceden Belirlenen Otomatik Yedek Yolu Bulunamadı!\rOtomatik Yedek Yolunu Tekrar "
                           "Belirleyiniz.\rOtomatik Yedekleme BAŞARISIZ!"}),
              messages);
    messages.clear();
    main->BackupDatabase(QDir(m_home.path()).filePath("Yedek"));
    EXPECT_EQ(QStringList({"Yedekleme Başarılı."}), messages);
}

// From the restore panel, BackButton brings back the first-run choice with Panel13 visible again.
// Cancelling there ends the program, and the walked flag proves that the handler ran to the end.
TEST_F(Startup, TheRestorePanelLeadsBackToTheFirstRunChoice)
{
    bool walked = false;
    whenShown<TFormUye>([&](TFormUye& w) {
        w.RadioButton3->setChecked(true);
        w.BitBtn12->click();
        EXPECT_TRUE(w.Panel10->isVisibleTo(&w));
        EXPECT_FALSE(w.Panel13->isVisibleTo(&w));
        w.BackButton->click();
        EXPECT_TRUE(w.Panel13->isVisibleTo(&w)) << "back to the choice, the program still running";
        EXPECT_FALSE(w.Panel10->isVisibleTo(&w));
        walked = true;
        w.BitBtn11->click(); // "İptal" of the choice ends the program
    });
    auto main = start();
    EXPECT_TRUE(walked);
    EXPECT_FALSE(started);
}

// An instalment plan whose sums disagree holds the person on it: the lock,
// the close, another main tab and another sub-tab are refused until it is
// corrected.
TEST_F(Startup, AnUnbalancedInstalmentPlanKeepsThePersonOnIt)
{
    // Runs while the main window is built. It adds two lists on the Cari tab, both reading IDs
    // from Cari, so there is a plan sub-tab plus another sub-tab to try switching to.
    installLists = [](TForm1& w) {
        for (const char* caption : {"Kayıtlı Cariler", "Taksit"}) {
            ListSpec list;
            list.name = QStringLiteral("Cari/") + QString::fromUtf8(caption);
            list.columns = {{"ID", QStringLiteral("No")}};
            list.base = [] { return BoundSql{QStringLiteral("select ID from Cari"), {}}; };
            w.addList(Shell::TabCari, list, QString::fromUtf8(caption));
        }
    };
    makeCompanyFile();
    logIn("admin", "admin");
    auto main = start();
    ASSERT_TRUE(started);
    main->showMainTab(Shell::TabCari);
    ListTab* plans = main->list(QStringLiteral("Cari/Taksit"));
    ASSERT_TRUE(plans);
    plans->showSubTab();
    messages.clear();

    // With the flag set, switching the main tab, switching the sub-tab, locking and closing are
    // all refused. The messages they leave are checked together, in order, after the four
    // attempts.
    main->session().InstalmentPlanUnbalanced = true;
    const QString unbalanced = QStringLiteral("Bu Kaydın Tutarı İle Taksitleri Toplamı Eşit Değil!");
    main->showMainTab(Shell::TabKasa);
    EXPECT_EQ(Shell::TabCari, main->currentTab());
    main->list(QStringLiteral("Cari/Kayıtlı Cariler"))->showSubTab();
    EXPECT_EQ(plans, main->activeList());
    main->BitBtn16Click(); // no lock window opens
    EXPECT_FALSE(main->FormCloseQuery());
    EXPECT_EQ(QStringList({"Taksit Hesabında Taksitleri Toplamı Eşit Olmayan Kayıt Var!", unbalanced, unbalanced,
                           unbalanced}),
              messages);

    // Clearing the flag lets the same main-tab switch go through.
    main->session().InstalmentPlanUnbalanced = false;
    main->showMainTab(Shell::TabKasa);
    EXPECT_EQ(Shell::TabKasa, main->currentTab());
}
