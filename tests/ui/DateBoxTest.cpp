/*
 * Drives a DateBox through its public calls and its inner QLineEdit. One test shows that a left
 * click clears a shown date and emits dateChanged again, unless setClearsOnClick(false) was set.
 * The other shows the dd.MM.yyyy text, that a Shift+Tab stop selects the whole text so eight typed
 * digits replace the date, and that text forming no valid date gives way to the last date when
 * focus leaves. The spy counts emissions, so setDate must emit exactly once before the click for
 * the counts to line up.
 */
#include "ui/DateBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using ferlo::DateBox;

TEST(DateBox, AClickEmptiesTheBoxUnlessItKeepsItsDate)
{
    DateBox box("İlk Tarih");
    box.show();
    QSignalSpy changed(&box, &DateBox::dateChanged);
    box.setDate(QDate(2026, 12, 1));
    ASSERT_EQ(1, changed.count());
    auto* text = box.findChild<QLineEdit*>();
    ASSERT_NE(nullptr, text);
    EXPECT_FALSE(text->text().isEmpty());

    QTest::mouseClick(text, Qt::LeftButton);
    EXPECT_FALSE(box.date().isValid());
    EXPECT_TRUE(text->text().isEmpty());
    EXPECT_EQ(2, changed.count()) << "the list is filtered again without the date";

    box.setClearsOnClick(false);
    box.setDate(QDate(2026, 12, 2));
    QTest::mouseClick(text, Qt::LeftButton);
    EXPECT_EQ(QDate(2026, 12, 2), box.date());
}

TEST(DateBox, ShowsTwoDigitDaysAndMonthsAndTakesTypedDigits)
{
    QWidget window;
    auto* box = new DateBox("Tarih", &window);
    box->setClearsOnClick(false);
    auto* after = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QLineEdit* text = box->textBox();

    box->setDate(QDate(2026, 3, 5));
    EXPECT_EQ(QStringLiteral("05.03.2026"), text->text());

    // One stop of Tab, its text selected: eight digits replace the date.
    after->setFocus();
    // Shift+Tab from the line edit placed after the box must land on the box's text, so the box
    // offers exactly one focus stop in this direction.
    QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
    QApplication::processEvents();
    ASSERT_TRUE(text->hasFocus());
    EXPECT_EQ(text->text(), text->selectedText());
    QTest::keyClicks(text, "17112025");
    EXPECT_EQ(QDate(2025, 11, 17), box->date());
    EXPECT_EQ(QStringLiteral("17.11.2025"), text->text());
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus()) << "the calendar button is no stop";

    // A text that is no date gives way to the date when the box is left.
    text->setFocus();
    text->selectAll();
    // Typed in two runs: seven digits are still partial, and the eighth makes 31.02.2026, which
    // QDate rejects, so date() keeps 17 November 2025.
    QTest::keyClicks(text, "3102202");
    QTest::keyClicks(text, "6");
    EXPECT_EQ(QDate(2025, 11, 17), box->date()) << "31 February is no date";
    after->setFocus();
    EXPECT_EQ(QStringLiteral("17.11.2025"), text->text());
}
