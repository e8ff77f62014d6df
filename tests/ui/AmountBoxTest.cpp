// The amount box of the voucher windows (guard, formats, key rules) and the
// long-description editor.

#include "TestSupport.h"

#include "ui/AmountBox.h"
#include "ui/DescriptionEditor.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace ferlo;

// Each case puts a text in a plain line edit, runs the guard with a currency text, and checks what
// text remains.
TEST(AmountGuard, EmptiesTextsThatCannotBeAnAmount)
{
    // text is what the box holds, currency is passed to the guard, and left is the expected
    // result; an empty left means the box was emptied.
    struct Case {
        const char* text;
        const char* currency;
        const char* left;
    };
    const Case cases[] = {
        {"12a", "₺", ""},
        {"12,5", "₺", "12,5"},
        {"12,", "₺", "12,"},
        {"1.2x", "₺", "1.2x"},          // a full stop passes whatever else is there
        {"1.234,50 ₺", "₺", "1.234,50 ₺"},
        {"12,50 TL", "TL", "12,50 TL"},
        {"12,50 TL", "", ""},           // no currency text: nothing contains it
        {"abc", "", ""},
        {",", "₺", ""},
        {"", "₺", ""},
    };
    // A fresh QLineEdit for each case, so nothing carries over from one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QLineEdit box;
        box.setText(QString::fromUtf8(c.text));
        ClearInvalidAmountText(box, QString::fromUtf8(c.currency));
        EXPECT_EQ(QString::fromUtf8(c.left), box.text());
    }
}

namespace {

// An amount box on a shown, active window, with a second box to move the
// focus to.
class AmountBoxWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window owns the layout and both boxes through parenting, so they are destroyed with
        // the fixture.
        auto* layout = new QVBoxLayout(&window);
        box = new AmountBox(&window);
        // The currency text shown after the amount whenever the box has no focus.
        box->setCurrency(QStringLiteral("₺"));
        other = new QLineEdit(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        // Focus changes only take effect in an active window, so SetUp waits for activation and
        // aborts the test if it does not happen.
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // processEvents delivers the focus change, so the box has switched format before the next
    // check.
    void focus(QWidget* w)
    {
        w->setFocus();
        QApplication::processEvents();
    }

    QWidget window;
    AmountBox* box = nullptr;
    QLineEdit* other = nullptr;
};

} // namespace

TEST_F(AmountBoxWindow, ShowsTheEditFormatWhileFocusedAndTheCurrencyOtherwise)
{
    // Focus is moved away first, so setValue shows the display format: full stops for thousands, a
    // comma for decimals, and the currency after a space.
    focus(other);
    box->setValue(Money::fromParts(1234, 50));
    EXPECT_EQ(QStringLiteral("1.234,50 ₺"), box->text());
    focus(box);
    // The edit format drops the grouping, the currency and trailing zeros: 1234,50 becomes
    // "1234,5".
    EXPECT_EQ(QStringLiteral("1234,5"), box->text());
    // End, then Backspace, removes the "5" and leaves "1234,"; typing "75" gives 1234,75.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, "75");
    EXPECT_EQ(std::optional<Money>(Money::fromParts(1234, 75)), box->value());
    focus(other);
    EXPECT_EQ(QStringLiteral("1.234,75 ₺"), box->text());
    EXPECT_EQ(std::optional<Money>(Money::fromParts(1234, 75)), box->value()) << "formatting keeps the value";

    focus(box);
    // Selecting all and deleting leaves an empty box, which holds no value rather than zero.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(std::nullopt, box->value());
    focus(other);
    EXPECT_TRUE(box->text().isEmpty()) << "an empty box stays empty";

    // A whole amount has no comma, and 0,05 keeps its leading zero decimal.
    EXPECT_EQ(QStringLiteral("12"), AmountBox::editText(Money::fromParts(12, 0)));
    EXPECT_EQ(QStringLiteral("0,05"), AmountBox::editText(Money::fromParts(0, 5)));
}

