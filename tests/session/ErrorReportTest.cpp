/*
 * Checks ErrorReporter, which, according to ReportShowFlag, ReportLogFlag and an internet check,
 * shows an error text, writes it to a log in the home folder, or posts it as a form to the [RPR]
 * Adres set in settings.ini. Each test writes settings.ini in a temporary home before building
 * SettingsIni and the reporter. The hooks record every display and settings reload for the test to
 * count. LoopbackService takes the single request on a local port, records it, and answers or
 * stays silent. unscramble inverts ScrambleToHex so the posted field can be compared with plain
 * text, and settle runs the event loop so that any connection that should not be made is still
 * counted.
 */
#include "session/ErrorReport.h"
#include "session/HttpRequestParse.h"
#include "session/SettingsIni.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QLocale>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace ferlo;

namespace {

// Reverses ScrambleToHex: the receiver knows the key and walks the same key
// sequence, which depends only on the scrambled bytes.
std::optional<QString> unscramble(const QString& hex, quint16 key)
{
    // Each byte takes two hex digits, so an odd length cannot be decoded.
    if (hex.size() % 2 != 0)
        return std::nullopt;
    QByteArray bytes;
    // The key is held in 32 bits for the arithmetic and masked back to 16 bits at each step.
    quint32 k = key;
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        bool ok = false;
        const quint32 out = hex.mid(i, 2).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        // Each plain byte is the scrambled byte XORed with the high byte of the current key.
        bytes += static_cast<char>((out ^ (k >> 8)) & 0xFFu);
        // The next key comes from the current key and the scrambled byte, not the plain one, which
        // is why the receiver can follow the sequence.
        k = ((k + out) * 41687u + 59703u) & 0xFFFFu;
    }
    // The bytes are decoded as UTF-8 only at the end, because a Turkish letter is spread over two
    // scrambled bytes.
    return QString::fromUtf8(bytes);
}

bool isUpperHex(const QString& s)
{
    // Lower-case a-f is rejected, and an empty string passes.
    for (const QChar c : s)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

// The fields of a URL-encoded form body, in the order they were sent.
std::vector<std::pair<QByteArray, QString>> formFields(const QByteArray& body)
{
    std::vector<std::pair<QByteArray, QString>> fields;
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        // A pair without '=' is kept as a name with an empty value; only values are
        // percent-decoded.
        if (eq < 0)
            fields.emplace_back(pair, QString());
        else
            fields.emplace_back(pair.left(eq), QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(eq + 1))));
    }
    return fields;
}

using HttpRequest = test::TestRequest;

// A one-shot HTTP service on 127.0.0.1: reads a request, records it, and
// answers with the given status and body, or never answers at all.
class LoopbackService {
public:
    LoopbackService(QByteArray status, QByteArray body, bool answers = true)
        : m_status(std::move(status)), m_body(std::move(body)), m_answers(answers)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // Every pending connection is drained and counted, so an unexpected second connection
            // shows in connections.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { onRead(socket); });
            }
        });
        // Port 0 lets the system pick a free port, which port() then reports.
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    bool listening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    QString baseAddress() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port()); }

    int connections = 0;
    std::optional<HttpRequest> request;

private:
    void onRead(QTcpSocket* socket)
    {
        // Data is collected across reads because a request can arrive in pieces; this one buffer
        // serves every socket, since the service handles one request.
        m_buffer += socket->readAll();
        // Once a full request is recorded, any later data is ignored.
        if (request)
            return;
        const std::optional<HttpRequest> req = test::ParseHttpRequest(m_buffer);
        if (!req)
            return;
        request = *req;
        // A silent service keeps the connection open without answering, so the reporter's timeout
        // is what ends the wait.
        if (!m_answers)
            return;
        // Content-Length and Connection: close let the client read the whole answer and see it end
        // when the socket is closed.
        socket->write("HTTP/1.1 " + m_status + "\r\nContent-Type: text/plain\r\nContent-Length: "
                      + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_status;
    QByteArray m_body;
    bool m_answers;
    QByteArray m_buffer;
};

// Lets queued network events arrive (a connection that should not be made).
void settle(int ms = 200)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    // The local loop runs for ms milliseconds so that queued socket events are handled before the
    // counts are checked.
    loop.exec();
}

class ErrorReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Sockets and event loops need a QCoreApplication, and one is made only if none exists
        // yet. argc and argv are static because the application keeps references to them for its
        // whole life.
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "app_rules_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }

    // Every test uses this temporary folder as the home folder, so it must exist.
    void SetUp() override { ASSERT_TRUE(m_home.isValid()); }

    QString home() const { return m_home.path(); }
    QString logPath() const { return QDir(home()).filePath(QStringLiteral("htlr.txt")); }

    void writeIni(const QByteArray& text) const
    {
        QFile file(QDir(home()).filePath(QStringLiteral("settings.ini")));
        // Truncating replaces what an earlier step or case wrote; on failure ASSERT returns from
        // this function, not from the test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    void pointIniAt(const LoopbackService& service) const
    {
        writeIni("[RPR]\nAdres=" + service.baseAddress().toUtf8() + "\n");
    }

    // The internet check returns a fixed answer, and display and reload only record what happens,
    // so no window opens and no settings are read again.
    ErrorReporter::Hooks recordingHooks(bool online = true)
    {
        ErrorReporter::Hooks hooks;
        hooks.internetCheck = [online] { return online; };
        hooks.showText = [this](const QString& t) { shown.append(t); };
        hooks.reloadSettings = [this] { ++reloads; };
        return hooks;
    }

    QTemporaryDir m_home;
    QStringList shown;
    int reloads = 0;
};

const QString SampleReport = QStringLiteral("1iny_ESQLDatabaseError: Con : no such table: Kampanya");

TEST_F(ErrorReportTest, ScrambleToHexTable)
{
    // The expected hex pins the scrambled output for a short text, and empty text gives empty hex.
    EXPECT_EQ(ScrambleToHex(QStringLiteral("abc"), 61529), QStringLiteral("9133FA"));
    EXPECT_EQ(ScrambleToHex(QString(), 61529), QString());

    // Turkish letters are two UTF-8 bytes each: two hex digits per byte.
    const QString turkish = QStringLiteral("şığ İç");
    const QString hex = ScrambleToHex(turkish, 61529);
    EXPECT_EQ(hex.size(), turkish.toUtf8().size() * 2);
    // "şığ İç" is five two-byte letters and one space, 11 UTF-8 bytes, so 22 hex digits.
    EXPECT_EQ(hex.size(), 22);
    EXPECT_TRUE(isUpperHex(hex)) << hex.toStdString();
    EXPECT_EQ(unscramble(hex, 61529), turkish);

    const QString longer = QStringLiteral("7_1.0.2_RPR_") + SampleReport
                           + QStringLiteral(" ĞÜŞİÖÇ ğüşıöç 0123456789 ~!@#$%^&*()");
    // Keys 0 and 65535 are the edges of the 16-bit range.
    for (const quint16 key : {quint16(61529), quint16(0), quint16(65535), quint16(4660)}) {
        const QString scrambled = ScrambleToHex(longer, key);
        EXPECT_EQ(scrambled.size(), longer.toUtf8().size() * 2) << key;
        EXPECT_TRUE(isUpperHex(scrambled)) << key;
        EXPECT_EQ(unscramble(scrambled, key), longer) << key;
    }
    // The key matters: the same text under another key differs.
    EXPECT_NE(ScrambleToHex(longer, 61529), ScrambleToHex(longer, 61530));
}

