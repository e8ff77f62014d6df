#pragma once

#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace ferlo {

// Every message box of the program goes through ShowMessage and every modal
// window through ExecModal, so that tests answer them without a person and
// assert on their exact texts.

enum class MessageKind { Information, Warning, Confirmation, Error };

// A modal message box: OK, or OK and Cancel for a confirmation (and for a
// warning asked with `withCancel`). True when the answer was OK.
bool ShowMessage(MessageKind kind, const QString& text, QWidget* parent = nullptr, bool withCancel = false);

inline void Information(const QString& text, QWidget* parent = nullptr) { ShowMessage(MessageKind::Information, text, parent); }
inline void Warning(const QString& text, QWidget* parent = nullptr) { ShowMessage(MessageKind::Warning, text, parent); }
inline void ErrorBox(const QString& text, QWidget* parent = nullptr) { ShowMessage(MessageKind::Error, text, parent); }
inline bool Confirm(const QString& text, QWidget* parent = nullptr) { return ShowMessage(MessageKind::Confirmation, text, parent); }
// A warning with OK and Cancel ("Cari Silinecek ?"); true for OK.
inline bool WarningOkCancel(const QString& text, QWidget* parent = nullptr)
{
    return ShowMessage(MessageKind::Warning, text, parent, true);
}

// Puts `window` in the middle of its parent's window, or of the screen
// while the parent is not shown (message boxes and modal windows do this by
// themselves when they show).
void CentreOnParent(QWidget& window);

// Shows `dialog` modally and returns its result code.
int ExecModal(QDialog& dialog);

// A one-line input box (masked for passwords). Nothing when cancelled.
std::optional<QString> AskText(const QString& caption, const QString& prompt, bool masked, QWidget* parent = nullptr);

// The guard of every search box. An apostrophe is refused with "Uyumsuz."
// (true: the box is to be emptied).
bool RejectQuoteInSearchText(const QString& text, QWidget* parent = nullptr);
// An apostrophe, or a text longer than MaxSearchText characters (silently);
// true when the box is to be emptied.
inline constexpr int MaxSearchText = 180;
inline bool SearchTextRefused(const QString& text, QWidget* parent = nullptr)
{
    return RejectQuoteInSearchText(text, parent) || text.size() > MaxSearchText;
}

// Test hooks: while set, they answer in place of a person. The message
// handler returns the answer (OK = true); the modal handler drives the
// dialog (fills boxes, clicks buttons) and returns its result code.
using MessageHandler = std::function<bool(MessageKind, const QString&)>;
using ModalHandler = std::function<int(QDialog&)>;
void SetMessageHandler(MessageHandler handler);
void SetModalHandler(ModalHandler handler);

} // namespace ferlo
