/*
 * Implements the feedback page and the program update window. DefaultServiceAccess gathers the
 * main window's hooks (internet check, service address, executable path, HTTP timeout, restart and
 * URL opening) into one ServiceAccess, through which both windows work. The feedback page caps its
 * message length, blinks its hint label and posts the message to the service. The update window is
 * started by OpenProgramUpdate: a one-shot delay timer runs GecikmeTimer, which downloads and
 * installs the update; the progress callback stops the download once the window is closed, and a
 * finished install restarts the program.
 */
#include "app/windows/FeedbackUpdate.h"

#include "app/windows/MainWindow.h"
#include "app/windows/ShellPages.h"
#include "session/FeedbackPost.h"
#include "session/ProgramAddresses.h"
#include "session/ProgramUpdate.h"
#include "ui/Messages.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace ferlo {

namespace {

// Lets `ms` pass with the window's events flowing.
void pause(int ms)
{
    // Zero or a negative time returns at once, without a loop.
    if (ms <= 0)
        return;
    // A local event loop: timers, painting and input keep being handled until the single shot
    // quits it after `ms`.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

ServiceAccess DefaultServiceAccess(TForm1& main)
{
    ServiceAccess access;
    access.checkInternet = [&main] { return main.CheckInternetConnection(true); };
    access.serviceAddress = QString::fromLatin1(ServiceAddress);
    // Asked now, while the file is still the one that runs; Qt keeps the
    // answer, so the restart starts the new version from the same path.
    access.executable = QCoreApplication::applicationFilePath();
    // 30 seconds for each HTTP request of the feedback post and the update.
    access.http.timeoutMs = 30000;
    access.restart = [&main] {
        // The update has been installed: the program closes without its
        // close question and starts again.
        const bool quick = main.QuickExitRequested;
        // The flag is set only for the restart and put back afterwards, so if RestartProgram
        // returns without closing, the close question works as before.
        main.QuickExitRequested = true;
        main.RestartProgram();
        main.QuickExitRequested = quick;
    };
    access.openUrl = [&main](const QString& url) {
        // The address is opened only when the connection check passes.
        if (main.CheckInternetConnection(true))
            QDesktopServices::openUrl(QUrl(url));
    };
    return access;
}

// --- the feedback page -------------------------------------------------------

FeedbackPage::FeedbackPage(TForm1& main, ServiceAccess access, const QString& message)
    : GeneralWindow(QStringLiteral("Geri Bildirim"), &main.session().ini(), &main), m_main(main),
      m_access(std::move(access))
{
    auto* layout = new QVBoxLayout(page());
    Label1 = new QLabel(
        QStringLiteral("Bu Pencere İle İstek, PROGRAM İLE İLGİLİ ÖNERİ Veya Mesaj Gönderebilirsiniz."), page());
    Label2 = new QLabel(QStringLiteral("Eğer cevap beklediğiniz bir sorunuz varsa, size cevap verebilmemiz için \r\n"
                                       "                    sorunuzun altına e-posta adresinizi ekleyiniz."),
                        page());
    Memo1 = new QPlainTextEdit(page());
    Memo1->setMinimumSize(460, 140);
    // A longer starting message is cut to the limit.
    Memo1->setPlainText(message.left(MaxMessageLength));
    Gonder = new QPushButton(QStringLiteral("Gönder"), page());
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(Memo1);
    layout->addWidget(Gonder, 0, Qt::AlignRight);

    // At most MaxMessageLength characters.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = Memo1->toPlainText();
        // Setting the shortened text raises textChanged again, which then returns here because the
        // text is at the limit.
        if (text.size() <= MaxMessageLength)
            return;
        Memo1->setPlainText(text.left(MaxMessageLength));
        // setPlainText puts the cursor at the start, so it is moved back to the end for further
        // typing.
        Memo1->moveCursor(QTextCursor::End);
    });
    connect(Gonder, &QPushButton::clicked, this, &FeedbackPage::GonderClick);

    BlinkTimer = new QTimer(this);
    BlinkTimer->setInterval(1000);
    connect(BlinkTimer, &QTimer::timeout, this, &FeedbackPage::BlinkTimerTick);
    // The first tick runs now, so the label is coloured from the start; it then switches between
    // red and dark green each second.
    BlinkTimerTick();
    BlinkTimer->start();
}

void FeedbackPage::BlinkTimerTick()
{
    QPalette p = Label2->palette();
    p.setColor(QPalette::WindowText, m_red ? Qt::red : Qt::darkGreen);
    Label2->setPalette(p);
    m_red = !m_red;
}

