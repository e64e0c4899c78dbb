/*
 * Plays music and effects through SDL2_mixer, which is opened at run time instead of being linked.
 * Opening the device first resolves the mixer's function table, then starts SDL audio; loading
 * wraps a file in a clip that playback later recognises by its concrete type. Callers own the
 * clips, while the device holds weak references so that closing can free their mixer data before
 * the mixer itself shuts down. Until the device is open, loading returns null and playback calls
 * do nothing.
 */
#include "engine/core/Log.h"
#include "engine/platform/Audio.h"
#include "engine/platform/SharedLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

// The mixer and its codec libraries are opened with the first audio device, not at process
// start: a windowless run never plays a sound and should not pay for loading them.
#define FF_MIXER_FUNCTIONS(X)                                                                                \
    X(Mix_OpenAudio)                                                                                         \
    X(Mix_Init)                                                                                              \
    X(Mix_HaltMusic)                                                                                         \
    X(Mix_HaltChannel)                                                                                       \
    X(Mix_CloseAudio)                                                                                        \
    X(Mix_Quit)                                                                                              \
    X(Mix_LoadMUS)                                                                                           \
    X(Mix_MusicDuration)                                                                                     \
    X(Mix_VolumeMusic)                                                                                       \
    X(Mix_PlayMusic)                                                                                         \
    X(Mix_LoadWAV_RW)                                                                                        \
    X(Mix_PlayChannelTimed)                                                                                  \
    X(Mix_Volume)                                                                                            \
    X(Mix_FreeMusic)                                                                                         \
    X(Mix_FreeChunk)

struct MixerApi {
// Each pointer takes its type from the SDL_mixer header through decltype, which needs no link to
// the library. A name added to the list above gains both a member here and a lookup in Mixer().
#define FF_MIXER_MEMBER(name) decltype(&::name) name = nullptr;
    FF_MIXER_FUNCTIONS(FF_MIXER_MEMBER)
#undef FF_MIXER_MEMBER
    bool loaded = false;
    std::string error; // why it could not be loaded
};

