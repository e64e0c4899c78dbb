/*
 * Derives whole seconds and UTC days from a millisecond clock, with floor division so that times
 * before 1970 land in the right second and day.
 */
#include "services/ServiceClock.h"

#include "engine/time/WallClock.h"

namespace {

int64_t FloorDiv(int64_t value, int64_t divisor) {
    int64_t q = value / divisor;
    // Division truncates toward zero: -1 / 1000 gives 0 with a remainder, so q drops to -1.
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --q;
    return q;
}

} // namespace

int64_t ServiceClock::NowUnixSeconds() {
    const int64_t millis = engine::WallClock::Current().NowUnixMillis();
    int64_t seconds = FloorDiv(millis, 1000);
    const int64_t rest = millis - seconds * 1000;
    // 2500 ms stays 2, 3500 ms becomes 4.
    if (rest > 500 || (rest == 500 && (seconds % 2 != 0)))
        ++seconds;
    return seconds;
}

int64_t ServiceClock::TodayUnixSeconds() {
    const int64_t millis = engine::WallClock::Current().NowUnixMillis();
    return FloorDiv(FloorDiv(millis, 1000), SECONDS_PER_DAY) * SECONDS_PER_DAY;
}

int64_t ServiceClock::WholeDaysBetween(int64_t fromUnixSeconds, int64_t toUnixSeconds) {
    return FloorDiv(toUnixSeconds, SECONDS_PER_DAY) - FloorDiv(fromUnixSeconds, SECONDS_PER_DAY);
}
