/*
 * Checks gs1CheckDigit on EAN bodies, which gives -1 for an empty body or one holding a non-digit.
 * It also checks that isValidEan accepts whole codes and rejects a wrong last digit, a digit too
 * few or too many, and letters.
 */
#include "stock_docs/Barcode.h"

#include <gtest/gtest.h>

using namespace ferlo;

TEST(Barcode, Gs1CheckDigits)
{
    // Known codes: 4006381333931 (EAN-13), 73513537 (EAN-8), 5901234123457.
    const std::pair<const char*, int> cases[] = {
        {"400638133393", 1}, {"7351353", 7}, {"869000000000", 5}, {"590123412345", 7}, {"", -1}, {"12a4", -1}};
    for (auto [body, digit] : cases)
        EXPECT_EQ(digit, gs1CheckDigit(body)) << body;
    for (const char* good : {"4006381333931", "73513537", "5901234123457"})
        EXPECT_TRUE(isValidEan(good)) << good;
    for (const char* bad : {"4006381333932", "7351353", "59012341234570", "ABCDEFGH"})
        EXPECT_FALSE(isValidEan(bad)) << bad;
}