TEST_F(ErrorReportTest, TextBeforeCharTable)
{
    struct Case {
        char16_t c;
        QString text;
        QString expected;
    };
    // The result is the text before the first occurrence: the whole text if the character is
    // absent, and empty if the text starts with it or is empty.
    const Case cases[] = {
        {u'(', QStringLiteral("Kasa (TL)"), QStringLiteral("Kasa ")},
        {u'[', QStringLiteral("Ürün Grubu [12]"), QStringLiteral("Ürün Grubu ")},
        {u'(', QStringLiteral("a(b(c"), QStringLiteral("a")},
        {u'(', QStringLiteral("(başta)"), QString()},
        {u'(', QStringLiteral("Parantezsiz metin"), QStringLiteral("Parantezsiz metin")},
        {u'[', QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextBeforeChar(QChar(c.c), c.text), c.expected) << c.text.toStdString();
}

TEST_F(ErrorReportTest, FormBodyFieldsInOrderAndEncoded)
{
    for (const QString& date : {QStringLiteral("2.01.2025"), QStringLiteral("1/2/25"), QStringLiteral("2025-01-02")}) {
        // The reported text contains '&', '=', '+', a space and a Turkish letter, and the date is
        // given in three formats.
        const QByteArray body = ErrorReporter::formBody(QStringLiteral("1x_a&b=c+d ş"), date);
        const auto fields = formFields(body);
        ASSERT_EQ(fields.size(), 3u) << body.toStdString();
        EXPECT_EQ(fields[0].first, "mrh");
        EXPECT_EQ(fields[0].second, QStringLiteral("pqowieurytpqowieur5038261947"));
        EXPECT_EQ(fields[1].first, "gbldrm");
        // gbldrm carries the fixed prefix plus the text, scrambled.
        EXPECT_EQ(unscramble(fields[1].second, 61529), QStringLiteral("7_1.0.2_RPR_1x_a&b=c+d ş"));
        EXPECT_EQ(fields[2].first, "tr");
        // The date goes out exactly as given, whatever its format.
        EXPECT_EQ(fields[2].second, date);
        // No raw space in the body shows that the values are encoded.
        EXPECT_FALSE(body.contains(' ')) << body.toStdString();
    }
}

TEST_F(ErrorReportTest, OfflineDropsTheReportEntirely)
{
    LoopbackService service("200 OK", "ok");
    ASSERT_TRUE(service.listening());
    pointIniAt(service);
    SettingsIni ini(home());
    ErrorReporter reporter(ini, home(), recordingHooks(/*online=*/false));
    reporter.ReportShowFlag = true;
    reporter.ReportLogFlag = true;

    // Offline ends the report before anything else: nothing is shown, logged, reloaded or sent.
    EXPECT_FALSE(reporter.ReportError(SampleReport));
    settle();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(service.connections, 0);
}

TEST_F(ErrorReportTest, ShowFlagShowsTheCutTextAndSendsNothing)
{
    LoopbackService service("200 OK", "ok");
    ASSERT_TRUE(service.listening());
    pointIniAt(service);
    SettingsIni ini(home());
    ErrorReporter reporter(ini, home(), recordingHooks());
    reporter.ReportShowFlag = true;
    reporter.ReportLogFlag = true; // the show flag wins: no log file

    // Six characters plus 294 make 300; only the first 255 are shown.
    const QString longText = QStringLiteral("1Yed2_") + QString(294, u'ş');
    EXPECT_FALSE(reporter.ReportError(longText));
    settle();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], longText.left(255));
    EXPECT_EQ(shown[0].size(), 255);
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(service.connections, 0);
}

