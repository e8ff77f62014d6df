/*
 * Checks that a shown main window built on temporary folders carries the program title with its
 * version.
 */
#include "app/windows/MainWindow.h"

#include <gtest/gtest.h>

TEST(MainWindow, CarriesTheProgramTitle)
{
    ferlo::TForm1 window(ferlo::StartOptions{"/tmp", "/tmp", 0});
    window.show();
    EXPECT_EQ(QStringLiteral("Ferlo Pro - 1.0.2"), window.windowTitle());
}