void FeedbackPage::GonderClick()
{
    if (!m_access.checkInternet())
        return;
    // A message of only whitespace counts as empty and is cleared.
    if (Memo1->toPlainText().trimmed().isEmpty()) {
        Information(QStringLiteral("Gönderilecek Mesaj Yok !"), this);
        Memo1->clear();
        return;
    }
    if (!Confirm(QStringLiteral("Cevabını beklediğiniz soru(lar) sorduysanız size cevap verilebilmesi için "
                                "e-posta adresinizi eklediniz mi? Sorduğunuz soruların cevapları sizin e-posta "
                                "adresine gönderilmektedir."),
                 this))
        return;
    try {
        // If this raises, the catch below reports it with the button still enabled.
        m_main.session().LoadSettingsRecord();
        // The button stays disabled until the send returns, then enabled again unless the page
        // closes.
        Gonder->setEnabled(false);
        const FeedbackResult result = SendFeedback(m_access.serviceAddress, Memo1->toPlainText(), m_access.http);
        if (result.sent) {
            Information(QStringLiteral("Gönderim Başarıyla Gerçekleşti."), this);
            accept();
            return;
        }
        Gonder->setEnabled(true);
        // The message stays for another try.
        Warning(QStringLiteral("Gönderim Gerçekleşmedi!"), this);
        // The service's error text is appended to the tag only when there is one.
        if (!result.error.isEmpty())
            m_main.ReportError(QStringLiteral("5bb11c_") + result.error);
    } catch (const std::exception& e) {
        Gonder->setEnabled(true);
        m_main.ReportError(QStringLiteral("5bb11c_"), e);
    }
}

void OpenFeedbackPage(TForm1& main, const ServiceAccess& access, const QString& message)
{
    FeedbackPage window(main, access, message);
    window.run(8);
}

void OpenFeedbackPage(TForm1& main, const QString& message)
{
    OpenFeedbackPage(main, DefaultServiceAccess(main), message);
}

void OfferFeedbackAfterFailure(TForm1& main)
{
    // Only OK opens the page; Cancel does nothing more.
    if (WarningOkCancel(QStringLiteral("İşlem Başarısız!\r\rBu Durum İle İlgili Mesaj Göndermek İster misiniz?\r"
                                       "( Göndermeniz Önerilir )"),
                       &main))
        OpenFeedbackPage(main);
}

// --- the update window -----------------------------------------------------

TFormGuncelle::TFormGuncelle(TForm1& main, ServiceAccess access)
    : QDialog(&main), m_main(main), m_access(std::move(access))
{
    setWindowTitle(QStringLiteral("PROGRAMI GÜNCELLE"));
    auto* layout = new QVBoxLayout(this);
    ProgressBar1 = new QProgressBar(this);
    // The bar shows percent of the download, from 0 to 100.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Label1 = new QLabel(this);
    QFont big = Label1->font();
    big.setPointSize(28);
    big.setBold(true);
    Label1->setFont(big);
    Label1->setMinimumSize(360, 60);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Label1);

    GecikmeTimerClock = new QTimer(this);
    GecikmeTimerClock->setSingleShot(true);
    // The download starts `startDelayMs` after OpenProgramUpdate starts this timer, once only.
    GecikmeTimerClock->setInterval(m_access.startDelayMs);
    connect(GecikmeTimerClock, &QTimer::timeout, this, &TFormGuncelle::GecikmeTimer);

    DotsTimer = new QTimer(this);
    DotsTimer->setInterval(1000);
    connect(DotsTimer, &QTimer::timeout, this, &TFormGuncelle::DotsTimerTick);
}

void TFormGuncelle::DotsTimerTick()
{
    QPalette p = Label1->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    Label1->setPalette(p);
    ++m_dots;
    Label1->setText(Label1->text() + QLatin1Char('.'));
    // The dots grow by one each second; when the count passes 9 the label starts again at one dot
    // with the count at 1.
    if (m_dots > 9) {
        Label1->setText(QStringLiteral("."));
        m_dots = 1;
    }
}

void TFormGuncelle::GecikmeTimer()
{
    DotsTimer->start();
    if (DownloadAndInstall())
        return;
    // A download cancelled by closing the window is not warned about.
    if (!m_cancelled)
        Warning(QStringLiteral("Güncelleme Yüklenemedi!"), this);
    DotsTimer->stop();
    done(QDialog::Rejected);
}

