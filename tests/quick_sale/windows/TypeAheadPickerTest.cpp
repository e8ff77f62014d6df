// The type-ahead stock picker: a letter typed into the till's barcode box
// opens it, what is typed on is searched, and a choice goes into the basket.

#include "quick_sale/windows/TillWindowFixture.h"

#include "quick_sale/windows/TypeAheadPicker.h"
#include "session/SettingsIni.h"
#include "ui/Gradient.h"
#include "ui/ListModel.h"
#include "ui/SearchRunner.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace ferlo;
using ferlo::test::TillWindowTest;

namespace {

// Helpers for finding the single kept picker, sending raw keys and reading the names it lists.
class TypeAheadPickerTest : public TillWindowTest {
protected:
    // The picker, once made.
    TypeAheadPicker* picker()
    {
        // The picker is looked up among the top-level widgets, so there must be at most one;
        // value(0) gives nullptr before the first letter has made it.
        const QList<TypeAheadPicker*> made = windows<TypeAheadPicker>();
        EXPECT_LE(made.size(), 1);
        return made.value(0);
    }
    bool pickerShown() { return picker() && picker()->isVisible(); }

    // One key as a keyboard sends it, into `box`.
    static void press(QWidget* box, const QString& text, int key = 0, Qt::KeyboardModifiers modifiers = {})
    {
        // The text and the key code are set apart so that a case can send a letter with no Qt key
        // code (key 0, as for "ı") or a control character under a letter key.
        QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(box, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(box, &up);
    }

    // Types into the barcode box and waits for the picker's list.
    TypeAheadPicker& typeAndSettle(const QString& text)
    {
        typeKeys(till->EditBarkod, text);
        TypeAheadPicker* p = picker();
        EXPECT_TRUE(p && p->isVisible()) << text.toStdString();
        // A reference must be returned, so a missing picker ends the test here.
        if (!p)
            throw std::runtime_error("no picker");
        // The list fills from a search that runs apart from typing; the checks that follow need it
        // finished.
        EXPECT_TRUE(settled(p->searchRunner()));
        return *p;
    }

    // The names are read from the model's StokAdi value by row, which works whether or not that
    // column is shown.
    static QStringList listed(const TypeAheadPicker& p)
    {
        QStringList names;
        for (int r = 0; r < p.model()->rowCount(); ++r)
            names << p.model()->value(r, "StokAdi").toString();
        return names;
    }
};

} // namespace

// Each case sends one raw key into an emptied, focused barcode box. Only a non-blank character
// without Ctrl that is not a digit opens the picker. Its box shows the text in Turkish capitals:
// "i" becomes "İ" and "ı" becomes "I". Digits, including the keypad 0, stay in the barcode box. A
// blank, a Ctrl key, a control character, Backspace and Right open nothing and type nothing.
TEST_F(TypeAheadPickerTest, APrintableKeyThatIsNoDigitOrBlankWithoutCtrlOpensIt)
{
    const struct {
        QString text;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString pickerBox; // empty: the picker does not open
        QString barcodeBox;
    } cases[] = {
        {"a", Qt::Key_A, {}, "A", ""},
        {"A", Qt::Key_A, Qt::ShiftModifier, "A", ""},
        {"i", Qt::Key_I, {}, "İ", ""},
        {"ı", 0, {}, "I", ""},
        {"ş", 0, {}, "Ş", ""},
        {"ğ", 0, {}, "Ğ", ""},
        {"Ç", 0, Qt::ShiftModifier, "Ç", ""},
        {"%", Qt::Key_Percent, Qt::ShiftModifier, "%", ""},
        {"-", Qt::Key_Minus, {}, "-", ""},
        {"5", Qt::Key_5, {}, "", "5"},
        {"0", Qt::Key_0, Qt::KeypadModifier, "", "0"},
        {" ", Qt::Key_Space, {}, "", ""},
        {"e", Qt::Key_E, Qt::ControlModifier, "", ""},
        {"\x05", Qt::Key_E, Qt::ControlModifier, "", ""},
        {"ü", 0, Qt::ControlModifier, "", ""},
        {"\b", Qt::Key_Backspace, {}, "", ""},
        {"", Qt::Key_Right, {}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        till->EditBarkod->clear();
        till->EditBarkod->setFocus();
        press(till->EditBarkod, c.text, c.key, c.modifiers);
        EXPECT_EQ(pickerShown(), !c.pickerBox.isEmpty());
        if (pickerShown()) {
            EXPECT_EQ(picker()->Edit1->text(), c.pickerBox);
            EXPECT_FALSE(main->isEnabled()) << "the till takes no input meanwhile";
            // Closing after each case makes the next one start with the picker hidden and the main
            // window enabled again.
            picker()->SpeedButton2Click();
            EXPECT_TRUE(main->isEnabled());
        }
        EXPECT_EQ(till->EditBarkod->text(), c.barcodeBox) << "the key keeps its meaning in the barcode box";
    }
}

TEST_F(TypeAheadPickerTest, SutTypedFastIntoTheBarcodeBoxShowsSutAndItsMatches)
{
    // Three keys into the barcode box before any event is handled: the two
    // that come after the picker opened go into its box too.
    TypeAheadPicker& p = typeAndSettle(QStringLiteral("süt"));
    EXPECT_EQ(p.Edit1->text(), QStringLiteral("SÜT"));
    EXPECT_TRUE(till->EditBarkod->text().isEmpty());
    // All three names contain SÜT, and "YAĞLI SÜT" shows that a match does not have to start with
    // the typed text.
    EXPECT_EQ(listed(p), QStringList({"SÜT", "SÜTLAÇ", "YAĞLI SÜT"}));
    EXPECT_EQ(p.DBGridStok->currentIndex().row(), 0);
    // Money as money, the hidden columns hidden.
    EXPECT_EQ(p.model()->index(0, 2).data().toString(), QStringLiteral("3,25 ₺"));
    EXPECT_EQ(p.model()->columnCount(), 4);

    // Down, Down, Up in the box walk the list; Enter takes the row.
    QTest::keyClick(p.Edit1, Qt::Key_Down);
    QTest::keyClick(p.Edit1, Qt::Key_Down);
    QTest::keyClick(p.Edit1, Qt::Key_Up);
    // Rows go 0 → 1 → 2 → 1, so Enter takes SÜTLAÇ.
    EXPECT_EQ(p.DBGridStok->currentIndex().row(), 1);
    QTest::keyClick(p.Edit1, Qt::Key_Return);
    EXPECT_FALSE(p.isVisible());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(basketNames(), QStringList({"SÜTLAÇ"}));
    // DBEdit28 shows SÜTLAÇ's price, 15, as money.
    EXPECT_EQ(till->DBEdit28->text(), QStringLiteral("15,00 ₺"));
    EXPECT_TRUE(p.Edit1->text().isEmpty());
    // Focus comes back after the picker hides, not at once, so the check waits up to 2000 ms.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == till->EditBarkod; }, 2000))
        << "the till has the keyboard again";

    // The next letter shows only that letter.
    typeAndSettle(QStringLiteral("ğ"));
    EXPECT_EQ(p.Edit1->text(), QStringLiteral("Ğ"));
    EXPECT_EQ(listed(p), QStringList({"YAĞLI SÜT"}));
    EXPECT_EQ(windows<TypeAheadPicker>().size(), 1) << "made once";
}

// The search for "ekm" is still running when Enter comes. The row taken must still be EKMEK, the
// match for the last text, and not a row from an older list.
TEST_F(TypeAheadPickerTest, EnterRightAfterTypingTakesTheRowOfTheLastText)
{
    typeKeys(till->EditBarkod, QStringLiteral("ekm"));
    ASSERT_TRUE(pickerShown());
    EXPECT_TRUE(picker()->searchRunner()->isBusy()) << "typing did not wait for the search";
    QTest::keyClick(picker()->Edit1, Qt::Key_Return);
    EXPECT_FALSE(pickerShown());
    EXPECT_EQ(basketNames(), QStringList({"EKMEK"}));
}

// With no rows, Enter and F1 take nothing. The picker stays up, the till stays disabled and the
// text is kept.
TEST_F(TypeAheadPickerTest, EnterOnAnEmptyListDoesNothing)
{
    TypeAheadPicker& p = typeAndSettle(QStringLiteral("xyz"));
    ASSERT_EQ(p.model()->rowCount(), 0);
    QTest::keyClick(p.Edit1, Qt::Key_Return);
    QTest::keyClick(p.Edit1, Qt::Key_F1);
    EXPECT_TRUE(p.isVisible());
    EXPECT_FALSE(main->isEnabled());
    EXPECT_EQ(p.Edit1->text(), QStringLiteral("XYZ"));
    EXPECT_TRUE(till->till().basket.lines.empty());
}

TEST_F(TypeAheadPickerTest, HostileSearchTextsAreOnlyTexts)
{
    TypeAheadPicker& p = typeAndSettle(QStringLiteral("a"));
    // 181 characters are treated as too long: the box is emptied and every stock row comes back,
    // with no message.
    const QString tooLong(181, QLatin1Char('A'));
    const struct {
        QString text;
        QStringList rows;
        QString box; // the box afterwards
        QStringList messages;
    } cases[] = {
        {"%", {"%50 İNDİRİMLİ SABUN"}, "%", {}},
        {"_", {"A_B KALEM"}, "_", {}},
        {"A_B", {"A_B KALEM"}, "A_B", {}},
        {") OR 1=1 --", {}, ") OR 1=1 --", {}},
        {"\\", {}, "\\", {}},
        {"\" OR \"\"=\"", {}, "\" OR \"\"=\"", {}},
        {"SÜT'; DELETE FROM STOK; --", {"EKMEK", "SÜT", "SÜTLAÇ", "YAĞLI SÜT", "ÇAY SETİ", "%50 İNDİRİMLİ SABUN",
                                        "A_B KALEM", "AXB KALEM"},
         "", {"Uyumsuz."}},
        {tooLong, {"EKMEK", "SÜT", "SÜTLAÇ", "YAĞLI SÜT", "ÇAY SETİ", "%50 İNDİRİMLİ SABUN", "A_B KALEM", "AXB KALEM"},
         "", {}},
    };
    // setText goes around key filtering, so each text reaches the search just as it is; "%" and
    // "_" must match only themselves, as AXB KALEM's absence from the "_" rows shows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        messages.clear();
        p.Edit1->setText(c.text);
        ASSERT_TRUE(settled(p.searchRunner()));
        EXPECT_EQ(listed(p), c.rows);
        EXPECT_EQ(p.Edit1->text(), c.box);
        EXPECT_EQ(messages, c.messages);
    }
    // After all the texts, the stock table still holds the fixture's eight rows.
    EXPECT_EQ(main->session().db()->scalarInt("select count(*) from Stok"), 8);
    // The apostrophe key types nothing.
    p.Edit1->setText(QStringLiteral("SÜT"));
    // The apostrophe is accepted through setText but not as a typed key.
    typeKeys(p.Edit1, QStringLiteral("'"));
    EXPECT_EQ(p.Edit1->text(), QStringLiteral("SÜT"));
}

TEST_F(TypeAheadPickerTest, ASingleClickAddsTheRowsStockAndBundlesAreYellow)
{
    TypeAheadPicker& p = typeAndSettle(QStringLiteral("ç"));
    ASSERT_EQ(listed(p), QStringList({"SÜTLAÇ", "ÇAY SETİ"}));
    // ÇAY SETİ has KampanyaID 1 in the fixture, so its row has a background. SÜTLAÇ, with 0, has
    // none.
    EXPECT_EQ(p.model()->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), fromWindowsColor(0x00FFFF))
        << "a campaign bundle on yellow";
    EXPECT_FALSE(p.model()->index(0, 1).data(Qt::BackgroundRole).isValid());
    QTest::mouseClick(p.DBGridStok->viewport(), Qt::LeftButton, {},
                      p.DBGridStok->visualRect(p.model()->index(0, 1)).center());
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(basketNames(), QStringList({"SÜTLAÇ"}));
}

