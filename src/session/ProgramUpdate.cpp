/*
 * Replaces the running executable with a copy downloaded from the service. DownloadAndInstall
 * chooses the download path beside the executable and removes any leftover file there. The inner
 * helper then confirms the file with HEAD, streams a GET into it and compares the bytes written
 * with the announced length. It gives the file the old file's permissions with execute bits added
 * and renames it into place. Each failing step returns its own outcome, and the outer function
 * removes the download whenever the outcome is not Installed.
 */
#include "session/ProgramUpdate.h"

#include "session/ProgramInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace ferlo {

namespace {

UpdateResult failed(UpdateOutcome outcome, const QString& error)
{
    return {outcome, error};
}

// The old version's permissions, executable by everyone who may read it.
QFile::Permissions executablePermissions(const QString& executable)
{
    QFile::Permissions p = QFileInfo(executable).permissions();
    // The owner always gets read, write and execute; group and others get execute only where they
    // can already read, so rw-r----- becomes rwxr-x---.
    p |= QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (p & QFile::ReadGroup)
        p |= QFile::ExeGroup;
    if (p & QFile::ReadOther)
        p |= QFile::ExeOther;
    return p;
}

UpdateResult downloadAndInstall(const ProgramUpdate& update, const QString& download, const HttpProgress& progress)
{
    HttpOptions options = update.http;
    options.httpsOnly = true;
    const QUrl url(update.serviceAddress + QString::fromLatin1(ApplicationTitle));

    // The HEAD reply also gives the fallback length for a GET that announces none.
    const HttpReply head = HttpHead(url, options);
    if (!head.ok)
        return failed(UpdateOutcome::CheckFailed, head.error);

    QFile file(download);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failed(UpdateOutcome::DownloadFailed, file.errorString());
    const HttpReply get = HttpDownload(url, file, options, progress);
    // The flush result is taken before close, so a failed final write is still caught below.
    const bool flushed = file.flush();
    file.close();
    if (!get.ok)
        return failed(UpdateOutcome::DownloadFailed, get.error);
    if (!flushed || file.error() != QFileDevice::NoError)
        return failed(UpdateOutcome::DownloadFailed, file.errorString());

    // A chunked reply gives no length: the one announced to HEAD counts.
    const qint64 expected = get.contentLength >= 0 ? get.contentLength : head.contentLength;
    const qint64 written = QFileInfo(download).size();
    // A length that is zero or unknown on both replies is refused too, so an empty download never
    // replaces the program.
    if (expected <= 0 || written != expected)
        return failed(UpdateOutcome::SizeMismatch,
                      QStringLiteral("%1 bytes written, %2 announced").arg(written).arg(expected));

    if (!QFile::setPermissions(download, executablePermissions(update.executable)))
        return failed(UpdateOutcome::InstallFailed, QStringLiteral("cannot make the new version executable"));
    // rename(2) replaces the target in one step.
    if (std::rename(QFile::encodeName(download).constData(), QFile::encodeName(update.executable).constData()) != 0)
        return failed(UpdateOutcome::InstallFailed, QStringLiteral("cannot replace ") + update.executable);
    return {UpdateOutcome::Installed, QString()};
}

} // namespace

UpdateResult DownloadAndInstall(const ProgramUpdate& update, const HttpProgress& progress)
{
    const QDir folder = QFileInfo(update.executable).absoluteDir();
    const QString download = folder.filePath(QString::fromLatin1(UpdateDownloadName));
    QFile::remove(download);
    UpdateResult result = downloadAndInstall(update, download, progress);
    if (result.outcome == UpdateOutcome::Installed) {
        // The address history of the old version goes with it.
        QFile::remove(folder.filePath(QStringLiteral("iphist.dat")));
    } else {
        QFile::remove(download);
    }
    return result;
}

} // namespace ferlo
