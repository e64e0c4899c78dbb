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
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

WallClock& WallClock::Current() {
    return *Slot();
}

void WallClock::SetCurrent(std::unique_ptr<WallClock> clock) {
    Slot() = clock ? std::move(clock) : std::make_unique<SystemWallClock>();
}

} // namespace engine