// Typing into a box that shows a value replaces it, however the box got the
// focus: "500" into a box showing 0 is 500, not 5000.
TEST_F(AmountBoxWindow, TypingReplacesTheShownValueWhateverBroughtTheFocus)
{
    struct Case {
        const char* how;
        std::function<void(AmountBox*)> reach;
    };
    // Three ways of reaching the box: Shift+Tab from other, which sits after the box in the
    // layout; a click near its left edge; and a click near its right edge followed by Ctrl+A.
    const Case cases[] = {
        {"Tab", [](AmountBox* b) { QTest::keyClick(b->window()->focusWidget(), Qt::Key_Tab, Qt::ShiftModifier); }},
        {"a click", [](AmountBox* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(2, b->height() / 2)); }},
        {"a click, then Ctrl+A",
         [](AmountBox* b) {
             QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() - 2, b->height() / 2));
             QApplication::processEvents();
             // Clears any selection the click made, so the Ctrl+A that follows is what selects the
             // text.
             b->deselect();
             QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        focus(other);
        // The default Money is zero, shown as "0,00 ₺" while the box is unfocused.
        box->setValue(Money());
        EXPECT_EQ(QStringLiteral("0,00 ₺"), box->text());
        c.reach(box);
        QApplication::processEvents();
        // ASSERT stops the test when a way of reaching the box fails to focus it, because the
        // typing would then go elsewhere.
        ASSERT_TRUE(box->hasFocus());
        // If the shown "0" were kept, typing "500" could give 5000; the expected value is exactly
        // 500.
        QTest::keyClicks(box, "500");
        EXPECT_EQ(std::optional<Money>(Money::fromParts(500, 0)), box->value());
    }
}

