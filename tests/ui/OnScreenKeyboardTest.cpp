// The on-screen keyboard: what each key types, the boxes it writes into,
// its beep and the warning-sound switch, its remembered place and the keys
// that close it.

#include "app/MainWindowFixture.h"

#include "session/Session.h"
#include "ui/OnScreenKeyboard.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ferlo;
using namespace ferlo::test;

namespace {

// A window with a box that the keyboard writes into while it is shown.
struct TargetWindow {
    // Builds a window holding one line edit and registers it as a keyboard target. The lambda
    // returns the box only while the window is visible, so a hidden window yields null, and the
    // tests expect such a box to be left untouched.
    explicit TargetWindow(const QString& text, QLineEdit::EchoMode echo = QLineEdit::Normal)
        : window(std::make_unique<QWidget>())
    {
        // The box is parented to the window, so it is deleted along with the window held by the
        // unique_ptr; box is only a non-owning pointer.
        box = new QLineEdit(text, window.get());
        box->setEchoMode(echo);
        (new QVBoxLayout(window.get()))->addWidget(box);
        QWidget* w = window.get();
        // Captures copies of the window and box pointers rather than this, so the lambda does not
        // depend on where the TargetWindow object itself lives.
        AddKeyboardTarget(w, [w, b = box]() { return w->isVisible() ? b : nullptr; });
    }
    std::unique_ptr<QWidget> window;
    QLineEdit* box = nullptr;
};

// Each test starts the main window, logged in as admin on a fresh company file, and counts beeps
// through a hook instead of playing sound.
class Keyboard : public Startup {
protected:
    void SetUp() override
    {
        Startup::SetUp();
        makeCompanyFile();
        logIn("admin", "admin");
        main = start();
        // A fatal failure inside SetUp makes gtest skip the test body, so no test runs against a
        // window that failed to start.
        ASSERT_TRUE(started);
        SetKeyboardBeep([this] { ++beeps; });
    }
    void TearDown() override
    {
        // Clears the hook before the fixture goes away, since its lambda captures this.
        SetKeyboardBeep(nullptr);
        // Deletes the keyboard window before the base fixture tears down; deleting null does
        // nothing if no keyboard was opened.
        delete OnScreenKeyboard();
        Startup::TearDown();
    }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void.
    TFormKlavye& open(QWidget* parent = nullptr)
    {
        ShowOnScreenKeyboard(*main, parent);
        TFormKlavye* keyboard = OnScreenKeyboard();
        EXPECT_TRUE(keyboard && keyboard->isVisible());
        return *keyboard;
    }

    // Clicks each captioned key in turn. An ASSERT here returns only from this helper at the first
    // missing caption and prints that caption.
    static void press(TFormKlavye& keyboard, const QStringList& captions)
    {
        for (const QString& caption : captions) {
            QPushButton* key = keyboard.keyButton(caption);
            ASSERT_TRUE(key) << caption.toStdString();
            QTest::mouseClick(key, Qt::LeftButton);
        }
    }

    // Settings reached through the main window's session; tests change the sound and position keys
    // here.
    SettingsIni& ini() { return main->session().ini(); }

