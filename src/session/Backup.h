#pragma once

#include <QDate>
#include <QString>

namespace ferlo {

class Database;

// The outcome of one backup, for the window to announce.
struct BackupResult {
    enum class Kind {
        Done,          // copied: "Yedekleme Başarılı." (or the pop-up when automatic)
        FolderMissing, // the target folder does not exist: nothing copied
        Failed,        // the copy failed: "Yedekleme Yapılamadı!"; an earlier copy of the day is kept
    };
    Kind kind;
    QString targetPath; // the file written (Done) or that would have been
    QString detail;     // what went wrong, for the error report
};

// The name of the day's copy: "dd.MM.yyyy.pmdyedek" (05.03.2024.pmdyedek).
QString backupFileName(const QDate& day);

// Copies the company file, byte for byte, into `folder` under the day's
// name. Makes "Yedek" in the program folder when it is missing. The copy is
// written under a temporary name and renamed over the day's earlier copy
// only when it is complete, and only while no transaction is open (an open
// transaction is a failure: the file on disk would be half a posting).
BackupResult BackupDatabase(Database& db, const QString& programFolder, const QString& folder, const QDate& today);

} // namespace ferlo
