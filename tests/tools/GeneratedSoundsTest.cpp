// The generated sounds: real WAV files of the right length that never clip, fade in and out, loop
// without a seam, come out the same every build, and load through the game's own sound path.

#include "core/LocalAssetMgr.h"
#include "core/SoundMgr.h"
#include "engine/core/Engine.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Node.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>

namespace {

const std::filesystem::path SOUND_DIR = std::filesystem::path(FF_BUILD_ASSETS_DIR) / "Sound";

// Seconds divides all samples by the rate, so it is the true duration only for mono, which
// ExpectSoundFile checks. At maps a sample to the range from -1 up to just under 1: 16384 becomes
// 0.5.
struct Wav {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<int16_t> samples;
    double Seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
    double At(size_t i) const { return samples[i] / 32768.0; }
};

// Opening at the end makes tellg the file size. A file that cannot be opened gives an empty
// string, which ReadWav then rejects as too short.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    std::string bytes(in ? static_cast<size_t>(in.tellg()) : 0u, '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Reads a little-endian number from its highest byte down: 44 AC 00 00 gives 0xAC44, which is
// 44100. The unsigned char cast stops bytes above 0x7F from sign-extending. The caller keeps at +
// width inside the string.
uint32_t Le(const std::string& bytes, size_t at, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// Walks the RIFF chunks rather than assuming the 44-byte layout, so any valid file parses.
std::optional<Wav> ReadWav(const std::filesystem::path& file, std::string& why) {
    const std::string bytes = ReadBytes(file);
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        why = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    // The RIFF size does not count the 8 bytes of its own tag and size field, so a file of 1044
    // bytes must say 1036.
    if (Le(bytes, 4, 4) + 8 != bytes.size()) {
        why = "RIFF size does not match the file";
        return std::nullopt;
    }
    Wav wav;
    bool haveFormat = false, haveData = false;
    // Starts after the 12-byte RIFF/WAVE header and goes on while a full 8-byte chunk header is
    // left.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const uint32_t size = Le(bytes, at + 4, 4);
        if (at + 8 + size > bytes.size()) {
            why = "chunk " + id + " runs past the end";
            return std::nullopt;
        }
        if (id == "fmt ") {
            if (Le(bytes, at + 8, 2) != 1) {
                why = "not PCM";
                return std::nullopt;
            }
            wav.channels = static_cast<int>(Le(bytes, at + 10, 2));
            wav.rate = static_cast<int>(Le(bytes, at + 12, 4));
            wav.bits = static_cast<int>(Le(bytes, at + 22, 2));
            haveFormat = true;
        } else if (id == "data") {
            // The size is in bytes and a sample takes two. The bit depth is not checked here;
            // ExpectSoundFile does that.
            wav.samples.resize(size / 2);
            std::memcpy(wav.samples.data(), bytes.data() + at + 8, wav.samples.size() * 2);
            haveData = true;
        }
        // Chunks are padded to an even length and the pad byte is not in the size: a chunk of size
        // 5 moves on by 8 + 5 + 1 = 14. Unknown chunks are skipped the same way.
        at += 8 + size + (size & 1u);
    }
    if (!haveFormat || !haveData) {
        why = "missing fmt or data chunk";
        return std::nullopt;
    }
    return wav;
}

// The range is half-open, and an empty one gives 0.
double Peak(const Wav& wav, size_t from, size_t to) {
    double peak = 0.0;
    for (size_t i = from; i < to; ++i)
        peak = std::max(peak, std::fabs(wav.At(i)));
    return peak;
}

double Rms(const Wav& wav, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += wav.At(i) * wav.At(i);
    // The divisor is at least 1, so an empty range gives 0 instead of dividing by zero.
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, to - from)));
}

struct Expected {
    const char* name;
    double minSeconds;
    double maxSeconds;
};
const Expected EFFECTS[] = {{"tap", 0.05, 0.3},   {"collect", 0.1, 0.3}, {"upgrade", 0.15, 0.3},
                            {"unlock", 0.1, 0.3}, {"no_cash", 0.1, 0.3}, {"reward", 0.15, 0.3}};
const Expected MUSIC = {"bgm_forest", 20.0, 40.0};

// A file that does not parse fails the test but still returns, with an empty Wav. Callers
// therefore assert on the sample count before they index.
Wav Load(const char* name) {
    std::string why;
    auto wav = ReadWav(SOUND_DIR / (std::string(name) + ".wav"), why);
    EXPECT_TRUE(wav) << name << ": " << why;
    return wav ? *wav : Wav{};
}

