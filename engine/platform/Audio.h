#pragma once
// Sound output behind one small interface, so game code never calls the audio library itself.
//
// Two channels: Music (one clip at a time, usually looping, streamed) and Effects (any number of
// overlapping one-shots sharing one volume). The device opens lazily on first use and only once: when
// it cannot open (no sound hardware, a bad SDL_AUDIODRIVER) one warning is logged and every call after
// that is a silent no-op. Headless runs open no device at all (Disable).

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace engine {

enum class AudioChannel { Music = 0, Effects = 1 };

// A loaded sound file. Devices subclass it to hold their decoded data.
class AudioClip {
public:
    virtual ~AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The file name without its folder ("click.wav").
    const std::string& Name() const { return m_name; }
    // Seconds; 0 when the device cannot tell.
    double Length() const { return m_length; }

protected:
    AudioClip(std::string name, double length) : m_name(std::move(name)), m_length(length) {}

private:
    std::string m_name;
    double m_length;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// What actually makes the sound: SDL_mixer in the game, a recording double in tests.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // True when sound can be played; otherwise `error` says why.
    virtual bool Open(std::string& error) = 0;
    virtual void Close() = 0;
    // The decoded file, or null with `error` set.
    virtual AudioClipPtr Load(const std::filesystem::path& file, std::string& error) = 0;
    // Music replaces what was playing on the music channel; effects overlap. Volume 0 to 1.
    virtual void Play(AudioChannel channel, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Stop(AudioChannel channel) = 0;
    // Applies to what is playing on the channel now.
    virtual void SetVolume(AudioChannel channel, float volume) = 0;
};

class Audio {
public:
    // Opens the device on the first call; false (after one warning) when it cannot be opened.
    static bool Available();
    // The clip of a sound file, decoded once and kept; null when there is no device or the file
    // cannot be decoded (`error` then says why; a missing device leaves it empty).
    static AudioClipPtr Load(const std::filesystem::path& file, std::string* error = nullptr);
    static void Play(AudioChannel channel, const AudioClip& clip, bool loop, float volume);
    static void Stop(AudioChannel channel);
    static void SetVolume(AudioChannel channel, float volume);

    // Replaces the device (tests install a recording one); the new one opens on next use.
    static void SetDevice(std::unique_ptr<AudioDevice> device);
    // Closes the device and forgets its clips; nothing plays afterwards until SetDevice.
    static void Shutdown();
    // No device at all (headless runs): every call is a silent no-op, with no warning, and the
    // sound library is never started.
    static void Disable();
    static std::unique_ptr<AudioDevice> CreateSdlDevice();

private:
    enum class State { Untried, Open, Unavailable };
    struct Slot {
        std::unique_ptr<AudioDevice> device;
        State state = State::Untried;
        std::map<std::filesystem::path, AudioClipPtr> clips;
        ~Slot();
    };
    static Slot& Current();
};

} // namespace engine
