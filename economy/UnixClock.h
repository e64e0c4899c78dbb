#pragma once
// Whole Unix seconds for the economy's persisted timers (floor construction, offline date). The
// game clock offers the same stamp; this is the one place the economy reads it, so it can follow
// that clock without touching the models.

#include "engine/time/WallClock.h"

#include <cstdint>

class UnixClock {
public:
    // Milliseconds rounded to whole seconds, a tie going to the even second.
    static int64_t Now() {
        const int64_t millis = engine::WallClock::Current().NowUnixMillis();
        int64_t seconds = millis / 1000;
        int64_t rest = millis % 1000;
        if (rest < 0) {
            rest += 1000;
            --seconds;
        }
        if (rest > 500 || (rest == 500 && (seconds % 2) != 0))
            ++seconds;
        return seconds;
    }
};
