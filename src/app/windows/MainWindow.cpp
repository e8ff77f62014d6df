#include "app/windows/MainWindow.h"

#include "app/Backup.h"
#include "app/ProgramInfo.h"
#include "app/windows/Messages.h"
#include "app/windows/NotificationPopup.h"
#include "app/windows/TFormEkranKilidi.h"
#include "app/windows/TFormGiris.h"
#include "app/windows/TFormKullanicilar.h"
#include "app/windows/TFormUye.h"
#include "cheques_instalments/DueCheques.h"
#include "platform/InternetState.h"
#include "platform/SingleInstance.h"
#include "store/CompanyFile.h"
#include "store/Database.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace ferlo {

namespace {

QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

TForm1::TForm1(const StartOptions& options, QWidget* parent)
    : QMainWindow(parent), m_options(options), m_ini(options.programFolder)
{
    ErrorReporter::Hooks hooks;
    hooks.internetCheck = [this] { return CheckInternetConnection(false); };
    hooks.showText = [this](const QString& text) { Information(text, this); };
    hooks.reloadSettings = [this] {
        if (m_db)
            ferlo::LoadSettingsRecord(*m_db, m_settings);
    };
    m_reporter = std::make_unique<ErrorReporter>(m_ini, QDir::currentPath(), hooks);
    m_popup = std::make_unique<NotificationPopup>(this);
    buildWindow();
}

TForm1::~TForm1() = default;

void TForm1::buildWindow()
{
    setWindowTitle(QString::fromUtf8(ProgramTitle));

    QMenu* settingsMenu = menuBar()->addMenu(QStringLiteral("&Ayarlar"));
    MenuItem12 = settingsMenu->addAction(QStringLiteral("İş Yeri Ünvanı"));
    N66 = settingsMenu->addSeparator();
    MenuItem49 = settingsMenu->addAction(QStringLiteral("Kullanıcılar"));
    N17 = settingsMenu->addSeparator();
    MenuItem32 = settingsMenu->addAction(QStringLiteral("&Çalışma Ayarları"));
    N12 = settingsMenu->addSeparator();
    // The windows behind these two come with the settings pages.
    MenuItem12->setEnabled(false);
    MenuItem32->setEnabled(false);
    for (QAction* a : {MenuItem49, N17, MenuItem32, N12})
        a->setVisible(false);
    connect(MenuItem49, &QAction::triggered, this, &TForm1::MenuItem49Click);

    BitBtn16 = new QPushButton(QStringLiteral("Kilitle"), this);
    BitBtn16->setObjectName(QStringLiteral("BitBtn16"));
    BitBtn16->setToolTip(QStringLiteral("Ekranı Kilitle - F11"));
    connect(BitBtn16, &QPushButton::clicked, this, &TForm1::BitBtn16Click);
    menuBar()->setCornerWidget(BitBtn16, Qt::TopRightCorner);

    PageControl2 = new QTabWidget(this);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    setCentralWidget(PageControl2);

    TEkran = new QTimer(this);
    TEkran->setInterval(1000);
    connect(TEkran, &QTimer::timeout, this, &TForm1::TEkranTimer);
}

QString TForm1::companyFilePath() const
{
    return ferlo::companyFilePath(programFolder());
}

void TForm1::ReportError(const QString& text)
{
    m_reporter->ReportError(text.left(255));
}

bool TForm1::CheckInternetConnection(bool announce)
{
    if (platform::isInternetConnected())
        return true;
    if (announce)
        Information(QStringLiteral("İnternet Bağlantısı Yok! İnternet Bağlantısı Gereklidir."), this);
    return false;
}

void TForm1::TerminateNow()
{
    setWindowOpacity(0);
    setEnabled(false);
    ClosingRequested = true;
    QCoreApplication::quit();
}

bool TForm1::RequireCompanyFileAndLibrary()
{
    if (!QFile::exists(companyFilePath())) {
        Warning(QStringLiteral("\"Pfm.pmd\" Firma Dosyası Yok.Program Başlatılamıyor!"), this);
        TerminateNow();
        return false;
    }
    if (Database::cipherVersion().isEmpty()) {
        Warning(QStringLiteral("\"core.dll\" Yok.Program Başlatılamıyor!"), this);
        TerminateNow();
        return false;
    }
    return true;
}

void TForm1::openCompanyFile()
{
    m_db = Database::open(companyFilePath());
}

void TForm1::closeCompanyFile()
{
    m_db.reset();
}

bool TForm1::FormCreate()
{
    CheckInternetConnection(true);
    m_reporter->ReportShowFlag = false;
    m_reporter->ReportLogFlag = false;

    if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->geometry().width() < 1200)
        ShowTimedNotification(10000, QStringLiteral("EKRAN ÇÖZÜNÜRLÜĞÜ"),
                              QStringLiteral("Ekran Çözünürlüğü Düşük. Bazı Görseller Ekrana Sığmayabilir. Windows "
                                             "Ekran Ayarları Bölümünden Daha Yüksek Çözünürlüğe Ayarlamanız Daha "
                                             "Uygun Olacaktır."));

