/*
 * Lets a test watch engine::Audio without a sound card. InstallRecordingAudio creates an
 * AudioRecord, gives engine::Audio a device that shares it, and returns the same record to the
 * test. Open, Load, Play, Stop and SetVolume calls then show up there as counters or as entries in
 * call order. The device also reads its answers from the record, so a test steers opening and clip
 * lengths by editing it before the call in question. WriteTestWav stands apart from this and puts
 * a real file on disk.
 */
#pragma once
// Audio helpers for tests: a device that records what it was asked to play, and a short WAV.

#include "engine/platform/Audio.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

struct AudioCall {
    engine::AudioChannel channel;
    std::string clip;
    bool loop = false;
    float volume = 0.0f;
};

// What a RecordingAudioDevice saw; the test keeps it while the device belongs to engine::Audio.
struct AudioRecord {
    bool openSucceeds = true;
    int opens = 0;
    int loads = 0;
    std::map<std::string, double> lengths; // clip file name -> seconds (default 1)
    std::vector<AudioCall> plays;
    std::vector<std::pair<engine::AudioChannel, float>> volumes;
    int stops = 0;

    size_t PlaysOf(const std::string& clip) const {
        size_t count = 0;
        for (const AudioCall& call : plays)
            count += call.clip == clip ? 1 : 0;
        return count;
    }
};

class RecordingAudioDevice final : public engine::AudioDevice {
public:
    explicit RecordingAudioDevice(std::shared_ptr<AudioRecord> record) : m_record(std::move(record)) {}

    bool Open(std::string& error) override {
        ++m_record->opens;
        if (!m_record->openSucceeds)
            error = "no sound card in this test";
        return m_record->openSucceeds;
    }
    void Close() override {}
    engine::AudioClipPtr Load(const std::filesystem::path& file, std::string&) override {
        ++m_record->loads;
        const std::string name = file.filename().string();
        // Found by file name alone, whatever the folder: with lengths["a.wav"] = 0.2, any path
        // ending in a.wav gives a clip of 0.2 seconds. The file is not opened, so it need not
        // exist.
        auto length = m_record->lengths.find(name);
        return std::make_shared<Clip>(name, length == m_record->lengths.end() ? 1.0 : length->second);
    }
    void Play(engine::AudioChannel channel, const engine::AudioClip& clip, bool loop, float volume) override {
        m_record->plays.push_back({channel, clip.Name(), loop, volume});
    }
    void Stop(engine::AudioChannel) override { ++m_record->stops; }
    void SetVolume(engine::AudioChannel channel, float volume) override {
        m_record->volumes.emplace_back(channel, volume);
    }

private:
    struct Clip final : engine::AudioClip {
        Clip(std::string name, double length) : AudioClip(std::move(name), length) {}
    };
    std::shared_ptr<AudioRecord> m_record;
};

// Installs a recording device and returns what it records.
inline std::shared_ptr<AudioRecord> InstallRecordingAudio(bool openSucceeds = true) {
    auto record = std::make_shared<AudioRecord>();
    // Set before the device is handed over, so an Open during SetDevice already gets this answer.
    record->openSucceeds = openSucceeds;
    engine::Audio::SetDevice(std::make_unique<RecordingAudioDevice>(record));
    return record;
}

// A mono 16-bit PCM WAV with a quiet sine tone: `seconds` long at `rate` samples per second.
inline void WriteTestWav(const std::filesystem::path& file, double seconds, int rate = 8000) {
    // The fraction is cut off: 0.5 seconds at 8000 gives 4000 samples and 8000 data bytes.
    const auto samples = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = samples * 2;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // WAV numbers are little-endian; writing byte by byte keeps that true on any host.
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&out](uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 8000 data bytes give 8036 here and a file of
    // 8044.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // The cast goes through int16_t because converting a negative double straight to an unsigned
    // type is undefined.
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(2000.0 * std::sin(i * 0.25))));
}

} // namespace testing_support
