/*
 * Turns argv into an Options value in two passes. CLI11 first matches the flags and applies the
 * simple checks, while numeric flags are only captured as text. That text is then converted and
 * range-checked, and paths, the session pattern and the benchmark's frame limit are examined. A
 * failure in either pass goes through one helper that prints the message with the usage and yields
 * 2; help and version leave with the code CLI11 gives. Fields of `out` are filled along the way,
 * so after a failure it may be partly written.
 */
#include "app/Options.h"

#include "app/bot/SessionPattern.h"
#include "core/Version.h"
#include "engine/core/NumberText.h"
#include "engine/time/WallClock.h"
#include "game/Launch.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace {

// CLI11 reads floating-point text through the C locale; numbers are read here instead so that
// "0.5" means the same under every LC_ALL.
struct NumberFlag {
    const char* flag;
    std::string text;
    double min;
    double max;
};

// Frame times kept for the --benchmark report (8 bytes a frame): past this, the report would ask
// for more memory than a desktop has.
constexpr uint64_t MAX_BENCHMARK_FRAMES = 10'000'000;

// Both bounds are inclusive, and an empty result means the number is good. On a range error
// `value` already holds the refused number, so callers must stop on a non-empty result.
std::string CheckNumber(NumberFlag& f, double& value) {
    if (!engine::ParseDouble(f.text, value))
        return std::string(f.flag) + ": '" + f.text + "' is not a number";
    // Written as a negated "inside" test so that NaN, which fails every comparison, is refused as
    // well; testing for "below min or above max" would let it through.
    if (!(value >= f.min && value <= f.max))
        return std::string(f.flag) + ": " + f.text + " is outside " + engine::FormatShortest(f.min) + " to " +
               engine::FormatShortest(f.max);
    return {};
}

// CLI11 wraps "-3" into a huge unsigned value; whole numbers are checked as text first.
CLI::Validator WholeNumberAtLeast(uint64_t min) {
    // CLI11 takes an empty string from a validator as acceptance and other text as the error
    // message. `min` is captured by value because the validator is used after this function has
    // returned. With a min of 1, "0" parses but is still refused.
    return CLI::Validator(
        [min](std::string& text) {
            uint64_t n = 0;
            if (engine::ParseUInt64(text, n) && n >= min)
                return std::string();
            return "must be a whole number of at least " + std::to_string(min);
        },
        "N>=" + std::to_string(min));
}

// Whole numbers as text, so that an empty value is an error rather than "not given".
struct WholeFlag {
    const char* flag;
    std::string text;
};

// A save folder must be a folder, or something that can become one.
std::string CheckSaveDir(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Made absolute first, so that a relative name such as "saves" has real parent folders to
    // climb through.
    fs::path existing = fs::absolute(dir, error);
    if (error)
        return "--save-dir: '" + dir + "' is not a usable path";
    // Climbs to the nearest ancestor that exists. For /data/a/b with only /data present it stops
    // at /data, a folder, so the path passes; if /data/a were a file, it would stop there and the
    // path would be refused.
    while (!existing.empty() && !fs::exists(existing, error)) {
        // The root is its own parent, so without this test the climb could go on forever.
        if (existing == existing.parent_path())
            break;
        existing = existing.parent_path();
    }
    if (fs::exists(existing, error) && !fs::is_directory(existing, error))
        return "--save-dir: '" + existing.string() + "' is a file, not a folder";
    return {};
}

