#pragma once

#include <functional>

namespace ferlo {

class Database;

// The one transaction of the connection. It is started by the first write of
// a posting and ended by commit or rollback; a document and its payment
// share it. Code outside the store does not call begin/commit/rollback by
// hand: it runs its posting through runPosting (store/Posting.h).
class Transaction {
public:
    explicit Transaction(Database& db) : m_db(db) {}

    bool isActive() const { return m_active; }
    // Starts the transaction unless it is already open.
    void begin();
    // Commits when open; nothing otherwise.
    void commit();
    // Rolls back when open; nothing otherwise.
    void rollback() noexcept;

    // Called after every commit of a posting (the session announces it to
    // the open lists). Closing the connection commits without it.
    void setCommitListener(std::function<void()> listener) { m_committed = std::move(listener); }

private:
    Database& m_db;
    bool m_active = false;
    std::function<void()> m_committed;
};

} // namespace ferlo
