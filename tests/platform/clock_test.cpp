/*
 * Tests the 32-bit millisecond clock helpers. ElapsedMs turns two readings into a signed
 * difference that stays right when the count wraps past 2^32. ManualClock moves only through
 * Advance. SteadyClock counts real time from the start value it is given.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

namespace zv {
namespace {

TEST(ClockTest, ElapsedIsSignedAndCorrectAcrossTheWrap) {
    struct Case {
        std::uint32_t later, earlier;
        std::int32_t expected;
    };
    // The difference is taken modulo 2^32 and read as signed, so 5 - 0xFFFFFFF0 is 5 + 16 = 21,
    // and 400 - 1000 is -600.
    const Case cases[] = {
        {1000, 400, 600},
        {400, 1000, -600},
        {5, 0xFFFFFFF0u, 21},            // the count restarted in between
        {0x80000010u, 0x7FFFFFF0u, 32},  // across the point where signed readings turn negative
        {0x7FFFFFFFu, 0, std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.later << " - " << c.earlier);
        EXPECT_EQ(ElapsedMs(c.later, c.earlier), c.expected);
    }
}

TEST(ClockTest, ManualClockMovesOnlyWhenTold) {
    ManualClock clock(0xFFFFFFFEu);
    EXPECT_EQ(clock.NowMs(), 0xFFFFFFFEu);
    EXPECT_EQ(clock.NowMs(), 0xFFFFFFFEu);
    clock.Advance(5);
    EXPECT_EQ(clock.NowMs(), 3u) << "wraps modulo 2^32";
}

TEST(ClockTest, SteadyClockCountsMillisecondsFromItsStart) {
    SteadyClock clock(0xFFFFFF00u);
    const std::uint32_t first = clock.NowMs();
    EXPECT_LT(ElapsedMs(first, 0xFFFFFF00u), 50);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::int32_t elapsed = ElapsedMs(clock.NowMs(), first);
    EXPECT_GE(elapsed, 19);
    EXPECT_LT(elapsed, 2000);
}

}  // namespace
}  // namespace zv
