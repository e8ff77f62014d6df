#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <functional>

namespace ferlo {

class SettingsIni;

// The scrambler of report payloads: each UTF-8 byte is XORed with the key's
// high byte, then key := ((key + out) * 41687 + 59703) mod 65536, in unsigned
// 32-bit arithmetic. Two upper-case hexadecimal digits a byte ("abc" with
// 61529 -> "9133FA"). It never reports anything itself.
QString ScrambleToHex(const QString& text, quint16 key);

// The part of `text` before the first `c`, or the whole text without one.
QString TextBeforeChar(QChar c, const QString& text);

// The form body of a message to the maker's service (fields in order,
// UTF-8, URL-encoded): mrh, the token; gbldrm, "7_" + version + "_" +
// `message` scrambled; tr, `date`.
QByteArray ServiceFormBody(const QString& message, const QString& date);
// Today in the system's short date format: the tr field of a form body.
QString ServiceFormDate();

// settings.ini key that holds the report service's base address (an http
// address ending in "/"). Empty (the default): reports are dropped.
inline constexpr const char* ReportServiceSection = "RPR";
inline constexpr const char* ReportServiceKey = "Adres";

// The one error report of the program: every handler that catches an error
// passes its tagged text here ("1Yed2_" + the error). In this order:
//  1. offline (internetCheck() false): dropped;
//  2. show flag: the text is shown (showText) and nothing is sent;
//  3. log flag: shown, and "htlr.txt" in the log folder rewritten with it;
//  4. settings record reloaded (reloadSettings), then an HTTP form post of
//     mrh, gbldrm and tr to <service>tarni/tarn_grbld.php, with a timeout.
// Success is a reply body "ok" (blanks trimmed). A report never raises.
class ErrorReporter {
public:
    struct Hooks {
        std::function<bool()> internetCheck;              // true when online
        std::function<void(const QString&)> showText;     // a message box
        std::function<void()> reloadSettings;             // may raise
    };

    ErrorReporter(const SettingsIni& ini, QString logFolder, Hooks hooks);

    // `alreadyShown`: the person has seen the text in a message of the
    // window (a failed save), so the show and log flags do not show it a
    // second time.
    bool ReportError(const QString& text, bool alreadyShown = false);

    bool ReportShowFlag = false;
    bool ReportLogFlag = false;

    // The service's base address from settings.ini, empty when not set.
    QString ReportServiceAddress() const;
    // How long a post may take before it is given up (milliseconds).
    int timeoutMs = 5000;

    // The form body of one report (fields in order, UTF-8, URL-encoded),
    // with `date` as the tr field.
    static QByteArray formBody(const QString& text, const QString& date);

private:
    const SettingsIni& m_ini;
    QString m_logFolder;
    Hooks m_hooks;
};

} // namespace ferlo
