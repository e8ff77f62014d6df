#pragma once

#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace ferlo {

class ListTab;
class Shell;

// Small commands that the account lists share: each list wires them to its
// own buttons and menu items.

// The desktop calculator: the command line of settings.ini [HSP] Program,
// the desktop's calculator when it is not set. A calculator that cannot be
// started is told.
void StartCalculator(Shell& shell);
inline const QString DefaultCalculator = QStringLiteral("gnome-calculator");
inline const QString CalculatorFailed = QStringLiteral("Hesap Makinesi Açılamadı.");

// "&Kolonları Sıfırla" of `list` asks the administrator password first;
// only a granted reset changes the columns (and is written at exit).
// A failure is reported with `tag`.
void GuardColumnReset(Shell& shell, ListTab& list, const QString& tag);

// The receipt switches in `menu`: "Tahsilat Makbuzu Yazdır" (settings.ini
// [mak] tm) and "Ödeme Makbuzu Yazdır" ([mak] om), each ticked exactly when
// its key is 1; a click writes 1 when it ticks the item, 0 when it clears it.
struct ReceiptSwitches {
    QAction* collection = nullptr;
    QAction* payment = nullptr;
};
ReceiptSwitches AddReceiptSwitches(Shell& shell, QMenu* menu);

// The search panel under a tool bar shown or hidden: `header` (which holds
// both) is the tool bar's height + 2 while the panel is hidden and the tool
// bar + the panel + 4 while it is shown; from the first height it goes to
// the second, from any other to the first. Nothing while the list it
// searches has no rows.
void ToggleSearchPanel(QWidget& header, const QWidget& toolBar, const QWidget& searchPanel, bool listHasRows);

} // namespace ferlo
