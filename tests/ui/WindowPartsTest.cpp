// The plain buttons of every window: never the default button, but Enter on
// the focused button presses it, as Space does.

#include "ui/WindowParts.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace ferlo;

TEST(PlainButton, EnterOnTheFocusedButtonPressesItButNotFromABox)
{
    QDialog window;
    auto* box = new QLineEdit(&window);
    QPushButton* save = PlainButton(QStringLiteral("Kaydet"), &window);
    int pressed = 0;
    QObject::connect(save, &QPushButton::clicked, [&] { ++pressed; });

    QTest::keyClick(save, Qt::Key_Return);
    QTest::keyClick(save, Qt::Key_Enter);
    QTest::keyClick(save, Qt::Key_Space);
    EXPECT_EQ(3, pressed);

    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(3, pressed) << "Enter in a box is the window's, never the button's";

    save->setEnabled(false);
    QTest::keyClick(save, Qt::Key_Return);
    EXPECT_EQ(3, pressed);
    EXPECT_FALSE(save->autoDefault());
}
