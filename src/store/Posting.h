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

} // namespace ferlo
