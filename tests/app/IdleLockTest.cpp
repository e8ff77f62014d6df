#include "app/IdleLock.h"

#include <gtest/gtest.h>

using ferlo::IdleLockCounter;

namespace {

// Ticks until the counter asks for the lock; returns the tick that did, or
// -1 when none did within `ticks`.
int ticksUntilLock(IdleLockCounter& counter, int ticks, const std::function<int(int)>& cursorAt)
{
    for (int t = 1; t <= ticks; ++t)
        if (counter.tick([&] { return cursorAt(t); }, false))
            return t;
    return -1;
}

} // namespace

TEST(IdleLock, LocksAfterTheChosenMinutesWithoutHorizontalMovement)
{
    IdleLockCounter counter;
    counter.setSetting(1); // "5 Dakika"
    EXPECT_EQ(300, counter.limit());
    EXPECT_EQ(300, ticksUntilLock(counter, 1000, [](int) { return 0; }));
    EXPECT_EQ(0, counter.count()) << "starts again after locking";

    // Vertical movement is not activity: X stays the same.
    EXPECT_EQ(300, ticksUntilLock(counter, 1000, [](int) { return 0; }));

    // A horizontal move at tick 100 starts the count again.
    EXPECT_EQ(400, ticksUntilLock(counter, 1000, [](int t) { return t >= 100 ? 50 : 0; }));
}

TEST(IdleLock, OffHeldWhileLockedAndReachingOrPassingTheLimit)
{
    IdleLockCounter counter;
    counter.setSetting(0);
    EXPECT_FALSE(counter.enabled());
    EXPECT_EQ(-1, ticksUntilLock(counter, 5000, [](int) { return 0; }));

    counter.setSetting(2);
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(counter.tick([] { return 0; }, true)) << "the lock window holds the count at 0";
    EXPECT_EQ(0, counter.count());

    // The count passed a lowered limit: the next tick locks, not never.
    EXPECT_EQ(-1, ticksUntilLock(counter, 599, [](int) { return 0; }));
    counter.setSetting(1);
    EXPECT_TRUE(counter.tick([] { return 0; }, false));

    // The cursor moves between the count and the second look: no lock.
    counter.setSetting(1);
    int looks = 0;
    for (int t = 1; t < 300; ++t)
        counter.tick([] { return 0; }, false);
    EXPECT_FALSE(counter.tick([&] { return looks++ == 0 ? 0 : 9; }, false));
}
