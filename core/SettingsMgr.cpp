#include "core/SettingsMgr.h"

#include "engine/core/Log.h"
#include "save/LocalSave.h"

void SettingsMgr::Init() {
    m_OpenVibrate = LocalSave::GetBool(VIBRATE_KEY, true);
    m_openMusic = LocalSave::GetBool(MUSIC_KEY, true);
}

void SettingsMgr::SetOpenMusic(bool value) {
    m_openMusic = value;
    LocalSave::SetBool(MUSIC_KEY, value);
}

void SettingsMgr::SetOpenVibrate(bool value) {
    m_OpenVibrate = value;
    LocalSave::SetBool(VIBRATE_KEY, value);
}

void SettingsMgr::PlayVibrate(engine::HapticPreset preset) {
    if (!m_OpenVibrate)
        return;
    engine::Haptics::Play(preset);
    engine::Log::Info("PlayVibrate");
}
