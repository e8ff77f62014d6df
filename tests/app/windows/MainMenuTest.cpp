// The main menu and where each item leads, the web pages, the desktop
// calculator, the tray, the account list's small commands and the keys of
// the main window.

#include "app/MainWindowFixture.h"

#include "accounts/windows/AccountList.h"
#include "session/ProgramAddresses.h"
#include "app/windows/TFormEkranKilidi.h"
#include "app/windows/TFormKullanicilar.h"
#include "session/Users.h"
#include "ui/Gradient.h"
#include "ui/KeyDispatcher.h"
#include "ui/Layouts.h"
#include "ui/ListCommands.h"
#include "ui/ListTab.h"
#include "ui/NotificationPopup.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QUrl>

using namespace ferlo;
using ferlo::test::Startup;

namespace {

// Fixture for the main menu tests. It makes a company file with three accounts and a second login,
// and puts the account list on the main window. Page openers, web pages, the internet check and
// program starts are swapped for recorders, so the tests compare names, URLs and command lines
// instead of real windows and processes.
class MainMenu : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        // The IDs 1 to 3 are what the first-row and last-row test expects. The row count of three
        // is what Ctrl+Space reports.
        makeCompanyFile([](Database& db) {
            db.exec("insert into Cari (ID,Unvan,Hesap) values (1,'ALİ VELİ','Aktif'),(2,'BERK GIDA','Aktif'),"
                    "(3,'CAN KIRTASİYE','Aktif')");
        });
        {
            // The block ends this handle before the main window opens the same file. A fatal
            // assert here stops SetUp, and gtest then skips the test body.
            auto db = Database::open(companyFile());
            ASSERT_TRUE(AddUser(*db, {"Ayşe Yılmaz", "ayse", "gizli", "gizli"}, false).saved);
        }
        // Called while the main window starts. It keeps the account list's tab in `accounts`,
        // which the toolbar, popup and key tests use.
        installLists = [this](TForm1& m) { accounts = InstallAccountList(m, m.accountListLinks()); };
    }

    // Logs `user` in and replaces the pages and the machine by recorders.
    void startAs(const QString& user, const QString& password)
    {
        // Drops any earlier window before logging in again, so one test can start first as the
        // administrator and then as the other user.
        main.reset();
        logIn(user, password);
        main = start();
        // The start messages are joined into the failure text, so a refused login shows why.
        ASSERT_TRUE(started) << messages.join('|').toStdString();
        // Each recorder only appends the page's name to `opened`. A menu item that reaches the
        // wrong opener therefore shows up as a different name in the list.
        auto record = [this](const char* name) { return [this, name](TForm1&) { opened << name; }; };
        TForm1::PageOpeners& o = main->openers;
        o.workingSettings = record("çalışma ayarları");
        o.companyRecord = record("işyeri bilgileri");
        o.appearance = record("görsel ayarlar");
        o.backup = record("yedek");
        o.feedback = record("geri bildirim");
        o.update = record("güncelle");
        o.about = record("hakkında");
        // Records the account ID as well, so the Ctrl+G row can check which account was current,
        // e.g. "senelik 2".
        o.yearlyMovements = [this](Shell&, qint64 cariId) { opened << "senelik " + QString::number(cariId); };
        // Reads `online` on each call, so a test can switch the connection between triggers
        // without restarting.
        main->internetCheck = [this] { return online; };
        main->openUrl = [this](const QUrl& url) {
            urls << url.toString();
            return true;
        };
        // Records the program followed by its arguments as one list, and returns `startSucceeds`
        // as the start's outcome. The calculator test and the restart check read these lists.
        main->session().startDetached = [this](const QString& program, const QStringList& arguments) {
            started_ << QStringList{program} + arguments;
            return startSucceeds;
        };
        // Clears the messages of the start itself, so each test sees only what its own triggers
        // produce.
        messages.clear();
        // Shows the account tab, which makes the account list the key context that the key test
        // asserts before each key.
        main->showMainTab(TForm1::TabCari);
    }

    // The item of the main menu with this caption (a top-level item or one
    // of a menu's), null when there is none.
    QAction* menuItem(const QString& caption) const
    {
        // Searches only the top level and one menu level below it; the first match wins. A
        // top-level caption is compared before the items of its own menu.
        for (QAction* top : main->menuBar()->actions()) {
            if (top->text() == caption)
                return top;
            if (QMenu* menu = top->menu())
                for (QAction* item : menu->actions())
                    if (item->text() == caption)
                        return item;
        }
        return nullptr;
    }

    QWidget* keyTarget() const
    {
        // A key goes to the focused widget only when that widget belongs to the main window;
        // otherwise it goes to the window itself, so focus left in another window cannot take the
        // key.
        QWidget* focus = QApplication::focusWidget();
        return focus && focus->window() == main.get() ? focus : main.get();
    }

    QMenu* moneyMenu() const
    {
        // Looks for the submenu under the account list's popup entry with this caption; null when
        // the popup has no such submenu.
        for (QAction* a : accounts->popup->actions())
            if (a->menu() && a->text() == QStringLiteral("Cari İşlemleri"))
                return a->menu();
        return nullptr;
    }

    std::unique_ptr<TForm1> main;
    ListTab* accounts = nullptr;
    QStringList opened;
    QStringList urls;
    // Trailing underscore keeps this list of started command lines apart from the fixture's own
    // `started` flag, which the start sets.
    QList<QStringList> started_;
    bool online = true;
    // Both switches start true, so tests only set them when checking the offline or failed-start
    // paths.
    bool startSucceeds = true;
};

} // namespace

