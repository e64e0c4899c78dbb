#pragma once
// The command line of forest-factory.

#include <cstdint>
#include <optional>
#include <string>

struct Options {
    bool headless = false;
    std::optional<uint64_t> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    uint64_t seed = 0x5eed;
    bool seedGiven = false;
    std::string saveDir;
    std::string assetsDir;
    std::optional<int64_t> clockStart; // Unix seconds
    double clockSpeed = 1.0;
    std::string lang;
    std::string logLevel = "info";
    bool benchmark = false;
    bool realTime = false;   // headless: game time kept at the wall clock's pace
    std::string screenshot;  // PNG of the last frame (windowed runs)
    std::string script;      // commands to play from the first frame after the boot
    bool bot = false;        // a player made of code plays through the screen
    double botAds = 0.0;     // share of offered rewarded ads the bot watches
    std::string botSessions; // play pattern, e.g. "15m x4/day" (default: no breaks)
    std::string botReport;   // JSON report file
    std::string botCsv;      // cash per second per minute of play
    std::string botFigures;  // JSON of what the machine measured: boot time, memory, wall time
};

// Parses argv. Returns an exit code when the process should end now (0 after --help or --version,
// 2 after a bad flag, with the message and the usage printed), or nothing to go on and run.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);
