#pragma once
// Short vibrations. Phones buzz; the desktop has no motor, so a play is a log line.

namespace engine {

enum class HapticPreset { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

class Haptics {
public:
    static void Play(HapticPreset preset);
    static int PlayCount() { return s_plays; } // for tests and scripts
    static void ResetCount() { s_plays = 0; }

private:
    static inline int s_plays = 0;
};

} // namespace engine
