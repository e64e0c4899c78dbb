/*
 * Counts each play and logs the preset's number instead of vibrating.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Log.h"

namespace engine {

void Haptics::Play(HapticPreset preset) {
    ++s_plays;
    Log::Info("haptics: preset " + std::to_string(static_cast<int>(preset)));
}

} // namespace engine
