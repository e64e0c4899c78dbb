/*
 * Mixes sine partials and filtered noise into one mono buffer of float samples and writes it as a
 * 16-bit WAV file. Strike, Hold and Knock each compute a sound sample by sample and sum it in
 * through Add, so layers may overlap and come in any order. FadeEnds and Normalise rework whatever
 * the buffer already holds, so they belong after the last layer, with Normalise last because a
 * fade can lower the peak.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>

namespace soundgen {
namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

// 0 -> 1 over `length` samples, raised cosine so the slope is zero at both ends.
double Ramp(double position, double length) {
    // Tested first, so a zero length means no fade at all, even at position 0, and the division
    // below is never by zero.
    if (length <= 0.0 || position >= length)
        return 1.0;
    if (position <= 0.0)
        return 0.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * position / length);
}

long ToSample(double seconds) {
    return std::lround(seconds * SAMPLE_RATE);
}

} // namespace

// At least one sample is kept, so the modulus in Add never divides by zero.
Buffer::Buffer(double seconds, bool wrap)
    : m_samples(static_cast<size_t>(std::max<long>(1, ToSample(seconds))), 0.0f), m_wrap(wrap) {}

void Buffer::Add(long index, double value) {
    const long size = static_cast<long>(m_samples.size());
    // The second modulus brings negative positions back into range: in a 1058400-sample loop,
    // index -8269 lands on 1050131, so a sound starting before the loop is heard at its end.
    // Without wrap, samples outside the buffer are dropped.
    if (m_wrap)
        index = ((index % size) + size) % size;
    else if (index < 0 || index >= size)
        return;
    m_samples[static_cast<size_t>(index)] += static_cast<float>(value);
}

void Buffer::Strike(const Voice& voice, double frequency, double start, double seconds, double gain) {
    const long first = ToSample(start);
    const long count = ToSample(seconds);
    const double attack = voice.attackSeconds * SAMPLE_RATE;
    // The last 15 ms (or a third of a very short note) fade out so a cut-off tail never clicks.
    const double release = std::min(0.015 * SAMPLE_RATE, count / 3.0);
    std::vector<double> phases(voice.partials.size(), 0.0);
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // The pitch starts at pitchDrop times the frequency and settles exponentially: 92 Hz with
        // a drop of 1.6 starts near 147 Hz. The floor on the time keeps a zero from giving 0/0 at
        // the first sample.
        const double glide =
            1.0 + (voice.pitchDrop - 1.0) * std::exp(-t / std::max(voice.pitchDropSeconds, 1e-6));
        double value = 0.0;
        for (size_t p = 0; p < voice.partials.size(); ++p) {
            const Partial& partial = voice.partials[p];
            // Phase is accumulated because the frequency changes; computing it from t alone would
            // bend the pitch wrongly.
            phases[p] += TWO_PI * frequency * partial.ratio * glide / SAMPLE_RATE;
            value += partial.level * std::exp(-t / partial.decaySeconds) * std::sin(phases[p]);
        }
        const double envelope =
            Ramp(static_cast<double>(i), attack) * Ramp(static_cast<double>(count - i), release);
        Add(first + i, gain * envelope * value);
    }
}

// Unlike Strike, this holds a fixed pitch and never reads decaySeconds, so partials with a decay
// of 0.0 are fine here, while Strike would divide by it.
void Buffer::Hold(const std::vector<Partial>& partials, double frequency, double start, double seconds,
                  double attack, double release, double gain) {
    const long first = ToSample(start);
    const long count = ToSample(seconds);
    const double attackSamples = attack * SAMPLE_RATE;
    const double releaseSamples = release * SAMPLE_RATE;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        double value = 0.0;
        for (const Partial& partial : partials)
            value += partial.level * std::sin(TWO_PI * frequency * partial.ratio * t);
        const double envelope = Ramp(static_cast<double>(i), attackSamples) *
                                Ramp(static_cast<double>(count - i), releaseSamples);
        Add(first + i, gain * envelope * value);
    }
}

void Buffer::Knock(double start, double seconds, double decaySeconds, double smoothing, double gain,
                   uint32_t seed) {
    const long first = ToSample(start);
    const long count = ToSample(seconds);
    // Xorshift never leaves zero, so a zero seed is replaced. The same seed always gives the same
    // noise.
    uint32_t state = seed ? seed : 1u;
    double low = 0.0;
    for (long i = 0; i < count; ++i) {
        state ^= state << 13; // xorshift32
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state to the range from -1 up to just below 1.
        const double white = static_cast<double>(state) / 2147483648.0 - 1.0;
        low += (white - low) * smoothing; // one-pole low-pass: smaller is darker
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double envelope = Ramp(static_cast<double>(i), 0.001 * SAMPLE_RATE) *
                                std::exp(-t / decaySeconds) *
                                Ramp(static_cast<double>(count - i), count / 4.0);
        Add(first + i, gain * envelope * low);
    }
}

void Buffer::FadeEnds(double fadeIn, double fadeOut) {
    const double size = static_cast<double>(m_samples.size());
    for (size_t i = 0; i < m_samples.size(); ++i) {
        const double position = static_cast<double>(i);
        // The last sample is the zero the fade reaches.
        const double envelope =
            Ramp(position, fadeIn * SAMPLE_RATE) * Ramp(size - 1.0 - position, fadeOut * SAMPLE_RATE);
        m_samples[i] = static_cast<float>(m_samples[i] * envelope);
    }
}

void Buffer::Normalise(double peak) {
    float loudest = 0.0f;
    for (float sample : m_samples)
        loudest = std::max(loudest, std::fabs(sample));
    // A silent buffer stays as it is, avoiding a division by zero.
    if (loudest <= 0.0f)
        return;
    const float scale = static_cast<float>(peak) / loudest;
    for (float& sample : m_samples)
        sample *= scale;
}

bool WriteWav(const std::string& file, const Buffer& buffer, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot open " + file + " for writing";
        return false;
    }
    const auto dataBytes = static_cast<uint32_t>(buffer.Size() * 2);
    auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xFFu));
    };
    auto u16 = [&out](uint16_t v) {
        out.put(static_cast<char>(v & 0xFFu));
        out.put(static_cast<char>(v >> 8));
    };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(SAMPLE_RATE);
    u32(SAMPLE_RATE * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (float sample : buffer.Samples()) {
        const double clamped = std::clamp(static_cast<double>(sample), -1.0, 1.0);
        // The cast to unsigned keeps the two's complement bits, so -1 is written as FF FF.
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767.0))));
    }
    // Flushing before the check brings out errors still hidden in the stream's buffer.
    out.flush();
    if (!out) {
        error = "write failed for " + file;
        return false;
    }
    return true;
}

double NoteFrequency(int midi) {
    // Equal temperament from note 69 at 440 Hz: 12 notes up doubles it, so 81 gives 880 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

} // namespace soundgen
