#pragma once
// The player's switches: music and vibration. Both persist the moment they change.

#include "core/Singleton.h"
#include "engine/platform/Haptics.h"

class SettingsMgr : public Singleton<SettingsMgr> {
public:
    static constexpr const char* MUSIC_KEY = "OpenMusic";
    static constexpr const char* VIRATE_KEY = "OpenVirate";

    void Init();
    bool OpenMusic() const { return m_openMusic; }
    void SetOpenMusic(bool value);
    bool OpenVirate() const { return m_OpenVirate; }
    void SetOpenVirate(bool value);
    // Buzzes when vibration is on; every successful purchase of a level, platform, harvester or
    // unlock uses the light impact.
    void PlayVibrate(engine::HapticPreset preset = engine::HapticPreset::LightImpact);

private:
    bool m_openMusic = true;
    bool m_OpenVirate = true;
};