    MenuItem12->setText(QStringLiteral("İşyeri Bilgileri"));
    setWindowTitle(QString::fromUtf8(ProgramTitle));
    PageControl2->tabBar()->hide();
    StartDate = QDate::currentDate();

    // One copy at a time. A second copy stops here: it deletes nothing and
    // opens no file.
    m_instance = std::make_unique<platform::SingleInstance>(QString::fromLatin1(ApplicationTitle), m_options.lockFolder);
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
    if (!QFile::exists(companyFilePath())) {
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
    if (QFile::exists(companyFilePath()) && CompanyFileSizeText(companyFilePath()) == QLatin1String("0")) {
        Warning(QStringLiteral("Program Data Dosyası Bozuk. Program Başlatılamıyor!"), this);
        TerminateNow();
        return false;
    }
    if (!QFile::exists(companyFilePath())) {
        ReportError(QStringLiteral("vtds_htl"));
        Warning(QStringLiteral("Program Başlatılamıyor!"), this);
        TerminateNow();
        return false;
    }

    // The connection and the account table.
    try {
        openCompanyFile();
        if (!m_db->tableExists(QStringLiteral("Cari"))) {
            closeCompanyFile();
            Warning(QStringLiteral("Program Başlatılamıyor!!!  Firma Dosyası Doğru Değil!"), this);
            ReportError(QStringLiteral("program_başlatilamiyor_firma_dosyasi_doğru_değil"));
            TerminateNow();
            return false;
        }
    } catch (const std::exception&) {
        closeCompanyFile();
        Warning(QStringLiteral("Program Başlatılamıyor!!!"), this);
        ReportError(QStringLiteral("program_başlatilamiyor_firma_dosyasi_doğru_değil"));
        TerminateNow();
        return false;
    }

    if (!runLogin())
        return false;

    // The administrator's menu items.
    if (m_currentUser.isAdministrator()) {
        for (QAction* a : {MenuItem49, N17, MenuItem32, N12})
            a->setVisible(true);
    } else {
        MenuItem12->setVisible(false);
        N66->setVisible(false);
    }

    LoadSettingsRecord();
    places.CurrentCashBoxID = m_settings.VarsayilanKasa;
    places.CurrentBankID = m_settings.VarsayilanBanka;

    return LoadSqlCatalogue();
}

bool TForm1::runLogin()
{
    bool loggedIn = false;
    {
        TFormGiris login(*this);
        login.setWindowTitle(QString::fromUtf8(ProgramTitle) + QStringLiteral(" Giriş"));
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

bool TForm1::LoadSqlCatalogue()
{
    // The texts are built in; a failure can only come from the set-up after
    // them. It is tried once more, then start-up ends.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            m_catalogue.LoadSqlCatalogue();
            if (PostLoginSetup())
                return true;
        } catch (const std::exception& e) {
            if (m_db)
                m_db->transaction().rollback();
            RefreshViews();
            ReportError(QStringLiteral("1ac_du_tb_") + errorText(e));
        }
    }
    Warning(QStringLiteral("Program Başlatılamıyor!"), this);
    TerminateNow();
    return false;
}

bool TForm1::PostLoginSetup()
{
    MainSetupDone = true;
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint);
    PageControl2->tabBar()->show();
    WarnDueCheques();
    return true;
}

void TForm1::WarnDueCheques()
{
    try {
        if (DueChequeWarningDate(*m_db, QDate::currentDate()))
            Information(QStringLiteral("Vade Tarihi Gelmiş Çek-Senet Hesabı Var."), this);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("1wdc_") + errorText(e));
    }
}