TEST_F(MainMenu, EveryItemIsShownToItsUsers)
{
    struct Item {
        const char* caption;
        bool administratorOnly;
    };
    // Captions must match exactly, including the trailing spaces of the help-videos item and the
    // ampersands. Items marked true must be both hidden and disabled for the other user.
    const Item items[] = {
        {"&Program Bilgi Sayfası", false}, {"İşyeri Bilgileri", true},       {"Kullanıcılar", true},
        {"&Çalışma Ayarları", true},        {"Görsel Ayarlar", false},        {"&Yeniden Başlat", false},
        {"&Yedek", false},                  {"&Geri Bildirim", false},        {"&Yardım Videoları          ", false},
        {"&Program Hakkında", false},       {"Programı &Güncelle ( ÜCRETSİZ )", false},
        {"Güncelleme Yöntemleri", false},   {"&Çıkış ( Esc )", false},
    };
    // The first login is the administrator and the second is the user added in SetUp, so the same
    // item table is checked from both sides.
    for (const auto& [user, password, administrator] :
         {std::tuple{"admin", "admin", true}, std::tuple{"ayse", "gizli", false}}) {
        startAs(user, password);
        for (const Item& item : items) {
            QAction* action = menuItem(QString::fromUtf8(item.caption));
            ASSERT_NE(nullptr, action) << item.caption;
            const bool shown = administrator || !item.administratorOnly;
            EXPECT_EQ(shown, action->isVisible()) << user << ": " << item.caption;
            EXPECT_EQ(shown, action->isEnabled()) << user << ": " << item.caption;
        }
        // The top-level titles must appear in exactly this order for both users; the exit entry is
        // itself a top-level action.
        const QStringList menus = [&] {
            QStringList titles;
            for (QAction* a : main->menuBar()->actions())
                titles << a->text();
            return titles;
        }();
        EXPECT_EQ(QStringList({"&Sistem", "&Ayarlar", "&Yedek", "&Geri Bildirim", "Ya&rdım", "&Çıkış ( Esc )"}), menus);
    }
}

