#pragma once

#include "app/ErrorReport.h"
#include "app/IdleLock.h"
#include "app/SettingsIni.h"
#include "app/SettingsRecord.h"
#include "app/SqlCatalogue.h"
#include "app/Users.h"
#include "cash_bank/CashBankLedger.h"

#include <QDate>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;

namespace ferlo {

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

// TForm1: the main window, where the shop works all day. It owns the one
// connection, the settings, the logged-in user and the program-wide values
// that every other window reads through it.
class TForm1 : public QMainWindow {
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

    // --- program-wide values -------------------------------------------
    const QString& programFolder() const { return m_options.programFolder; }
    QString companyFilePath() const;
    Database* db() const { return m_db.get(); }
    SettingsIni& ini() { return m_ini; }
    TProgramSettings& settings() { return m_settings; }
    TCurrentUser& currentUser() { return m_currentUser; }
    SqlCatalogue& catalogue() { return m_catalogue; }
    ErrorReporter& reporter() { return *m_reporter; }
    QDate StartDate;
    // The current and selected cash box and bank account.
    PlaceSelection places;

    // The current account: the account list's current row (1 before the
    // list has one), kept up to date by the account list.
    qint64 CurrentAccountID = 1;
    QString CurrentAccountUnvan;
    QString CurrentAccountHesap; // "Aktif" or "Pasif"
    // The account chosen in the picker or set by an opener for a posting.
    qint64 SelectedCariID = 0;
    QString SelectedCariUnvan;
    // Set by a choice in the picker window; cleared when it opens.
    bool PickerChoiceMade = false;
    // The stock chosen in the picker (the selection values of its stock
    // mode) and the stock list's current card.
    qint64 SelectedStockID = 0;
    QString SelectedStockName;
    Money SelectedStockSalePrice;
    qint64 CurrentStockID = 1;
    // Set when a stock card or a price changed: the till's shortcut panel
    // is built again the next time the till is shown.
    bool ShortcutPanelStale = true;
    // Narrows the stock list to one card; installed by the stock list.
    std::function<void(qint64 stockId)> ShowStockCardHook;
    void ShowStockCard(qint64 stockId)
    {
        if (ShowStockCardHook)
            ShowStockCardHook(stockId);
    }
    // Narrows the account list to one account (after an account posting);
    // installed by the account list.
    std::function<void(qint64 cariId)> ShowAccountHook;
    void ShowAccount(qint64 cariId)
    {
        if (ShowAccountHook)
            ShowAccountHook(cariId);
    }

    // --- main tabs and lists ----------------------------------------------
    enum MainTab {
        TabFatura, TabIrsaliye, TabSiparis, TabTeklif, TabCekSenet,
        TabCari, TabStok, TabBanka, TabKasa, TabHizliSatis, MainTabCount
    };
    // Plugs a list into a main tab; with a sub-caption it becomes one of
    // the tab's sub-tabs. Lists are registered before FormCreate.
    ListTab* addList(MainTab tab, ListSpec definition, const QString& subCaption = QString());
    ListTab* list(const QString& name) const;
    const std::vector<ListTab*>& lists() const { return m_lists; }
    // ActiveListDataset: the list of the visible main tab (none on the till).
    ListTab* ActiveList = nullptr;
    // The list shown in a main tab (its visible sub-tab).
    ListTab* visibleList(MainTab tab) const;
    QWidget* mainPage(MainTab tab) const { return m_pages[tab]; }
    void showMainTab(MainTab tab);
    // Entering a main tab or sub-tab: a stale list loads.
    void PageControl2Change();
    // Re-runs the searches the user asked to keep.
    void ReapplyKeptSearches();
    // "Uyumsuz." for a search text with an apostrophe; true when refused.
    bool RejectQuoteInSearchText(const QString& text);
    // The guard of every search box: an apostrophe ("Uyumsuz.") or a text
    // longer than MaxSearchText characters (silently); true when the box is
    // to be emptied.
    static constexpr int MaxSearchText = 180;
    bool SearchTextRefused(const QString& text)
    {
        return RejectQuoteInSearchText(text) || text.size() > MaxSearchText;
    }
    KeyDispatcher& keys() { return *m_keys; }
    // The dispatcher's context: the name of the visible list.
    QString keyContext() const;

    // --- closing --------------------------------------------------------
    bool QuickExitRequested = false;
    bool InstalmentPlanUnbalanced = false;
    // The close question and the closing work; false when the window stays.
    bool FormCloseQuery();
    void CloseProgram();
    void SaveMainWindowLayout();
    // Starts the program again, detached, and closes this copy.
    void RestartProgram();
    // Today, for the Monday re-index (tests set the day).
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    // How the restart starts the new copy (tests replace it).
    std::function<bool(const QString& program, const QStringList& arguments)> startDetached;

    // --- additions to older company files ---------------------------------
    void EnsureCampaignSchema();
    void EnsureShortcutTable();
    void EnsureCompanyTable();
    void EnsureMainIndexes();
    void AddScreenLockColumn();
    void ReindexDatabase();

    // --- shared routines ------------------------------------------------
    void ReportError(const QString& text);
    // The tag of the handler followed by the error's text.
    void ReportError(const QString& tag, const std::exception& error)
    {
        ReportError(tag + QString::fromUtf8(error.what()));
    }
    bool CheckInternetConnection(bool announce);
    // Reloads the settings record; an error is reported as "1Qays_".
    void LoadSettingsRecord();
    // After every commit or rollback of a posting.
    void RefreshViews();
    // The administrator password question; true when the action may go on.
    bool AskAdministratorPassword();
    void ShowTimedNotification(int milliseconds, const QString& title, const QString& text);
    NotificationPopup* notification() const { return m_popup.get(); }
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

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    bool PostLoginSetup();
    bool LoadSqlCatalogue();
    void WarnDueCheques();
    void buildWindow();
    void installKeys();
    bool runLogin();
    // Runs an addition in its own transaction, reports a failure with `tag`.
    template <class Addition>
    bool runAddition(const QString& tag, Addition addition, bool refresh = true);

    StartOptions m_options;
    SettingsIni m_ini;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<platform::SingleInstance> m_instance;
    std::unique_ptr<ErrorReporter> m_reporter;
    std::unique_ptr<NotificationPopup> m_popup;
    TProgramSettings m_settings;
    TCurrentUser m_currentUser;
    SqlCatalogue m_catalogue;
    IdleLockCounter m_idleLock;
    bool m_shown = false;
    bool m_lockOpen = false;
    bool m_closing = false;
    std::unique_ptr<KeyDispatcher> m_keys;
    std::vector<ListTab*> m_lists;
    QWidget* m_pages[MainTabCount] = {};
    QTabWidget* m_subTabs[MainTabCount] = {};
};

} // namespace ferlo