void TForm1::LoadSettingsRecord()
{
    if (!m_db)
        return;
    try {
        ferlo::LoadSettingsRecord(*m_db, m_settings);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("1Qays_") + errorText(e));
    }
}

void TForm1::RefreshViews()
{
    try {
        LoadSettingsRecord();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("1arfsh_") + errorText(e));
    }
}

bool TForm1::AskAdministratorPassword()
{
    LoadSettingsRecord();
    QString stored;
    try {
        stored = ReadAdministratorPassword(*m_db);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("1aap_") + errorText(e));
        return false;
    }
    if (stored.isEmpty())
        return true;
    const std::optional<QString> answer =
        AskText(QStringLiteral("Yönetici Şifresi"), QStringLiteral("Lütfen Yönetici Şifresini Girin"), true, this);
    if (!answer || answer->isEmpty())
        return false;
    if (answer->trimmed() == stored)
        return true;
    ErrorBox(QStringLiteral("Yönetici Şifresi Yanlış ! Giriş Yapılamıyor... "), this);
    return false;
}

void TForm1::ShowTimedNotification(int milliseconds, const QString& title, const QString& text)
{
    m_popup->showNotification(milliseconds, title, text);
}

void TForm1::BackupDatabase(const QString& folder)
{
    try {
        const BackupResult result = ferlo::BackupDatabase(*m_db, programFolder(), folder, QDate::currentDate());
        switch (result.kind) {
        case BackupResult::Kind::FolderMissing:
            Warning(QStringLiteral("Daha Önceden Belirlenen Otomatik Yedek Yolu Bulunamadı!\r"
                                   "Otomatik Yedek Yolunu Tekrar Belirleyiniz.\rOtomatik Yedekleme BAŞARISIZ!"),
                    this);
            break;
        case BackupResult::Kind::Done:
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
        ReportError(QStringLiteral("1Yed2_") + errorText(e));
    }
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm1::FormShow()
{
    try {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
        resize(m_ini.ReadSettingInt("Frm1", "Width", area.width()), m_ini.ReadSettingInt("Frm1", "Height", area.height()));
        move(m_ini.ReadSettingInt("Frm1", "Left", 1), m_ini.ReadSettingInt("Frm1", "Top", 1));

        if (m_db && m_ini.ReadSettingInt("YDK", "y", 1) == 0) {
            AutoBackupRunning = true;
            BackupDatabase(m_ini.ReadSettingStr("YDK", "o", QDir(programFolder()).filePath(QStringLiteral("Yedek"))));
            AutoBackupRunning = false;
        }
    } catch (const std::exception& e) {
        AutoBackupRunning = false;
        ReportError(QStringLiteral("1fsw_") + errorText(e));
    }

    // The idle lock follows the settings record.
    if (m_db) {
        try {
            LoadSettingsRecord();
            m_idleLock.setSetting(ReadScreenLockSetting(*m_db));
            if (m_idleLock.enabled())
                TEkran->start();
            else
                TEkran->stop();
        } catch (const std::exception& e) {
            ReportError(QStringLiteral("1fsweks_") + errorText(e));
        }
    }
}

void TForm1::BitBtn16Click()
{
    if (m_lockOpen)
        return;
    try {
        TFormEkranKilidi lock(*this);
        m_lockOpen = true;
        ExecModal(lock);
        m_lockOpen = false;
    } catch (const std::exception& e) {
        m_lockOpen = false;
        ReportError(QStringLiteral("1bb16c") + errorText(e));
    }
}

void TForm1::TEkranTimer()
{
    try {
        if (m_idleLock.tick([] { return QCursor::pos().x(); }, m_lockOpen))
            BitBtn16Click();
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("fdetim_") + errorText(e));
    }
}

void TForm1::MenuItem49Click()
{
    try {
        TFormKullanicilar users(*this);
        users.showListPage();
        ExecModal(users);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("1mi49c_") + errorText(e));
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The full close sequence (question, layouts, re-index) comes with the
    // main window's frame; until then the open transaction is committed and
    // the file closed.
    if (m_db)
        m_db->close();
    m_popup->hide();
    event->accept();
}

} // namespace ferlo
