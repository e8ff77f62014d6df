// The keypad window: its keys and the physical keys hand the till's key
// texts on, the enter key hides it, its size and place come from and go to
// settings.ini [FrmKP]; the split-payment window opens it on a click.

#include "quick_sale/TillFixture.h"

#include "quick_sale/windows/TFormKeyPad.h"
#include "quick_sale/windows/TFormParcaliOdeme.h"
#include "session/SettingsIni.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ferlo;
using ferlo::test::money;
using ferlo::test::qty;

namespace {

// Each test gets its own temporary home for settings.ini, a Till, and a keypad whose callback
// appends every text it hands on to applied.
class KeypadWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT stops the test early if the temporary directory could not be made, since ini
        // already uses its path.
        ASSERT_TRUE(home.isValid());
        keypad = std::make_unique<TFormKeyPad>(ini, till, [this](const QString& key) { applied << key; });
    }
    // Clears the modal handler so one test's handler never runs in the next test.
    void TearDown() override { SetModalHandler(nullptr); }

    // The -1 default marks a key the keypad has not written.
    int iniInt(const char* key) { return ini.ReadSettingInt(QStringLiteral("FrmKP"), QString::fromLatin1(key), -1); }
    void writeIni(int width, int height, int top, int left)
    {
        ini.WriteSettingInt(QStringLiteral("FrmKP"), QStringLiteral("Width"), width);
        ini.WriteSettingInt(QStringLiteral("FrmKP"), QStringLiteral("Height"), height);
        ini.WriteSettingInt(QStringLiteral("FrmKP"), QStringLiteral("Top"), top);
        ini.WriteSettingInt(QStringLiteral("FrmKP"), QStringLiteral("Left"), left);
    }
    // Delivered as the window system would: the result tells whether the
    // window took the key.
    bool send(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(type, key, modifiers);
        // True only when the keypad handled the event and left it accepted. An accepted
        // ShortcutOverride keeps application shortcuts from taking the key.
        return QApplication::sendEvent(keypad.get(), &event) && event.isAccepted();
    }

    // Left and top of the window's frame, and its size.
    QRect placed() const { return QRect(keypad->pos(), keypad->size()); }

    // Declaration order matters. home comes before ini, which is built from its path. keypad,
    // declared last, is destroyed first, before the ini and till it was built with.
    QTemporaryDir home;
    SettingsIni ini{home.path()};
    Till till;
    QStringList applied;
    std::unique_ptr<TFormKeyPad> keypad;
};

TEST_F(KeypadWindowTest, KeysHandOnTheirTextsAndTheCommaSetsTheFlagFirst)
{
    EXPECT_EQ(QStringLiteral("Numaratör"), keypad->windowTitle());
    struct Case {
        QPushButton* key;
        const char* caption;
        const char* text;
        bool commaPending;
    } cases[] = {
        {keypad->digitKeys[7], "7", "7", false},
        {keypad->digitKeys[0], "0", "0", false},
        {keypad->doubleZeroKey, "00", "00", false},
        {keypad->tripleZeroKey, "000", "000", false},
        {keypad->silKey, "Sil", "Sil", false},
        {keypad->commaKey, ",", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        applied.clear();
        // Resetting the flag in each case means only the comma case can be the one that sets it.
        till.keypad.commaPending = false;
        EXPECT_EQ(QString::fromUtf8(c.caption), c.key->text());
        // NoFocus buttons do not take the keyboard focus when clicked.
        EXPECT_EQ(Qt::NoFocus, c.key->focusPolicy());
        c.key->click();
        // The comma sets commaPending and then hands on an empty text.
        EXPECT_EQ(QStringList{QString::fromUtf8(c.text)}, applied);
        EXPECT_EQ(c.commaPending, till.keypad.commaPending);
    }

    // The enter key hands nothing on and hides the window.
    applied.clear();
    // The window is shown first so that Enter has something to hide.
    keypad->showKeypad();
    EXPECT_EQ(QStringLiteral("Enter"), keypad->enterKey->text());
    keypad->enterKey->click();
    EXPECT_FALSE(keypad->isVisible());
    EXPECT_TRUE(applied.isEmpty());
}

TEST_F(KeypadWindowTest, PhysicalKeysAreAllTakenAndActAsTheKeys)
{
    keypad->showKeypad();
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QStringList texts;
        bool commaPending;
    } cases[] = {
        {Qt::Key_5, Qt::NoModifier, {"5"}, false},
        {Qt::Key_9, Qt::KeypadModifier, {"9"}, false},
        {Qt::Key_Comma, Qt::NoModifier, {""}, true},
        {Qt::Key_Delete, Qt::NoModifier, {"Sil"}, false},
        {Qt::Key_A, Qt::NoModifier, {}, false},
        {Qt::Key_Backspace, Qt::NoModifier, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        applied.clear();
        till.keypad.commaPending = false;
        EXPECT_TRUE(send(QEvent::ShortcutOverride, c.key, c.modifiers)) << "no shortcut takes it";
        // Every key is accepted, even A and Backspace, which hand nothing on. The keys therefore
        // never reach the windows underneath.
        EXPECT_TRUE(send(QEvent::KeyPress, c.key, c.modifiers));
        EXPECT_EQ(c.texts, applied);
        EXPECT_EQ(c.commaPending, till.keypad.commaPending);
        EXPECT_TRUE(keypad->isVisible());
    }

    // Enter, Return, F2 and Tab press the enter key; Esc does so once released.
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_F2, Qt::Key_Tab}) {
        SCOPED_TRACE(key);
        keypad->showKeypad();
        EXPECT_TRUE(send(QEvent::KeyPress, key));
        EXPECT_FALSE(keypad->isVisible());
    }
    keypad->showKeypad();
    // Escape acts on its release, not its press. It then presses Enter, so the result is Accepted,
    // not QDialog's usual Rejected for Esc.
    EXPECT_TRUE(send(QEvent::KeyPress, Qt::Key_Escape));
    EXPECT_TRUE(keypad->isVisible()) << "not rejected on the press";
    send(QEvent::KeyRelease, Qt::Key_Escape);
    EXPECT_FALSE(keypad->isVisible());
    EXPECT_EQ(QDialog::Accepted, keypad->result());
}