TEST_F(MainMenu, EachItemRunsItsCommand)
{
    startAs("admin", "admin");
    struct Case {
        const char* caption;
        QStringList opened;
        QStringList urls;
    };
    // Page items must reach only their opener and web items only their URL. An item that opens a
    // page and a URL, or neither, fails both comparisons.
    const Case cases[] = {
        {"İşyeri Bilgileri", {"işyeri bilgileri"}, {}},
        {"&Çalışma Ayarları", {"çalışma ayarları"}, {}},
        {"Görsel Ayarlar", {"görsel ayarlar"}, {}},
        {"&Yedek", {"yedek"}, {}},
        {"&Geri Bildirim", {"geri bildirim"}, {}},
        {"&Program Hakkında", {"hakkında"}, {}},
        {"Programı &Güncelle ( ÜCRETSİZ )", {"güncelle"}, {}},
        {"&Program Bilgi Sayfası", {}, {ProgramInfoPageUrl}},
        {"&Yardım Videoları          ", {}, {HelpVideosUrl}},
    };
    for (const Case& c : cases) {
        opened.clear();
        urls.clear();
        menuItem(QString::fromUtf8(c.caption))->trigger();
        EXPECT_EQ(c.opened, opened) << c.caption;
        EXPECT_EQ(c.urls, urls) << c.caption;
        EXPECT_TRUE(messages.isEmpty()) << c.caption << ": " << messages.join('|').toStdString();
    }
    // Pins the info page constant itself, so the menu case above cannot pass just by comparing the
    // constant with itself.
    EXPECT_EQ(QStringLiteral("https://www.ferlopro.com.tr/har_va/ozellik7.html"), ProgramInfoPageUrl);

    bool usersShown = false;
    // The handler closes the users window at once, so the trigger returns and the test goes on.
    whenShown<TFormKullanicilar>([&](TFormKullanicilar& w) {
        usersShown = true;
        w.reject();
    });
    menuItem("Kullanıcılar")->trigger();
    EXPECT_TRUE(usersShown);

    // This item opens nothing. It only shows one message about how updates are done.
    menuItem("Güncelleme Yöntemleri")->trigger();
    ASSERT_EQ(1, messages.size());
    EXPECT_TRUE(messages[0].startsWith("Otomatik güncelleme de veya üst sekmede bulunan -Programı Güncelle-"));

    // The exit item and the tray's close ask the close question; Cancel keeps
    // the program.
    main->show();
    // The close question is answered No for the first passes, so the window must stay visible.
    confirmAnswer = false;
    const QString question = QStringLiteral("Kapatılsın mı? (Hızlı Çıkış -> Ctrl+Q)");
    // The tray menu must hold exactly these two items in this order, because the loops below pick
    // them by index 0 and 1.
    ASSERT_EQ(2, main->TrayMenu->actions().size());
    EXPECT_EQ(QStringLiteral("Programı Kapat"), main->TrayMenu->actions()[0]->text());
    EXPECT_EQ(QStringLiteral("Yeniden Başlat"), main->TrayMenu->actions()[1]->text());
    for (QAction* close : {menuItem("&Çıkış ( Esc )"), main->TrayMenu->actions()[0]}) {
        messages.clear();
        close->trigger();
        EXPECT_EQ(QStringList({question}), messages);
        EXPECT_TRUE(main->isVisible());
    }
    // Both restart items start a new copy once the close goes on.
    for (QAction* restart : {main->TrayMenu->actions()[1], menuItem("&Yeniden Başlat")}) {
        started_.clear();
        restart->trigger();
        EXPECT_TRUE(started_.isEmpty()) << "a cancelled close restarts nothing";
    }
    // With Yes, one restart starts exactly one new program whose arguments include "--wait-lock",
    // and the window is hidden.
    confirmAnswer = true;
    menuItem("&Yeniden Başlat")->trigger();
    ASSERT_EQ(1, started_.size());
    EXPECT_TRUE(started_[0].contains("--wait-lock"));
    EXPECT_FALSE(main->isVisible());
}

TEST_F(MainMenu, WebPagesOpenOnlyWhenOnline)
{
    startAs("ayse", "gizli");
    QAction* rates = nullptr;
    // If the toolbar held two actions with this caption, the last one would win.
    for (QAction* a : accounts->toolBar->actions())
        if (a->text() == QStringLiteral("Döviz Kuru"))
            rates = a;
    ASSERT_NE(nullptr, rates);
    EXPECT_EQ(QStringLiteral("Türkiye Cumhuriyet Merkez Bankası Döviz Kurları"), rates->toolTip());

    // Offline, each of the three items shows the same one message and opens no URL.
    online = false;
    for (QAction* page : {rates, menuItem("&Program Bilgi Sayfası"), menuItem("&Yardım Videoları          ")}) {
        messages.clear();
        page->trigger();
        EXPECT_EQ(QStringList({"İnternet Bağlantısı Yok! İnternet Bağlantısı Gereklidir."}), messages);
    }
    EXPECT_TRUE(urls.isEmpty()) << "offline nothing is opened";

    online = true;
    messages.clear();
    // Online, the rates button opens the rates address once and shows no message.
    rates->trigger();
    EXPECT_EQ(QStringList({"https://www.tcmb.gov.tr/kurlar/today.xml"}), urls);
    EXPECT_TRUE(messages.isEmpty());

    // A browser that cannot be opened is reported, not shown as done.
    main->openUrl = [](const QUrl&) { return false; };
    // With the reporter's show flag on, the failure becomes exactly one message that begins with
    // the prefix passed as the second argument.
    main->session().reporter().ReportShowFlag = true;
    main->OpenUrlInBrowser(ExchangeRatesUrl, "1kbil_");
    ASSERT_EQ(1, messages.size());
    EXPECT_TRUE(messages[0].startsWith("1kbil_")) << messages[0].toStdString();
}

