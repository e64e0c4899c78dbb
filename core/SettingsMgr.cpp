/*
 * Loads the three switches from local storage; each setter then updates its field, saves it and,
 * for music or effects, pushes both sound switches to SoundMgr. Until Init runs, the fields hold
 * their defaults, not the saved choices.
 */
#include "core/SettingsMgr.h"

#include "core/SoundMgr.h"
#include "engine/core/Log.h"
#include "save/LocalSave.h"

void SettingsMgr::Init() {
    m_OpenVibrate = LocalSave::GetBool(VIBRATE_KEY, true);
    m_openMusic = LocalSave::GetBool(MUSIC_KEY, true);
    m_openSound = LocalSave::GetBool(SOUND_KEY, true);
    ApplySound();
}

void SettingsMgr::ApplySound() const {
    // Checking first avoids creating the sound manager from here; without one, the switches are
    // only stored.
    if (!SoundMgr::HasInstance())
        return;
    SoundMgr::Instance().SetMusicOn(m_openMusic);
    SoundMgr::Instance().SetSoundVo(1.0f, !m_openSound);
}

void SettingsMgr::SetOpenSound(bool value) {
    m_openSound = value;
    LocalSave::SetBool(SOUND_KEY, value);
    ApplySound();
}

void SettingsMgr::SetOpenMusic(bool value) {
    m_openMusic = value;
    LocalSave::SetBool(MUSIC_KEY, value);
    ApplySound();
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
