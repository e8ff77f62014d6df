/*
 * Runs the main window from building to closing. The constructor makes the session, the
 * notification popup and the key dispatcher, then builds the menu, the tabs, the tray and the idle
 * timer. FormCreate then runs start-up in a fixed order: the single-copy lock, the library check,
 * the first run, opening the company file, the login, the settings and the SQL catalogue. Any
 * refusal on that path ends in TerminateNow. Every list registered by addList shares the session's
 * database, which openCompanyFile and closeCompanyFile hand to or take from each list model. Tab
 * changes, keys caught by the application-wide event filter, and closing all pass through guards
 * against an unbalanced instalment plan.
 */
#include "app/windows/MainWindow.h"

#include "app/windows/TFormEkranKilidi.h"
#include "app/windows/TFormGiris.h"
#include "app/windows/TFormKullanicilar.h"
#include "app/windows/TFormUye.h"
#include "cheques_instalments/DueCheques.h"
#include "platform/SingleInstance.h"
#include "session/Backup.h"
#include "session/ProgramInfo.h"
#include "store/CompanyFile.h"
#include "store/Database.h"
#include "store/SchemaAdditions.h"
#include "ui/KeyDispatcher.h"
#include "ui/Layouts.h"
#include "ui/ListTab.h"
#include "ui/Messages.h"
#include "ui/NotificationPopup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProcess>
#include <QVBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace ferlo {

namespace {

// The program's own picture, on its windows and in the tray.
QIcon ProgramIcon()
{
    // Read from the compiled-in Qt resources, so no file beside the program is needed.
    return QIcon(QStringLiteral(":/ferlopro.png"));
}

// "Program Başlatılamıyor!!!" and, when the file was refused for a reason
// the person can act on, that reason.
QString StartRefusalText(const std::exception& error)
{
    // Only an OpenError carrying one of the four reasons below adds a reason. Any other exception,
    // or any other reason, yields the bare refusal text.
    QString reason;
    if (const auto* refused = dynamic_cast<const OpenError*>(&error)) {
        switch (refused->reason()) {
        case OpenError::Reason::InUse:
            reason = QStringLiteral("Firma Dosyası Başka Bir Program Tarafından Kullanılıyor. O Program Kapandıktan "
                                    "Sonra Tekrar Deneyiniz.");
            break;
        case OpenError::Reason::NotCompanyFile:
            reason = QStringLiteral("Dosya Bir Firma Dosyası Değil.");
            break;
        case OpenError::Reason::OtherKey:
            reason = QStringLiteral("Firma Dosyası Başka Bir Anahtarla Şifrelenmiş.");
            break;
        case OpenError::Reason::Damaged:
            reason = QStringLiteral("Firma Dosyası Bozuk; Bütünlük Denetimi Başarısız.");
            break;
        default:
            break;
        }
    }
    const QString refusal = QStringLiteral("Program Başlatılamıyor!!!");
    // The refusal and the reason are joined by two spaces. InUse, for example, gives the refusal
    // followed by the in-use explanation.
    return reason.isEmpty() ? refusal : refusal + QStringLiteral("  ") + reason;
}

} // namespace

// The session is built in the initializer list from the program folder, so buildWindow and
// installKeys already have it. The popup and the dispatcher are created before those calls because
// both use them.
TForm1::TForm1(const StartOptions& options, QWidget* parent)
    : QMainWindow(parent), m_options(options), m_session(std::make_unique<Session>(options.programFolder))
{
    // The session's reports appear as information boxes over this window.
    m_session->setReportDisplay([this](const QString& text) { Information(text, this); });
    // Every committed posting shows in the lists.
    connect(m_session.get(), &Session::postingCommitted, this, [this] { RefreshViews(); });
    m_popup = std::make_unique<NotificationPopup>(this);
    m_keys = std::make_unique<KeyDispatcher>();
    buildWindow();
    installKeys();
    // The filter on the whole application lets eventFilter see keys at whichever widget has the
    // focus. It ignores keys until MainSetupDone is set.
    qApp->installEventFilter(this);
}

TForm1::~TForm1()
{
    // The lists' statements go before the connection they belong to.
    closeCompanyFile();
}

