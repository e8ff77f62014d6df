#pragma once

#include "store/Database.h"

#include <type_traits>
#include <utility>

namespace ferlo {

// Runs a posting inside the one transaction and returns what it returns.
// When no transaction is open, it starts one and commits it after the
// posting; when one is already open (a payment booked inside its document's
// save), the posting joins it and the opener commits. Any exception rolls the
// whole transaction back and goes on to the caller, so a failed posting leaves
// the company file and its number sequences as they were.
template <class Posting>
decltype(auto) runPosting(Database& db, Posting&& posting)
{
    Transaction& tx = db.transaction();
    const bool outermost = !tx.isActive();
    tx.begin();
    try {
        if constexpr (std::is_void_v<decltype(posting())>) {
            std::forward<Posting>(posting)();
            if (outermost)
                tx.commit();
        } else {
            auto result = std::forward<Posting>(posting)();
            if (outermost)
                tx.commit();
            return result;
        }
    } catch (...) {
        tx.rollback();
        throw;
    }
}

} // namespace ferlo
