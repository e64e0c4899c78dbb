#include "core/SettingsMgr.h"

#include "engine/core/Log.h"
#include "save/LocalSave.h"

void SettingsMgr::Init() {
    m_OpenVirate = LocalSave::GetBool(VIRATE_KEY, true);
    m_openMusic = LocalSave::GetBool(MUSIC_KEY, true);
}

void SettingsMgr::SetOpenMusic(bool value) {
    m_openMusic = value;
    LocalSave::SetBool(MUSIC_KEY, value);
}

void SettingsMgr::SetOpenVirate(bool value) {
    m_OpenVirate = value;
    LocalSave::SetBool(VIRATE_KEY, value);
}

void SettingsMgr::PlayVibrate(engine::HapticPreset preset) {
    if (!m_OpenVirate)
        return;
    engine::Haptics::Play(preset);
    engine::Log::Info("PlayVibrate");
}