TEST_F(MainMenu, TheCalculatorStartsTheCommandOfTheSettings)
{
    startAs("admin", "admin");
    // An empty file named hesap.sh beside the program. A command naming it must resolve to this
    // file's absolute path.
    QFile beside(QDir(main->programFolder()).filePath("hesap.sh"));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    struct Case {
        const char* command; // nullptr: not set
        QStringList expected; // the program's file name, then the arguments
        bool absolute;
    };
    // The unset case must stay first, because the settings file keeps whatever the previous case
    // wrote. An empty command falls back to the same default as an unset one. A quoted pair of
    // words stays one argument.
    const Case cases[] = {
        {nullptr, {"gnome-calculator"}, false},
        {"", {"gnome-calculator"}, false},
        {"kcalc --bilimsel \"iki kelime\"", {"kcalc", "--bilimsel", "iki kelime"}, false},
        {"hesap.sh -x", {"hesap.sh", "-x"}, true}, // the program beside this one
    };
    for (const Case& c : cases) {
        if (c.command)
            main->session().ini().WriteSettingStr("HSP", "Program", QString::fromUtf8(c.command));
        started_.clear();
        StartCalculator(*main);
        ASSERT_EQ(1, started_.size()) << (c.command ? c.command : "(none)");
        QStringList got = started_[0];
        if (c.absolute) {
            EXPECT_EQ(beside.fileName(), got[0]);
        }
        // Only the file name of the program is compared, since the default calculator's resolved
        // folder is not fixed by the test.
        got[0] = QFileInfo(got[0]).fileName();
        EXPECT_EQ(c.expected, got);
    }
    EXPECT_TRUE(messages.isEmpty());

    // When the start fails, exactly one message is shown: the calculator failure text.
    startSucceeds = false;
    StartCalculator(*main);
    EXPECT_EQ(QStringList({CalculatorFailed}), messages);
}

TEST_F(MainMenu, TheReceiptSwitchesWriteTheirKeys)
{
    startAs("admin", "admin");
    QMenu* money = moneyMenu();
    ASSERT_NE(nullptr, money);
    QAction* collection = nullptr;
    QAction* payment = nullptr;
    for (QAction* a : money->actions()) {
        if (a->text() == QStringLiteral("Tahsilat Makbuzu Yazdır"))
            collection = a;
        if (a->text() == QStringLiteral("Ödeme Makbuzu Yazdır"))
            payment = a;
    }
    ASSERT_TRUE(collection && payment);
    const SettingsIni& ini = main->session().ini();
    // Starts with only the payment key set to 1 and the collection key absent.
    ini.WriteSettingInt("mak", "om", 1);
    // The ticks are read from the settings file when the menu is about to show, so the signal is
    // sent by hand as a real opening would.
    emit money->aboutToShow();
    EXPECT_FALSE(collection->isChecked()) << "no key: not ticked";
    EXPECT_TRUE(payment->isChecked());

    // Each click flips its own key. The absent collection key becomes 1, then 0; the payment key
    // goes from 1 to 0. Neither click touches the other key.
    collection->trigger();
    EXPECT_EQ(1, ini.ReadSettingInt("mak", "tm", -1));
    collection->trigger();
    EXPECT_EQ(0, ini.ReadSettingInt("mak", "tm", -1)) << "a second click writes 0 again";
    payment->trigger();
    EXPECT_EQ(0, ini.ReadSettingInt("mak", "om", -1));
    EXPECT_EQ(0, ini.ReadSettingInt("mak", "tm", -1)) << "the other key stays";
}

