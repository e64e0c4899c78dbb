#pragma once
// The player's switches: music and vibration. Both persist the moment they change.

#include "core/Singleton.h"
#include "engine/platform/Haptics.h"

class SettingsMgr : public Singleton<SettingsMgr> {
public:
    static constexpr const char* MUSIC_KEY = "OpenMusic";
    static constexpr const char* VIBRATE_KEY = "OpenVirate";

    void Init();
    bool OpenMusic() const { return m_openMusic; }
    void SetOpenMusic(bool value);
    bool OpenVibrate() const { return m_OpenVibrate; }
    void SetOpenVibrate(bool value);
    // Buzzes when vibration is on; every successful purchase of a level, platform, harvester or
    // unlock uses the light impact.
    void PlayVibrate(engine::HapticPreset preset = engine::HapticPreset::LightImpact);

private:
    bool m_openMusic = true;
    bool m_OpenVibrate = true;
};