// The ASSERT leaves only this helper, so a bad file does not keep the caller's loop from checking
// the next one.
void ExpectSoundFile(const Expected& expected) {
    SCOPED_TRACE(expected.name);
    const Wav wav = Load(expected.name);
    ASSERT_FALSE(wav.samples.empty());
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.rate, 44100);
    EXPECT_EQ(wav.bits, 16);
    EXPECT_GE(wav.Seconds(), expected.minSeconds);
    EXPECT_LE(wav.Seconds(), expected.maxSeconds);
    // Soft, audible, and clear of full scale (a clipped sample would sit at the rail).
    const double peak = Peak(wav, 0, wav.samples.size());
    // In raw samples, the peak must lie between about 9830 and 19660.
    EXPECT_LE(peak, 0.6);
    EXPECT_GE(peak, 0.3);
    const auto [low, high] = std::minmax_element(wav.samples.begin(), wav.samples.end());
    EXPECT_GT(*low, -32767);
    EXPECT_LT(*high, 32767);
}

TEST(GeneratedSoundsTest, EveryFileIsAValidWavOfTheRightLengthThatNeverClips) {
    for (const Expected& effect : EFFECTS)
        ExpectSoundFile(effect);
    ExpectSoundFile(MUSIC);
}

TEST(GeneratedSoundsTest, EffectsFadeInAndOutSoNoneStartsOrEndsOnAClick) {
    for (const Expected& effect : EFFECTS) {
        SCOPED_TRACE(effect.name);
        const Wav wav = Load(effect.name);
        ASSERT_GT(wav.samples.size(), 1000u);
        // At 44100 samples per second a millisecond is about 44 samples, so the quarter checked
        // below is 11.
        const size_t ms = 44;
        EXPECT_EQ(wav.samples.front(), 0);
        EXPECT_EQ(wav.samples.back(), 0);
        EXPECT_LT(Peak(wav, 0, ms / 4), 0.02) << "the first quarter millisecond jumps";
        EXPECT_LT(Peak(wav, wav.samples.size() - ms, wav.samples.size()), 0.02) << "the last millisecond";
        // The body is loud: the fades are short, not the whole sound.
        EXPECT_GT(Peak(wav, 0, wav.samples.size() / 2), 0.3);
    }
}

// The pitch a listener hears, estimated from zero crossings (the sounds are near-sinusoidal).
double PitchHz(const Wav& wav, size_t from, size_t to) {
    // A sine crosses zero twice per cycle, hence the halving: 20 crossings in 441 samples at 44100
    // are 10 cycles in 0.01 seconds, or 1000 Hz. A sample of exactly 0 counts as positive.
    size_t crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        crossings += (wav.samples[i - 1] < 0) != (wav.samples[i] < 0) ? 1 : 0;
    return static_cast<double>(crossings) / 2.0 / (static_cast<double>(to - from) / wav.rate);
}

