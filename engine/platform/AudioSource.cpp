/*
 * Passes a node's sound requests to Audio on its channel, and remembers whether it has started
 * anything, so that volume changes and stops are sent only after that.
 */
#include "engine/platform/AudioSource.h"

#include <algorithm>

namespace engine {

void AudioSource::SetVolume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    if (m_started)
        Audio::SetVolume(m_channel, m_volume);
}

void AudioSource::Play() {
    if (!m_clip)
        return;
    Audio::Play(m_channel, *m_clip, m_loop, m_volume);
    m_started = true;
    m_playing = true;
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    // A scale of 0.5 at volume 0.5 plays at 0.25.
    Audio::Play(m_channel, clip, false, m_volume * std::clamp(volumeScale, 0.0f, 1.0f));
    m_started = true;
}

void AudioSource::Stop() {
    if (m_started)
        Audio::Stop(m_channel);
    m_started = false;
    m_playing = false;
}

void AudioSource::OnDestroy() {
    Stop();
}

} // namespace engine