void TForm1::buildWindow()
{
    // ProgramTitle is UTF-8 text, so it is converted with fromUtf8. FormCreate and UpdateCaption
    // set the title the same way.
    setWindowTitle(QString::fromUtf8(ProgramTitle));
    // Every window of the program shows it, the login and first run too.
    QApplication::setWindowIcon(ProgramIcon());

    buildMainMenu();

    PageControl2 = new QTabWidget(this);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    setCentralWidget(PageControl2);
    // The captions follow MainTab order with MainTabCount entries. Each page gets a margin-less
    // vertical layout, which addList and addPage append to.
    const char* captions[MainTabCount] = {"Fatura", "İrsaliye", "Sipariş", "Teklif", "Çek - Senet",
                                          "Cari",   "Stok",     "Banka",   "Kasa",   "Hızlı Satış"};
    for (int tab = 0; tab < MainTabCount; ++tab) {
        m_pages[tab] = new QWidget(PageControl2);
        auto* layout = new QVBoxLayout(m_pages[tab]);
        layout->setContentsMargins(0, 0, 0, 0);
        PageControl2->addTab(m_pages[tab], QString::fromUtf8(captions[tab]));
    }
    // Changes before MainSetupDone are ignored, so adding tabs and lists during building enters no
    // list before the login.
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] {
        if (MainSetupDone)
            PageControl2Change();
    });

    // The tray icon, where the desktop has a tray: a click opens its menu.
    TrayMenu = new QMenu(this);
    TrayMenu->addAction(QStringLiteral("Programı Kapat"), this, [this] { close(); });
    TrayMenu->addAction(QStringLiteral("Yeniden Başlat"), this, [this] { RestartProgram(); });
    // Without a system tray the menu is still built but never shown.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        auto* tray = new QSystemTrayIcon(windowIcon(), this);
        tray->setContextMenu(TrayMenu);
        connect(tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            // Only a Trigger (a plain click) pops the menu at the cursor; the context menu set
            // above already covers the other button.
            if (reason == QSystemTrayIcon::Trigger)
                TrayMenu->popup(QCursor::pos());
        });
        tray->setToolTip(QString::fromUtf8(ProgramTitle));
        tray->show();
    }

    // FormShow starts this one-second timer only when the idle lock is enabled. Each tick asks
    // m_idleLock whether the lock is due.
    TEkran = new QTimer(this);
    TEkran->setInterval(1000);
    connect(TEkran, &QTimer::timeout, this, &TForm1::TEkranTimer);
}

bool TForm1::CheckInternetConnection(bool announce)
{
    // With announce false, a missing connection just returns false without a message.
    if (internetCheck())
        return true;
    if (announce)
        Information(QStringLiteral("İnternet Bağlantısı Yok! İnternet Bağlantısı Gereklidir."), this);
    return false;
}

// Makes the window invisible and unusable and sets ClosingRequested, which start-up steps check
// before going on. quit only takes effect when control returns to the event loop, so every caller
// returns false right after this.
void TForm1::TerminateNow()
{
    setWindowOpacity(0);
    setEnabled(false);
    ClosingRequested = true;
    QCoreApplication::quit();
}

// The two checks run in order, file first; the first one that fails warns and ends the program.
bool TForm1::RequireCompanyFileAndLibrary()
{
    if (!QFile::exists(m_session->companyFilePath())) {
        Warning(QStringLiteral("\"Pfm.pmd\" Firma Dosyası Yok.Program Başlatılamıyor!"), this);
        TerminateNow();
        return false;
    }
    // An empty cipher version is treated as the library being unable to key company files.
    if (Database::cipherVersion().isEmpty()) {
        Warning(QStringLiteral("\"core.dll\" Yok.Program Başlatılamıyor!"), this);
        TerminateNow();
        return false;
    }
    return true;
}

void TForm1::openCompanyFile()
{
    // Closing first means no list model is ever left pointing at a connection that reopening
    // replaced.
    closeCompanyFile();
    m_session->openCompanyFile();
    for (ListTab* l : m_lists)
        l->model()->setDatabase(m_session->db());
}

void TForm1::closeCompanyFile()
{
    for (ListTab* l : m_lists)
        l->model()->setDatabase(nullptr);
    m_session->closeCompanyFile();
}

