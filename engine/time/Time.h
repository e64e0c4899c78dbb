#pragma once
// Frame time. The host advances it once per frame; everything else only reads it.

#include <cstdint>

namespace engine {

class Time {
public:
    // Seconds of this frame, scaled by the time scale (what animations and game timers use).
    static float DeltaTime() { return s_deltaTime; }
    // Seconds of this frame, unaffected by the time scale.
    static float UnscaledDeltaTime() { return s_unscaledDeltaTime; }
    // Game seconds since start (scaled).
    static double GameTime() { return s_time; }
    // Real seconds since start (unscaled).
    static double UnscaledTime() { return s_unscaledTime; }
    static float TimeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0.0f ? 0.0f : scale; }
    // Frames begun so far; the first frame is number 1.
    static uint64_t FrameCount() { return s_frameCount; }

    // Called by the frame loop at the start of every frame.
    static void BeginFrame(double unscaledSeconds);
    // Back to the state of a fresh process (tests and engine shutdown).
    static void Reset();

private:
    static inline float s_deltaTime = 0.0f;
    static inline float s_unscaledDeltaTime = 0.0f;
    static inline double s_time = 0.0;
    static inline double s_unscaledTime = 0.0;
    static inline float s_timeScale = 1.0f;
    static inline uint64_t s_frameCount = 0;
};

} // namespace engine
