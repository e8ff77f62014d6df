#pragma once

#include "app/IdleLock.h"
#include "session/Session.h"
#include "ui/Shell.h"

#include <QDate>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QUrl;
class QPushButton;
class QTabWidget;
class QTimer;

namespace ferlo {

struct AccountListLinks;
class Database;
class KeyDispatcher;
class ListTab;
struct ListSpec;
class NotificationPopup;
namespace platform {
class SingleInstance;
}

// Where this copy of the program lives and what it may assume of the
// machine. Tests give each run its own folders.
struct StartOptions {
    QString programFolder;
    // Folder of the single-instance lock; empty: the temporary folder.
    QString lockFolder;
    // How long to wait for another copy's lock (a restarted copy waits for
    // the old one to end).
    int lockWaitMs = 0;
};

// TForm1: the main window, where the shop works all day. It owns the
// session (the one connection, the settings, the logged-in user and the
// program-wide values) and shows the main tabs; the subsystems' windows see
// it only as Shell.
class TForm1 : public QMainWindow, public Shell {
    Q_OBJECT
public:
    explicit TForm1(const StartOptions& options, QWidget* parent = nullptr);
    ~TForm1() override;

    // The creation handler: environment checks, single instance, first run,
    // the company file, the connection, the login and the set-up after it.
    // False when the program is to end (ClosingRequested is then set).
    bool FormCreate();

    // Ends the program at once: nothing saved, nothing asked.
    void TerminateNow();
    bool ClosingRequested = false;
    bool MainSetupDone = false;

    // --- Shell ------------------------------------------------------------
    Session& session() override { return *m_session; }
    QWidget* mainWidget() override { return this; }
    ListTab* addList(MainTab tab, ListSpec definition, const QString& subCaption = QString()) override;
    void addPage(MainTab tab, QWidget* page, std::function<void()> shown,
                 std::function<void()> exitSave = {}) override;
    ListTab* list(const QString& name) const override;
    ListTab* activeList() const override { return ActiveList; }
    MainTab currentTab() const override;
    void showMainTab(MainTab tab) override;
    // After every committed posting (and where a window asks for it).
    void RefreshViews() override;
    void UpdateCaption() override;
    KeyDispatcher& keys() override { return *m_keys; }
    void ShowTimedNotification(int milliseconds, const QString& title, const QString& text) override;
    void setLastLoginStep(std::function<void()> step) override { m_lastLoginStep = std::move(step); }
    void OfferFeedbackAfterFailure() override;
    NotificationPopup* notification() override { return m_popup.get(); }

    const QString& programFolder() const { return m_options.programFolder; }
    QDate StartDate;

    // --- main tabs and lists ----------------------------------------------
    const std::vector<ListTab*>& lists() const { return m_lists; }
    // ActiveListDataset: the list of the visible main tab (none on the till).
    ListTab* ActiveList = nullptr;
    // The list shown in a main tab (its visible sub-tab).
    ListTab* visibleList(MainTab tab) const;
    QWidget* mainPage(MainTab tab) const { return m_pages[tab]; }
    // Entering a main tab or sub-tab: a stale list loads.
    void PageControl2Change();
    // Re-runs the searches the user asked to keep.
    void ReapplyKeptSearches();
    // The dispatcher's context: the name of the visible list.
    QString keyContext() const;

    // --- closing --------------------------------------------------------
    bool QuickExitRequested = false;
    // The close question and the closing work; false when the window stays.
    bool FormCloseQuery();
    void CloseProgram();
    void SaveMainWindowLayout();
    // Starts the program again, detached, and closes this copy.
    void RestartProgram() override;

    // --- additions to older company files ---------------------------------
    void EnsureShortcutTable();
    void EnsureCompanyTable();
    void EnsureMainIndexes();
    void AddScreenLockColumn();
    void ReindexDatabase();

    // --- shared routines ------------------------------------------------
    bool CheckInternetConnection(bool announce);
    // The administrator password question; true when the action may go on.
    bool AskAdministratorPassword() override;
    // A backup into `folder` with its messages; AutoBackupRunning announces
    // success by the pop-up instead of a message box.
    void BackupDatabase(const QString& folder);
    bool AutoBackupRunning = false;
    // The company file and a library that can key it must still be there
    // (login and unlock check them); otherwise a warning and the program
    // ends. True when both are there.
    bool RequireCompanyFileAndLibrary();
    // Opens (or re-opens) the connection on the company file.
    void openCompanyFile();
    void closeCompanyFile();

