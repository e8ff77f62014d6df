#pragma once

#include "store/Statement.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>

struct sqlite3;

namespace ferlo {

// The one connection to the company file. It keys the file with the fixed
// company-file key before any statement, keeps every prepared statement for
// reuse and owns the one transaction.
class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing company file. Refuses (OpenError, file untouched) a
    // missing file, a file of size 0, and a file that cannot be read with the
    // fixed key: a plain SQLite file, another program's file, a file keyed
    // with another key, or anything that is not SQLite at all.
    static std::unique_ptr<Database> open(const QString& path);

    // Opens an existing company file read-only, keyed and checked as open()
    // does: the connection of the reads that run beside the main one (see
    // ReadConnection). Nothing can be written on it.
    static std::unique_ptr<Database> openReadOnly(const QString& path);

    // Creates a new, empty, keyed file (its folder too). Refuses a path where
    // a file already exists.
    static std::unique_ptr<Database> create(const QString& path);

    // A statement for this SQL text with named parameters (":ID"). The
    // prepared statement is kept and reused by every later call with the
    // same text; see Query.
    Query query(const char* sql);
    Query query(const QString& sql);
    // The statement of `bound` with its parameters bound.
    Query query(const BoundSql& bound);

    // Runs SQL without parameters (schema statements, PRAGMAs). Never for
    // SQL that holds typed text.
    void exec(const char* sql);

    // The single value of the first row of a parameterless statement, e.g.
    // "PRAGMA user_version"; 0 when there is no row.
    qint64 scalarInt(const char* sql);
    QString scalarText(const char* sql);

    Transaction& transaction() { return m_transaction; }

    qint64 lastInsertId() const;
    int changes() const;

    // Asked of the file itself, never decided from error texts.
    bool tableExists(const QString& table);
    bool columnExists(const QString& table, const QString& column);

    // Ends the open transaction by committing it (closing the program keeps
    // what was written) and closes the file. The destructor instead rolls an
    // open transaction back: an object destroyed by an error must not commit
    // half a posting.
    void close();

    const QString& path() const { return m_path; }
    sqlite3* handle() const { return m_db; }

    // The SQLCipher version of the linked library ("PRAGMA cipher_version"),
    // empty when the library cannot key files.
    static QString cipherVersion();

    // The fixed key of every company file.
    static const QByteArray& companyKey();

    // How long a statement, the start of a posting or its commit waits for
    // another program that holds the company file before it fails as busy.
    // Applies to the connections opened afterwards (tests shorten it).
    static constexpr int DefaultBusyTimeoutMs = 5000;
    static void setBusyTimeout(int milliseconds);
    static int busyTimeout();

private:
    friend class Query;
    friend class Transaction;
    Database(sqlite3* db, const QString& path);
    static std::unique_ptr<Database> openExisting(const QString& path, bool readOnly);

    Query query(const QByteArray& sql);
    detail::PreparedStatement* cached(const QByteArray& sql);
    [[noreturn]] void fail(int rc, const QString& what) const;

    sqlite3* m_db = nullptr;
    QString m_path;
    Transaction m_transaction;
    QHash<QByteArray, detail::PreparedStatement*> m_statements;
};

} // namespace ferlo
