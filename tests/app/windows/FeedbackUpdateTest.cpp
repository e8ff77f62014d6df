/*
 * Tests the feedback page and the program updater against a local TLS service. Each test builds a
 * ServiceAccess that points at a TlsLoopback, whose handler returns prepared HTTP replies;
 * restarts and opened web pages are counted in fields instead of happening. Message boxes are
 * recorded and answered with `answer`. Modal windows are run by functions queued per window type
 * with whenShown, so a test acts inside a page and then checks what the caller did with its
 * result. A small file stands in the executable's place, so the update cases can check whether it
 * was replaced, made runnable and left without a backup.
 */
#include "app/windows/FeedbackUpdate.h"

#include "TestSupport.h"
#include "app/windows/MainWindow.h"
#include "app/windows/ShellPages.h"
#include "session/ProgramAddresses.h"
#include "session/TlsLoopback.h"
#include "store/CompanyFile.h"
#include "ui/Messages.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace ferlo {
namespace {

using test::httpResponse;
using test::okResponse;
using test::TestRequest;
using test::TlsLoopback;

// The message goOffline's check raises. Offline tests compare against it.
const QString Offline = QStringLiteral("İnternet Bağlantısı Yok! İnternet Bağlantısı Gereklidir.");
// Asked before anything is sent. Answering no stops the send.
const QString EmailQuestion = QStringLiteral(
    "Cevabını beklediğiniz soru(lar) sorduysanız size cevap verilebilmesi için e-posta adresinizi eklediniz mi? "
    "Sorduğunuz soruların cevapları sizin e-posta adresine gönderilmektedir.");
const QString ManualDownload = QStringLiteral(
    "Herhangi bir sorun nedeni ile güncelleme yüklenemedi, Molvar Intesko sitesine gidip programı indirip "
    "güncelleyebilirsiniz. Siteye gidilsin mi?");
const QString NotLoaded = QStringLiteral("Güncelleme Yüklenemedi!");
const QByteArray OldProgram = "old program\n";
// 12 bytes repeated 300 times is 3600 bytes, distinct from OldProgram, so a partial or missing
// install shows in installed().
const QByteArray NewProgram = QByteArray("new program ").repeated(300);

class FeedbackUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        CreateCompanyFile(companyFilePath(m_home.path()),
                          {QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("Yönetici")});
        StartOptions options;
        options.programFolder = m_home.path();
        options.lockFolder = m_home.path();
        m_main = std::make_unique<TForm1>(options);
        // The company file is opened without a login, so pages can be built on the window
        // directly.
        m_main->openCompanyFile();
        SetMessageHandler([this](MessageKind, const QString& text) {
            messages << text;
            return answer;
        });
        // The first queued driver for the dialog's dynamic type is taken and removed, so each
        // queued action serves exactly one window. A window with nothing queued fails the test and
        // is rejected.
        SetModalHandler([this](QDialog& dialog) {
            auto it = drivers.find(typeid(dialog).name());
            if (it == drivers.end() || it->second.empty()) {
                ADD_FAILURE() << "unexpected window " << dialog.windowTitle().toStdString();
                return int(QDialog::Rejected);
            }
            auto driver = it->second.front();
            it->second.erase(it->second.begin());
            driver(dialog);
            // The dialog's result after the driver runs is what the code that opened it receives.
            return dialog.result();
        });

        QFile file(executable());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(OldProgram);
        file.close();
        // The file is left without the execute bit, so the success test can see the update set
        // ExeOwner.
        QFile::setPermissions(executable(), QFile::ReadOwner | QFile::WriteOwner);
    }
    void TearDown() override
    {
        SetMessageHandler(nullptr);
        SetModalHandler(nullptr);
    }

    template <class W>
    void whenShown(std::function<void(W&)> act)
    {
        drivers[typeid(W).name()].push_back([act](QDialog& d) { act(static_cast<W&>(d)); });
    }

    QString executable() const { return m_home.filePath(QStringLiteral("FerloPro")); }
    QByteArray installed() const
    {
        QFile file(executable());
        // Returns an empty array when the file cannot be read.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The service at `service`, online, no pauses; the restart and the web
    // page recorded.
    ServiceAccess accessTo(const TlsLoopback& service)
    {
        ServiceAccess access;
        access.checkInternet = [] { return true; };
        access.serviceAddress = service.baseAddress();
        // Makes the client accept the loopback's test certificate.
        access.http.ssl = test::trustingTestCertificate();
        access.executable = executable();
        access.restart = [this] { ++restarts; };
        access.openUrl = [this](const QString& url) { opened << url; };
        // Zero delays keep the updater's timers from holding up the test.
        access.startDelayMs = 0;
        access.pauseMs = 0;
        return access;
    }
    // Offline: the check shows its message and says no.
    static void goOffline(ServiceAccess& access)
    {
        // The message is raised inside the check itself, so offline tests can show it is the only
        // message.
        access.checkInternet = [] {
            Information(Offline);
            return false;
        };
    }

    QTemporaryDir m_home;
    std::unique_ptr<TForm1> m_main;
    QStringList messages;
    bool answer = true;
    int restarts = 0;
    QStringList opened;
    std::map<std::string, std::vector<std::function<void(QDialog&)>>> drivers;
};