TEST_F(KeypadWindowTest, GeometryComesFromSettingsWithinTheSizeLimitsAndTheKeysFillIt)
{
    keypad->showKeypad();
    // With no settings, the window is placed at 1,1 with size 260x370.
    EXPECT_EQ(QRect(1, 1, 260, 370), placed()) << "defaults without settings.ini";
    // Key width 260/3-6 = 80, height 370/6-6 = 55, rows 60 apart.
    EXPECT_EQ(QRect(5, 5, 80, 55), keypad->digitKeys[1]->geometry());
    // Key 8 is in column 1 and row 2: x = 5 + 85 = 90 and y = 5 + 2 × 60 = 125, where each column
    // step is the key width plus 5.
    EXPECT_EQ(QRect(90, 125, 80, 55), keypad->digitKeys[8]->geometry());
    // Key 0 spans two columns: 80 + 5 + 80 = 165 wide, on row 3 at y 185.
    EXPECT_EQ(QRect(5, 185, 165, 55), keypad->digitKeys[0]->geometry());
    EXPECT_EQ(QRect(175, 185, 80, 55), keypad->commaKey->geometry());
    EXPECT_EQ(QRect(133, 245, 123, 55), keypad->tripleZeroKey->geometry());
    // The enter key is on row 5: y = 5 + 5 × 60 = 305.
    EXPECT_EQ(QRect(133, 305, 123, 55), keypad->enterKey->geometry());
    keypad->hide();

    // Settings are clamped to width 260–550 and height 370–800. So 1000x100 gives 550x370, and
    // 100x2000 gives 260x800.
    struct Case {
        int width, height;
        QSize shown;
    } cases[] = {
        {400, 500, QSize(400, 500)},
        {1000, 100, QSize(550, 370)},
        {100, 2000, QSize(260, 800)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // Top 40 and Left 30 put the frame at the point (30, 40).
        writeIni(c.width, c.height, 40, 30);
        keypad->showKeypad();
        EXPECT_EQ(QRect(QPoint(30, 40), c.shown), placed());
        keypad->hide();
    }
    // Laid out again for the new size: 400x500 gives keys of 127x77.
    writeIni(400, 500, 40, 30);
    keypad->showKeypad();
    // With 400x500, keys are 400/3 - 6 = 127 wide and 500/6 - 6 = 77 high, and rows are 82 apart.
    // Row 5 therefore starts at 5 + 5 × 82 = 415.
    EXPECT_EQ(QRect(203, 415, 193, 77), keypad->enterKey->geometry());
}

TEST_F(KeypadWindowTest, HidingWritesTheGeometryAndBringsBackAKeypadLeftOnNoScreen)
{
    // Closed with the window's close button where it is.
    writeIni(300, 400, 40, 30);
    keypad->showKeypad();
    // Closing with the close button writes the geometry unchanged.
    keypad->close();
    EXPECT_EQ((std::vector<int>{300, 400, 40, 30}),
              (std::vector<int>{iniInt("Width"), iniInt("Height"), iniInt("Top"), iniInt("Left")}));

    // Last closed on a monitor that is no longer attached.
    writeIni(300, 400, 5000, -4000);
    // A frame at 5000, -4000 lies on no screen, so showing moves it to 0,0. Enter then writes that
    // new place.
    keypad->showKeypad();
    keypad->enterKey->click();
    EXPECT_EQ(QPoint(0, 0), keypad->pos());
    EXPECT_EQ((std::vector<int>{300, 400, 0, 0}),
              (std::vector<int>{iniInt("Width"), iniInt("Height"), iniInt("Top"), iniInt("Left")}));
}

TEST(KeypadOnScreenTest, AWindowIsOnAScreenWhenItOverlapsAnyOfThem)
{
    const QList<QRect> twoScreens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    struct Case {
        QRect frame;
        QList<QRect> screens;
        bool onScreen;
    } cases[] = {
        {QRect(1, 1, 260, 370), twoScreens, true},
        {QRect(2500, 500, 260, 370), twoScreens, true},      // on the second monitor
        {QRect(-100, -50, 260, 370), twoScreens, true},      // partly off the left and top edges
        {QRect(-300, 10, 260, 370), twoScreens, false},      // wholly left of the first
        {QRect(3210, 10, 260, 370), twoScreens, false},      // right of the second
        {QRect(2500, 1030, 260, 370), twoScreens, false},    // below the shorter second, right of the first
        {QRect(2500, 500, 260, 370), {QRect(0, 0, 1920, 1080)}, false}, // the second unplugged
        {QRect(1, 1, 260, 370), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.x());
        // LiesOnAScreen is true when the frame overlaps any screen rectangle. The case at
        // 2500,1030 starts below the second screen's last row, 1023, and to the right of the first
        // screen, so it is false. An empty screen list always gives false.
        EXPECT_EQ(c.onScreen, LiesOnAScreen(c.frame, c.screens));
    }
}

TEST_F(KeypadWindowTest, AClickInASplitBoxOpensAKeypadThatFillsThatBoxAndIsFreedAfterwards)
{
    // One line of 1 × 100 makes a basket total of 100 to split.
    TBasketLine line;
    line.StokNo = 1;
    line.Miktar = qty("1");
    line.BirimFiyat = money("100");
    till.basket.append(line);
    // Recomputes the basket totals so the split window has the 100 total to work from.
    RecomputeBasketTotals(till.basket);

    struct Case {
        bool cashBox;
        QStringList keys;
        const char* cash;
        const char* card;
    } cases[] = {
        {true, {"4"}, "4,00", "96,00"},
        {false, {"1", ",", "5"}, "98,50", "1,50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cashBox);
        QStringList errors;
        // The callback gathers any error texts; the test expects none.
        TFormParcaliOdeme dialog(ini, till, [&errors](const QString& e) { errors << e; });
        dialog.show();
        // Waiting until the dialog is active lets the click and focus events arrive as they do in
        // use.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        int keypads = 0;
        // The handler receives the dialog the click opens modally and stands in for the user: it
        // clicks the keys, then Enter, and returns the keypad's result.
        SetModalHandler([&](QDialog& d) {
            auto* kp = qobject_cast<TFormKeyPad*>(&d);
            EXPECT_NE(nullptr, kp);
            if (!kp)
                return int(QDialog::Rejected);
            // Counted while the keypad is open, as a child of the split dialog.
            keypads = int(dialog.findChildren<TFormKeyPad*>().size());
            kp->show();
            for (const QString& key : c.keys)
                (key == QLatin1String(",") ? kp->commaKey : kp->digitKeys[key.toInt()])->click();
            kp->enterKey->click();
            return kp->result();
        });
        // DBEdit31 is the cash box and DBEdit32 the card box. Typing 4 as cash leaves 96,00 on
        // card. Typing 1,5 as card leaves 98,50 as cash.
        QLineEdit* box = c.cashBox ? dialog.DBEdit31 : dialog.DBEdit32;
        QTest::mouseClick(box, Qt::LeftButton);
        // Clears the handler before anything else could open a modal dialog.
        SetModalHandler(nullptr);
        // The split window active again, as the window system tells the
        // box, keeps what the keypad typed.
        QFocusEvent reactivated(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        // FocusIn with ActiveWindowFocusReason simulates the split window becoming active again.
        QApplication::sendEvent(box, &reactivated);

        EXPECT_EQ(1, keypads);
        // No keypad child remains, so the keypad was freed after it closed.
        EXPECT_TRUE(dialog.findChildren<TFormKeyPad*>().isEmpty());
        EXPECT_EQ(QString::fromLatin1(c.cash), dialog.DBEdit31->text());
        EXPECT_EQ(QString::fromLatin1(c.card), dialog.DBEdit32->text());
        // The cursor ends up after the last character.
        EXPECT_EQ(box->text().size(), box->cursorPosition());
        EXPECT_TRUE(errors.isEmpty());
        // 260 is the default width, so the keypad wrote its default geometry on closing.
        EXPECT_EQ(260, iniInt("Width")) << "the keypad wrote its geometry when it closed";
    }
}

} // namespace
