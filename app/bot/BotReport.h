#pragma once
// What the bot measured: milestones with their game and played times, the longest stretch with
// nothing affordable early on, cash per second each minute of play, and a count of every action.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bot {

struct Milestone {
    std::string name;
    double gameSeconds = 0.0;   // wall-clock time since the start, time away included
    double playedSeconds = 0.0; // time in sessions
};

struct RateSample {
    double gameMinute = 0.0;
    double playedSeconds = 0.0;
    double cash = 0.0;
    double cashPerSecond = 0.0;
};

struct BotReport {
    uint64_t seed = 0;
    std::string sessions;
    double adRate = 0.0;
    double gameSeconds = 0.0;
    double playedSeconds = 0.0;
    std::vector<Milestone> milestones;
    double longestDrySeconds = 0.0; // no affordable step, within the first two hours of play
    double longestDryFromSeconds = 0.0; // the played time it began at
    std::vector<RateSample> rates;
    std::map<std::string, long long> actions;

    // Records a milestone once; later ones of the same name are ignored.
    void Reach(const std::string& name, double game, double played);
    bool Reached(const std::string& name) const;

    std::string Table() const;
    std::string Json() const;
    std::string Csv() const;
};

} // namespace bot