TEST_F(FeedbackUpdateTest, FeedbackTellsWhetherTheServiceTookTheMessage)
{
    const struct {
        const char* name;
        QByteArray reply;
        QString told;
        bool closed;
    } cases[] = {
        {"ok", httpResponse("200 OK", {"Content-Length: 4"}, " ok "), QStringLiteral("Gönderim Başarıyla Gerçekleşti."),
         true},
        {"other reply", httpResponse("200 OK", {"Content-Length: 4"}, "nope"), QStringLiteral("Gönderim Gerçekleşmedi!"),
         false},
        {"404", httpResponse("404 Not Found", {"Content-Length: 0"}, {}), QStringLiteral("Gönderim Gerçekleşmedi!"),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // A fresh service per case, so each case sees its own single request.
        TlsLoopback service([&](const TestRequest&) { return c.reply; });
        ASSERT_TRUE(service.ready());
        whenShown<FeedbackPage>([&](FeedbackPage& w) {
            EXPECT_EQ(QStringLiteral("Geri Bildirim"), w.windowTitle());
            w.Memo1->setPlainText(QStringLiteral("Fiş yazmıyor\nali@example.com"));
            // The click runs the whole send before returning: the e-mail question, the post, then
            // the outcome message.
            w.Gonder->click();
            // Only the " ok " reply closes the page. "nope" and a 404 leave it open with the send
            // button enabled again.
            EXPECT_EQ(c.closed, w.result() == QDialog::Accepted);
            // A failed post keeps the message for another try.
            EXPECT_EQ(QStringLiteral("Fiş yazmıyor\nali@example.com"), w.Memo1->toPlainText());
            EXPECT_EQ(!c.closed, w.Gonder->isEnabled());
        });
        OpenFeedbackPage(*m_main, accessTo(service), QString());
        EXPECT_EQ(QStringList({EmailQuestion, c.told}), messages);
        ASSERT_EQ(1u, service.requests.size());
        // One POST per send, to this path.
        EXPECT_EQ("/tarni/tarn_grbld.php", service.requests[0].path);
    }
}

TEST_F(FeedbackUpdateTest, FeedbackSendsNothingWithoutAMessageAnAnswerOrTheInternet)
{
    // A single service is shared by all cases, so its connection count at the end covers all
    // three.
    TlsLoopback service([](const TestRequest&) { return okResponse(" ok "); });
    ASSERT_TRUE(service.ready());
    const struct {
        const char* name;
        QString typed;
        bool online;
        bool confirm;
        QStringList told;
        QString left;
    } cases[] = {
        {"blanks only", QStringLiteral("  \n "), true, true, {QStringLiteral("Gönderilecek Mesaj Yok !")}, QString()},
        {"e-mail question cancelled", QStringLiteral("Merhaba"), true, false, {EmailQuestion}, QStringLiteral("Merhaba")},
        {"offline", QStringLiteral("Merhaba"), false, true, {Offline}, QStringLiteral("Merhaba")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        answer = c.confirm;
        ServiceAccess access = accessTo(service);
        if (!c.online)
            goOffline(access);
        whenShown<FeedbackPage>([&](FeedbackPage& w) {
            w.Memo1->setPlainText(c.typed);
            w.Gonder->click();
            EXPECT_EQ(c.left, w.Memo1->toPlainText());
            // No case closes the page: the blank text is refused before the question, and the
            // other two stop after it.
            EXPECT_NE(QDialog::Accepted, w.result());
        });
        OpenFeedbackPage(*m_main, access, QString());
        EXPECT_EQ(c.told, messages);
    }
    // Nothing reached the service in any case, so each stop happened before posting.
    EXPECT_EQ(0, service.connections);
}

TEST_F(FeedbackUpdateTest, FeedbackPageKeepsAtMost250CharactersAndBlinks)
{
    ServiceAccess access;
    // 300 characters passed in are cut to 250. Setting 251 afterwards is cut as well, so the limit
    // holds for edits, not only the start text.
    FeedbackPage page(*m_main, access, QString(300, QLatin1Char('a')));
    EXPECT_EQ(250, page.Memo1->toPlainText().size());
    page.Memo1->setPlainText(QString(251, QLatin1Char('b')));
    EXPECT_EQ(250, page.Memo1->toPlainText().size());

    const QColor first = page.Label2->palette().color(QPalette::WindowText);
    page.BlinkTimerTick();
    const QColor second = page.Label2->palette().color(QPalette::WindowText);
    // Two ticks bring the label back to its first colour, so the blink alternates between two
    // colours.
    page.BlinkTimerTick();
    EXPECT_NE(first, second);
    EXPECT_EQ(first, page.Label2->palette().color(QPalette::WindowText));
    EXPECT_EQ(1000, page.BlinkTimer->interval());
    EXPECT_TRUE(page.BlinkTimer->isActive());
}

TEST_F(FeedbackUpdateTest, AfterAFailureThePersonMayOpenTheFeedbackPage)
{
    const QString offer = QStringLiteral(
        "İşlem Başarısız!\r\rBu Durum İle İlgili Mesaj Göndermek İster misiniz?\r( Göndermeniz Önerilir )");
    // With a no answer only the offer is shown. Nothing is queued, so an opened page would fail
    // the test.
    answer = false;
    OfferFeedbackAfterFailure(*m_main);
    EXPECT_EQ(QStringList({offer}), messages);

    answer = true;
    bool shown = false;
    whenShown<FeedbackPage>([&](FeedbackPage& w) {
        shown = true;
        w.reject();
    });
    OfferFeedbackAfterFailure(*m_main);
    EXPECT_TRUE(shown);
}

TEST_F(FeedbackUpdateTest, ASuccessfulUpdateReplacesTheProgramAndRestartsIt)
{
    // HEAD gets the headers alone (second argument true); GET gets the full body.
    TlsLoopback service([](const TestRequest& r) { return okResponse(NewProgram, r.method == "HEAD"); });
    ASSERT_TRUE(service.ready());
    whenShown<TFormGuncelle>([](TFormGuncelle& w) {
        EXPECT_EQ(QStringLiteral("PROGRAMI GÜNCELLE"), w.windowTitle());
        // The update waits on a delay timer. Calling its slot directly runs the download and
        // install at once instead of waiting.
        EXPECT_TRUE(w.GecikmeTimerClock->isActive());
        w.GecikmeTimer();
        EXPECT_EQ(QStringLiteral("Program Şimdi Kapatılıp Yeniden Başlatılacak."), w.windowTitle());
        EXPECT_EQ(100, w.ProgressBar1->value());
        EXPECT_EQ(QDialog::Accepted, w.result());
    });
    OpenProgramUpdate(*m_main, accessTo(service));

    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(1, restarts);
    EXPECT_EQ(NewProgram, installed());
    // The installed program is made runnable, its backup is removed, and den_ad is set to 1 in the
    // settings.
    EXPECT_TRUE(QFileInfo(executable()).permissions() & QFile::ExeOwner);
    EXPECT_FALSE(QFile::exists(m_home.filePath(QStringLiteral("pvt.BAK"))));
    EXPECT_EQ(1, m_main->session().ini().ReadSettingInt("Guncelle", "den_ad", 0));
}

TEST_F(FeedbackUpdateTest, AFailedUpdateSaysSoAndKeepsTheProgram)
{
    const QByteArray length = "Content-Length: " + QByteArray::number(NewProgram.size());
    const struct {
        const char* name;
        QByteArray head;
        QByteArray get;
        QStringList told;
        // The cases: a 404 on HEAD offers the manual download. A 404 or a gzip body on GET only
        // says nothing was loaded. A HEAD announcing one byte more than the chunked GET delivers
        // (3601 against 3600, 0xE10 in the chunk header) also offers the manual download.
        QString caption; // empty: not changed by the failure
    } cases[] = {
        {"HEAD 404", httpResponse("404 Not Found", {"Content-Length: 0"}, {}), okResponse(NewProgram),
         {ManualDownload, NotLoaded}, QStringLiteral("Güncelleme Yüklenemedi.")},
        {"GET 404", okResponse(NewProgram, true), httpResponse("404 Not Found", {"Content-Length: 0"}, {}),
         {NotLoaded}, QString()},
        {"gzip", okResponse(NewProgram, true), httpResponse("200 OK", {"Content-Encoding: gzip", length}, NewProgram),
         {NotLoaded}, QString()},
        {"size differs from HEAD", okResponse(NewProgram + "x", true),
         httpResponse("200 OK", {"Transfer-Encoding: chunked"},
                      QByteArray::number(NewProgram.size(), 16) + "\r\n" + NewProgram + "\r\n0\r\n\r\n"),
         {ManualDownload, NotLoaded}, QStringLiteral("Güncelleme Yüklenemedi!")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        opened.clear();
        TlsLoopback service([&](const TestRequest& r) { return r.method == "HEAD" ? c.head : c.get; });
        ASSERT_TRUE(service.ready());
        whenShown<TFormGuncelle>([&](TFormGuncelle& w) {
            w.GecikmeTimer();
            // An empty caption means the case does not check the title.
            if (!c.caption.isEmpty()) {
                EXPECT_EQ(c.caption, w.windowTitle());
            }
            EXPECT_EQ(QDialog::Rejected, w.result());
            // The dots animation is stopped on every failure.
            EXPECT_FALSE(w.DotsTimer->isActive());
        });
        OpenProgramUpdate(*m_main, accessTo(service));
        EXPECT_EQ(c.told, messages);
        // A page is opened only when the manual download was offered, because `answer` is true.
        EXPECT_EQ(c.told.contains(ManualDownload) ? QStringList{QString::fromLatin1(ProgramWebAddress)} : QStringList(),
                  opened);
        EXPECT_EQ(0, restarts);
        // The old program is kept and no backup is left behind.
        EXPECT_EQ(OldProgram, installed());
        EXPECT_FALSE(QFile::exists(m_home.filePath(QStringLiteral("pvt.BAK"))));
    }
}

TEST_F(FeedbackUpdateTest, UpdateOfflineShowsOnlyTheInternetMessage)
{
    // ready() is not awaited, since no connection is expected.
    TlsLoopback service([](const TestRequest& r) { return okResponse(NewProgram, r.method == "HEAD"); });
    ServiceAccess access = accessTo(service);
    goOffline(access);
    OpenProgramUpdate(*m_main, access);
    EXPECT_EQ(QStringList({Offline}), messages);
    EXPECT_EQ(0, service.connections);
    // den_ad stays at its default 0 when nothing was tried.
    EXPECT_EQ(0, m_main->session().ini().ReadSettingInt("Guncelle", "den_ad", 0));
    EXPECT_EQ(OldProgram, installed());
}

TEST_F(FeedbackUpdateTest, TheInstalledUpdateRestartsWithoutTheCloseQuestion)
{
    QString started;
    QStringList arguments;
    // startDetached is replaced so the restart is recorded instead of launching a process.
    m_main->session().startDetached = [&](const QString& program, const QStringList& args) {
        started = program;
        arguments = args;
        return true;
    };
    const ServiceAccess access = DefaultServiceAccess(*m_main);
    EXPECT_EQ(QCoreApplication::applicationFilePath(), access.executable);
    EXPECT_TRUE(access.serviceAddress.startsWith(QLatin1String("https://")));
    // The restart starts the running executable with --wait-lock and asks nothing first, so no
    // message is recorded.
    access.restart();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(access.executable, started);
    EXPECT_TRUE(arguments.contains(QStringLiteral("--wait-lock")));
}

TEST_F(FeedbackUpdateTest, UpdateMethodsTellHowToUpdateByHand)
{
    ShowUpdateMethods(m_main.get());
    ASSERT_EQ(1, messages.size());
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Otomatik güncelleme de veya üst sekmede bulunan")));
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("setup dosyası gerekli kurulumu otomatik yapacaktır.")));
}

TEST_F(FeedbackUpdateTest, DotsCountToNineThenStartAgain)
{
    ServiceAccess access;
    TFormGuncelle w(*m_main, access);
    // Nine ticks give nine dots. The tenth starts again at one dot.
    for (int i = 0; i < 9; ++i)
        w.DotsTimerTick();
    EXPECT_EQ(QStringLiteral("........."), w.Label1->text());
    w.DotsTimerTick();
    EXPECT_EQ(QStringLiteral("."), w.Label1->text());
    w.DotsTimerTick();
    EXPECT_EQ(QStringLiteral(".."), w.Label1->text());
}

} // namespace
} // namespace ferlo
