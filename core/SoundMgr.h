#pragma once
// The game's two sound channels on the boot node: "musicBg" (music, looping) and "soundGo" (effects).
// An effect is started at most once per playCD seconds of game time per clip name, so a burst of
// identical events does not stack the same sound. Everything is silent without an audio device.

#include "core/SingletonMonoBehavior.h"
#include "engine/platform/AudioSource.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

class SoundMgr : public SingletonMonoBehavior<SoundMgr> {
public:
    static constexpr const char* MUSIC_NODE_NAME = "musicBg";
    static constexpr const char* SOUND_NODE_NAME = "soundGo";

    engine::AudioSource* soundSource = nullptr;
    engine::AudioSource* bgSource = nullptr;
    std::map<std::string, double, std::less<>> playRecord; // clip name -> game time of its last start
    float playCD = 0.1f;
    std::set<std::string, std::less<>> missing;

    static constexpr const char* BGM_NAME = "bgm_forest";

    void PlayMusic(std::string_view _name);
    // The background loop: started when switched on (and not already playing), stopped when off.
    void SetMusicOn(bool on);
    bool IsMusicPlaying() const { return bgSource && bgSource->IsPlaying(); }
    void PlaySound(std::string_view _name);
    double GetMusicLength() const;
    void SetMusicVol(float vol, bool close);
    void SetSoundVo(float vol, bool close);

    // The clip of a name, or null; a name that failed once is not tried (nor logged) again.
    engine::AudioClipPtr Clip(std::string_view _name);

protected:
    void OnAwake() override;
};
