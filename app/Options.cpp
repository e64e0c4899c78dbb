#include "app/Options.h"

#include "core/Version.h"
#include "engine/core/NumberText.h"
#include "game/Launch.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace {

// CLI11 reads floating-point text through the C locale; numbers are read here instead so that
// "0.5" means the same under every LC_ALL.
struct NumberFlag {
    const char* flag;
    std::string text;
    double min;
    double max;
};

std::string CheckNumber(NumberFlag& f, double& value) {
    if (!engine::ParseDouble(f.text, value))
        return std::string(f.flag) + ": '" + f.text + "' is not a number";
    if (!(value >= f.min && value <= f.max))
        return std::string(f.flag) + ": " + f.text + " is outside " + engine::FormatShortest(f.min) + " to " +
               engine::FormatShortest(f.max);
    return {};
}

// CLI11 wraps "-3" into a huge unsigned value; whole numbers are checked as text first.
CLI::Validator WholeNumberAtLeast(uint64_t min) {
    return CLI::Validator(
        [min](std::string& text) {
            uint64_t n = 0;
            if (engine::ParseUInt64(text, n) && n >= min)
                return std::string();
            return "must be a whole number of at least " + std::to_string(min);
        },
        "N>=" + std::to_string(min));
}

} // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& out) {
    CLI::App app{"Forest Factory: an idle factory game in an endless forest.", "forest-factory"};
    NumberFlag seconds{"--seconds", {}, 1e-9, 1e9};
    NumberFlag dt{"--dt", {}, 1e-6, 3600.0};
    NumberFlag clockSpeed{"--clock-speed", {}, 0.0, 1e6};

    app.set_version_flag("--version", std::string("forest-factory ") + GameVersion());
    app.add_flag("--headless", out.headless, "Run without a window or GPU, as fast as the CPU allows");
    app.add_option("--frames", out.frames, "Stop after N frames")->check(WholeNumberAtLeast(1));
    app.add_option("--seconds", seconds.text, "Stop after S seconds of game time")->type_name("SECONDS");
    app.add_option("--dt", dt.text, "Headless frame step in seconds (default 1/60)")->type_name("SECONDS");
    app.add_option("--seed", out.seed, "Seed of the one random engine; same seed and inputs, same run")
        ->check(WholeNumberAtLeast(0));
    app.add_option("--save-dir", out.saveDir, "Save folder (default $XDG_DATA_HOME/forest-factory)");
    app.add_option("--assets", out.assetsDir, "Assets folder")->check(CLI::ExistingDirectory);
    app.add_option("--clock-start", out.clockStart, "Start a virtual wall clock at this Unix time (seconds)")
        ->check(WholeNumberAtLeast(0));
    app.add_option("--clock-speed", clockSpeed.text, "Speed of the virtual wall clock (default 1)")
        ->type_name("X");
    app.add_option("--lang", out.lang, "Language: en or zh")->check(CLI::IsMember({"en", "zh"}));
    app.add_option("--log-level", out.logLevel, "debug, info, warning, error or off")
        ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));
    app.add_flag("--benchmark", out.benchmark, "Print frame count, total time and ms per frame at the end");
    app.add_option("--screenshot", out.screenshot, "Write the last frame to this PNG file (windowed runs)");
    app.add_option("--script", out.script, "Play the commands in this file once booted (see README)")
        ->type_name("FILE");

    auto fail = [&](const std::string& message) {
        std::cerr << "forest-factory: " << message << "\n\n" << app.help();
        return 2;
    };
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return fail(e.what());
    }
    if (!seconds.text.empty()) {
        double value = 0.0;
        if (auto error = CheckNumber(seconds, value); !error.empty())
            return fail(error);
        out.seconds = value;
    }
    if (!dt.text.empty())
        if (auto error = CheckNumber(dt, out.dt); !error.empty())
            return fail(error);
    if (!clockSpeed.text.empty())
        if (auto error = CheckNumber(clockSpeed, out.clockSpeed); !error.empty())
            return fail(error);
    out.seedGiven = app.count("--seed") > 0;
    return std::nullopt;
}
