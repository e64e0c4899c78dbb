#include "engine/core/Log.h"
#include "engine/platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr int SAMPLE_RATE = 44100;
constexpr int CHUNK_BYTES = 1024;

int ToMixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Music streams from the file; an effect is decoded into memory the first time it plays, so a
// clip can go on either channel like the game's audio sources allow.
class SdlClip final : public AudioClip {
public:
    SdlClip(std::string name, double length, std::filesystem::path file, Mix_Music* music)
        : AudioClip(std::move(name), length), m_file(std::move(file)), m_music(music) {}
    ~SdlClip() override { Release(); }

    Mix_Music* Music() const { return m_music; }
    Mix_Chunk* Chunk() const {
        if (!m_chunk && !m_chunkFailed) {
            m_chunk = Mix_LoadWAV(m_file.c_str());
            m_chunkFailed = m_chunk == nullptr;
        }
        return m_chunk;
    }
    // Frees the decoded data; called before the mixer closes so nothing is freed after it.
    void Release() {
        if (m_music)
            Mix_FreeMusic(m_music);
        if (m_chunk)
            Mix_FreeChunk(m_chunk);
        m_music = nullptr;
        m_chunk = nullptr;
        m_chunkFailed = true;
    }

private:
    std::filesystem::path m_file;
    Mix_Music* m_music;
    mutable Mix_Chunk* m_chunk = nullptr;
    mutable bool m_chunkFailed = false;
};

class SdlAudioDevice final : public AudioDevice {
public:
    ~SdlAudioDevice() override { Close(); }

    bool Open(std::string& error) override {
        if (m_open)
            return true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("SDL audio: ") + SDL_GetError();
            return false;
        }
        if (Mix_OpenAudio(SAMPLE_RATE, MIX_DEFAULT_FORMAT, 2, CHUNK_BYTES) != 0) {
            error = std::string("Mix_OpenAudio: ") + Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // WAV needs no decoder library; Ogg and MP3 are welcome when present.
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
        const char* driver = SDL_GetCurrentAudioDriver();
        Log::Info(std::string("Audio driver: ") + (driver ? driver : "?"));
        m_open = true;
        return true;
    }

    void Close() override {
        if (!m_open)
            return;
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (const auto& weak : m_clips)
            if (auto clip = weak.lock())
                clip->Release();
        m_clips.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_open = false;
    }

    AudioClipPtr Load(const std::filesystem::path& file, std::string& error) override {
        if (!m_open)
            return nullptr;
        Mix_Music* music = Mix_LoadMUS(file.c_str());
        if (!music) {
            error = file.string() + ": " + Mix_GetError();
            return nullptr;
        }
        const double length = std::max(0.0, Mix_MusicDuration(music));
        auto clip = std::make_shared<SdlClip>(file.filename().string(), length, file, music);
        std::erase_if(m_clips, [](const std::weak_ptr<SdlClip>& w) { return w.expired(); });
        m_clips.push_back(clip);
        return clip;
    }

    void Play(AudioChannel channel, const AudioClip& clip, bool loop, float volume) override {
        const auto* own = dynamic_cast<const SdlClip*>(&clip);
        if (!m_open || !own)
            return;
        if (channel == AudioChannel::Music) {
            if (Mix_Music* music = own->Music()) {
                Mix_VolumeMusic(ToMixerVolume(volume));
                Mix_PlayMusic(music, loop ? -1 : 1);
            }
            return;
        }
        if (Mix_Chunk* chunk = own->Chunk()) {
            const int playing = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
            if (playing >= 0)
                Mix_Volume(playing, ToMixerVolume(volume));
        }
    }

    void Stop(AudioChannel channel) override {
        if (!m_open)
            return;
        if (channel == AudioChannel::Music)
            Mix_HaltMusic();
        else
            Mix_HaltChannel(-1);
    }

    void SetVolume(AudioChannel channel, float volume) override {
        if (!m_open)
            return;
        if (channel == AudioChannel::Music)
            Mix_VolumeMusic(ToMixerVolume(volume));
        else
            Mix_Volume(-1, ToMixerVolume(volume));
    }

private:
    bool m_open = false;
    std::vector<std::weak_ptr<SdlClip>> m_clips;
};

} // namespace

std::unique_ptr<AudioDevice> Audio::CreateSdlDevice() {
    return std::make_unique<SdlAudioDevice>();
}

} // namespace engine
