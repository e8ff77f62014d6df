#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;
class QObject;
class QPushButton;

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

// TFormKlavye: the touch keyboard. Its keys type into its own box, and every
// change of the box is copied into every applicable target box. It is a
// window of its parent, so that it stays usable over a modal parent (the
// lock window, the picker).
class TFormKlavye : public QWidget {
    Q_OBJECT
public:
    // What a key does.
    enum class Action { Type, AppendCapitalI, Backspace, Enter, Up, Down, Left, Right, Close, Nothing };
    struct Key {
        QString caption;
        Action action = Action::Nothing;
        QString text;     // the character typed (Type)
        double units = 1; // its width in grid units (the window width / 15)
    };
    // The five rows of keys, top to bottom.
    static const std::vector<std::vector<Key>>& rows();

    TFormKlavye(Shell& shell, QWidget* parent);

    QLineEdit* Edit1 = nullptr; // the keyboard's own box
    // The buttons in the order of rows(), row by row.
    const std::vector<QPushButton*>& keyButtons() const { return m_buttons; }
    // The first button with that caption; null when there is none.
    QPushButton* keyButton(const QString& caption) const;

    // Runs a key as its button does.
    void press(const Key& key);
    // The box from the applicable targets (the last one wins), caret at the
    // end, focus in the box.
    void takeTargetsText();

    static constexpr int FixedHeight = 365;
    static constexpr int MinimumWidth = 500;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Edit1Change();
    void enterKey();
    void placeKeys();
    void beep();

    Shell& m_shell;
    std::vector<QPushButton*> m_buttons;
};

// The keyboard made by ShowOnScreenKeyboard; null before its first use and
// after its parent took it along.
TFormKlavye* OnScreenKeyboard();

// Test hook: what a key's beep does in place of the system beep; none puts
// the system beep back.
void SetKeyboardBeep(std::function<void()> beep);

} // namespace ferlo