    std::unique_ptr<TForm1> main;
    int beeps = 0;
};

TEST_F(Keyboard, EachKeyTypesWhatATurkishQKeyboardTypesIntoTheBoxAndItsTarget)
{
    // The empty target is shown before the keyboard opens, so it is a visible target when the
    // keyboard looks for one.
    TargetWindow target{QString()};
    target.window->show();
    TFormKlavye& keyboard = open();
    struct Case {
        QStringList keys;
        QString text;
    };
    // Letter keys type lowercase, so "I" gives a dotless ı. The arrows move the caret: in A B ← C
    // the caret steps back one place, so C lands between a and b, giving "acb"; ↑ jumps to the
    // start, giving "cab".
    const std::vector<Case> cases = {
        {{"\"", "1", "2", "9", "0"}, "\"1290"},
        {{"*", "-", ",", ".", "@"}, "*-,.@"},
        {{"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "Ğ", "Ü"}, "qwertyuıopğü"},
        {{"A", "S", "D", "F", "G", "H", "J", "K", "L", "Ş"}, "asdfghjklş"},
        {{"Z", "X", "C", "V", "B", "N", "M", "Ö", "Ç"}, "zxcvbnmöç"},
        {{"I"}, "ı"},
        {{"İ"}, "İ"},
        {{"A", "Boşluk", "B"}, "a b"},
        {{"A", "B", "<"}, "a"},
        {{"<"}, ""},
        {{"Tab", "Caps", "^"}, ""},
        {{"A", "B", "←", "C"}, "acb"},
        {{"A", "B", "↑", "C"}, "cab"},
        {{"A", "B", "←", "←", "→", "↓", "C"}, "abc"},
        {{"A", "B", "←", "<"}, "b"},
        // The capital dotted I goes to the end wherever the caret is.
        {{"A", "B", "←", "İ", "C"}, "abİc"},
    };
    for (const Case& c : cases) {
        // Only the keyboard's box is cleared, yet the target matches each time, so the target
        // takes the whole text rather than accumulating it.
        keyboard.Edit1->clear();
        press(keyboard, c.keys);
        EXPECT_EQ(c.text, keyboard.Edit1->text()) << c.keys.join(' ').toStdString();
        EXPECT_EQ(c.text, target.box->text()) << c.keys.join(' ').toStdString();
    }
    // Both "^" keys do nothing.
    int carets = 0;
    // keyButton takes one caption, so every button is scanned to reach both keys that share the
    // "^" text.
    for (QPushButton* key : keyboard.keyButtons())
        if (key->text() == "^") {
            ++carets;
            QTest::mouseClick(key, Qt::LeftButton);
        }
    EXPECT_EQ(2, carets);
    EXPECT_EQ("abİc", keyboard.Edit1->text());
}

TEST_F(Keyboard, FiveRowsOnAGridOfFifteenUnitsAtLeast500Wide)
{
    TFormKlavye& keyboard = open();
    // The layout is a static table: every row's key widths, in units, add up to 15.
    ASSERT_EQ(5u, TFormKlavye::rows().size());
    for (const auto& row : TFormKlavye::rows()) {
        double units = 0;
        for (const TFormKlavye::Key& key : row)
            units += key.units;
        EXPECT_DOUBLE_EQ(15, units);
    }
    EXPECT_EQ(QSize(1210, 365), keyboard.size());
    // A row's keys side by side with 5-pixel gaps, inside the window; the
    // backspace twice as wide as a digit with its gap.
    auto key = [&](const char* caption) { return keyboard.keyButton(caption)->geometry(); };
    // QRect::right() is inclusive, so left minus right minus 1 is the gap in pixels.
    EXPECT_EQ(5, key("2").left() - key("1").right() - 1);
    // One unit is 1210 / 15 ≈ 80.67 pixels; less the 5-pixel gap, that is ≈ 75.67. The tolerance
    // of 1 absorbs rounding.
    EXPECT_NEAR(1210 / 15.0 - 5, key("1").width(), 1);
    EXPECT_NEAR(2 * 1210 / 15.0 - 5, key("<").width(), 1);
    EXPECT_LE(key("<").right(), 1210);
    EXPECT_LT(key("1").bottom(), key("Q").top());
    EXPECT_LT(key("Z").bottom(), key("Kapat").top());
    EXPECT_LE(key("Kapat").bottom(), 365);
    EXPECT_LT(keyboard.Edit1->geometry().bottom(), key("1").top());

    // Asking for 400×200 gives 500×365: the width is held at 500 or more and the height stays
    // fixed, so a digit becomes ≈ 33.33 − 5 ≈ 28.33 wide.
    keyboard.resize(400, 200);
    EXPECT_EQ(QSize(500, 365), keyboard.size());
    EXPECT_NEAR(500 / 15.0 - 5, key("1").width(), 1);
}

TEST_F(Keyboard, WritesIntoEveryApplicableTargetInOrderAndStartsFromTheLast)
{
    TargetWindow first("ilk");
    TargetWindow hidden("gizli");
    auto last = std::make_unique<TargetWindow>("son");
    first.window->show();
    last->window->show();

    TFormKlavye& keyboard = open();
    // The middle target is hidden, so the last visible one, "son", fills the box, with the caret
    // at its end, position 3.
    EXPECT_EQ("son", keyboard.Edit1->text()) << "the last applicable target wins";
    EXPECT_EQ(3, keyboard.Edit1->cursorPosition());
    EXPECT_EQ("son", first.box->text()) << "and is copied into the others";
    press(keyboard, {"A"});
    EXPECT_EQ("sona", first.box->text());
    EXPECT_EQ("sona", last->box->text());
    EXPECT_EQ("gizli", hidden.box->text()) << "a hidden box is no target";

    // A target goes with its window; the box restarts at every showing.
    last.reset();
    // Destroying last's window removes its target; the reopened box then starts from first's new
    // text.
    keyboard.close();
    first.box->setText("yeni");
    open();
    EXPECT_EQ("yeni", keyboard.Edit1->text());
    press(keyboard, {"B"});
    EXPECT_EQ("yenib", first.box->text());
    EXPECT_EQ("gizli", hidden.box->text());

    // A password stays masked on the keyboard too.
    keyboard.close();
    TargetWindow password("", QLineEdit::Password);
    password.window->show();
    open();
    EXPECT_EQ(QLineEdit::Password, keyboard.Edit1->echoMode());
    // messages, from the fixture, must stay empty, so opening over a password box raises no
    // message.
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(Keyboard, BeepsForEveryKeyThatActsUnlessTheWarningSoundIsOff)
{
    TFormKlavye& keyboard = open();
    const QStringList acting = {"A", "1", "İ", "<", "←", "Boşluk", "Enter"};
    const QStringList idle = {"Tab", "Caps", "^"};

    press(keyboard, acting);
    press(keyboard, idle);
    // The idle keys add no beep, so the count equals the seven acting keys.
    EXPECT_EQ(acting.size(), beeps);

    // The change takes effect without reopening the keyboard; writing 0 restores the beep.
    ini().WriteSettingInt("HS", "i", 1); // "İkaz Sesi Kapalı"
    beeps = 0;
    press(keyboard, acting);
    EXPECT_EQ(0, beeps);

    ini().WriteSettingInt("HS", "i", 0);
    press(keyboard, {"A"});
    EXPECT_EQ(1, beeps);
}

TEST_F(Keyboard, RemembersItsPlaceAndWidthWhenItClosesOrHides)
{
    TFormKlavye& keyboard = open();
    EXPECT_EQ(QPoint(0, 0), keyboard.pos()) << "defaults 0, 0, 1210";
    EXPECT_EQ(1210, keyboard.width());

    keyboard.move(40, 30);
    keyboard.resize(800, 365);
    // Closing saves top, left and width. The −1 defaults in the reads tell a missing value from a
    // saved one.
    press(keyboard, {"Kapat"});
    EXPECT_FALSE(keyboard.isVisible());
    EXPECT_EQ(30, ini().ReadSettingInt("KLV", "Top", -1));
    EXPECT_EQ(40, ini().ReadSettingInt("KLV", "Left", -1));
    EXPECT_EQ(800, ini().ReadSettingInt("KLV", "Width", -1));

    open();
    EXPECT_EQ(QPoint(40, 30), keyboard.pos());
    EXPECT_EQ(800, keyboard.width());
    keyboard.move(50, 60);
    // Hiding saves the position too, not only closing.
    keyboard.hide();
    EXPECT_EQ(60, ini().ReadSettingInt("KLV", "Top", -1));
    EXPECT_EQ(50, ini().ReadSettingInt("KLV", "Left", -1));

    // A saved width below the minimum is raised to 500 on the next open.
    ini().WriteSettingInt("KLV", "Width", 300);
    open();
    EXPECT_EQ(500, keyboard.width()) << "never narrower than 500";
}

TEST_F(Keyboard, EscOnItsReleaseAndF2CloseEnterSelectsTheText)
{
    TFormKlavye& keyboard = open();
    // Escape acts on its release, so the keyboard is still shown after the press.
    QTest::keyPress(keyboard.Edit1, Qt::Key_Escape);
    EXPECT_TRUE(keyboard.isVisible()) << "not on the press";
    QTest::keyRelease(keyboard.Edit1, Qt::Key_Escape);
    EXPECT_FALSE(keyboard.isVisible());

    open();
    QTest::keyClick(keyboard.Edit1, Qt::Key_F2);
    EXPECT_FALSE(keyboard.isVisible());

    // Without a target of its own, Enter selects the text and stays.
    open();
    press(keyboard, {"A", "B"});
    // Enter selects the whole text, "ab", and leaves the keyboard open.
    QTest::keyClick(keyboard.Edit1, Qt::Key_Return);
    EXPECT_TRUE(keyboard.isVisible());
    EXPECT_EQ("ab", keyboard.Edit1->selectedText());
}

} // namespace
