#include "Sounds.h"

#include <array>

namespace soundgen {
namespace {

// Effects peak at half scale: soft next to the music, never near clipping.
constexpr double EFFECT_PEAK = 0.5;
constexpr double MUSIC_PEAK = 0.42;

// A hollow wooden block: a strong fundamental and the block's two inharmonic modes, all short.
const Voice WOOD{{{1.0, 1.0, 0.030}, {2.57, 0.35, 0.016}, {4.1, 0.12, 0.008}}, 0.0015, 1.06, 0.006};
// A small coin: high, bright, inharmonic partials that ring a little longer.
const Voice COIN{{{1.0, 0.8, 0.090}, {2.76, 0.45, 0.050}, {5.40, 0.20, 0.025}}, 0.001};
// A glass-like bell for chimes and sparkles: near-harmonic, gentle.
const Voice BELL{{{1.0, 1.0, 0.22}, {2.0, 0.30, 0.10}, {3.01, 0.12, 0.06}}, 0.003};
// Kalimba / soft marimba: the fundamental sings, the bar's 4th and 10th partials only tap.
const Voice KALIMBA{{{1.0, 1.0, 0.70}, {3.98, 0.22, 0.09}, {9.9, 0.05, 0.02}}, 0.004};

Buffer Tap() {
    Buffer b(0.12);
    b.Strike(WOOD, 820.0, 0.0, 0.12, 1.0);
    b.Knock(0.0, 0.03, 0.006, 0.35, 0.25, 11);
    b.FadeEnds(0.002, 0.03);
    b.Normalise(EFFECT_PEAK);
    return b;
}

Buffer Collect() {
    Buffer b(0.26);
    b.Strike(COIN, NoteFrequency(96), 0.0, 0.26, 0.8);   // C7
    b.Strike(COIN, NoteFrequency(100), 0.05, 0.21, 1.0); // E7, the answering clink
    b.FadeEnds(0.002, 0.05);
    b.Normalise(EFFECT_PEAK);
    return b;
}

Buffer Upgrade() {
    Buffer b(0.30);
    const std::array<int, 3> notes = {84, 88, 91}; // C6 E6 G6, rising
    for (size_t i = 0; i < notes.size(); ++i) {
        const double start = 0.065 * static_cast<double>(i);
        b.Strike(BELL, NoteFrequency(notes[i]), start, 0.30 - start, 0.7 + 0.15 * static_cast<double>(i));
    }
    b.FadeEnds(0.002, 0.06);
    b.Normalise(EFFECT_PEAK);
    return b;
}

Buffer Unlock() {
    Buffer b(0.25);
    const Voice thunk{{{1.0, 1.0, 0.07}, {2.2, 0.25, 0.03}}, 0.002, 1.6, 0.025};
    b.Strike(thunk, 92.0, 0.0, 0.25, 1.0);
    b.Knock(0.0, 0.06, 0.015, 0.08, 0.6, 23);
    b.FadeEnds(0.002, 0.05);
    b.Normalise(EFFECT_PEAK);
    return b;
}

Buffer NoCash() {
    Buffer b(0.22);
    // A dull, slightly flat bonk: rounder and lower than the tap, with a small downward bend.
    const Voice bonk{{{1.0, 1.0, 0.08}, {2.0, 0.18, 0.04}, {3.0, 0.05, 0.02}}, 0.003, 1.12, 0.04};
    b.Strike(bonk, 196.0, 0.0, 0.22, 1.0);
    b.Knock(0.0, 0.03, 0.008, 0.12, 0.2, 37);
    b.FadeEnds(0.003, 0.05);
    b.Normalise(EFFECT_PEAK * 0.9);
    return b;
}

Buffer Reward() {
    Buffer b(0.30);
    // Six quick pings walking up a pentatonic scale, each a little softer: a glitter, not a tune.
    const std::array<int, 6> notes = {91, 96, 93, 98, 100, 103};
    for (size_t i = 0; i < notes.size(); ++i) {
        const double start = 0.034 * static_cast<double>(i);
        const Voice ping{{{1.0, 1.0, 0.06}, {2.0, 0.25, 0.03}, {3.01, 0.08, 0.015}}, 0.0015};
        b.Strike(ping, NoteFrequency(notes[i]), start, 0.30 - start, 1.0 - 0.08 * static_cast<double>(i));
    }
    b.FadeEnds(0.002, 0.07);
    b.Normalise(EFFECT_PEAK);
    return b;
}

// --- the music -------------------------------------------------------------------------------
// 80 beats a minute (0.75 s, exactly 33075 samples a beat), eight bars of four: a 24 s loop.
constexpr double BEAT = 0.75;
constexpr int BARS = 8;

struct Chord {
    int bass;
    std::array<int, 3> tones;
};
// C - Am - F - G twice; the last G leads back into the first C.
constexpr std::array<Chord, 4> CHORDS = {
    {{48, {60, 64, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}, {43, {59, 62, 67}}}};

struct Note {
    double beat; // from the start of the loop
    double beats;
    int midi;
};
// The melody sits on chord tones and the C major pentatonic, mostly stepwise.
constexpr Note MELODY[] = {
    {0.0, 1.0, 76},  {1.0, 0.5, 79},  {1.5, 0.5, 76},  {2.0, 1.0, 74},  {3.0, 1.0, 72},  // C
    {4.0, 1.5, 72},  {5.5, 0.5, 69},  {6.0, 1.0, 72},  {7.0, 1.0, 76},                   // Am
    {8.0, 1.5, 81},  {9.5, 0.5, 79},  {10.0, 1.0, 77}, {11.0, 1.0, 76},                  // F
    {12.0, 2.0, 74}, {14.0, 1.0, 71}, {15.0, 1.0, 74},                                   // G
    {16.0, 0.5, 76}, {16.5, 0.5, 79}, {17.0, 1.5, 84}, {18.5, 0.5, 79}, {19.0, 1.0, 76}, // C
    {20.0, 1.0, 81}, {21.0, 0.5, 79}, {21.5, 0.5, 76}, {22.0, 2.0, 72},                  // Am
    {24.0, 1.0, 77}, {25.0, 1.0, 76}, {26.0, 1.0, 74}, {27.0, 1.0, 72},                  // F
    {28.0, 1.5, 74}, {29.5, 0.5, 71}, {30.0, 1.0, 67}, {31.0, 0.5, 71}, {31.5, 0.5, 74}, // G
};

Buffer ForestMusic() {
    const double loopSeconds = BEAT * 4 * BARS;
    Buffer b(loopSeconds, true);
    // Pad: two slightly detuned sines per chord tone, so the chord breathes instead of buzzing.
    const std::vector<Partial> pad = {{1.0, 1.0, 0.0}, {1.003, 0.7, 0.0}, {2.0, 0.12, 0.0}};
    const std::vector<Partial> bass = {{1.0, 1.0, 0.0}, {2.0, 0.2, 0.0}};
    for (int bar = 0; bar < BARS; ++bar) {
        const Chord& chord = CHORDS[static_cast<size_t>(bar) % CHORDS.size()];
        const double start = bar * 4 * BEAT;
        // Each chord swells in and overlaps the next by half a beat; the loop wraps the last one.
        for (int tone : chord.tones)
            b.Hold(pad, NoteFrequency(tone), start - 0.25 * BEAT, 4.5 * BEAT, 0.9, 0.9, 0.055);
        b.Hold(bass, NoteFrequency(chord.bass), start, 1.9 * BEAT, 0.05, 0.5, 0.16);
        b.Hold(bass, NoteFrequency(chord.bass + 7), start + 2 * BEAT, 1.9 * BEAT, 0.05, 0.5, 0.10);
        // A quiet kalimba walks the chord on the off-beats under the melody.
        const std::array<int, 4> walk = {0, 1, 2, 1};
        for (int step = 0; step < 4; ++step) {
            const int tone = chord.tones[static_cast<size_t>(walk[static_cast<size_t>(step)])];
            b.Strike(KALIMBA, NoteFrequency(tone), start + (step + 0.5) * BEAT, 1.2 * BEAT, 0.12);
        }
    }
    for (const Note& note : MELODY)
        b.Strike(KALIMBA, NoteFrequency(note.midi), note.beat * BEAT, (note.beats + 0.8) * BEAT, 0.30);
    b.Normalise(MUSIC_PEAK);
    return b;
}

} // namespace

const std::vector<SoundRecipe>& Recipes() {
    static const std::vector<SoundRecipe> recipes = {
        {"tap", Tap},        {"collect", Collect}, {"upgrade", Upgrade},        {"unlock", Unlock},
        {"no_cash", NoCash}, {"reward", Reward},   {"bgm_forest", ForestMusic},
    };
    return recipes;
}

} // namespace soundgen
