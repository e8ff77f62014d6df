/*
 * Sends an error text to a service, or only shows or logs it, depending on the reporter's flags.
 * ReportError cuts the text to 255 characters and checks the hooks and flags in a fixed order.
 * Otherwise it posts a form body built by ServiceFormBody, whose message field is scrambled by
 * ScrambleToHex, to the address read from the settings.
 */
#include "session/ErrorReport.h"

#include "session/ProgramAddresses.h"
#include "session/ProgramInfo.h"
#include "session/ServiceHttp.h"
#include "session/SettingsIni.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QUrl>

#include <utility>

namespace ferlo {

namespace {

constexpr int MaxReportLength = 255;
constexpr quint16 ReportKey = 61529;
const char* const ReportToken = "pqowieurytpqowieur5038261947";
const char* const LocalLogName = "htlr.txt";

// One "name=value" pair of a form body, the value percent-encoded so that
// '&', '=', '+', '/' and non-ASCII letters reach the service unchanged.
QByteArray formField(const char* name, const QString& value)
{
    return QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
}

} // namespace

QString ScrambleToHex(const QString& text, quint16 key)
{
    const QByteArray bytes = text.toUtf8();
    static constexpr char digits[] = "0123456789ABCDEF";
    QString hex;
    hex.reserve(bytes.size() * 2);
    // The key is held in 32 bits and masked to 16 after each step, so (65535 + 255) × 41687 +
    // 59703 stays below 2^32 and never wraps. Each output byte feeds the next key, so each hex
    // pair depends on every byte before it.
    quint32 k = key;
    for (const char ch : bytes) {
        const quint32 out = (static_cast<quint8>(ch) ^ (k >> 8)) & 0xFFu;
        k = ((k + out) * 41687u + 59703u) & 0xFFFFu;
        // The high nibble is written first.
        hex += QLatin1Char(digits[out >> 4]);
        hex += QLatin1Char(digits[out & 0xFu]);
    }
    return hex;
}

QString TextBeforeChar(QChar c, const QString& text)
{
    const qsizetype at = text.indexOf(c);
    return at < 0 ? text : text.left(at);
}

ErrorReporter::ErrorReporter(const SettingsIni& ini, QString logFolder, Hooks hooks)
    : m_ini(ini), m_logFolder(std::move(logFolder)), m_hooks(std::move(hooks))
{
}

QString ErrorReporter::ReportServiceAddress() const
{
    return m_ini.ReadSettingStr(QString::fromLatin1(ReportServiceSection),
                                QString::fromLatin1(ReportServiceKey), QString());
}

QByteArray ServiceFormBody(const QString& message, const QString& date)
{
    const QString payload = QStringLiteral("7_") + QString::fromLatin1(ProgramVersion) + QLatin1Char('_') + message;
    return formField("mrh", QString::fromLatin1(ReportToken)) + '&'
           + formField("gbldrm", ScrambleToHex(payload, ReportKey)) + '&'
           + formField("tr", date);
}

QString ServiceFormDate()
{
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

QByteArray ErrorReporter::formBody(const QString& text, const QString& date)
{
    return ServiceFormBody(QStringLiteral("RPR_") + text, date);
}

bool ErrorReporter::ReportError(const QString& fullText, bool alreadyShown)
{
    // A report is the last thing a failing handler does: whatever goes wrong
    // here is dropped, never raised and never reported again.
    try {
        // Only the first 255 characters are shown, logged or sent, counted in UTF-16 units.
        const QString text = fullText.left(MaxReportLength);

        // A missing internetCheck hook counts as online.
        if (m_hooks.internetCheck && !m_hooks.internetCheck())
            return false;

        // The show flag wins over the log flag. With either flag set nothing is sent, and the
        // result is false even when the text was shown.
        if (ReportShowFlag) {
            if (m_hooks.showText && !alreadyShown)
                m_hooks.showText(text);
            return false;
        }

        if (ReportLogFlag) {
            if (m_hooks.showText && !alreadyShown)
                m_hooks.showText(text);
            QFile log(QDir(m_logFolder).filePath(QString::fromLatin1(LocalLogName)));
            // Truncate keeps only the latest report in the file. A log that cannot be opened is
            // passed over.
            if (log.open(QIODevice::WriteOnly | QIODevice::Truncate))
                log.write(text.toUtf8() + '\n');
            return false;
        }

        // Settings are reloaded before the address is read. An exception from the reload ends in
        // the catch as false.
        if (m_hooks.reloadSettings)
            m_hooks.reloadSettings();

        const QString base = ReportServiceAddress();
        if (base.isEmpty())
            return false;
        const QUrl url(base + QString::fromLatin1(FeedbackPath));
        HttpOptions options;
        options.timeoutMs = timeoutMs;
        const HttpReply reply = HttpPostForm(url, formBody(text, ServiceFormDate()), options);
        // Only a successful reply whose trimmed body is exactly "ok" counts as reported.
        return reply.ok && QString::fromUtf8(reply.body).trimmed() == QStringLiteral("ok");
    } catch (...) {
        return false;
    }
}

} // namespace ferlo