// A text in the box, typed or set from outside (a shown amount with its
// currency), is read digit by digit with the Turkish separators; the box holds
// no value for a text that is no amount or lies beyond the largest amount.
TEST_F(AmountBoxWindow, ReadsItsTextExactlyWithTurkishSeparators)
{
    // The box keeps the focus for every case, so each text set below is read as set, or emptied by
    // the guard.
    focus(box);
    struct Case {
        const char* text;
        // Units are ten-thousandths: "1.234,56" is 1234.56 × 10000 = 12345600.
        std::optional<std::int64_t> units; // nothing: no value
        const char* left;                  // the text the guard leaves
    };
    // 0,00015 is 1.5 units and 0,00025 is 2.5 units, and both round to the even count 2. MaxUnits
    // is 549755813887.9999 × 10000. "549755813887,99995" rounds up past it, so the box has no
    // value, and the guard empties the text because it has no full stop.
    const Case cases[] = {
        {"1.234,56 ₺", 12345600, "1.234,56 ₺"},
        {"1.234.567,8", 12345678000, "1.234.567,8"},
        {"-0,50", -5000, "-0,50"},
        {",5", 5000, ",5"},
        {"0,00015", 2, "0,00015"},     // a half of 1/10000 goes to the even count,
        {"0,00025", 2, "0,00025"},     // where a binary 0.00025 would give 3
        {"549.755.813.887,9999", Money::MaxUnits, "549.755.813.887,9999"},
        {"549.755.813.887,99 ₺", Money::MaxUnits - 99, "549.755.813.887,99 ₺"},
        {"549755813887,99995", std::nullopt, ""}, // rounds up to 2^39: no amount, emptied
        {"549.755.813.888", std::nullopt, "549.755.813.888"},
        {"1..2", std::nullopt, "1..2"},  // a full stop passes the guard
        {"1,2,3", std::nullopt, ""},
        {"٣", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        box->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(QString::fromUtf8(c.left), box->text());
        // Cases with no units expect the box to hold no value at all.
        EXPECT_EQ(c.units ? std::optional<Money>(Money::fromUnits(*c.units)) : std::nullopt, box->value());
    }

    box->clear();
    // 12,34567 is 123456.7 units, which rounds to 123457.
    QTest::keyClicks(box, "12,34567");
    EXPECT_EQ(std::optional<Money>(Money::fromUnits(123457)), box->value()) << "typed decimals beyond four round";
}

TEST_F(AmountBoxWindow, LetsOnlyDigitsOneCommaBackspaceAndEscapeThrough)
{
    focus(box);
    // Only digits and the first comma enter, so "1a2-3,4.5,6 e" gives "123,456".
    QTest::keyClicks(box, "1a2-3,4.5,6 e");
    EXPECT_EQ(QStringLiteral("123,456"), box->text()) << "letters, signs, full stops and a second comma are dropped";
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(QStringLiteral("123,45"), box->text());

    box->clear();
    // A digit enters only while the text has at most 10 characters: the 11th digit enters, the
    // 12th and 13th do not.
    QTest::keyClicks(box, "1234567890123");
    EXPECT_EQ(QStringLiteral("12345678901"), box->text()) << "no digit once the text is longer than 10";
    QTest::keyClick(box, Qt::Key_Backspace);
    // After Backspace the text is 10 digits, so the comma enters as the 11th character, and the
    // "5" is refused because the text now has 11.
    QTest::keyClicks(box, ",5");
    EXPECT_EQ(QStringLiteral("1234567890,"), box->text()) << "the comma is no digit; the 12th character is";

    // The clipboard holds digits that typing would accept, so an empty box afterwards shows that
    // paste itself is blocked.
    QApplication::clipboard()->setText(QStringLiteral("999"));
    box->clear();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(box->text().isEmpty()) << "no paste";
    EXPECT_EQ(Qt::NoContextMenu, box->contextMenuPolicy());
}

namespace {

class DescriptionEditorTest : public ::testing::Test {
protected:
    // Removes the modal handler so that no later test finds this test's handler still installed.
    void TearDown() override { SetModalHandler(nullptr); }

    // Shows the editor on `start`; `act` is what the person does in it.
    std::optional<QString> edit(const QString& start, std::function<void(DescriptionEditor&)> act)
    {
        // The handler receives the dialog ShowDescriptionEditor opens, checks its title and
        // starting text, runs act on it, and returns the dialog's result code.
        SetModalHandler([&](QDialog& d) {
            // The reference dynamic_cast throws std::bad_cast if the shown dialog is not a
            // DescriptionEditor.
            auto& editor = dynamic_cast<DescriptionEditor&>(d);
            EXPECT_EQ(QStringLiteral("AÇIKLAMA"), editor.windowTitle());
            EXPECT_EQ(start, editor.Memo7->toPlainText());
            act(editor);
            return editor.result();
        });
        return ShowDescriptionEditor(start);
    }
};

} // namespace

TEST_F(DescriptionEditorTest, TamamGivesTheTrimmedTextCutTo255)
{
    // Two leading spaces followed by 300 x's: trimming removes the spaces and the cut keeps 255
    // characters.
    const QString typed = QStringLiteral("  ") + QString(300, QLatin1Char('x'));
    const std::optional<QString> result = edit(QStringLiteral("Kira"), [&](DescriptionEditor& e) {
        e.Memo7->setPlainText(typed);
        e.BitBtn3->click();
    });
    EXPECT_EQ(std::optional<QString>(QString(255, QLatin1Char('x'))), result);
    // Confirming also stores the text where SharedDescriptionText reads it.
    EXPECT_EQ(QString(255, QLatin1Char('x')), SharedDescriptionText());
}

TEST_F(DescriptionEditorTest, EscapeLeavesTheCallersText)
{
    // The first editor confirms "Önceki", which becomes the shared text.
    edit(QStringLiteral("Önceki"), [](DescriptionEditor& e) { e.BitBtn3->click(); });
    const std::optional<QString> result = edit(QStringLiteral("Kira"), [](DescriptionEditor& e) {
        e.Memo7->setPlainText(QStringLiteral("Değişti"));
        QTest::keyClick(&e, Qt::Key_Escape);
    });
    // Escape gives no result, rather than the shared text confirmed by the earlier editor.
    EXPECT_EQ(std::nullopt, result) << "not the text confirmed last in another editor";
    // Escape leaves the shared text as the earlier editor confirmed it.
    EXPECT_EQ(QStringLiteral("Önceki"), SharedDescriptionText());
}

TEST_F(DescriptionEditorTest, TheApostropheAndTheExclamationMarkAreNotTyped)
{
    const std::optional<QString> result = edit(QString(), [](DescriptionEditor& e) {
        // Typing the apostrophe and the exclamation mark has no effect, so only "abc" reaches the
        // editor.
        QTest::keyClicks(e.Memo7, "a'b!c");
        e.BitBtn3->click();
    });
    EXPECT_EQ(std::optional<QString>(QStringLiteral("abc")), result);
}