void TFormGuncelle::reject()
{
    // Closing the window stops a download under way.
    m_cancelled = true;
    QDialog::reject();
}

bool TFormGuncelle::DownloadAndInstall()
{
    // Stops the delay timer in case this runs before it fires, so the download cannot start twice.
    GecikmeTimerClock->stop();
    ProgramUpdate update;
    update.executable = m_access.executable;
    update.serviceAddress = m_access.serviceAddress;
    update.http = m_access.http;

    const UpdateResult result = ferlo::DownloadAndInstall(update, [this](qint64 received, const HttpReply& head) {
        setWindowTitle(QStringLiteral("Güncelleme Yükleniyor..."));
        // Percent only when the length is known and the reply not chunked: 512000 of 2048000 bytes
        // gives 25.
        if (!head.chunked && head.contentLength > 0)
            ProgressBar1->setValue(int(received * 100 / head.contentLength));
        // Returning false once the window was closed stops the download, which then ends as
        // DownloadFailed.
        return !m_cancelled;
    });

    switch (result.outcome) {
    case UpdateOutcome::Installed:
        setWindowTitle(QStringLiteral("Güncelleme Yüklendi."));
        // Each title stays for `pauseMs` with events flowing, then the window closes before the
        // restart.
        pause(m_access.pauseMs);
        setWindowTitle(QStringLiteral("Program Şimdi Kapatılıp Yeniden Başlatılacak."));
        pause(m_access.pauseMs);
        DotsTimer->stop();
        done(QDialog::Accepted);
        m_access.restart();
        return true;
    case UpdateOutcome::CheckFailed:
        m_main.ReportError(QStringLiteral("10g1__") + result.error);
        setWindowTitle(QStringLiteral("Güncelleme Yüklenemedi."));
        OfferManualDownload();
        return false;
    case UpdateOutcome::DownloadFailed:
        // A failure caused by cancelling is not reported.
        if (!m_cancelled)
            m_main.ReportError(QStringLiteral("10g2__") + result.error);
        return false;
    case UpdateOutcome::SizeMismatch:
        setWindowTitle(QStringLiteral("Güncelleme Yüklenemedi!"));
        OfferManualDownload();
        return false;
    case UpdateOutcome::InstallFailed:
        setWindowTitle(QStringLiteral("Güncelleme Yüklenemedi."));
        OfferManualDownload();
        m_main.ReportError(QStringLiteral("tfgg_") + result.error);
        return false;
    }
    // Any outcome not listed above counts as a failure.
    return false;
}

void TFormGuncelle::OfferManualDownload()
{
    if (Confirm(QStringLiteral("Herhangi bir sorun nedeni ile güncelleme yüklenemedi, Molvar Intesko sitesine gidip "
                               "programı indirip güncelleyebilirsiniz. Siteye gidilsin mi?"),
                this))
        m_access.openUrl(QString::fromLatin1(ProgramWebAddress));
}

void OpenProgramUpdate(TForm1& main, const ServiceAccess& access)
{
    // Without a connection, no window opens.
    if (!access.checkInternet())
        return;
    try {
        TFormGuncelle window(main, access);
        // The setting is written before the window is shown; an error from it or from the window
        // is reported with the tag below.
        main.session().ini().WriteSettingInt("Guncelle", "den_ad", 1);
        // The delay timer must start before the modal run, since the download starts only from its
        // timeout.
        window.GecikmeTimerClock->start();
        ExecModal(window);
    } catch (const std::exception& e) {
        main.ReportError(QStringLiteral("1mi23"), e);
    }
}

void ShowUpdateMethods(QWidget* parent)
{
    Information(QStringLiteral(
                    "Otomatik güncelleme de veya üst sekmede bulunan -Programı Güncelle- bölümünde sorun yaşıyorsanız "
                    "öncelikle -Yedek- bölümünden programı yedekleyiniz. Kullandığınız programı KALDIRMADAN(uninstall) "
                    "ve kurulu olduğu dizindeki hiçbir klasör veya dosyayı SİLMEDEN internet adresimize giderek "
                    "kullandığınız programın aynısının kurulum dosyasını indiriniz, indirdiğiniz setup dosyasını "
                    "çalıştırınız, setup dosyası gerekli kurulumu otomatik yapacaktır."),
                parent);
}

void OpenProgramUpdate(TForm1& main)
{
    OpenProgramUpdate(main, DefaultServiceAccess(main));
}

} // namespace ferlo
