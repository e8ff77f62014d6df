#pragma once

#include <functional>

class QLineEdit;
class QObject;
class QWidget;

namespace ferlo {

class Shell;

// The boxes the on-screen keyboard "Klavye" writes into, in the order they
// were added: each gives its box while it applies (its window or panel is
// shown), null otherwise. `enter`, when given, is what Enter on the keyboard
// does for that box after closing it (the lock window's "Tamam"). A target
// goes with its `owner`.
void AddKeyboardTarget(QObject* owner, std::function<QLineEdit*()> box, std::function<void()> enter = {});

// Shows the keyboard without blocking over `parent`, made at its first use;
// its box starts from the applicable targets' text.
void ShowOnScreenKeyboard(Shell& shell, QWidget* parent);

} // namespace ferlo