TEST(GeneratedSoundsTest, EachEffectSitsInItsRegisterAndTheChimesRise) {
    struct Case {
        const char* name;
        double lowHz, highHz;
        bool rises; // the last third is clearly higher than the first
    };
    const Case cases[] = {
        {"unlock", 60, 150, false},    {"no_cash", 150, 300, false}, {"tap", 500, 1200, false},
        {"upgrade", 1000, 2000, true}, {"reward", 1500, 4000, true}, {"collect", 2000, 4000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Wav wav = Load(c.name);
        // Leaves at least 100 samples in each third compared below.
        ASSERT_GT(wav.samples.size(), 300u);
        const size_t n = wav.samples.size();
        const double pitch = PitchHz(wav, 0, n);
        EXPECT_GE(pitch, c.lowHz);
        EXPECT_LE(pitch, c.highHz);
        const double first = PitchHz(wav, 0, n / 3), last = PitchHz(wav, 2 * n / 3, n);
        // The two margins leave a gap: after a first third at 1000 Hz, a chime must end above 1100
        // Hz and the others at no more than 1050 Hz.
        if (c.rises)
            EXPECT_GT(last, 1.1 * first);
        else
            EXPECT_LE(last, 1.05 * first) << "only the chimes climb";
    }
}

TEST(GeneratedSoundsTest, TheMusicLoopsWithoutASeamOrASilentStretch) {
    const Wav wav = Load(MUSIC.name);
    // More than one second, so the loudness loop at the end has at least one full window.
    ASSERT_GT(wav.samples.size(), 44100u);
    const size_t n = wav.samples.size();
    double largestStep = 0.0, stepSum = 0.0;
    for (size_t i = 1; i < n; ++i) {
        const double step = std::fabs(wav.At(i) - wav.At(i - 1));
        largestStep = std::max(largestStep, step);
        stepSum += step;
    }
    const double seam = std::fabs(wav.At(0) - wav.At(n - 1));
    // The seam is judged against the tune's own movement: with a mean step of 0.01 between
    // neighbours, the wrap may jump by 0.04 at most, and never by more than the largest step
    // inside.
    EXPECT_LE(seam, 4.0 * stepSum / static_cast<double>(n - 1)) << "the jump from the end back to the start";
    EXPECT_LE(seam, largestStep);
    // The wave's curvature across the seam is ordinary too: the end bends into the start as it
    // would anywhere inside, which a loop cut at an arbitrary point (or faded at its ends) fails.
    double curvatureSum = 0.0;
    // The second difference is 0 on a straight line and grows with a bend. It needs a neighbour on
    // both sides, which leaves n - 2 points for the mean.
    for (size_t i = 1; i + 1 < n; ++i)
        curvatureSum += std::fabs(wav.At(i + 1) - 2.0 * wav.At(i) + wav.At(i - 1));
    const double meanCurvature = curvatureSum / static_cast<double>(n - 2);
    // Two triples straddle the wrap: n-2, n-1, 0 here and n-1, 0, 1 on the next line. Both are
    // needed, since a kink may show on one side only.
    EXPECT_LE(std::fabs(wav.At(0) - 2.0 * wav.At(n - 1) + wav.At(n - 2)), 4.0 * meanCurvature);
    EXPECT_LE(std::fabs(wav.At(1) - 2.0 * wav.At(0) + wav.At(n - 1)), 4.0 * meanCurvature);
    // Calm but continuous: every second has sound, and none towers over the rest.
    double quietest = 1.0, loudest = 0.0;
    // Full seconds only; a shorter remainder is left out. The starting values 1.0 and 0.0 are the
    // limits of a possible RMS, so the first window replaces both.
    for (size_t second = 0; second + 44100 <= n; second += 44100) {
        const double rms = Rms(wav, second, second + 44100);
        quietest = std::min(quietest, rms);
        loudest = std::max(loudest, rms);
    }
    EXPECT_GT(quietest, 0.03);
    EXPECT_LT(loudest, 3.0 * quietest);
}

TEST(GeneratedSoundsTest, TheGeneratorWritesTheSameBytesEveryTime) {
    testing_support::TempDir out;
    const auto run = testing_support::RunProcess(FF_SOUNDGEN_EXE, {out.Path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out.Path())) {
        ++files;
        const auto built = SOUND_DIR / entry.path().filename();
        // A plain comparison inside EXPECT_TRUE, so that a mismatch does not print whole sound
        // files as EXPECT_EQ would.
        EXPECT_TRUE(ReadBytes(entry.path()) == ReadBytes(built))
            << entry.path().filename() << " differs from the build's copy";
    }
    // Six effects and the music make seven. The loop only visits files that were written, so this
    // count is what catches a missing one.
    EXPECT_EQ(files, std::size(EFFECTS) + 1) << "no partial file is left behind";
}

TEST(GeneratedSoundsTest, TheGeneratorRefusesAFolderItCannotWrite) {
    testing_support::TempDir out;
    // A regular file stands where a parent folder is needed, so creating the folder fails whatever
    // permissions the user has.
    std::ofstream(out.Path() / "file") << "x";
    const auto run = testing_support::RunProcess(FF_SOUNDGEN_EXE, {(out.Path() / "file" / "Sound").string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("cannot create"), std::string::npos) << run.output;
    // No argument at all is a usage error with its own exit code, 2, apart from the 1 for a folder
    // that fails.
    EXPECT_EQ(testing_support::RunProcess(FF_SOUNDGEN_EXE, {}).exitCode, 2);
}

// Through the real mixer (SDL_AUDIODRIVER=dummy): the game's loader decodes every file and the
// music channel reports the tune's length.
TEST(GeneratedSoundsTest, TheSoundManagerLoadsEveryGeneratedFile) {
    // Has to come before SDL opens its audio. The last argument, 0, keeps a driver already set in
    // the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0); // as CTest sets it, so a direct run needs no sound card
    engine::Audio::SetDevice(engine::Audio::CreateSdlDevice());
    ASSERT_TRUE(engine::Audio::Available()) << "SDL_AUDIODRIVER=dummy should open";
    // The generated sounds are in the build's assets folder, the same one SOUND_DIR points into.
    engine::Paths::SetAssetsDir(FF_BUILD_ASSETS_DIR);
    engine::Engine engine;
    engine::Node::Create("Launch")->AddComponent<SoundMgr>();
    SoundMgr& sound = SoundMgr::Instance();
    engine.Frame(1.0 / 60.0);
    for (const Expected& effect : EFFECTS) {
        const auto clip = LocalAssetMgr::Instance().Load_Music(effect.name);
        ASSERT_NE(clip, nullptr) << effect.name;
        EXPECT_GT(clip->Length(), 0.0) << effect.name;
        // The longest effect allowed is 0.3 seconds; the extra hundredth is tolerance for the
        // decoded length.
        EXPECT_LE(clip->Length(), 0.31) << effect.name;
        sound.PlaySound(effect.name);
    }
    sound.PlayMusic(MUSIC.name);
    // Tighter than the 20 to 40 seconds allowed in MUSIC: a change of the tune's length has to be
    // made here too.
    EXPECT_NEAR(sound.GetMusicLength(), 24.0, 0.01);
    engine::Audio::Shutdown();
}

} // namespace
