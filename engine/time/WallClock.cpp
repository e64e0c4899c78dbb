#include "engine/time/WallClock.h"

#include <chrono>

namespace engine {
namespace {
std::unique_ptr<WallClock>& Slot() {
    static std::unique_ptr<WallClock> clock = std::make_unique<SystemWallClock>();
    return clock;
}
} // namespace

int64_t SystemWallClock::NowUnixMillis() const {
    using namespace std::chrono;
    return ClampMillis(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

int64_t VirtualWallClock::NowUnixMillis() const {
    // Compared as doubles first: a clock run far past the range must not overflow the conversion.
    if (!(m_nowMillis > static_cast<double>(MIN_UNIX_MILLIS)))
        return MIN_UNIX_MILLIS;
    if (m_nowMillis >= static_cast<double>(MAX_UNIX_MILLIS))
        return MAX_UNIX_MILLIS;
    return static_cast<int64_t>(m_nowMillis);
}

WallClock& WallClock::Current() {
    return *Slot();
}

void WallClock::SetCurrent(std::unique_ptr<WallClock> clock) {
    Slot() = clock ? std::move(clock) : std::make_unique<SystemWallClock>();
}

} // namespace engine
