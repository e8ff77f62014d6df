#pragma once

#include "store/Database.h"

#include <optional>
#include <type_traits>
#include <utility>

namespace ferlo {

// Runs a posting inside the one transaction and returns what it returns.
// When no transaction is open, it starts one and commits it after the
// posting; when one is already open (a payment booked inside its document's
// save), the posting joins it and the opener commits. Any exception rolls the
// whole transaction back and goes on to the caller, so a failed posting leaves
// the company file and its number sequences as they were.
//
// A nested posting that fails fails the outer one as well: until the
// outermost posting ends every statement raises, and the outermost posting
// raises even when its code swallowed the inner error and returned.
template <class Posting>
decltype(auto) runPosting(Database& db, Posting&& posting)
{
    detail::PostingScope scope(db.transaction());
    try {
        if constexpr (std::is_void_v<decltype(posting())>) {
            std::forward<Posting>(posting)();
            scope.finish();
        } else {
            auto result = std::forward<Posting>(posting)();
            scope.finish();
            return result;
        }
    } catch (...) {
        scope.fail();
        throw;
    }
}

// A posting that a window starts and its opener ends: the window's save
// runs its writes through run(), which begins the transaction and leaves it
// open; the opener commits after the window has closed. Until run() is
// called nothing is open, so what the window saves on its own before (a new
// stock card) commits by itself. A failure inside run() rolls the whole
// transaction back and goes on to the caller; so does an OpenerPosting that
// ends without commit().
class OpenerPosting {
public:
    explicit OpenerPosting(Database& db) : m_db(db) {}
    ~OpenerPosting()
    {
        if (m_scope)
            m_scope->fail();
    }
    OpenerPosting(const OpenerPosting&) = delete;
    OpenerPosting& operator=(const OpenerPosting&) = delete;

    // Runs `posting` inside the transaction, beginning it on the first call.
    template <class Posting>
    decltype(auto) run(Posting&& posting)
    {
        if (!m_scope)
            m_scope.emplace(m_db.transaction());
        try {
            return std::forward<Posting>(posting)();
        } catch (...) {
            m_scope->fail();
            m_scope.reset();
            throw;
        }
    }
    // Something was written and not yet committed or rolled back.
    bool isOpen() const { return m_scope.has_value(); }
    // Commits what run() wrote; nothing when it wrote nothing.
    void commit()
    {
        if (!m_scope)
            return;
        try {
            m_scope->finish();
        } catch (...) {
            m_scope->fail();
            m_scope.reset();
            throw;
        }
        m_scope.reset();
    }
    // Rolls back what run() wrote.
    void rollback() noexcept
    {
        if (m_scope) {
            m_scope->fail();
            m_scope.reset();
        }
    }

private:
    Database& m_db;
    std::optional<detail::PostingScope> m_scope;
};

} // namespace ferlo