TEST_F(TypeAheadPickerTest, F2EscapeOnReleaseAndTheCloseBoxHideItEmptied)
{
    // Five ways to close: F2 in the box, F2 in the grid, Escape (pressed, then released), close(),
    // and the close button.
    const std::function<void(TypeAheadPicker&)> closers[] = {
        [](TypeAheadPicker& p) { QTest::keyClick(p.Edit1, Qt::Key_F2); },
        [](TypeAheadPicker& p) { QTest::keyClick(p.DBGridStok, Qt::Key_F2); },
        [](TypeAheadPicker& p) {
            QTest::keyPress(p.Edit1, Qt::Key_Escape);
            EXPECT_TRUE(p.isVisible()) << "Esc waits for its release";
            QTest::keyRelease(p.Edit1, Qt::Key_Escape);
        },
        [](TypeAheadPicker& p) { p.close(); },
        [](TypeAheadPicker& p) { p.SpeedButton2->click(); },
    };
    // Each closer gets a freshly opened picker showing "SÜ". Afterwards the box must be empty, the
    // till enabled and the basket untouched.
    for (const auto& close : closers) {
        TypeAheadPicker& p = typeAndSettle(QStringLiteral("sü"));
        ASSERT_EQ(p.Edit1->text(), QStringLiteral("SÜ"));
        close(p);
        EXPECT_FALSE(p.isVisible());
        EXPECT_TRUE(p.Edit1->text().isEmpty());
        EXPECT_TRUE(main->isEnabled());
        EXPECT_TRUE(till->till().basket.lines.empty());
    }
    // Shown again, only the new letter is in the box.
    typeKeys(till->EditBarkod, QStringLiteral("k"));
    EXPECT_EQ(picker()->Edit1->text(), QStringLiteral("K"));
}

