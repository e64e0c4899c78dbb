/*
 * Creates a looping music source and an effects source on child nodes when it awakes, then plays
 * clips through them by name. Clip turns names into clips and remembers failures, while effects
 * first pass a time gate kept per name. Until the sources exist, calls that need them play
 * nothing.
 */
#include "core/SoundMgr.h"

#include "core/LocalAssetMgr.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"

using engine::AudioChannel;
using engine::AudioSource;
using engine::Node;

void SoundMgr::OnAwake() {
    bgSource = Node::Create(MUSIC_NODE_NAME, GetNode())->AddComponent<AudioSource>(AudioChannel::Music);
    bgSource->SetLoop(true);
    soundSource = Node::Create(SOUND_NODE_NAME, GetNode())->AddComponent<AudioSource>(AudioChannel::Effects);
}

void SoundMgr::PlayMusic(std::string_view _name) {
    engine::AudioClipPtr clip = Clip(_name);
    if (!clip || !bgSource)
        return;
    bgSource->SetClip(std::move(clip));
    bgSource->Play();
}

void SoundMgr::SetMusicOn(bool on) {
    if (!bgSource)
        return;
    if (!on) {
        bgSource->Stop();
        return;
    }
    // Changing the effects switch also leads here through SettingsMgr, and without this check it
    // would start the music again.
    if (!bgSource->IsPlaying())
        PlayMusic(BGM_NAME);
}

void SoundMgr::PlaySound(std::string_view _name) {
    const double now = engine::Time::GameTime();
    auto it = playRecord.find(_name);
    // With playCD at 0.1, a name started at 5.00 is refused at 5.05 and accepted at 5.20. A
    // refused call leaves the record untouched, so rapid calls cannot prolong the wait.
    if (it != playRecord.end() && now - it->second < static_cast<double>(playCD))
        return;
    if (it == playRecord.end())
        playRecord.emplace(std::string(_name), now);
    else
        it->second = now;
    engine::AudioClipPtr clip = Clip(_name);
    if (!clip || !soundSource)
        return;
    soundSource->PlayOneShot(*clip, 1.0f);
}

double SoundMgr::GetMusicLength() const {
    return bgSource && bgSource->Clip() ? bgSource->Clip()->Length() : 0.0;
}

void SoundMgr::SetMusicVol(float vol, bool close) {
    if (bgSource)
        bgSource->SetVolume(close ? 0.0f : vol);
}

void SoundMgr::SetSoundVo(float vol, bool close) {
    if (soundSource)
        soundSource->SetVolume(close ? 0.0f : vol);
}

// A name that failed once (logged by the loader) stays silent: no error per button press.
engine::AudioClipPtr SoundMgr::Clip(std::string_view _name) {
    if (missing.contains(_name))
        return nullptr;
    engine::AudioClipPtr clip = LocalAssetMgr::Instance().Load_Music(_name);
    if (!clip)
        missing.emplace(_name);
    return clip;
}
