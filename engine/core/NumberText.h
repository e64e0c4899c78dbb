#pragma once
// Number text that never follows the process locale: "1.5" is printed and read the same under
// any LC_ALL (std::to_chars / std::from_chars underneath).

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The whole text must be the number (no spaces, no trailing characters).
bool ParseDouble(std::string_view text, double& out);
bool ParseInt64(std::string_view text, int64_t& out);
bool ParseUInt64(std::string_view text, uint64_t& out);

// Fixed notation with exactly `decimals` digits after the point.
std::string FormatFixed(double value, int decimals);
// The shortest text that reads back as the same double ("1.5", "1e+300").
std::string FormatShortest(double value);

} // namespace engine
