#pragma once
// A tiny additive synthesiser for the game's sounds: sine partials with exponential decays, shaped
// by short raised-cosine fades so no clip starts or ends on a click. Everything is deterministic:
// the only noise comes from a fixed-seed generator.

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int SAMPLE_RATE = 44100;

// One sine component of a struck voice: frequency as a multiple of the note, level, decay time.
struct Partial {
    double ratio;
    double level;
    double decaySeconds;
};

// A struck voice (wood block, bell, kalimba): the partials plus the attack ramp.
struct Voice {
    std::vector<Partial> partials;
    double attackSeconds = 0.002;
    // Pitch starts this many times higher and glides down to the note (a thunk's "drop").
    double pitchDrop = 1.0;
    double pitchDropSeconds = 0.02;
};

// Mono samples in -1..1. When `wrap` is set the buffer is a loop: whatever rings past the end
// continues from the start, so the last sample leads into the first like any other pair.
class Buffer {
public:
    explicit Buffer(double seconds, bool wrap = false);

    size_t Size() const { return m_samples.size(); }
    const std::vector<float>& Samples() const { return m_samples; }

    // Strikes the voice at `start` seconds, `seconds` long at most (a short release ends it).
    void Strike(const Voice& voice, double frequency, double start, double seconds, double gain);
    // A held tone (pad, bass): partials at fixed levels under a slow attack and release.
    void Hold(const std::vector<Partial>& partials, double frequency, double start, double seconds,
              double attack, double release, double gain);
    // Filtered noise, for the knock of a wooden hit; decays exponentially.
    void Knock(double start, double seconds, double decaySeconds, double smoothing, double gain,
               uint32_t seed);

    // Short fades at both ends (not for loops, whose ends already join).
    void FadeEnds(double fadeIn, double fadeOut);
    // Scales the buffer so its loudest sample is `peak`.
    void Normalise(double peak);

private:
    void Add(long index, double value);
    std::vector<float> m_samples;
    bool m_wrap;
};

// 16-bit PCM mono WAV. False (with `error`) when the file cannot be written.
bool WriteWav(const std::string& file, const Buffer& buffer, std::string& error);

// Frequency of a MIDI note (69 = A4 = 440 Hz).
double NoteFrequency(int midi);

} // namespace soundgen
