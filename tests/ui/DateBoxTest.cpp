#include "ui/DateBox.h"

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
