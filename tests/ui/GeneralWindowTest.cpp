// The general window's frame: the window fits its page, and Esc in any of
// the page's controls closes it once the key is released.

#include "ui/GeneralWindow.h"
#include "ui/Messages.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ferlo;

TEST(GeneralWindow, FitsItsPageAndClosesWhenEscIsReleasedInAControl)
{
    GeneralWindow window(QStringLiteral("HAKKINDA"), nullptr);
    auto* layout = new QVBoxLayout(window.page());
    auto* box = new QLineEdit(window.page());
    layout->addWidget(box);
    window.page()->setFixedSize(300, 120);
    bool pressedOnly = false;
    bool closed = false;
    SetModalHandler([&](QDialog& d) {
        d.show();
        EXPECT_EQ(QSize(314, 134), d.size()) << "the page and 7 pixels each way";
        EXPECT_EQ(QPoint(7, 7), window.page()->pos());
        QTest::keyPress(box, Qt::Key_Escape);
        pressedOnly = d.isVisible();
        QTest::keyRelease(box, Qt::Key_Escape);
        closed = !d.isVisible();
        return d.result();
    });
    EXPECT_EQ(QDialog::Rejected, window.run());
    SetModalHandler(nullptr);
    EXPECT_TRUE(pressedOnly) << "not on the press";
    EXPECT_TRUE(closed);
    EXPECT_EQ(QStringLiteral("HAKKINDA"), window.windowTitle());
}
