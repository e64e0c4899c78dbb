/*
 * Static front to one audio device, held in a single Slot with its state and loaded clips.
 * Available, called by Load and Play, opens the device on first use; a failure is remembered and
 * not retried until SetDevice installs another. Stop and SetVolume act only on an open device and
 * never open one.
 */
#include "engine/platform/Audio.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

Audio::Slot::~Slot() {
    // Clips held only by the cache are released while the device is still open; Shutdown keeps the
    // same order.
    clips.clear();
    if (device && state == State::Open)
        device->Close();
}

Audio::Slot& Audio::Current() {
    static Slot slot;
    return slot;
}

bool Audio::Available() {
    Slot& slot = Current();
    if (slot.state == State::Untried) {
        if (!slot.device)
            slot.device = CreateSdlDevice();
        std::string error;
        if (slot.device->Open(error)) {
            slot.state = State::Open;
        } else {
            slot.state = State::Unavailable;
            Log::Warning("Audio unavailable, playing silently: " + error);
        }
    }
    return slot.state == State::Open;
}

AudioClipPtr Audio::Load(const std::filesystem::path& file, std::string* error) {
    // Here the error string is left untouched, so a null clip can come without a message.
    if (!Available())
        return nullptr;
    Slot& slot = Current();
    // Only successful loads are cached, so a failed file is tried again on the next call.
    if (auto it = slot.clips.find(file); it != slot.clips.end())
        return it->second;
    std::string problem;
    AudioClipPtr clip = slot.device->Load(file, problem);
    if (!clip) {
        if (error)
            *error = problem.empty() ? "cannot decode " + file.string() : problem;
        return nullptr;
    }
    slot.clips.emplace(file, clip);
    return clip;
}

void Audio::Play(AudioChannel channel, const AudioClip& clip, bool loop, float volume) {
    if (Available())
        Current().device->Play(channel, clip, loop, std::clamp(volume, 0.0f, 1.0f));
}

void Audio::Stop(AudioChannel channel) {
    if (Current().state == State::Open)
        Current().device->Stop(channel);
}

void Audio::SetVolume(AudioChannel channel, float volume) {
    if (Current().state == State::Open)
        Current().device->SetVolume(channel, std::clamp(volume, 0.0f, 1.0f));
}

void Audio::SetDevice(std::unique_ptr<AudioDevice> device) {
    Shutdown();
    Slot& slot = Current();
    slot.device = std::move(device);
    // Shutdown has just set Unavailable; this lets the new device open on first use.
    slot.state = State::Untried;
}

void Audio::Shutdown() {
    Slot& slot = Current();
    slot.clips.clear();
    if (slot.device && slot.state == State::Open)
        slot.device->Close();
    // Not Untried, so a later Play stays silent instead of reopening the device.
    slot.state = State::Unavailable;
}

void Audio::Disable() {
    Shutdown();
    Log::Info("Audio driver: none (headless)");
}

} // namespace engine