    // The lock button and the idle counter.
    void BitBtn16Click();
    IdleLockCounter& idleLock() { return m_idleLock; }
    void TEkranTimer(); // one tick of the idle counter
    bool screenLocked() const { return m_lockOpen; }

    // --- controls named by the rest of the program ------------------------
    QTabWidget* PageControl2 = nullptr; // the main tabs
    QAction* MenuItem49 = nullptr;      // "Kullanıcılar"
    QAction* MenuItem32 = nullptr;      // "&Çalışma Ayarları"
    QAction* MenuItem12 = nullptr;      // "İşyeri Bilgileri"
    QAction* N17 = nullptr;             // separators of the administrator items
    QAction* N12 = nullptr;
    QAction* N66 = nullptr;
    QPushButton* BitBtn16 = nullptr;    // "Ekranı Kilitle - F11"
    QTimer* TEkran = nullptr;

    void MenuItem49Click(); // the users window

    // --- main menu and outside programs -----------------------------------
    QAction* MenuItem28 = nullptr;  // "&Program Bilgi Sayfası"
    QAction* MenuGorsel = nullptr;  // "Görsel Ayarlar"
    QAction* MenuItem57 = nullptr;  // "&Yeniden Başlat"
    QAction* MenuYedek = nullptr;   // "&Yedek"
    QAction* MenuGeriBildirim = nullptr; // "&Geri Bildirim"
    QAction* MenuItem19 = nullptr;  // "&Yardım Videoları"
    QAction* MenuHakkinda = nullptr; // "&Program Hakkında"
    QAction* MenuGuncelle = nullptr; // "Programı &Güncelle ( ÜCRETSİZ )"
    QAction* MenuItem22 = nullptr;  // "Güncelleme Yöntemleri"
    QAction* MenuCikis = nullptr;   // "&Çıkış ( Esc )"
    QPushButton* BitBtnMesaj = nullptr; // shows the last notification again
    QMenu* TrayMenu = nullptr; // the tray icon's menu (the icon where the desktop has a tray)

    // The pages the menu and the account list open, replaceable by tests.
    struct PageOpeners {
        std::function<void(TForm1&)> workingSettings, companyRecord, appearance, backup, feedback, update, about;
        std::function<void(Shell&, qint64 cariId)> yearlyMovements;
    };
    PageOpeners openers;
    // The account list's links to the pages above and to the browser.
    AccountListLinks accountListLinks();

    // A web page in the browser, after the internet check (offline only the
    // check's message is shown). A failure is reported with `tag`.
    void OpenUrlInBrowser(const QString& url, const QString& tag = QStringLiteral("1wbac_"));
    // The machine, replaceable by tests: whether it is online, and the
    // desktop's opening of an address.
    std::function<bool()> internetCheck;
    std::function<bool(const QUrl&)> openUrl;

    void MenuItem22Click(); // "Güncelleme Yöntemleri"
    void BitBtnMesajClick(); // the last notification shown again

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    bool PostLoginSetup();
    bool LoadSqlCatalogue();
    // Without a last step of a subsystem's own: the due papers only told.
    void WarnDueCheques();
    void buildWindow();
    void buildMainMenu();
    void installKeys();
    bool runLogin();
    // Runs an addition in its own transaction, reports a failure with `tag`.
    template <class Addition>
    bool runAddition(const QString& tag, Addition addition);

    StartOptions m_options;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<platform::SingleInstance> m_instance;
    std::unique_ptr<NotificationPopup> m_popup;
    IdleLockCounter m_idleLock;
    bool m_shown = false;
    bool m_lockOpen = false;
    bool m_closing = false;
    std::unique_ptr<KeyDispatcher> m_keys;
    std::vector<ListTab*> m_lists;
    QWidget* m_pages[MainTabCount] = {};
    std::function<void()> m_pageShown[MainTabCount];
    std::vector<std::function<void()>> m_pageExitSaves;
    std::function<void()> m_lastLoginStep;
    QTabWidget* m_subTabs[MainTabCount] = {};
    // The main tab and the sub-tabs shown last: a change refused while an
    // instalment plan is unbalanced goes back to them.
    MainTab m_shownTab = MainTabCount;
    int m_shownSubTab[MainTabCount] = {};
    // While an instalment plan is unbalanced the person stays on it: a change
    // of main tab or sub-tab is refused with its message and undone. True
    // when the change was refused.
    bool refuseLeavingUnbalancedPlan();
};

} // namespace ferlo
