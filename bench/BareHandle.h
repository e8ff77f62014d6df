#pragma once

// What the benchmarks that compare the store with a bare SQLCipher handle
// share: the handle with its kept statements, and a synced copy of a
// generated company file.

#include "store/Database.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <sqlcipher/sqlite3.h>
#include <string>
#include <unistd.h>

namespace ferlo {

// A company file opened straight through the SQLite C API, keyed as the
// program keys it: the benchmarks measure the store against the same
// statements on it.
class BareHandle {
public:
    explicit BareHandle(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray& key = Database::companyKey();
        sqlite3_key(m_db, key.constData(), int(key.size()));
        sqlite3_exec(m_db, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    }
    ~BareHandle()
    {
        for (auto& [sql, stmt] : m_statements)
            sqlite3_finalize(stmt);
        sqlite3_close(m_db);
    }

    void exec(const char* sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

    // A kept prepared statement, reset and cleared for a new use.
    sqlite3_stmt* statement(const char* sql)
    {
        sqlite3_stmt*& stmt = m_statements[sql];
        if (!stmt)
            sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return stmt;
    }
    static int at(sqlite3_stmt* s, const char* name) { return sqlite3_bind_parameter_index(s, name); }
    static void text(sqlite3_stmt* s, const char* name, const QByteArray& value)
    {
        sqlite3_bind_text(s, at(s, name), value.constData(), int(value.size()), SQLITE_TRANSIENT);
    }
    static void integer(sqlite3_stmt* s, const char* name, sqlite3_int64 value)
    {
        sqlite3_bind_int64(s, at(s, name), value);
    }
    static void real(sqlite3_stmt* s, const char* name, double value) { sqlite3_bind_double(s, at(s, name), value); }
    static void run(sqlite3_stmt* s)
    {
        sqlite3_step(s);
        sqlite3_reset(s);
    }

protected:
    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_statements;
};

// A fresh copy of `generated` in `dir`, on disk before the clock runs:
// otherwise the first commit's sync writes the whole copy and the
// benchmark that runs first pays for it.
inline QString SyncedCopy(const QString& generated, const QTemporaryDir& dir)
{
    const QString copy = QDir(dir.path()).filePath(QStringLiteral("Pfm.pmd"));
    QFile::copy(generated, copy);
    QFile file(copy);
    if (file.open(QIODevice::ReadWrite))
        ::fsync(file.handle());
    return copy;
}

} // namespace ferlo