bool TForm1::FormCreate()
{
    // The result is not used: start-up goes on without internet after the message.
    CheckInternetConnection(true);
    // Diagnostics start off; the Ctrl+Shift+Delete and Ctrl+Shift+Backspace chords in installKeys
    // switch them.
    m_session->reporter().ReportShowFlag = false;
    m_session->reporter().ReportLogFlag = false;

    // A screen narrower than 1200 pixels gets a ten-second notice; with no primary screen the
    // check is skipped.
    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->geometry().width() < 1200)
        ShowTimedNotification(10000, QStringLiteral("EKRAN ÇÖZÜNÜRLÜĞÜ"),
                              QStringLiteral("Ekran Çözünürlüğü Düşük. Bazı Görseller Ekrana Sığmayabilir. Windows "
                                             "Ekran Ayarları Bölümünden Daha Yüksek Çözünürlüğe Ayarlamanız Daha "
                                             "Uygun Olacaktır."));

    MenuItem12->setText(QStringLiteral("İşyeri Bilgileri"));
    setWindowTitle(QString::fromUtf8(ProgramTitle));
    // The tab bar stays hidden until PostLoginSetup shows it after the login.
    PageControl2->tabBar()->hide();
    StartDate = QDate::currentDate();

    // One copy at a time. A second copy stops here: it deletes nothing and
    // opens no file.
    m_instance = std::make_unique<platform::SingleInstance>(QString::fromLatin1(ApplicationTitle), m_options.lockFolder);
    // tryAcquire waits up to lockWaitMs. On failure start-up stops before the leftover files below
    // are touched.
    if (!m_instance->tryAcquire(m_options.lockWaitMs)) {
        Information(QString::fromLatin1(ApplicationTitle) + QStringLiteral(" Programı zaten çalışıyor"), this);
        TerminateNow();
        return false;
    }

    // Leftovers of an earlier restart or update.
    for (const char* leftover : {"Restart.BAT", "Guncelle.BAT", "pvt.BAK"})
        QFile::remove(QDir(programFolder()).filePath(QString::fromLatin1(leftover)));

    // The library must be able to key company files.
    if (Database::cipherVersion().isEmpty()) {
        Warning(QStringLiteral("\"Sistem DLL -> core.dll\" Yok.Program Başlatılamıyor!"), this);
        TerminateNow();
        return false;
    }

    // First run.
    if (!QFile::exists(m_session->companyFilePath())) {
        // The first-run window is expected to create the company file. An exception is reported
        // under the file's name, and a first run that ended the program stops start-up.
        try {
            TFormUye firstRun(*this);
            ExecModal(firstRun);
        } catch (const std::exception&) {
            ReportError(QStringLiteral("Pfm.pmd"));
        }
        if (ClosingRequested)
            return false;
    }

    // The company file: present and not empty.
    if (QFile::exists(m_session->companyFilePath()) && CompanyFileSizeText(m_session->companyFilePath()) == QLatin1String("0")) {
        // A file that exists but whose size text is "0" is refused as damaged.
        Warning(QStringLiteral("Program Data Dosyası Bozuk. Program Başlatılamıyor!"), this);
        TerminateNow();
        return false;
    }
    // The file can still be missing here if the first run did not create it.
    if (!QFile::exists(m_session->companyFilePath())) {
        ReportError(QStringLiteral("vtds_htl"));
        Warning(QStringLiteral("Program Başlatılamıyor!"), this);
        TerminateNow();
        return false;
    }

    // The connection and the account table.
    try {
        // Any exception while opening is turned into a readable refusal by StartRefusalText in the
        // catch below.
        openCompanyFile();
        // A file without the Cari table is not accepted as a company file. Closing before
        // terminating detaches every list from the connection.
        if (!m_session->db()->tableExists(QStringLiteral("Cari"))) {
            closeCompanyFile();
            Warning(QStringLiteral("Program Başlatılamıyor!!!  Firma Dosyası Doğru Değil!"), this);
            ReportError(QStringLiteral("program_başlatilamiyor_firma_dosyasi_doğru_değil"));
            TerminateNow();
            return false;
        }
    } catch (const std::exception& e) {
        // Closing here releases whatever the failed open left attached to the lists.
        closeCompanyFile();
        Warning(StartRefusalText(e), this);
        ReportError(QStringLiteral("program_başlatilamiyor_firma_dosyasi_doğru_değil"));
        TerminateNow();
        return false;
    }
    // A file made by an earlier version gets this program's look-up indexes
    // once; the program goes on without them if that fails.
    runAddition(QStringLiteral("1hizindx_"), [this] { ferlo::EnsureSpeedIndexes(*m_session->db()); });

    if (!runLogin())
        return false;

    // The administrator's menu items.
    for (QAction* a : {MenuItem12, N66, MenuItem49, N17, MenuItem32, N12})
        a->setVisible(m_session->currentUser().isAdministrator());

    // Settings are read only after the login. The current cash box and bank then start at the
    // settings' defaults.
    m_session->LoadSettingsRecord();
    m_session->places.CurrentCashBoxID = m_session->settings().VarsayilanKasa;
    m_session->places.CurrentBankID = m_session->settings().VarsayilanBanka;

    // FormCreate's result is the catalogue step's result, so a catalogue failure also ends
    // start-up.
    return LoadSqlCatalogue();
}

