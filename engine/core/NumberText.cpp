/*
 * Wraps std::from_chars and std::to_chars. The three parsers share ParseWhole, which writes `out`
 * only after the whole text was read as a number in range.
 */
#include "engine/core/NumberText.h"

#include <charconv>

namespace engine {
namespace {

template <class T> bool ParseWhole(std::string_view text, T& out) {
    if (text.empty())
        return false;
    const char* first = text.data();
    // A lone "+" is not skipped and is then refused by from_chars.
    if (*first == '+' && text.size() > 1) // from_chars refuses a leading plus
        ++first;
    T value{};
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    // "12abc" stops at 'a' and fails here, as does an integer too large for T.
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    out = value;
    return true;
}

} // namespace

bool ParseDouble(std::string_view text, double& out) {
    return ParseWhole(text, out);
}
bool ParseInt64(std::string_view text, int64_t& out) {
    return ParseWhole(text, out);
}
bool ParseUInt64(std::string_view text, uint64_t& out) {
    return !text.empty() && text.front() != '-' && ParseWhole(text, out);
}

std::string FormatFixed(double value, int decimals) {
    // The largest double has 309 digits before the point; with sign and point, up to 89 decimals
    // fit.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

std::string FormatShortest(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace engine
