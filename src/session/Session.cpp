/*
 * Builds and tears down the services one session shares. The constructor wires the error reporter
 * to an internet check, the report display and a settings reload, and each of these reads the
 * session's members when it is called. openCompanyFile replaces any open connection. It then
 * attaches a commit listener that emits postingCommitted and a write listener that pauses the
 * background reader while the database writes.
 */
#include "session/Session.h"

#include "platform/InternetState.h"
#include "store/BackgroundReader.h"
#include "store/CompanyFile.h"
#include "store/Database.h"

#include <QDir>
#include <QProcess>

namespace ferlo {

Session::Session(QString programFolder, QObject* parent)
    : QObject(parent), m_programFolder(std::move(programFolder)), m_ini(m_programFolder)
{
    ErrorReporter::Hooks hooks;
    hooks.internetCheck = [] { return platform::isInternetConnected(); };
    // showText and reloadSettings check their targets on every call, so the reporter works before
    // a display is set or a company file is opened.
    hooks.showText = [this](const QString& text) {
        if (m_reportDisplay)
            m_reportDisplay(text);
    };
    hooks.reloadSettings = [this] {
        if (m_db)
            ferlo::LoadSettingsRecord(*m_db, m_settings);
    };
    m_reporter = std::make_unique<ErrorReporter>(m_ini, QDir::currentPath(), hooks);
    startDetached = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
}

Session::~Session()
{
    closeCompanyFile();
}

QString Session::companyFilePath() const
{
    return ferlo::companyFilePath(m_programFolder);
}

void Session::openCompanyFile()
{
    // Closing first detaches the old write listener before its reader is destroyed.
    closeCompanyFile();
    m_db = Database::open(companyFilePath());
    m_db->transaction().setCommitListener([this] {
        // What was written stays written: a failing listener is reported,
        // never taken for a failed posting.
        try {
            emit postingCommitted();
        } catch (const std::exception& e) {
            ReportError(QStringLiteral("1arfsh_"), e);
        }
    });
    m_reader = std::make_unique<BackgroundReader>(companyFilePath());
    // A search never keeps a posting waiting: it stops before the posting
    // takes the file and runs again after it.
    m_db->transaction().setWriteListener([reader = m_reader.get()](bool writing) {
        if (writing)
            reader->pause();
        else
            reader->resume();
    });
}

void Session::closeCompanyFile()
{
    // The listener holds a raw pointer to the reader, so it is cleared before the reader is reset.
    if (m_db)
        m_db->transaction().setWriteListener({});
    m_reader.reset();
    m_db.reset();
}

void Session::ReportError(const QString& text, bool alreadyShown)
{
    // Texts are cut to 255 characters before they reach the reporter.
    m_reporter->ReportError(text.left(255), alreadyShown);
}

void Session::ReportError(const QString& tag, const std::exception& error)
{
    ReportError(ReportText(tag, error));
}

QString Session::ReportText(const QString& tag, const std::exception& error)
{
    return (tag + QString::fromUtf8(error.what())).left(255);
}

void Session::LoadSettingsRecord()
{
    if (!m_db)
        return;
    try {
        ferlo::LoadSettingsRecord(*m_db, m_settings);
    } catch (const std::exception& e) {
        ReportError(QStringLiteral("1Qays_"), e);
    }
}

} // namespace ferlo
