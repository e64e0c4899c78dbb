#pragma once
// The player's switches: music, sound effects and vibration. Each persists the moment it changes;
// the music and effect switches take effect on the sound manager at once.

#include "core/Singleton.h"
#include "engine/platform/Haptics.h"

class SettingsMgr : public Singleton<SettingsMgr> {
public:
    static constexpr const char* MUSIC_KEY = "OpenMusic";
    static constexpr const char* VIBRATE_KEY = "OpenVirate";
    // Sound effects on or off (music has its own switch).
    static constexpr const char* SOUND_KEY = "OpenSound";

    void Init();
    bool OpenMusic() const { return m_openMusic; }
    void SetOpenMusic(bool value);
    bool OpenSound() const { return m_openSound; }
    void SetOpenSound(bool value);
    bool OpenVibrate() const { return m_OpenVibrate; }
    void SetOpenVibrate(bool value);
    // Buzzes when vibration is on; every successful purchase of a level, platform, harvester or
    // unlock uses the light impact.
    void PlayVibrate(engine::HapticPreset preset = engine::HapticPreset::LightImpact);

private:
    void ApplySound() const;
    bool m_openMusic = true;
    bool m_OpenVibrate = true;
    bool m_openSound = true;
};