TEST_F(MainMenu, TheColumnResetAsksTheAdministratorPassword)
{
    startAs("ayse", "gizli");
    QAction* reset = accounts->resetColumnsAction;
    EXPECT_EQ(QStringLiteral("&Kolonları Sıfırla"), reset->text());
    // Resets once to learn the width column 2 gets, as the reference for every later check.
    const int resetWidth = [&] {
        ResetGridColumns(accounts->grid());
        return accounts->grid()->columnWidth(2);
    }();
    auto narrow = [&] {
        // Any width other than the reset one works; 37 only makes the change visible. Clearing
        // `changed` lets the test see whether the reset sets it again.
        accounts->grid()->setColumnWidth(2, resetWidth + 37);
        accounts->layoutState().changed = false;
    };

    // Without a password the reset goes through at once.
    narrow();
    reset->trigger();
    EXPECT_EQ(resetWidth, accounts->grid()->columnWidth(2));
    EXPECT_TRUE(accounts->layoutState().changed);
    EXPECT_TRUE(messages.isEmpty());

    // Sets an administrator password, so from here the reset first asks for it.
    runPosting(*main->session().db(),
               [&] { main->session().db()->query("update Ayarlar set YoneticiSifre='Patron'").exec(); });
    auto answer = [&](const char* typed) {
        // Queues the answer for the next input dialog, typing the given text and accepting it.
        whenShown<QInputDialog>([typed](QInputDialog& input) {
            input.setTextValue(QString::fromUtf8(typed));
            input.done(QDialog::Accepted);
        });
    };
    narrow();
    // Differs from the stored password only in its first letter's case. Since the check is
    // case-sensitive, the reset is refused: the width and the flag stay and one message is shown.
    answer("patron");
    reset->trigger();
    EXPECT_EQ(resetWidth + 37, accounts->grid()->columnWidth(2)) << "a wrong password changes nothing";
    EXPECT_FALSE(accounts->layoutState().changed);
    EXPECT_EQ(QStringList({"Yönetici Şifresi Yanlış ! Giriş Yapılamıyor... "}), messages);

    // The exact password lets the reset through, and `changed` is set so the new widths are saved.
    answer("Patron");
    reset->trigger();
    EXPECT_EQ(resetWidth, accounts->grid()->columnWidth(2));
    EXPECT_TRUE(accounts->layoutState().changed) << "the reset is written at exit";
}

TEST_F(MainMenu, TheAccountListGoesToItsFirstAndLastRow)
{
    startAs("admin", "admin");
    EXPECT_EQ(QStringLiteral("&İlk Satıra Git"), accounts->firstRowAction->text());
    EXPECT_EQ(QStringLiteral("S&on Satıra Git"), accounts->lastRowAction->text());
    // Going to the last row also moves the session's current account, here to ID 3.
    accounts->lastRowAction->trigger();
    EXPECT_EQ(3, accounts->currentId());
    EXPECT_EQ(3, main->session().CurrentAccountID);
    accounts->firstRowAction->trigger();
    EXPECT_EQ(1, accounts->currentId());
}

TEST_F(MainMenu, TheSearchPanelToggleSwitchesBetweenItsTwoHeights)
{
    // Needs no main window: a bare header holding a 30-high toolbar and a 40-high panel.
    QWidget header;
    QWidget toolBar(&header);
    QWidget panel(&header);
    toolBar.setFixedHeight(30);
    panel.setFixedHeight(40);
    struct Case {
        int before;
        bool rows;
        int after;
    };
    // Only the hidden height 32 opens the panel to 74; any other height, 74 or an odd 50, closes
    // it to 32. With no rows the header keeps its height.
    const Case cases[] = {
        {32, true, 74},  // hidden -> shown
        {74, true, 32},  // shown -> hidden
        {50, true, 32},  // any other height -> hidden
        {32, false, 32}, // an empty list: nothing
    };
    for (const Case& c : cases) {
        header.setFixedHeight(c.before);
        ToggleSearchPanel(header, toolBar, panel, c.rows);
        EXPECT_EQ(c.after, header.height()) << c.before << (c.rows ? " with rows" : " empty");
    }
}

