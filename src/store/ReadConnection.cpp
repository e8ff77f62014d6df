#include "store/ReadConnection.h"

#include "store/Database.h"
#include "store/StoreError.h"

#include <sqlcipher/sqlite3.h>

namespace ferlo {

namespace {

// How many virtual machine steps a read takes between two looks at its stop
// flag: a small fraction of a millisecond.
constexpr int StepsBetweenChecks = 1000;

int stopRequested(void* flag)
{
    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

} // namespace

ReadConnection::ReadConnection(std::unique_ptr<Database> db) : m_db(std::move(db)) {}

ReadConnection::~ReadConnection() = default;

std::unique_ptr<ReadConnection> ReadConnection::open(const QString& path)
{
    return std::unique_ptr<ReadConnection>(new ReadConnection(Database::openReadOnly(path)));
}

ReadRows ReadConnection::read(const BoundSql& statement, const std::atomic<bool>& stop)
{
    // A stop asked for before the statement starts: sqlite3_interrupt alone
    // would be forgotten when it starts, the flag is not.
    if (stop.load())
        throw StoreError(QStringLiteral("Okuma durduruldu."), SQLITE_INTERRUPT);
    sqlite3* handle = m_db->handle();
    sqlite3_progress_handler(handle, StepsBetweenChecks, stopRequested,
                             const_cast<void*>(static_cast<const void*>(&stop)));
    struct Unhook {
        sqlite3* handle;
        ~Unhook() { sqlite3_progress_handler(handle, 0, nullptr, nullptr); }
    } unhook{handle};

    ReadRows read;
    // The Query resets its statement when it ends, here or by an error:
    // nothing stays open after the read.
    Query q = m_db->query(statement);
    const int columns = q.columnCount();
    for (int c = 0; c < columns; ++c)
        read.columns << q.columnName(c);
    while (q.next()) {
        std::vector<QVariant> row(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row[size_t(c)] = q.value(c);
        read.rows.push_back(std::move(row));
    }
    return read;
}

void ReadConnection::interrupt()
{
    sqlite3_interrupt(m_db->handle());
}

} // namespace ferlo
