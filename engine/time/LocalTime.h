#pragma once
// The device's time zone: how far local time is ahead of UTC at a given moment (follows TZ).

#include <cstdint>

namespace engine {

int64_t LocalOffsetSeconds(int64_t unixSeconds);

} // namespace engine