TEST_F(MainMenu, TheNotificationButtonShowsTheLastNotificationAgain)
{
    startAs("admin", "admin");
    main->show();
    // The popup is shown once with this title and text, then hidden by hand so the button has
    // something to bring back.
    main->ShowTimedNotification(4000, "YEDEK", "Otomatik Yedekleme Başarılı.");
    NotificationPopup* popup = main->notification();
    popup->hide();
    main->BitBtnMesaj->click();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(QStringLiteral("YEDEK"), popup->title());
    EXPECT_EQ(QStringLiteral("Otomatik Yedekleme Başarılı."), popup->text());
    const QRect frame = main->frameGeometry();
    // The popup is placed 320 pixels left of the frame's right edge and 55 below its top, and its
    // timer is running again.
    EXPECT_EQ(QPoint(frame.left() + frame.width() - 320, frame.top() + 55), popup->pos());
    EXPECT_TRUE(popup->Timerpopup->isActive());
}

TEST_F(MainMenu, KeysOfTheMainWindowAndTheAccountList)
{
    startAs("admin", "admin");
    main->show();
    // A list's own Ctrl+H (the invoice's collection) stands in here.
    int ctrlH = 0;
    // A Ctrl+H bound to the account list's context counts its calls. The Ctrl+Shift+H row must
    // raise the count to 1, and plain Ctrl+H to 2.
    main->keys().add(AccountListName, QKeyCombination(Qt::ControlModifier, Qt::Key_H), [&] { ++ctrlH; });
    // Dropping the shortcut table lets the Ctrl+Shift+H row show that the key creates it again.
    runPosting(*main->session().db(), [&] { main->session().db()->exec("drop table HSKisayol"); });
    bool locked = false;

    struct Row {
        const char* name;
        QKeyCombination key;
        std::function<void()> before;
        std::function<void()> check;
    };
    // The order of the rows matters. The Ctrl+H count builds on the previous row. Escape answers
    // No and keeps the window. Ctrl+Q comes last because it hides the window without asking.
    const Row rows[] = {
        {"Ctrl+G: the yearly movements of the current account", QKeyCombination(Qt::ControlModifier, Qt::Key_G),
         [&] { accounts->selectId(2); },
         [&] { EXPECT_EQ(QStringList({"senelik 2"}), opened); }},
        {"Ctrl+Shift+H: the shortcut table and the list's Ctrl+H",
         QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_H), {},
         [&] {
             EXPECT_TRUE(main->session().db()->tableExists("HSKisayol"));
             EXPECT_EQ(1, ctrlH);
         }},
        {"Ctrl+H alone", QKeyCombination(Qt::ControlModifier, Qt::Key_H), {}, [&] { EXPECT_EQ(2, ctrlH); }},
        {"Ctrl+Space: the rows of the list", QKeyCombination(Qt::ControlModifier, Qt::Key_Space), {},
         [&] { EXPECT_EQ(QStringList({"3"}), messages); }},
        {"F11: the screen lock", QKeyCombination(Qt::Key_F11),
         [&] {
             // The lock window is answered with the administrator's password, so the key returns
             // and `locked` proves the window was shown.
             whenShown<TFormEkranKilidi>([&](TFormEkranKilidi& w) {
                 locked = true;
                 w.EditSifre->setText("admin");
                 w.SpeedTamam->click();
             });
         },
         [&] { EXPECT_TRUE(locked); }},
        {"Escape: the close question", QKeyCombination(Qt::Key_Escape), [&] { confirmAnswer = false; },
         [&] {
             EXPECT_EQ(QStringList({"Kapatılsın mı? (Hızlı Çıkış -> Ctrl+Q)"}), messages);
             EXPECT_TRUE(main->isVisible());
         }},
        {"Ctrl+Q: closes without a question", QKeyCombination(Qt::ControlModifier, Qt::Key_Q), {},
         [&] {
             EXPECT_TRUE(messages.isEmpty());
             EXPECT_FALSE(main->isVisible());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        opened.clear();
        messages.clear();
        if (row.before)
            row.before();
        // Each key must arrive while the account list is the key context, or its bindings would
        // not apply.
        ASSERT_EQ(QString::fromLatin1(AccountListName), main->keyContext());
        QTest::keyClick(keyTarget(), row.key.key(), row.key.keyboardModifiers());
        row.check();
    }
}