// Loaded once and kept for the life of the process (the audio thread may still run in it).
const MixerApi& Mixer() {
    // The static initialiser runs once, even with several threads calling. A failed load is kept
    // too, so later calls report the same error without trying again.
    static const MixerApi api = [] {
        MixerApi a;
        SharedLibrary mixer({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"});
        if (!mixer.Loaded()) {
            a.error = "cannot load SDL2_mixer: " + mixer.Error();
            return a;
        }
// The first symbol not found returns from the lambda with loaded still false, so Open refuses a
// half-filled table and no null pointer gets called.
#define FF_MIXER_LOAD(name)                                                                                  \
    a.name = reinterpret_cast<decltype(a.name)>(mixer.Find(#name));                                          \
    if (!a.name) {                                                                                           \
        a.error = "SDL2_mixer: " + mixer.Error();                                                            \
        return a;                                                                                            \
    }
        FF_MIXER_FUNCTIONS(FF_MIXER_LOAD)
#undef FF_MIXER_LOAD
        a.loaded = true;
        return a;
    }();
    return api;
}

constexpr int SAMPLE_RATE = 44100;
// SDL_mixer counts this in sample frames, so one buffer holds 1024 / 44100 s, about 23 ms of
// sound.
constexpr int CHUNK_BYTES = 1024;

// Maps 0..1 onto the mixer's 0..128, clamping first: 0.5 gives 64, 0.3 gives 38 (from 38.4), and
// 1.7 gives 128.
int ToMixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Music streams from the file; an effect is decoded into memory the first time it plays, so a
// clip can go on either channel like the game's audio sources allow.
class SdlClip final : public AudioClip {
public:
    // Takes ownership of the music handle, which Release() frees.
    SdlClip(std::string name, double length, std::filesystem::path file, Mix_Music* music)
        : AudioClip(std::move(name), length), m_file(std::move(file)), m_music(music) {}
    ~SdlClip() override { Release(); }

    Mix_Music* Music() const { return m_music; }
    // Decodes on the first call and returns the cached chunk afterwards. A failure is remembered,
    // so a bad file is not read again at every play.
    Mix_Chunk* Chunk() const {
        if (!m_chunk && !m_chunkFailed) {
            // The final 1 makes the mixer close the SDL_RWops, so nothing here has to.
            m_chunk = Mixer().Mix_LoadWAV_RW(SDL_RWFromFile(m_file.c_str(), "rb"), 1);
            m_chunkFailed = m_chunk == nullptr;
        }
        return m_chunk;
    }
    // Frees the decoded data; called before the mixer closes so nothing is freed after it.
    void Release() {
        if (m_music)
            Mixer().Mix_FreeMusic(m_music);
        if (m_chunk)
            Mixer().Mix_FreeChunk(m_chunk);
        // Cleared because Release() can run twice: once from the device's Close() and again from
        // the destructor.
        m_music = nullptr;
        m_chunk = nullptr;
        // Stops Chunk() from decoding again once the mixer is closed. A released clip stays silent
        // even if the device is reopened; it has to be loaded anew.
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
        if (!Mixer().loaded) {
            error = Mixer().error;
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("SDL audio: ") + SDL_GetError();
            return false;
        }
        if (Mixer().Mix_OpenAudio(SAMPLE_RATE, MIX_DEFAULT_FORMAT, 2, CHUNK_BYTES) != 0) {
            error = std::string("Mix_OpenAudio: ") + SDL_GetError();
            // Gives back the reference taken above, so a failed Open leaves SDL's audio count as
            // it was.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // WAV needs no decoder library; Ogg and MP3 are welcome when present.
        Mixer().Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
        const char* driver = SDL_GetCurrentAudioDriver();
        Log::Info(std::string("Audio driver: ") + (driver ? driver : "?"));
        m_open = true;
        return true;
    }

    void Close() override {
        if (!m_open)
            return;
        // Playback stops before any clip is released, so the mixer is not playing data as it is
        // freed.
        Mixer().Mix_HaltMusic();
        Mixer().Mix_HaltChannel(-1);
        // Clips that have expired freed their own data in their destructor; lock() keeps the
        // others alive during Release().
        for (const auto& weak : m_clips)
            if (auto clip = weak.lock())
                clip->Release();
        m_clips.clear();
        Mixer().Mix_CloseAudio();
        Mixer().Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_open = false;
    }

    // Opens the file as music whatever channel it will play on; the length comes from that handle
    // too.
    AudioClipPtr Load(const std::filesystem::path& file, std::string& error) override {
        if (!m_open)
            return nullptr;
        Mix_Music* music = Mixer().Mix_LoadMUS(file.c_str());
        if (!music) {
            error = file.string() + ": " + SDL_GetError();
            return nullptr;
        }
        // The mixer reports -1 when it cannot tell the duration, which becomes 0 here.
        const double length = std::max(0.0, Mixer().Mix_MusicDuration(music));
        auto clip = std::make_shared<SdlClip>(file.filename().string(), length, file, music);
        // Dropping dead entries at each load keeps the list from growing as clips come and go.
        std::erase_if(m_clips, [](const std::weak_ptr<SdlClip>& w) { return w.expired(); });
        m_clips.push_back(clip);
        return clip;
    }

    // Clips made by another device type fail the cast and are ignored.
    void Play(AudioChannel channel, const AudioClip& clip, bool loop, float volume) override {
        const auto* own = dynamic_cast<const SdlClip*>(&clip);
        if (!m_open || !own)
            return;
        if (channel == AudioChannel::Music) {
            if (Mix_Music* music = own->Music()) {
                Mixer().Mix_VolumeMusic(ToMixerVolume(volume));
                // The two loop arguments count differently: for music 1 means play once, while for
                // a channel 0 means no repeats. In both, -1 loops forever.
                Mixer().Mix_PlayMusic(music, loop ? -1 : 1);
            }
            return;
        }
        if (Mix_Chunk* chunk = own->Chunk()) {
            // The first -1 asks for any free channel and the last sets no time limit. When no
            // channel is free the result is -1 and the effect is dropped.
            const int playing = Mixer().Mix_PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
            if (playing >= 0)
                Mixer().Mix_Volume(playing, ToMixerVolume(volume));
        }
    }

    void Stop(AudioChannel channel) override {
        if (!m_open)
            return;
        if (channel == AudioChannel::Music)
            Mixer().Mix_HaltMusic();
        else
            Mixer().Mix_HaltChannel(-1);
    }

    // For effects, -1 sets all channels at once, including sounds already playing. The next effect
    // played still sets its own channel's volume in Play().
    void SetVolume(AudioChannel channel, float volume) override {
        if (!m_open)
            return;
        if (channel == AudioChannel::Music)
            Mixer().Mix_VolumeMusic(ToMixerVolume(volume));
        else
            Mixer().Mix_Volume(-1, ToMixerVolume(volume));
    }

private:
    bool m_open = false;
    std::vector<std::weak_ptr<SdlClip>> m_clips;
};

} // namespace

// The device comes back closed; Open() must succeed before it can load or play.
std::unique_ptr<AudioDevice> Audio::CreateSdlDevice() {
    return std::make_unique<SdlAudioDevice>();
}

} // namespace engine
