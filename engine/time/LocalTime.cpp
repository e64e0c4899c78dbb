/*
 * Asks localtime_r for the offset in force at that moment, such as 7200 for two hours ahead; a
 * failed conversion reads as UTC.
 */
#include "engine/time/LocalTime.h"

#include <ctime>

namespace engine {

int64_t LocalOffsetSeconds(int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return 0;
    return static_cast<int64_t>(local.tm_gmtoff);
}

} // namespace engine