bool TForm1::runLogin()
{
    // The login window lives in its own block, so it is destroyed before any termination below.
    bool loggedIn = false;
    {
        TFormGiris login(*this);
        login.setWindowTitle(QString::fromUtf8(ProgramTitle) + QStringLiteral(" Giriş"));
        // If something already ended the program, the login is not shown at all. Logging in needs
        // both an accepted dialog and loggedIn().
        if (!ClosingRequested)
            loggedIn = ExecModal(login) == QDialog::Accepted && login.loggedIn();
    }
    if (ClosingRequested)
        return false;
    // Closing the login window without logging in ends the program too: it
    // never goes on without a user.
    if (!loggedIn) {
        TerminateNow();
        return false;
    }
    return true;
}

// PostLoginSetup either returns true or throws, so the second attempt runs only after an
// exception. Two failures end start-up.
bool TForm1::LoadSqlCatalogue()
{
    // The texts are built in; a failure can only come from the set-up after
    // them. It is tried once more, then start-up ends.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            m_session->catalogue().LoadSqlCatalogue();
            if (PostLoginSetup())
                return true;
        } catch (const std::exception& e) {
            RefreshViews();
            ReportError(QStringLiteral("1ac_du_tb_"), e);
        }
    }
    Warning(QStringLiteral("Program Başlatılamıyor!"), this);
    TerminateNow();
    return false;
}

bool TForm1::PostLoginSetup()
{
    // Set first, so from here on tab changes reach PageControl2Change and eventFilter starts
    // dispatching keys.
    MainSetupDone = true;
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint);
    // Lists marked openAtStart are entered now; the rest open on their first visit.
    for (ListTab* l : m_lists) {
        l->model()->setDatabase(m_session->db());
        if (l->definition().openAtStart)
            l->enter();
    }
    PageControl2->tabBar()->show();
    // The invoice list opens at once; every other list on its first visit.
    PageControl2->setCurrentIndex(TabFatura);
    // setCurrentIndex emits a signal only when the index actually changes, so the change handler
    // is called directly to make sure the invoice tab is entered.
    PageControl2Change();
    // A stored last login step takes the place of the due-cheque warning.
    if (m_lastLoginStep)
        m_lastLoginStep();
    else
        WarnDueCheques();
    return true;
}

void TForm1::WarnDueCheques()
{
    try {
        if (DueChequeWarningDate(*m_session->db(), QDate::currentDate()))
            Information(DueChequesMessage, this);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("1wdc_"), e);
    }
}

// Only the visible list reloads now, and only if it is not already stale. Every other list is
// marked stale and reloads when its tab is entered.
void TForm1::RefreshViews()
{
    try {
        // The visible list is opened again on its row; every other list
        // reloads when its tab is next entered.
        if (ActiveList && !ActiveList->stale)
            ActiveList->reopenKeepingRow();
        for (ListTab* l : m_lists)
            if (l != ActiveList)
                l->stale = true;
        m_session->LoadSettingsRecord();
        // Runs after the settings reload, so re-run searches see the current settings.
        ReapplyKeptSearches();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("1arfsh_"), e);
    }
}

void TForm1::ReapplyKeptSearches()
{
    // A list keeping its search re-runs the filter only while one is in effect; otherwise its keep
    // flag is dropped.
    for (ListTab* l : m_lists) {
        if (!l->keepSearch())
            continue;
        if (l->filterInEffect())
            l->runFilter();
        else
            l->setKeepSearch(false);
    }
}

// An empty subCaption puts the list straight on the page. Otherwise the list goes into that tab's
// sub-tab widget, which is created on first use and whose changes are routed through
// PageControl2Change after set-up.
ListTab* TForm1::addList(MainTab tab, ListSpec definition, const QString& subCaption)
{
    QWidget* page = m_pages[tab];
    auto* list = new ListTab(*this, std::move(definition), page);
    list->model()->setDatabase(m_session->db());
    if (subCaption.isEmpty()) {
        page->layout()->addWidget(list);
    } else {
        if (!m_subTabs[tab]) {
            m_subTabs[tab] = new QTabWidget(page);
            page->layout()->addWidget(m_subTabs[tab]);
            connect(m_subTabs[tab], &QTabWidget::currentChanged, this, [this] {
                if (MainSetupDone)
                    PageControl2Change();
            });
        }
        m_subTabs[tab]->addTab(list, subCaption);
    }
    m_lists.push_back(list);
    // Key bindings are added under the list's name, which is what keyContext returns while that
    // list is visible. Ctrl+R prints, the list's own totals key shows totals, and Ctrl+Space shows
    // the row count.
    const QString context = list->definition().name;
    if (list->printAction)
        m_keys->add(context, QKeyCombination(Qt::ControlModifier, Qt::Key_R), [list] { list->printAction->trigger(); });
    if (list->totalsAction)
        m_keys->add(context, list->definition().totalsKey, [list] { list->totalsAction->trigger(); });
    m_keys->add(context, QKeyCombination(Qt::ControlModifier, Qt::Key_Space), [list] { list->showRowCount(); });
    return list;
}

