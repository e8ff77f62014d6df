#pragma once

#include <QString>
#include <stdexcept>

namespace ferlo {

// Every failure of the store: a statement that SQLite refused, a file that
// cannot be opened, a value that cannot be read. The message is readable by
// the user; `sqliteCode` is SQLite's result code where there is one (else 0).
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& message, int sqliteCode = 0)
        : std::runtime_error(message.toStdString()), m_code(sqliteCode) {}
    QString message() const { return QString::fromUtf8(what()); }
    int sqliteCode() const { return m_code; }
    // Another program held the company file for longer than the busy
    // timeout: trying again later may well succeed.
    bool isBusy() const;
    // The statement was stopped before its end (sqlite3_interrupt or a
    // progress handler): nothing failed, the work was given up.
    bool isInterrupted() const;

private:
    int m_code;
};

// Why a company file was refused. The file is left exactly as it was.
class OpenError : public StoreError {
public:
    enum class Reason {
        Missing,        // no file at that path
        Empty,          // a file of size 0
        NotReadable,    // the file could not be opened or keyed at all
        InUse,          // another program holds it (past the busy timeout)
        NotCompanyFile, // not SQLite, or a plain SQLite file of another program
        OtherKey,       // an encrypted file keyed with another key
        Damaged,        // a company file whose pages do not hold together
        AlreadyExists,  // a new file was asked for where one exists
        CannotCreate,   // the new file or its folder could not be made
    };
    OpenError(Reason reason, const QString& message, int sqliteCode = 0)
        : StoreError(message, sqliteCode), m_reason(reason) {}
    Reason reason() const { return m_reason; }

    // A new company file asked for where one is already.
    static OpenError alreadyExists(const QString& path);

private:
    Reason m_reason;
};

} // namespace ferlo
