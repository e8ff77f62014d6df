#pragma once

#include <QString>

namespace ferlo::platform {

// Copies `source` over `target` so that `target` is always either the old
// file or the whole new one: the copy is written beside it under a temporary
// name, checked for its size and renamed over it in one step. False (and
// *error says why) when anything failed; the old target is then untouched.
bool copyFileReplacing(const QString& source, const QString& target, QString* error = nullptr);

} // namespace ferlo::platform