// The picture is written at the end of the run; a path that cannot take it is refused now, so a
// long run does not end in nothing. Nothing is created here.
std::string CheckScreenshot(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path path = fs::absolute(file, error);
    // A trailing slash leaves filename() empty, so "shots/" is refused here whether or not that
    // folder exists.
    if (error || path.filename().empty())
        return "--screenshot: '" + file + "' is not a file name";
    if (fs::is_directory(path, error))
        return "--screenshot: '" + file + "' is a folder";
    const fs::path folder = path.parent_path();
    if (!fs::is_directory(folder, error))
        return "--screenshot: the folder of '" + file + "' does not exist";
    // Overwriting needs write permission on the file itself. Creating one needs write and search
    // permission on the folder instead, since a new entry changes the directory.
    if (fs::exists(path, error) ? access(path.c_str(), W_OK) != 0 : access(folder.c_str(), W_OK | X_OK) != 0)
        return "--screenshot: '" + file + "' cannot be written";
    return {};
}

} // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& out) {
    CLI::App app{"Forest Factory: an idle factory game in an endless forest.", "forest-factory"};
    // CLI11 keeps references to the text members of these structs, so they must live until
    // app.parse() has run. The tiny lower bounds of --seconds and --dt rule out zero and negative
    // steps, while --clock-speed may be 0.
    NumberFlag seconds{"--seconds", {}, 1e-9, 1e9};
    NumberFlag dt{"--dt", {}, 1e-6, 3600.0};
    NumberFlag clockSpeed{"--clock-speed", {}, 0.0, 1e6};
    NumberFlag botAds{"--bot-ads", {}, 0.0, 1.0};

    app.set_version_flag("--version", std::string("forest-factory ") + GameVersion());
    app.add_flag("--headless", out.headless, "Run without a window or GPU, as fast as the CPU allows");
    WholeFlag frames{"--frames", {}};
    WholeFlag seed{"--seed", {}};
    WholeFlag clockStart{"--clock-start", {}};
    app.add_option("--frames", frames.text, "Stop after N frames")
        ->type_name("N")
        ->check(WholeNumberAtLeast(1));
    app.add_option("--seconds", seconds.text, "Stop after S seconds of game time")->type_name("SECONDS");
    app.add_option("--dt", dt.text, "Headless frame step in seconds (default 1/60)")->type_name("SECONDS");
    app.add_option("--seed", seed.text, "Seed of the one random engine; same seed and inputs, same run")
        ->type_name("N")
        ->check(WholeNumberAtLeast(0));
    app.add_option("--save-dir", out.saveDir, "Save folder (default $XDG_DATA_HOME/forest-factory)");
    app.add_option("--assets", out.assetsDir, "Assets folder")->check(CLI::ExistingDirectory);
    app.add_option("--clock-start", clockStart.text,
                   "Start a virtual wall clock at this Unix time (seconds, 0 to " +
                       std::to_string(engine::WallClock::MAX_UNIX_SECONDS) + ")")
        ->type_name("UNIX")
        ->check(WholeNumberAtLeast(0));
    app.add_option("--clock-speed", clockSpeed.text, "Speed of the virtual wall clock (default 1)")
        ->type_name("X");
    app.add_option("--lang", out.lang, "Language: en or zh")->check(CLI::IsMember({"en", "zh"}));
    app.add_option("--log-level", out.logLevel, "debug, info, warning, error or off")
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
    app.add_flag("--real-time", out.realTime,
                 "Headless: wait between frames so game time keeps the wall clock's pace");
    app.add_flag("--benchmark", out.benchmark, "Print frame count, total time and ms per frame at the end");
    app.add_option("--screenshot", out.screenshot, "Write the last frame to this PNG file (windowed runs)");
    app.add_option(
           "--script", out.script,
           "Play the commands in this file once booted (see README); with --bot, the bot plays on after it")
        ->type_name("FILE");
    app.add_flag("--bot", out.bot, "A bot plays the game through the screen and reports its milestones");
    app.add_option("--bot-ads", botAds.text, "Share of rewarded ads the bot watches, 0 to 1 (default 0)")
        ->type_name("RATE");
    app.add_option("--bot-sessions", out.botSessions,
                   "The bot's play pattern: DURATION xCOUNT/day, like \"15m x4/day\", or always")
        ->type_name("PATTERN");
    app.add_option("--bot-report", out.botReport, "Write the bot's report to this JSON file")
        ->type_name("FILE");
    app.add_option("--bot-figures", out.botFigures,
                   "Write the boot time, the memory each played hour and the wall time to this JSON")
        ->type_name("FILE");
    app.add_option("--bot-csv", out.botCsv,
                   "Write the bot's cash per second, each minute of play, to this CSV")
        ->type_name("FILE");

    auto fail = [&](const std::string& message) {
        std::cerr << "forest-factory: " << message << "\n\n" << app.help();
        return 2;
    };
    // CallForHelp and CallForVersion derive from ParseError, so they have to be caught first;
    // otherwise --help would be reported as a bad flag with exit code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return fail(e.what());
    }
    // A flag given with an empty value is checked like any other value, and fails.
    auto given = [&](const char* flag) { return app.count(flag) > 0; };
    // The validators only judge the text and leave it as text, so it is parsed again here to get
    // the number.
    auto whole = [&](const WholeFlag& f, uint64_t& value) -> std::string {
        if (!engine::ParseUInt64(f.text, value))
            return std::string(f.flag) + ": '" + f.text + "' is not a whole number";
        return {};
    };
    // Parsed into a local first, so `out.frames` stays unset when the flag is absent and means "no
    // frame limit given".
    if (given("--frames")) {
        uint64_t value = 0;
        if (auto error = whole(frames, value); !error.empty())
            return fail(error);
        out.frames = value;
    }
    // Written straight into `out`: without the flag, the default seed from Options stands. The
    // same holds for --dt and --clock-speed below.
    if (given("--seed"))
        if (auto error = whole(seed, out.seed); !error.empty())
            return fail(error);
    if (given("--clock-start")) {
        uint64_t value = 0;
        if (auto error = whole(clockStart, value); !error.empty())
            return fail(error);
        // Compared as unsigned before the cast. A value above the int64_t range could turn
        // negative in the cast and then pass an upper bound check.
        if (value > static_cast<uint64_t>(engine::WallClock::MAX_UNIX_SECONDS))
            return fail("--clock-start: " + clockStart.text + " is past the last time the clock can hold (" +
                        std::to_string(engine::WallClock::MAX_UNIX_SECONDS) + ", the end of year 9999)");
        out.clockStart = static_cast<int64_t>(value);
    }
    if (given("--seconds")) {
        double value = 0.0;
        if (auto error = CheckNumber(seconds, value); !error.empty())
            return fail(error);
        out.seconds = value;
    }
    if (given("--dt"))
        if (auto error = CheckNumber(dt, out.dt); !error.empty())
            return fail(error);
    if (given("--clock-speed"))
        if (auto error = CheckNumber(clockSpeed, out.clockSpeed); !error.empty())
            return fail(error);
    if (!botAds.text.empty())
        if (auto error = CheckNumber(botAds, out.botAds); !error.empty())
            return fail(error);
    // Only checks the text: the parsed pattern is dropped and `out.botSessions` keeps the string
    // as typed.
    if (!out.botSessions.empty())
        if (auto parsed = bot::ParseSessionPattern(out.botSessions); !parsed.pattern)
            return fail("--bot-sessions: '" + out.botSessions + "': " + parsed.error);
    // Applies only when both flags are present; exactly 10,000,000 frames still pass and
    // 10,000,001 do not.
    if (out.benchmark && out.frames && *out.frames > MAX_BENCHMARK_FRAMES)
        return fail("--frames: --benchmark keeps every frame's time, at most " +
                    std::to_string(MAX_BENCHMARK_FRAMES) + " frames");
    if (!out.saveDir.empty())
        if (auto error = CheckSaveDir(out.saveDir); !error.empty())
            return fail(error);
    // An absent flag leaves the name empty too and is fine, so the count is what separates it from
    // an explicit empty value, which the check above skips.
    if (given("--save-dir") && out.saveDir.empty())
        return fail("--save-dir: the folder name is empty");
    if (given("--screenshot"))
        if (auto error = CheckScreenshot(out.screenshot); !error.empty())
            return fail(error);
    // Lets the caller tell an explicit seed that happens to equal the default from no seed at all.
    out.seedGiven = given("--seed");
    return std::nullopt;
}
