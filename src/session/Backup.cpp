/*
 * Makes the day's copy of the database file. It checks the target folder and that no transaction
 * is open, then copies the file through platform::copyFileReplacing and returns a BackupResult
 * with the kind, the target path and any error text.
 */
#include "session/Backup.h"

#include "platform/FileCopy.h"
#include "store/Database.h"

#include <QDir>
#include <QFileInfo>

namespace ferlo {

QString backupFileName(const QDate& day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(".pmdyedek");
}

BackupResult BackupDatabase(Database& db, const QString& programFolder, const QString& folder, const QDate& today)
{
    // "Yedek" is made on every call, whatever folder is the target, and the result of making it is
    // ignored.
    QDir().mkpath(QDir(programFolder).filePath(QStringLiteral("Yedek")));

    const QString target = QDir(folder.trimmed()).filePath(backupFileName(today));
    if (folder.trimmed().isEmpty() || !QFileInfo(folder.trimmed()).isDir())
        return {BackupResult::Kind::FolderMissing, target, QString()};
    // The check comes after the folder check, so a missing folder is reported first even during a
    // transaction.
    if (db.transaction().isActive())
        return {BackupResult::Kind::Failed, target, QStringLiteral("açık bir işlem varken yedek alınamaz")};

    // The day's earlier copy is replaced only by a complete one.
    QString error;
    if (!platform::copyFileReplacing(db.path(), target, &error))
        return {BackupResult::Kind::Failed, target, error};
    return {BackupResult::Kind::Done, target, QString()};
}

} // namespace ferlo
