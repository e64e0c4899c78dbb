// The wall clock reads within the years 1 to 9999 however far it is set or run.

#include "engine/time/WallClock.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::VirtualWallClock;
using engine::WallClock;

// Converting a double that does not fit into int64_t is undefined in C++, so the clock has to
// limit its value before the conversion. The table covers both ends, a value far beyond 64 bits
// and infinity.
TEST(WallClockTest, AVirtualClockSetOrRunPastItsRangeReadsTheNearestEnd) {
    struct Case {
        const char* name;
        double startMillis;
        double advanceSeconds;
        double speed;
        int64_t reads;
    };
    const double huge = 1e300;
    const Case cases[] = {
        {"run past the end", static_cast<double>(WallClock::MAX_UNIX_MILLIS) - 10, 1e9, 1e6,
         WallClock::MAX_UNIX_MILLIS},
        {"run past the 64-bit range", 0, huge, 1e6, WallClock::MAX_UNIX_MILLIS},
        {"run back past the start", 0, -1e15, 1.0, WallClock::MIN_UNIX_MILLIS},
        {"run to infinity", 0, std::numeric_limits<double>::infinity(), 1.0, WallClock::MAX_UNIX_MILLIS},
        {"in range", 1797465600000.0, 1.5, 2.0, 1797465603000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualWallClock clock(0, c.speed);
        // Adding seconds ignores the speed, while Advance multiplies by it. In the last case 1.5 s
        // at speed 2 adds 3000 ms to the start.
        clock.AddSeconds(c.startMillis / 1000.0);
        clock.Advance(c.advanceSeconds);
        EXPECT_EQ(clock.NowUnixMillis(), c.reads);
    }
}

TEST(WallClockTest, MillisOutsideTheRangeAreClampedToIt) {
    // The extremes of the type are limited too, and 0 lies inside the range and passes unchanged.
    EXPECT_EQ(WallClock::ClampMillis(std::numeric_limits<int64_t>::max()), WallClock::MAX_UNIX_MILLIS);
    EXPECT_EQ(WallClock::ClampMillis(std::numeric_limits<int64_t>::min()), WallClock::MIN_UNIX_MILLIS);
    EXPECT_EQ(WallClock::ClampMillis(0), 0);
}

} // namespace
