#pragma once

#include "store/CompanyFile.h"
#include "store/Database.h"
#include "store/Money.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <sqlcipher/sqlite3.h>
#include <thread>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace ferlo::test {

// An amount in lira and kuruş: tl(12, 50) is 12,50.
inline Money tl(std::int64_t whole, int hundredths = 0)
{
    return Money::fromParts(whole, hundredths);
}

// A fresh company file in a temporary program folder, as the first run
// makes it (administrator "admin"/"admin").
class CompanyFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_path = companyFilePath(m_home.path());
        m_db = CreateCompanyFile(m_path, {QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("Yönetici")});
    }

    Database& db() { return *m_db; }
    const QString& path() const { return m_path; }
    QString home() const { return m_home.path(); }

    // Closes and opens the file again, to see what was really written.
    void reopen()
    {
        m_db.reset();
        m_db = Database::open(m_path);
    }

    qint64 count(const char* sql)
    {
        return m_db->scalarInt(sql);
    }

    // The IDs of the rows `bound` selects, in the order they come.
    QList<qint64> selectedIds(const BoundSql& bound)
    {
        Query q = m_db->query(bound);
        QList<qint64> found;
        while (q.next())
            found << q.integer("ID");
        return found;
    }

    QTemporaryDir m_home;
    QString m_path;
    std::unique_ptr<Database> m_db;
};

// Another program holding the company file: a connection of its own that
// takes the write lock (BEGIN IMMEDIATE, or EXCLUSIVE to keep readers out
// too) until release(), or for a while on a thread of its own.
class FileLockHolder {
public:
    explicit FileLockHolder(const QString& path, const char* begin = "BEGIN IMMEDIATE")
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        const QByteArray& key = Database::companyKey();
        sqlite3_key(m_db, key.constData(), int(key.size()));
        held = sqlite3_exec(m_db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~FileLockHolder()
    {
        if (m_thread.joinable())
            m_thread.join();
        release();
        sqlite3_close_v2(m_db);
    }
    void release()
    {
        if (held)
            sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        held = false;
    }
    // Lets go of the lock after `milliseconds`, from another thread.
    void releaseAfter(int milliseconds)
    {
        m_thread = std::thread([this, milliseconds] {
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
            release();
        });
    }

    bool held = false;

private:
    sqlite3* m_db = nullptr;
    std::thread m_thread;
};

// Sets the busy timeout of the connections opened while it lives.
class BusyTimeout {
public:
    explicit BusyTimeout(int milliseconds) : m_old(Database::busyTimeout()) { Database::setBusyTimeout(milliseconds); }
    ~BusyTimeout() { Database::setBusyTimeout(m_old); }

private:
    int m_old;
};

// The lines of SQLite's EXPLAIN QUERY PLAN of `bound`, e.g.
// "SEARCH TABLE Data USING COVERING INDEX HizDataCari (CariID=?)".
inline QStringList queryPlan(Database& db, const BoundSql& bound)
{
    Query q = db.query(BoundSql{QStringLiteral("EXPLAIN QUERY PLAN ") + bound.sql, bound.params});
    QStringList lines;
    while (q.next())
        lines << q.text("detail");
    return lines;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace ferlo::test
