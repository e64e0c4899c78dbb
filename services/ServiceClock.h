#pragma once
// Wall time as the services read it: whole Unix seconds from engine::WallClock, and calendar days in
// UTC (the date keys of the save are kept in UTC).

#include <cstdint>

class ServiceClock {
public:
    static constexpr int64_t SECONDS_PER_DAY = 86400;

    // Seconds since 1970-01-01 00:00:00 UTC, the millisecond fraction rounded half to even.
    static int64_t NowUnixSeconds();
    // 00:00:00 UTC of today.
    static int64_t TodayUnixSeconds();
    // Whole days from the day of `from` to the day of `to` (calendar days, UTC).
    static int64_t WholeDaysBetween(int64_t fromUnixSeconds, int64_t toUnixSeconds);
};