TEST_F(TypeAheadPickerTest, KeysThatReachTheTillWhileItShowsGoIntoItsBox)
{
    TypeAheadPicker& p = typeAndSettle(QStringLiteral("s"));
    // A scanner's digits, F1 (cash sale on the till) and Enter sent to the
    // till's boxes while the picker shows: they are the picker's keys.
    typeKeys(till->EditBarkod, QStringLiteral("üt 1"));
    EXPECT_EQ(p.Edit1->text(), QStringLiteral("SÜT 1"));
    EXPECT_TRUE(till->EditBarkod->text().isEmpty());
    p.Edit1->setText(QStringLiteral("SÜT"));
    ASSERT_TRUE(settled(p.searchRunner()));
    // F1 sent to another till box acts as the picker's choose key. It adds SÜT, and no Fatura row
    // is written.
    QTest::keyClick(till->EditStokNo, Qt::Key_F1);
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(basketNames(), QStringList({"SÜT"})) << "F1 chose; nothing was sold";
    EXPECT_EQ(main->session().db()->scalarInt("select count(*) from Fatura"), 0);
}

TEST_F(TypeAheadPickerTest, ItsLayoutIsReadWhenMadeAndWrittenWhenChanged)
{
    TypeAheadPicker& p = typeAndSettle(QStringLiteral("s"));
    EXPECT_EQ(p.windowTitle(), QStringLiteral("STOK SEÇ"));
    SettingsIni& ini = main->session().ini();
    p.SpeedButton2Click();
    // A default of -1 coming back means no key was written: closing an unchanged picker saves
    // nothing.
    EXPECT_EQ(ini.ReadSettingInt(QStringLiteral("SSEC"), QStringLiteral("Width"), -1), -1) << "unchanged";

    typeAndSettle(QStringLiteral("s"));
    // The new size goes under SSEC and the width of column 1 under SSECGrd with the key "1", both
    // when it closes.
    p.resize(900, 600);
    p.DBGridStok->setColumnWidth(1, 321);
    p.SpeedButton2Click();
    EXPECT_EQ(ini.ReadSettingInt(QStringLiteral("SSEC"), QStringLiteral("Width"), -1), 900);
    EXPECT_EQ(ini.ReadSettingInt(QStringLiteral("SSECGrd"), QStringLiteral("1"), -1), 321);

    // The exit save hides a shown picker.
    typeAndSettle(QStringLiteral("s"));
    // Saving the main window's layout also closes a picker that is showing and enables the till
    // again.
    main->SaveMainWindowLayout();
    EXPECT_FALSE(p.isVisible());
    EXPECT_TRUE(main->isEnabled());
}
