/*
 * Parses a play schedule into a session length and a count per day, and derives the break between
 * sessions from them. A parse fills either the pattern or the error text. Each check relies on the
 * ones before it: the separators are found first, then the length, the count and finally their
 * product.
 */
#include "app/bot/SessionPattern.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace bot {
namespace {

constexpr double DAY = 86400.0;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A positive number followed by s, m or h.
std::optional<double> ParseDuration(std::string_view s) {
    if (s.size() < 2)
        return std::nullopt;
    double scale = 0.0;
    switch (s.back()) {
    case 's':
        scale = 1.0;
        break;
    case 'm':
        scale = 60.0;
        break;
    case 'h':
        scale = 3600.0;
        break;
    default:
        return std::nullopt;
    }
    s.remove_suffix(1);
    double value = 0.0;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    // The number must use up all the text before the unit, so "15xm" fails. from_chars also
    // accepts "inf" and "nan", which the finite check turns away. "15m" gives 15 * 60 = 900.
    if (result.ec != std::errc() || result.ptr != s.data() + s.size() || !std::isfinite(value) ||
        value <= 0.0)
        return std::nullopt;
    return value * scale;
}

} // namespace

double SessionPattern::AwaySeconds() const {
    if (Endless() || perDay <= 0)
        return 0.0;
    // Four sessions of 900 s leave 86400 / 4 - 900 = 20700 s after each.
    return std::max(0.0, DAY / perDay - playSeconds);
}

SessionParse ParseSessionPattern(std::string_view text) {
    SessionParse out;
    text = Trim(text);
    if (text == "always") {
        // The default length of 0 is what Endless() reads as play without a break.
        out.pattern = SessionPattern{};
        return out;
    }
    const size_t x = text.find(" x");
    const size_t slash = text.rfind('/');
    // With the slash after " x", the length slash - x - 2 below cannot wrap round. In "15m x4/day"
    // x is 3 and slash is 6, so one character, "4", is cut from position 5.
    if (x == std::string_view::npos || slash == std::string_view::npos || slash < x ||
        Trim(text.substr(slash + 1)) != "day") {
        out.error = "expected DURATION xCOUNT/day (like \"15m x4/day\") or \"always\"";
        return out;
    }
    const auto duration = ParseDuration(Trim(text.substr(0, x)));
    if (!duration) {
        out.error = "the session length must be a positive number with s, m or h (like 15m)";
        return out;
    }
    const std::string_view count = Trim(text.substr(x + 2, slash - x - 2));
    int perDay = 0;
    const auto result = std::from_chars(count.data(), count.data() + count.size(), perDay);
    if (count.empty() || result.ec != std::errc() || result.ptr != count.data() + count.size() ||
        perDay < 1) {
        out.error = "the sessions a day must be a whole number of at least 1";
        return out;
    }
    // Filling the day exactly is allowed: "6h x4/day" passes and leaves no time away.
    if (*duration * perDay > DAY) {
        out.error = "the sessions add up to more than a day";
        return out;
    }
    out.pattern = SessionPattern{*duration, perDay};
    return out;
}

std::string FormatDuration(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0)
        return "-";
    // Rounding comes before the split into units, so 59.6 shows as "1m 00s" and not "60s".
    const long long total = static_cast<long long>(std::llround(seconds));
    char buffer[48];
    if (total >= 3600)
        std::snprintf(buffer, sizeof buffer, "%lldh %02lldm %02llds", total / 3600, total / 60 % 60,
                      total % 60);
    else if (total >= 60)
        std::snprintf(buffer, sizeof buffer, "%lldm %02llds", total / 60, total % 60);
    else
        std::snprintf(buffer, sizeof buffer, "%llds", total);
    return buffer;
}

} // namespace bot
