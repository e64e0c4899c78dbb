#pragma once
// What the machine measured while the bot played: how long the boot took, the resident memory
// each played hour and the wall time. Kept apart from the report, which one seed fixes.

#include <chrono>
#include <string>
#include <vector>

namespace bot {

struct MemorySample {
    double playedSeconds = 0.0;
    long rssKiB = 0;
};

struct RunFigures {
    double bootMs = 0.0; // process start to the first frame the game is ready
    std::vector<MemorySample> memory;
    long peakRssKiB = 0;
    double wallSeconds = 0.0;
    double playedSeconds = 0.0;

    std::string Json() const;
};

// The process's resident and peak resident memory in KiB (0 where /proc is not there).
long ResidentKiB();
long PeakResidentKiB();

using SteadyTime = std::chrono::steady_clock::time_point;
double MillisecondsSince(SteadyTime start);

} // namespace bot
