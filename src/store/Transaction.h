#pragma once

#include <functional>

namespace ferlo {

class Database;
namespace detail {
class PostingScope;
}

// The one transaction of the connection. It is started by the first write of
// a posting and ended by commit or rollback; a document and its payment
// share it. Nothing begins, commits or rolls it back by hand: a posting runs
// through runPosting (store/Posting.h), which owns all three.
//
// A rollback while a posting is running (a nested posting that failed) marks
// the transaction failed until the outermost posting ends: meanwhile every
// statement on the connection raises and nothing reaches the file, so code
// that swallowed the failure cannot go on writing outside a transaction.
class Transaction {
public:
    explicit Transaction(Database& db) : m_db(db) {}

    bool isActive() const { return m_active; }
    // A posting failed and the outermost posting has not ended yet.
    bool hasFailed() const { return m_failed; }

    // Called after every commit of a posting (the session announces it to
    // the open lists). Closing the connection commits without it.
    void setCommitListener(std::function<void()> listener) { m_committed = std::move(listener); }

    // Called with true as a posting's transaction is about to begin, before
    // it takes the write lock, and with false once it has ended, committed
    // or rolled back. The session stops the reads of its read connection
    // meanwhile: a read under way would keep the commit waiting. Must not
    // throw.
    void setWriteListener(std::function<void(bool writing)> listener) { m_writing = std::move(listener); }

    // Raises StoreError, naming `what`, when no transaction is open: for the
    // building blocks of a posting that must never write on their own.
    void require(const char* what) const;

    // Raises StoreError while the transaction is marked failed, naming the
    // refused `statement` when there is one. Every statement of the
    // connection passes here before it runs.
    void throwIfFailed(const char* statement = nullptr) const;

private:
    // Only a posting (and the connection, when it closes) begins and ends
    // the transaction.
    friend class detail::PostingScope;
    friend class Database;

    // Starts the transaction unless it is already open.
    void begin();
    // Commits when open; nothing otherwise.
    void commit();
    // Rolls back when open; nothing otherwise. Inside a posting it also
    // marks the transaction failed.
    void rollback() noexcept;

    Database& m_db;
    bool m_active = false;
    bool m_failed = false;
    int m_postings = 0; // runPosting calls on the stack
    std::function<void()> m_committed;
    std::function<void(bool)> m_writing;
};

namespace detail {

// One runPosting call's share of the transaction; see store/Posting.h.
class PostingScope {
public:
    // Joins the open transaction or begins one.
    explicit PostingScope(Transaction& tx);
    // The outermost posting clears the failed mark on its way out.
    ~PostingScope();
    PostingScope(const PostingScope&) = delete;
    PostingScope& operator=(const PostingScope&) = delete;

    // The posting returned normally: raises when a posting inside it failed
    // (its caller swallowed the error); otherwise the posting that began the
    // transaction commits it.
    void finish();
    // The posting raised: the whole transaction is rolled back.
    void fail() noexcept;

private:
    Transaction& m_tx;
    bool m_began;
};

} // namespace detail

} // namespace ferlo