// A later call for the same tab replaces the shown callback. Exit saves accumulate and are run by
// SaveMainWindowLayout.
void TForm1::addPage(MainTab tab, QWidget* page, std::function<void()> shown, std::function<void()> exitSave)
{
    page->setParent(m_pages[tab]);
    m_pages[tab]->layout()->addWidget(page);
    m_pageShown[tab] = std::move(shown);
    if (exitSave)
        m_pageExitSaves.push_back(std::move(exitSave));
}

// The first list whose definition has this name; nullptr when none matches.
ListTab* TForm1::list(const QString& name) const
{
    for (ListTab* l : m_lists)
        if (l->definition().name == name)
            return l;
    return nullptr;
}

// With sub-tabs this is the current sub-tab, or null when that widget is not a ListTab. Otherwise
// it is the first list placed directly on the page.
ListTab* TForm1::visibleList(MainTab tab) const
{
    if (m_subTabs[tab])
        return qobject_cast<ListTab*>(m_subTabs[tab]->currentWidget());
    for (ListTab* l : m_lists)
        if (l->parentWidget() == m_pages[tab])
            return l;
    return nullptr;
}

Shell::MainTab TForm1::currentTab() const
{
    return MainTab(PageControl2->currentIndex());
}

void TForm1::showMainTab(MainTab tab)
{
    PageControl2->setCurrentIndex(tab);
}

bool TForm1::refuseLeavingUnbalancedPlan()
{
    const auto tab = MainTab(PageControl2->currentIndex());
    const int subTab = m_subTabs[tab] ? m_subTabs[tab]->currentIndex() : 0;
    // A m_shownTab equal to MainTabCount counts as no tab shown yet, so the first change is never
    // refused. Moving to another sub-tab of the same main tab counts as leaving.
    const bool left = m_shownTab != MainTabCount && (tab != m_shownTab || subTab != m_shownSubTab[tab]);
    if (m_session->InstalmentPlanUnbalanced && left) {
        const MainTab back = m_shownTab;
        {
            // The blockers keep the switch back from re-entering PageControl2Change.
            const QSignalBlocker mainBlock(PageControl2);
            PageControl2->setCurrentIndex(back);
        }
        if (m_subTabs[back]) {
            const QSignalBlocker subBlock(m_subTabs[back]);
            m_subTabs[back]->setCurrentIndex(m_shownSubTab[back]);
        }
        // Going to another main tab gets the general text; a sub-tab change within the same tab
        // gets the session's message. For example, going from Cari's second sub-tab to Stok
        // returns to Cari's second sub-tab with the general text.
        Warning(tab != back ? QStringLiteral("Taksit Hesabında Taksitleri Toplamı Eşit Olmayan Kayıt Var!")
                            : Session::UnbalancedPlanMessage,
                this);
        return true;
    }
    // The shown position is remembered only when the change is accepted.
    m_shownTab = tab;
    m_shownSubTab[tab] = subTab;
    return false;
}

void TForm1::PageControl2Change()
{
    // Order matters: the refusal check comes before the active list changes. An exception from
    // entering the list or the page is reported, and the caption is still updated.
    if (refuseLeavingUnbalancedPlan())
        return;
    const auto tab = MainTab(PageControl2->currentIndex());
    ActiveList = visibleList(tab);
    try {
        if (ActiveList)
            ActiveList->enter();
        if (m_pageShown[tab])
            m_pageShown[tab]();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("1pc2c_"), e);
    }
    UpdateCaption();
}

void TForm1::UpdateCaption()
{
    // On the account tab the caption names the current account.
    QString caption = QString::fromUtf8(ProgramTitle);
    // The account is named only on the Cari tab, with a non-empty name, and when there is no
    // visible list or that list is marked captionNamesAccount. The result is, for example, the
    // title, " - ", then the account's name.
    if (currentTab() == TabCari && !m_session->CurrentAccountUnvan.isEmpty()
        && (!ActiveList || ActiveList->definition().captionNamesAccount))
        caption += QStringLiteral(" - ") + m_session->CurrentAccountUnvan;
    setWindowTitle(caption);
}

QString TForm1::keyContext() const
{
    // The quick-sale tab has its own key context; any other tab uses the visible list's name, or
    // an empty string when there is none.
    if (PageControl2->currentIndex() == TabHizliSatis)
        return QStringLiteral("HizliSatis");
    const ListTab* l = visibleList(MainTab(PageControl2->currentIndex()));
    return l ? l->definition().name : QString();
}