TEST_F(ErrorReportTest, LogFlagKeepsOnlyTheLastReport)
{
    LoopbackService service("200 OK", "ok");
    ASSERT_TRUE(service.listening());
    pointIniAt(service);
    SettingsIni ini(home());
    ErrorReporter reporter(ini, home(), recordingHooks());
    reporter.ReportLogFlag = true;

    const QString first = QStringLiteral("1es__ilk hata ve uzun bir açıklama metni");
    const QString second = QStringLiteral("1iny_İkinci: kısa");
    EXPECT_FALSE(reporter.ReportError(first));
    EXPECT_FALSE(reporter.ReportError(second));
    settle();

    // With only the log flag set, every report is still shown.
    EXPECT_EQ(shown, QStringList({first, second}));
    QFile log(logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log is rewritten on each report, so only the second text and its newline remain.
    EXPECT_EQ(QString::fromUtf8(log.readAll()), second + u'\n');
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(service.connections, 0);
}

TEST_F(ErrorReportTest, ATextThePersonHasSeenIsNotShownAgainButLoggedAsTheFlagsSay)
{
    LoopbackService service("200 OK", "ok");
    ASSERT_TRUE(service.listening());
    pointIniAt(service);
    SettingsIni ini(home());
    ErrorReporter reporter(ini, home(), recordingHooks());

    reporter.ReportShowFlag = true;
    // alreadyShown suppresses the message box even though the show flag is set.
    EXPECT_FALSE(reporter.ReportError(SampleReport, /*alreadyShown=*/true));
    reporter.ReportShowFlag = false;
    reporter.ReportLogFlag = true;
    EXPECT_FALSE(reporter.ReportError(SampleReport, /*alreadyShown=*/true));
    settle();
    EXPECT_TRUE(shown.isEmpty()) << "no second message box";
    EXPECT_EQ(service.connections, 0) << "the flags still keep it from being sent";
    QFile log(logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).trimmed(), SampleReport);

    // Without the flags it is sent as any report is.
    reporter.ReportLogFlag = false;
    // With both flags off, an already-shown text is posted like any other.
    EXPECT_TRUE(reporter.ReportError(SampleReport, /*alreadyShown=*/true));
    EXPECT_EQ(service.connections, 1);
}

