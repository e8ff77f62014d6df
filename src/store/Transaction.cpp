#include "store/Transaction.h"

#include "store/Database.h"

namespace ferlo {

void Transaction::begin()
{
    if (m_active)
        return;
    // Deferred: the write lock is taken by the first write. (IMMEDIATE would
    // also fix a new file's layout at once, before the creation of a company
    // file could set auto_vacuum.) One program works on the file at a time.
    m_db.exec("BEGIN");
    m_active = true;
}

void Transaction::commit()
{
    if (!m_active)
        return;
    m_db.exec("COMMIT");
    m_active = false;
    if (m_committed)
        m_committed();
}

void Transaction::rollback() noexcept
{
    if (!m_active)
        return;
    m_active = false;
    try {
        m_db.exec("ROLLBACK");
    } catch (...) {
        // SQLite may already have rolled back by itself (a full disk, an
        // I/O error); there is nothing further to undo.
    }
}

} // namespace ferlo