bool TForm1::AskAdministratorPassword()
{
    // The settings are reloaded before the stored password is read. A read failure refuses entry
    // after being reported.
    m_session->LoadSettingsRecord();
    QString stored;
    try {
        stored = ReadAdministratorPassword(*m_session->db());
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("1aap_"), e);
        return false;
    }
    // An empty stored password lets the person in without asking.
    if (stored.isEmpty())
        return true;
    const std::optional<QString> answer =
        AskText(QStringLiteral("Yönetici Şifresi"), QStringLiteral("Lütfen Yönetici Şifresini Girin"), true, this);
    // A cancelled or empty answer refuses quietly, with no error box.
    if (!answer || answer->isEmpty())
        return false;
    // Only the answer is trimmed; the stored password is compared as read.
    if (answer->trimmed() == stored)
        return true;
    ErrorBox(QStringLiteral("Yönetici Şifresi Yanlış ! Giriş Yapılamıyor... "), this);
    return false;
}

void TForm1::ShowTimedNotification(int milliseconds, const QString& title, const QString& text)
{
    m_popup->showNotification(milliseconds, title, text);
}

// Three outcomes: a missing folder, success or failure, with an exception treated like a failure.
void TForm1::BackupDatabase(const QString& folder)
{
    try {
        const BackupResult result =
            ferlo::BackupDatabase(*m_session->db(), programFolder(), folder, QDate::currentDate());
        switch (result.kind) {
        case BackupResult::Kind::FolderMissing:
            Warning(QStringLiteral("Daha Önceden Belirlenen Otomatik Yedek Yolu Bulunamadı!\r"
                                   "Otomatik Yedek Yolunu Tekrar Belirleyiniz.\rOtomatik Yedekleme BAŞARISIZ!"),
                    this);
            break;
        case BackupResult::Kind::Done:
            // The automatic backup from FormShow gets a four-second notice instead of a box to
            // click.
            if (AutoBackupRunning)
                ShowTimedNotification(4000, QString(), QStringLiteral("Otomatik Yedekleme Başarılı."));
            else
                Information(QStringLiteral("Yedekleme Başarılı."), this);
            break;
        case BackupResult::Kind::Failed:
            Warning(QStringLiteral("Yedekleme Yapılamadı!"), this);
            ReportError(QStringLiteral("1Yed1_") + result.detail);
            break;
        }
    } catch (const std::exception& e) {
        Warning(QStringLiteral("Yedekleme Yapılamadı!"), this);
        ReportError(QStringLiteral("1Yed2_"), e);
    }
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // FormShow runs on the first show only, so hiding and showing the window again repeats none of
    // it.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm1::FormShow()
{
    try {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a screen, a 1280×800 area is assumed as the default size.
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
        const SettingsIni& ini = m_session->ini();
        // The saved size and position are used when present; otherwise the available area at
        // position (1, 1).
        resize(ini.ReadSettingInt("Frm1", "Width", area.width()), ini.ReadSettingInt("Frm1", "Height", area.height()));
        move(ini.ReadSettingInt("Frm1", "Left", 1), ini.ReadSettingInt("Frm1", "Top", 1));

        // The automatic backup runs only when the "YDK" "y" setting is 0; the default of 1 skips
        // it. The flag switches BackupDatabase to the short notice and is cleared in the catch as
        // well.
        if (m_session->db() && ini.ReadSettingInt("YDK", "y", 1) == 0) {
            AutoBackupRunning = true;
            BackupDatabase(ini.ReadSettingStr("YDK", "o", QDir(programFolder()).filePath(QStringLiteral("Yedek"))));
            AutoBackupRunning = false;
        }
    } catch (const std::exception& e) {
        AutoBackupRunning = false;
        ReportError(QStringLiteral("1fsw_"), e);
    }

    // The idle lock follows the settings record.
    if (Database* db = m_session->db()) {
        try {
            // A file without the EKilidi column gets it added, and the addition is recorded in the
            // error report.
            if (!db->columnExists(QStringLiteral("Ayarlar"), QStringLiteral("EKilidi"))) {
                AddScreenLockColumn();
                ReportError(QStringLiteral("1fsweks_no such column: EKilidi"));
            }
            m_session->LoadSettingsRecord();
            // The idle timer runs only while the lock setting is enabled.
            m_idleLock.setSetting(ReadScreenLockSetting(*db));
            if (m_idleLock.enabled())
                TEkran->start();
            else
                TEkran->stop();
        } catch (const std::exception& e) {
            ReportError(QStringLiteral("1fsweks_"), e);
        }
    }
}

void TForm1::BitBtn16Click()
{
    // m_lockOpen stops F11, the button and the idle timer from opening a second lock over the
    // first. It is cleared in the catch too, so one failure does not block the lock for good.
    if (m_lockOpen)
        return;
    // An unbalanced instalment plan blocks the lock and brings the Cari tab forward.
    if (m_session->InstalmentPlanUnbalanced) {
        Warning(Session::UnbalancedPlanMessage, this);
        showMainTab(TabCari);
        return;
    }
    try {
        TFormEkranKilidi lock(*this);
        m_lockOpen = true;
        ExecModal(lock);
        m_lockOpen = false;
    } catch (const std::exception& e) {
        m_lockOpen = false;
        ReportError(QStringLiteral("1bb16c"), e);
    }
}

void TForm1::TEkranTimer()
{
    try {
        // An unbalanced instalment plan keeps the screen open: the person
        // is correcting it.
        if (m_idleLock.tick([] { return QCursor::pos().x(); }, m_lockOpen) && !m_session->InstalmentPlanUnbalanced)
            BitBtn16Click();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("fdetim_"), e);
    }
}

