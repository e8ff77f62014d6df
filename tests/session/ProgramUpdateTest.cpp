/*
 * Checks that DownloadAndInstall replaces the executable only after an HTTPS HEAD and a GET whose
 * sizes agree, and that SendFeedback posts only over HTTPS. Each test starts from SetUp's
 * temporary folder holding OldProgram. It then starts a TlsLoopback whose handler picks a reply,
 * often by request method, and builds a ProgramUpdate aimed at that loopback with updateFrom.
 * Afterwards it compares the outcome, the executable's bytes, whether a file is left at the
 * download path, and the requests the service recorded.
 */
#include "session/ErrorReport.h"
#include "session/FeedbackPost.h"
#include "session/ProgramUpdate.h"
#include "session/TlsLoopback.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <string>

using namespace ferlo;
using namespace ferlo::test;

namespace {

// Short and unlike NewProgram, so installed() shows at once whether the old file survived.
const QByteArray OldProgram = "old program\n";
// Twelve bytes repeated 500 times gives 6000 bytes, written 1770 in hexadecimal in the chunked
// bodies below.
const QByteArray NewProgram = QByteArray("new program ").repeated(500);

class ServiceRulesTest : public ::testing::Test {
protected:
    // Qt's socket and server classes need a QCoreApplication. One is made only when none exists
    // yet. argc, argv and the application are static because QCoreApplication keeps its argc and
    // argv references, so they must live as long as the application object does.
    static void SetUpTestSuite()
    {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "session_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }

    // The executable gets owner read/write and group read with no execute bits. This lets the
    // success test show that installing adds execute bits. The success test calls SetUp again to
    // restore OldProgram before each of its cases.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        QFile file(executable());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(OldProgram);
        file.close();
        QFile::setPermissions(executable(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }

    QString executable() const { return m_folder.filePath(QStringLiteral("FerloPro")); }
    QString download() const { return m_folder.filePath(QStringLiteral("pvt.BAK")); }

    // A missing or unreadable executable gives an empty array, which never equals OldProgram, so a
    // deleted file also fails the comparison.
    QByteArray installed() const
    {
        QFile file(executable());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The scheme argument lets a test build an http address to the same port. The SSL
    // configuration adds the test certificate as a trusted CA, and the 5000 ms timeout bounds a
    // service that never answers.
    ProgramUpdate updateFrom(const TlsLoopback& service, const char* scheme = "https") const
    {
        ProgramUpdate update;
        update.executable = executable();
        update.serviceAddress = service.baseAddress(scheme);
        update.http.ssl = trustingTestCertificate();
        update.http.timeoutMs = 5000;
        return update;
    }

    QTemporaryDir m_folder;
};

// What the service answers to HEAD and to GET.
struct UpdateCase {
    // Only shown by SCOPED_TRACE, to tell the cases apart in a failure report.
    const char* name;
    QByteArray head;
    QByteArray get;
    // Compared as an int with the result's outcome.
    UpdateOutcome outcome;
};

TEST_F(ServiceRulesTest, AFailedUpdateLeavesTheProgramAndNoDownload)
{
    // length announces the true 6000 bytes and shortLength announces 5999. chunkedBody is one
    // chunk of 5999 bytes (hex 176f) followed by the closing zero chunk and blank line.
    const QByteArray length = "Content-Length: " + QByteArray::number(NewProgram.size());
    const QByteArray shortLength = "Content-Length: " + QByteArray::number(NewProgram.size() - 1);
    const QByteArray chunkedBody = QByteArray::number(NewProgram.size() - 1, 16) + "\r\n" + NewProgram.chopped(1)
                                   + "\r\n0\r\n\r\n";
    // A failed HEAD is expected as CheckFailed, and a failed or malformed GET as DownloadFailed. A
    // GET whose byte count differs from HEAD's Content-Length, in either direction, is expected as
    // SizeMismatch. A zero length is refused even when HEAD and GET agree on it.
    const UpdateCase cases[] = {
        {"HEAD 404", httpResponse("404 Not Found", {"Content-Length: 0"}, {}), okResponse(NewProgram),
         UpdateOutcome::CheckFailed},
        {"GET 404", okResponse(NewProgram, true), httpResponse("404 Not Found", {"Content-Length: 3"}, "yok"),
         UpdateOutcome::DownloadFailed},
        {"GET 500", okResponse(NewProgram, true), httpResponse("500 Internal Server Error", {length}, NewProgram),
         UpdateOutcome::DownloadFailed},
        {"gzip body", okResponse(NewProgram, true),
         httpResponse("200 OK", {"Content-Encoding: gzip", length}, NewProgram), UpdateOutcome::DownloadFailed},
        {"one byte less than announced", okResponse(NewProgram, true),
         httpResponse("200 OK", {length}, NewProgram.chopped(1)), UpdateOutcome::DownloadFailed},
        {"chunked, one byte less than HEAD said", okResponse(NewProgram, true),
         httpResponse("200 OK", {"Transfer-Encoding: chunked"}, chunkedBody), UpdateOutcome::SizeMismatch},
        {"announced one byte less than sent", httpResponse("200 OK", {shortLength}, {}),
         httpResponse("200 OK", {"Transfer-Encoding: chunked"},
                      QByteArray::number(NewProgram.size(), 16) + "\r\n" + NewProgram + "\r\n0\r\n\r\n"),
         UpdateOutcome::SizeMismatch},
        {"empty file", httpResponse("200 OK", {"Content-Length: 0"}, {}),
         httpResponse("200 OK", {"Content-Length: 0"}, {}), UpdateOutcome::SizeMismatch},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler captures c by reference. Each case gets its own service and port, which
        // close when the iteration ends.
        TlsLoopback service([&](const TestRequest& r) { return r.method == "HEAD" ? c.head : c.get; });
        ASSERT_TRUE(service.ready());
        const UpdateResult result = DownloadAndInstall(updateFrom(service));
        // The error text is printed when the outcome differs, so the refusal reason shows in the
        // report.
        EXPECT_EQ(int(c.outcome), int(result.outcome)) << result.error.toStdString();
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_EQ(OldProgram, installed());
        EXPECT_FALSE(QFile::exists(download()));
    }
}

// The stale file at the download path must be gone at the end, although neither attempt sends a
// request.
TEST_F(ServiceRulesTest, OnlyACheckedHttpsServiceIsAsked)
{
    TlsLoopback service([](const TestRequest&) { return okResponse(NewProgram); });
    ASSERT_TRUE(service.ready());
    // A download left over from an earlier try goes first.
    QFile stale(download());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
    stale.close();

    {   // plain http: no request at all
        // connections stays 0, so not even a TCP connection was opened for an http address.
        const UpdateResult result = DownloadAndInstall(updateFrom(service, "http"));
        EXPECT_EQ(int(UpdateOutcome::CheckFailed), int(result.outcome));
        EXPECT_EQ(0, service.connections);
    }
    {   // a certificate the client does not trust
        // The default configuration lacks the test certificate, so the handshake fails. A TCP
        // connection may still be counted, which is why this case checks for no parsed requests
        // instead of no connections.
        ProgramUpdate update = updateFrom(service);
        update.http.ssl = QSslConfiguration::defaultConfiguration();
        const UpdateResult result = DownloadAndInstall(update);
        EXPECT_EQ(int(UpdateOutcome::CheckFailed), int(result.outcome));
        EXPECT_TRUE(service.requests.empty());
    }
    EXPECT_EQ(OldProgram, installed());
    EXPECT_FALSE(QFile::exists(download()));
}

TEST_F(ServiceRulesTest, AnUnwritableDownloadFailsTheUpdate)
{
    TlsLoopback service([](const TestRequest&) { return okResponse(NewProgram); });
    ASSERT_TRUE(service.ready());
    // A folder where the download would go: no file can be written there,
    // whoever runs the test.
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("pvt.BAK")));
    // Writing the download fails on the folder, which is expected as DownloadFailed while the old
    // executable stays.
    const UpdateResult result = DownloadAndInstall(updateFrom(service));
    EXPECT_EQ(int(UpdateOutcome::DownloadFailed), int(result.outcome));
    EXPECT_EQ(OldProgram, installed());
}

TEST_F(ServiceRulesTest, ASuccessfulUpdateReplacesTheExecutable)
{
    // One chunk of 6000 bytes (hex 1770), so the GET carries no Content-Length and the expected
    // size can only come from HEAD.
    const QByteArray chunked = QByteArray::number(NewProgram.size(), 16) + "\r\n" + NewProgram + "\r\n0\r\n\r\n";
    const struct {
        const char* name;
        QByteArray get;
    } cases[] = {
        {"with its length", okResponse(NewProgram)},
        {"chunked, the length from HEAD", httpResponse("200 OK", {"Transfer-Encoding: chunked"}, chunked)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores OldProgram and its permissions, because the previous case installed NewProgram
        // in the same folder.
        SetUp();
        // An empty iphist.dat beside the executable, which the test expects a successful install
        // to remove.
        QFile history(m_folder.filePath(QStringLiteral("iphist.dat")));
        ASSERT_TRUE(history.open(QIODevice::WriteOnly));
        history.close();
        TlsLoopback service([&](const TestRequest& r) { return r.method == "HEAD" ? okResponse(NewProgram, true) : c.get; });
        ASSERT_TRUE(service.ready());

        qint64 lastSeen = 0;
        // The progress callback gets the running byte count and returns true to go on. The last
        // count seen must be the whole 6000 bytes.
        const UpdateResult result = DownloadAndInstall(updateFrom(service), [&](qint64 received, const HttpReply&) {
            lastSeen = received;
            return true;
        });
        ASSERT_EQ(int(UpdateOutcome::Installed), int(result.outcome)) << result.error.toStdString();
        EXPECT_EQ(NewProgram, installed());
        EXPECT_EQ(NewProgram.size(), lastSeen);
        // Execute bits are expected for owner and group, who had read access after SetUp, and not
        // for others, who had none.
        const QFile::Permissions mode = QFileInfo(executable()).permissions();
        EXPECT_TRUE(mode & QFile::ExeOwner);
        EXPECT_TRUE(mode & QFile::ExeGroup);
        EXPECT_FALSE(mode & QFile::ExeOther);
        EXPECT_FALSE(QFile::exists(download()));
        EXPECT_FALSE(history.exists());

        // Exactly one HEAD followed by one GET of the executable's file name. The GET asks for
        // identity encoding, which matches the gzip case being refused.
        ASSERT_EQ(2u, service.requests.size());
        EXPECT_EQ("HEAD", service.requests[0].method);
        EXPECT_EQ("GET", service.requests[1].method);
        EXPECT_EQ("/FerloPro", service.requests[1].path);
        EXPECT_EQ("identity", service.requests[1].headers.value("accept-encoding"));
    }
}

TEST_F(ServiceRulesTest, ADownloadStoppedOnTheWayInstallsNothing)
{
    TlsLoopback service([](const TestRequest&) { return okResponse(NewProgram); });
    ASSERT_TRUE(service.ready());
    // A callback that returns false stops the download. It is expected as DownloadFailed, with
    // nothing installed and no partial file left.
    const UpdateResult result =
        DownloadAndInstall(updateFrom(service), [](qint64, const HttpReply&) { return false; });
    EXPECT_EQ(int(UpdateOutcome::DownloadFailed), int(result.outcome));
    EXPECT_EQ(OldProgram, installed());
    EXPECT_FALSE(QFile::exists(download()));
}

TEST_F(ServiceRulesTest, FeedbackIsSentWhenTheServiceSaysOk)
{
    // sent follows the trimmed body being exactly ok, while an error message is expected only for
    // the non-200 status.
    const struct {
        const char* name;
        QByteArray response;
        bool sent;
        bool failedOnTheWay;
    } cases[] = {
        {"ok with blanks", httpResponse("200 OK", {"Content-Length: 4"}, " ok "), true, false},
        {"another reply", httpResponse("200 OK", {"Content-Length: 5"}, "hata!"), false, false},
        {"server error", httpResponse("500 Internal Server Error", {"Content-Length: 2"}, "ok"), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TlsLoopback service([&](const TestRequest&) { return c.response; });
        ASSERT_TRUE(service.ready());
        HttpOptions options;
        options.ssl = trustingTestCertificate();
        // The message has outer blanks and a newline, non-ASCII letters, and & and = that need
        // form encoding. The expected body is built from the trimmed text, so SendFeedback must
        // trim before encoding.
        const FeedbackResult result = SendFeedback(service.baseAddress(), QStringLiteral("  Merhaba ş&ğ=1 \n"), options);
        EXPECT_EQ(c.sent, result.sent);
        EXPECT_EQ(c.failedOnTheWay, !result.error.isEmpty());
        ASSERT_EQ(1u, service.requests.size());
        const TestRequest& r = service.requests[0];
        EXPECT_EQ("POST", r.method);
        EXPECT_EQ("/tarni/tarn_grbld.php", r.path);
        EXPECT_TRUE(r.headers.value("content-type").startsWith("application/x-www-form-urlencoded"));
        EXPECT_EQ(ServiceFormBody(QStringLiteral("Merhaba ş&ğ=1"), ServiceFormDate()), r.body);
        EXPECT_TRUE(r.body.startsWith("mrh=pqowieurytpqowieur5038261947&gbldrm="));
    }
    {   // never over plain http
        // The service is not checked for readiness because a plain http address must fail before
        // any connection, as connections == 0 shows.
        TlsLoopback service([](const TestRequest&) { return okResponse(" ok "); });
        HttpOptions options;
        options.ssl = trustingTestCertificate();
        EXPECT_FALSE(SendFeedback(service.baseAddress("http"), QStringLiteral("Merhaba"), options).sent);
        EXPECT_EQ(0, service.connections);
    }
}

} // namespace
