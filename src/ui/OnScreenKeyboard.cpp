#include "ui/OnScreenKeyboard.h"

namespace ferlo {

// Placeholder until the keyboard is built.
void AddKeyboardTarget(QObject*, std::function<QLineEdit*()>, std::function<void()>) {}

void ShowOnScreenKeyboard(Shell&, QWidget*) {}

} // namespace ferlo