TEST_F(ErrorReportTest, PostsTheFormAndReadsTheAnswer)
{
    struct Case {
        QByteArray status;
        QByteArray body;
        QString text;
        bool expected;
    };
    // The cases show that success needs status 200 and a body of exactly "ok" once trimmed: " ok
    // \r\n" passes, while "OK", "hata" and a 500 with "ok" all fail.
    const Case cases[] = {
        {"200 OK", " ok \r\n", SampleReport, true},
        {"200 OK", "hata", SampleReport, false},
        {"200 OK", "OK", SampleReport, false},
        {"500 Internal Server Error", "ok", SampleReport, false},
        {"200 OK", "ok", QStringLiteral("1Yed2_") + QString(300, u'ğ'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.toStdString() + " / " + c.body.toStdString());
        LoopbackService service(c.status, c.body);
        ASSERT_TRUE(service.listening());
        pointIniAt(service);
        SettingsIni ini(home());
        // The fixture's counters persist across loop cases, so they are reset; writing
        // settings.ini again points it at each new service.
        shown.clear();
        reloads = 0;
        ErrorReporter reporter(ini, home(), recordingHooks());
        EXPECT_EQ(reporter.ReportServiceAddress(), service.baseAddress());

        EXPECT_EQ(reporter.ReportError(c.text), c.expected);
        // Settings are reloaded once for each posted report.
        EXPECT_EQ(reloads, 1);
        EXPECT_TRUE(shown.isEmpty());
        ASSERT_TRUE(service.request.has_value());
        const HttpRequest& req = *service.request;
        EXPECT_EQ(req.method, "POST");
        // The request path is fixed and added to the base address.
        EXPECT_EQ(req.path, "/tarni/tarn_grbld.php");
        EXPECT_EQ(req.headers.value("content-type"), "application/x-www-form-urlencoded; charset=UTF-8");

        const auto fields = formFields(req.body);
        ASSERT_EQ(fields.size(), 3u) << req.body.toStdString();
        EXPECT_EQ(fields[0].first, "mrh");
        EXPECT_EQ(fields[0].second, QStringLiteral("pqowieurytpqowieur5038261947"));
        EXPECT_EQ(fields[1].first, "gbldrm");
        // The text is cut to 255 characters before the prefix is added and the whole is scrambled.
        EXPECT_EQ(unscramble(fields[1].second, 61529), QStringLiteral("7_1.0.2_RPR_") + c.text.left(255));
        EXPECT_EQ(fields[2].first, "tr");
        // tr is today's date in the system locale's short format.
        EXPECT_EQ(fields[2].second, QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
        EXPECT_FALSE(QFile::exists(logPath()));
    }
}

TEST_F(ErrorReportTest, SettingsAreReloadedBeforeTheAddressIsRead)
{
    LoopbackService service("200 OK", "ok");
    ASSERT_TRUE(service.listening());
    // The address is empty when the reporter is built; only the reload hook writes a usable one.
    writeIni("[RPR]\nAdres=\n");
    SettingsIni ini(home());
    // No hooks at all: online, nothing shown; the reload writes the address.
    ErrorReporter::Hooks hooks;
    hooks.reloadSettings = [&] { pointIniAt(service); };
    ErrorReporter reporter(ini, home(), hooks);

    // Success means the address was read after the reload, not at construction.
    EXPECT_TRUE(reporter.ReportError(SampleReport));
    EXPECT_EQ(service.connections, 1);
}

TEST_F(ErrorReportTest, NoAddressOrFailingReloadSendsNothing)
{
    LoopbackService service("200 OK", "ok");
    ASSERT_TRUE(service.listening());
    SettingsIni ini(home());

    {   // no settings.ini at all, then an empty address
        ErrorReporter reporter(ini, home(), recordingHooks());
        EXPECT_EQ(reporter.ReportServiceAddress(), QString());
        EXPECT_FALSE(reporter.ReportError(SampleReport));
        writeIni("[RPR]\nAdres=\n");
        EXPECT_FALSE(reporter.ReportError(SampleReport));
        // The reload runs even when no address is found, once per report.
        EXPECT_EQ(reloads, 2);
    }
    {   // a reload that raises ends the report quietly
        pointIniAt(service);
        ErrorReporter::Hooks hooks = recordingHooks();
        hooks.reloadSettings = [] { throw std::runtime_error("settings record unreadable"); };
        ErrorReporter reporter(ini, home(), hooks);
        bool result = true;
        // An exception from the reload hook is caught inside ReportError, which returns false.
        EXPECT_NO_THROW(result = reporter.ReportError(SampleReport));
        EXPECT_FALSE(result);
    }
    // Events are let through before counting, so a late connection from either block would show.
    settle();
    EXPECT_EQ(service.connections, 0);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ErrorReportTest, SilentOrAbsentServiceGivesFalseWithinTheTimeout)
{
    {   // accepts the request and never answers
        LoopbackService service("200 OK", "ok", /*answers=*/false);
        ASSERT_TRUE(service.listening());
        pointIniAt(service);
        SettingsIni ini(home());
        ErrorReporter reporter(ini, home(), recordingHooks());
        // The short timeout keeps the test fast; 250 ms gives slack below 300, and 3000 is an
        // upper bound.
        reporter.timeoutMs = 300;

        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(reporter.ReportError(SampleReport));
        const qint64 elapsed = clock.elapsed();
        EXPECT_GE(elapsed, 250);
        EXPECT_LT(elapsed, 3000);
        // The request does arrive; the false result comes from the missing answer.
        EXPECT_EQ(service.connections, 1);
        EXPECT_TRUE(service.request.has_value());
    }
    {   // nobody listens on the port any more
        quint16 port = 0;
        {
            LoopbackService gone("200 OK", "ok");
            ASSERT_TRUE(gone.listening());
            // The service is destroyed when this block ends, leaving a port where no one listens.
            port = gone.port();
        }
        writeIni(QStringLiteral("[RPR]\nAdres=http://127.0.0.1:%1/\n").arg(port).toUtf8());
        SettingsIni ini(home());
        ErrorReporter reporter(ini, home(), recordingHooks());
        reporter.timeoutMs = 300;
        // A refused connection also gives false.
        EXPECT_FALSE(reporter.ReportError(SampleReport));
    }
}

} // namespace
