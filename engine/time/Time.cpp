/*
 * Advances the shared frame clock, feeding one step into both the scaled and unscaled values.
 */
#include "engine/time/Time.h"

namespace engine {

void Time::BeginFrame(double unscaledSeconds) {
    if (!(unscaledSeconds >= 0.0)) // also rejects NaN from a broken clock
        unscaledSeconds = 0.0;
    ++s_frameCount;
    s_unscaledDeltaTime = static_cast<float>(unscaledSeconds);
    s_deltaTime = static_cast<float>(unscaledSeconds * s_timeScale);
    s_unscaledTime += unscaledSeconds;
    // Adds the double product, not s_deltaTime, so the total does not collect the delta's float
    // rounding.
    s_time += unscaledSeconds * s_timeScale;
}

void Time::Reset() {
    s_deltaTime = s_unscaledDeltaTime = 0.0f;
    s_time = s_unscaledTime = 0.0;
    s_timeScale = 1.0f;
    s_frameCount = 0;
}

} // namespace engine
