#include "app/Options.h"

#include "core/Launch.h"
#include "engine/core/Log.h"

#include <CLI/CLI.hpp>
#include <iostream>

std::optional<int> ParseOptions(int argc, char** argv, Options& out) {
    CLI::App app{"Forest Factory: an idle factory game in an endless forest.", "forest-factory"};
    app.set_version_flag("--version", std::string("forest-factory ") + Launch::VERSION);
    app.add_flag("--headless", out.headless, "Run without a window or GPU, as fast as the CPU allows");
    app.add_option("--frames", out.frames, "Stop after N frames")->check(CLI::PositiveNumber);
    app.add_option("--seconds", out.seconds, "Stop after S seconds of game time")->check(CLI::PositiveNumber);
    app.add_option("--dt", out.dt, "Headless frame step in seconds (default 1/60)")
        ->check(CLI::Range(1e-6, 3600.0));
    app.add_option("--seed", out.seed, "Seed of the one random engine; same seed and inputs, same run");
    app.add_option("--save-dir", out.saveDir, "Save folder (default $XDG_DATA_HOME/forest-factory)");
    app.add_option("--assets", out.assetsDir, "Assets folder")->check(CLI::ExistingDirectory);
    app.add_option("--clock-start", out.clockStart, "Start a virtual wall clock at this Unix time (seconds)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--clock-speed", out.clockSpeed, "Speed of the virtual wall clock")
        ->check(CLI::Range(0.0, 1e6));
    app.add_option("--lang", out.lang, "Language: en or zh")->check(CLI::IsMember({"en", "zh"}));
    app.add_option("--log-level", out.logLevel, "info, warning, error or off")
        ->check(CLI::IsMember({"info", "warning", "error", "off"}));
    app.add_flag("--benchmark", out.benchmark, "Print frame count, total time and ms per frame at the end");
    app.add_option("--screenshot", out.screenshot, "Write the last frame to this PNG file (windowed runs)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "forest-factory: " << e.what() << "\n\n" << app.help();
        return 2;
    }
    out.seedGiven = app.count("--seed") > 0;
    return std::nullopt;
}