void TForm1::MenuItem49Click()
{
    try {
        // The users window opens on its list page.
        TFormKullanicilar users(*this);
        users.showListPage();
        ExecModal(users);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("1mi49c_"), e);
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The platform never closes the window by itself: the close query does
    // the closing work and ends the program.
    event->ignore();
    // Accepted only once CloseProgram has set m_closing, or before set-up finishes, closing the
    // connection first. Any other close goes to FormCloseQuery.
    if (m_closing || !MainSetupDone) {
        if (Database* db = m_session->db())
            db->close();
        event->accept();
        return;
    }
    FormCloseQuery();
}

bool TForm1::FormCloseQuery()
{
    // An unbalanced plan refuses the close and shows the Cari tab.
    if (m_session->InstalmentPlanUnbalanced) {
        Warning(Session::UnbalancedPlanMessage, this);
        showMainTab(TabCari);
        return false;
    }
    // The confirmation is asked when the "KSR" "S" setting is 1 (the default), unless Ctrl+Q set
    // QuickExitRequested.
    if (m_session->ini().ReadSettingInt("KSR", "S", 1) == 1 && !QuickExitRequested
        && !Confirm(QStringLiteral("Kapatılsın mı? (Hızlı Çıkış -> Ctrl+Q)"), this))
        return false;
    try {
        SaveMainWindowLayout();
        // Reindexing runs only on a reindex day and only with an open connection.
        if (m_session->db() && IsReindexDay(m_session->today()))
            ReindexDatabase();
        // Every list lets go of its statement; the open transaction ends
        // with its commit.
        for (ListTab* l : m_lists)
            l->model()->clear();
        if (Database* db = m_session->db())
            db->close();
        // CloseProgram sets m_closing, so the next closeEvent is accepted.
        CloseProgram();
        return true;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("1fcQ"));
        return false;
    }
}

void TForm1::CloseProgram()
{
    m_closing = true;
    hide();
    m_popup->hide();
    setEnabled(false);
    QCoreApplication::quit();
}

void TForm1::SaveMainWindowLayout()
{
    // A list's layout error goes through this reporter without stopping the other lists.
    auto report = [this](const QString& text) { ReportError(text); };
    try {
        SettingsIni& ini = m_session->ini();
        // Size and position go first; then each list's grid layout if it changed, then the pages'
        // exit saves.
        ini.WriteSettingInt("Frm1", "Width", width());
        ini.WriteSettingInt("Frm1", "Height", height());
        ini.WriteSettingInt("Frm1", "Top", y());
        ini.WriteSettingInt("Frm1", "Left", x());
        for (ListTab* l : m_lists)
            l->layoutState().saveIfChanged(ini, l->grid(), report);
        for (const auto& save : m_pageExitSaves)
            save();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("1ckk__"), e);
    }
}

void TForm1::RestartProgram()
{
    try {
        // A cancelled close restarts nothing.
        if (!FormCloseQuery())
            return;
        QStringList arguments = QCoreApplication::arguments().mid(1);
        // Removing any earlier flag before appending leaves exactly one, however often the program
        // restarts.
        arguments.removeAll(QStringLiteral("--wait-lock"));
        // The new copy waits for this one's lock instead of refusing itself.
        arguments << QStringLiteral("--wait-lock");
        m_session->startDetached(QCoreApplication::applicationFilePath(), arguments);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("1mi57c__"), e);
    }
}

// Without a connection, the addition is not run and the result is false. An exception is reported
// under the tag, also giving false.
template <class Addition>
bool TForm1::runAddition(const QString& tag, Addition addition)
{
    if (!m_session->db())
        return false;
    try {
        // A committed addition refreshes the views by itself.
        addition();
        return true;
    } catch (const std::exception& e) {
        ReportError(tag, e);
        return false;
    }
}

void TForm1::EnsureShortcutTable()
{
    runAddition(QStringLiteral("1hstol_"), [this] { ferlo::EnsureShortcutTable(*m_session->db()); });
}

