#pragma once
// A sound channel on a node: the clip it holds, whether it loops, and its volume. Play starts the
// held clip; PlayOneShot starts another clip over whatever is playing, scaled by the volume. Without
// a working audio device every call is silent.

#include "engine/platform/Audio.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    explicit AudioSource(AudioChannel channel = AudioChannel::Effects) : m_channel(channel) {}

    AudioChannel Channel() const { return m_channel; }
    const AudioClipPtr& Clip() const { return m_clip; }
    void SetClip(AudioClipPtr clip) { m_clip = std::move(clip); }
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    float Volume() const { return m_volume; }
    // Clamped to 0..1; takes effect on what the channel is playing now.
    void SetVolume(float volume);

    void Play();
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    void Stop();
    // The held clip was started with Play and not stopped since (a loop keeps playing).
    bool IsPlaying() const { return m_playing; }

protected:
    void OnDestroy() override;

private:
    AudioChannel m_channel;
    AudioClipPtr m_clip;
    bool m_loop = false;
    float m_volume = 1.0f;
    bool m_started = false; // something of ours went out on the channel
    bool m_playing = false;
};

} // namespace engine
