#pragma once

#include "store/Statement.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <memory>
#include <vector>

namespace ferlo {

class Database;

// Rows read on a ReadConnection: the statement's column names and, for each
// row, its values as Query::value gives them.
struct ReadRows {
    QStringList columns;
    std::vector<std::vector<QVariant>> rows;
};

// A second connection to the company file, read-only and keyed as the main
// one, for reads that may take long (a list's search) on a thread of their
// own. Each read steps its statement to the end and resets it before it
// returns: between reads the connection holds no read transaction, so it
// never keeps a posting of the main connection from committing.
class ReadConnection {
public:
    // Raises OpenError as Database::open does.
    static std::unique_ptr<ReadConnection> open(const QString& path);
    ~ReadConnection();
    ReadConnection(const ReadConnection&) = delete;
    ReadConnection& operator=(const ReadConnection&) = delete;

    // Every row of `statement` (a list's page carries its own limit). Stops
    // as soon as `stop` is set or interrupt() is called, raising a
    // StoreError whose isInterrupted() is true; other failures raise
    // StoreError too.
    ReadRows read(const BoundSql& statement, const std::atomic<bool>& stop);

    // Stops the read under way at once; nothing when none runs. Safe from
    // any thread while the connection is open.
    void interrupt();

private:
    explicit ReadConnection(std::unique_ptr<Database> db);

    std::unique_ptr<Database> m_db;
};

} // namespace ferlo