void TForm1::EnsureCompanyTable()
{
    runAddition(QStringLiteral("1stol_"), [this] { ferlo::EnsureCompanyTable(*m_session->db()); });
}

void TForm1::EnsureMainIndexes()
{
    runAddition(QStringLiteral("1cindx_"), [this] { ferlo::EnsureMainIndexes(*m_session->db()); });
}

void TForm1::AddScreenLockColumn()
{
    runAddition(QStringLiteral("1Aykool_"), [this] { ferlo::AddScreenLockColumn(*m_session->db()); });
}

void TForm1::ReindexDatabase()
{
    if (!m_session->db())
        return;
    try {
        // A failed result is reported with its error text appended to the tag.
        const ReindexResult result = ferlo::ReindexDatabase(*m_session->db());
        if (!result.ok)
            ReportError(QStringLiteral("1iny_") + result.error);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("1iny_"), e);
    }
}

void TForm1::installKeys()
{
    KeyDispatcher& k = *m_keys;
    const auto ctrl = Qt::ControlModifier;
    const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // Two hidden chords switch the error report's diagnostics.
    k.add(QStringLiteral("*"), QKeyCombination(ctrlShift, Qt::Key_Delete), [this] {
        if (!m_keys->isHeld(Qt::Key_Home))
            return;
        ErrorReporter& r = m_session->reporter();
        r.ReportShowFlag = !r.ReportShowFlag;
        Information(r.ReportShowFlag ? QStringLiteral("-1_gösteriyor") : QStringLiteral("0_gösterMiyor"), this);
    });
    k.add(QStringLiteral("*"), QKeyCombination(ctrlShift, Qt::Key_Backspace), [this] {
        if (!m_keys->isHeld(Qt::Key_Home))
            return;
        ErrorReporter& r = m_session->reporter();
        r.ReportLogFlag = !r.ReportLogFlag;
        Information(r.ReportLogFlag ? QStringLiteral("-1_Yaziyor") : QStringLiteral("0_YazMiyor"), this);
    });
    // F11 does nothing while the lock button is disabled.
    k.add(QStringLiteral("*"), QKeyCombination(Qt::Key_F11), [this] {
        if (BitBtn16->isEnabled())
            BitBtn16Click();
    });
    // Shift held keeps the shown list's Ctrl+H (the invoice's collection).
    k.add(QStringLiteral("*"), QKeyCombination(ctrlShift, Qt::Key_H), [this] {
        // Ensures the shortcut table, then sends a made-up Ctrl+H to the current context's
        // binding.
        EnsureShortcutTable();
        const QKeyEvent ctrlH(QEvent::KeyPress, Qt::Key_H, Qt::ControlModifier);
        m_keys->dispatch(keyContext(), ctrlH);
    });
    k.add(QStringLiteral("*"), QKeyCombination(ctrl, Qt::Key_Q), [this] {
        // Setting QuickExitRequested before close() makes FormCloseQuery skip the confirmation.
        QuickExitRequested = true;
        close();
    });
    // Esc takes the same path as the exit item, through the close query.
    k.add(QStringLiteral("*"), QKeyCombination(Qt::Key_Escape), [this] { close(); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sits on the whole application, so every object's events pass here; anything but a
    // key event goes on at once.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QMainWindow::eventFilter(watched, event);
    // Keys of this window only, each once: at the widget that has the focus
    // (a key event travels on to the parents when it is not taken).
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys of other windows, and keys before set-up or while closing, are left alone.
    if (!widget || widget->window() != this || !MainSetupDone || m_closing)
        return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // A release counts wherever it lands in this window: a box may take it
    // before it travels on, and a second sight of it finds nothing waiting.
    if (event->type() == QEvent::KeyRelease) {
        // Auto-repeated releases are skipped, so a held key stays held.
        if (!key->isAutoRepeat()) {
            m_keys->releasedKey(key->key());
            m_keys->released(key->key());
        }
        return QMainWindow::eventFilter(watched, event);
    }
    QWidget* focus = QApplication::focusWidget();
    // A press is handled only at the focus widget, or at the window itself when nothing has the
    // focus. This stops one key from being dispatched again as it travels to each parent.
    if (focus ? widget != focus : widget != this)
        return QMainWindow::eventFilter(watched, event);
    // Auto-repeats still dispatch but do not mark the key as newly pressed.
    if (!key->isAutoRepeat())
        m_keys->pressed(key->key());
    try {
        // A handled key is consumed. An exception is reported and the key is consumed too, so the
        // widget never sees it.
        if (m_keys->dispatch(keyContext(), *key))
            return true;
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("1fsc_"), e);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace ferlo
