#pragma once
// How a player comes back to the game: "15m x4/day" is four sessions of fifteen minutes a day,
// the rest of the day spread evenly between them as time away. Durations take s, m or h; "always"
// is one endless session.

#include <optional>
#include <string>
#include <string_view>

namespace bot {

struct SessionPattern {
    double playSeconds = 0.0; // 0: play without a break
    int perDay = 0;
    // The time away after each session.
    double AwaySeconds() const;
    bool Endless() const { return playSeconds <= 0.0; }
};

struct SessionParse {
    std::optional<SessionPattern> pattern;
    std::string error;
};

SessionParse ParseSessionPattern(std::string_view text);

// "1h 05m 30s" style, for reports.
std::string FormatDuration(double seconds);

} // namespace bot
