/*
 * Turns amounts and percentages in shown text into numbers. Parse and Percent each find where the
 * digits start and share one digit reader; Parse then scales by a suffix looked up in a
 * process-wide unit list, so a replaced list affects every later call.
 */
#include "app/bot/ScreenNumber.h"

#include <charconv>
#include <cmath>

namespace bot {
namespace {

std::vector<std::string>& UnitList() {
    static std::vector<std::string> units{"K", "M", "B", "T"};
    return units;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The number starting at `at` (digits and one point), its end in `end`.
std::optional<double> NumberAt(std::string_view text, size_t at, size_t& end) {
    end = at;
    bool point = false;
    // A second point ends the number, and so does a letter: the "e" in "3e" is left over as a
    // possible unit, not taken for an exponent.
    while (end < text.size() && (IsDigit(text[end]) || (text[end] == '.' && !point))) {
        point = point || text[end] == '.';
        ++end;
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data() + at, text.data() + end, value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    end = static_cast<size_t>(result.ptr - text.data());
    return value;
}

} // namespace

void ScreenNumber::SetUnits(std::vector<std::string> units) {
    UnitList() = std::move(units);
}

const std::vector<std::string>& ScreenNumber::Units() {
    return UnitList();
}

std::optional<double> ScreenNumber::Parse(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && !IsDigit(text[at]))
        ++at;
    if (at == text.size())
        return std::nullopt;
    // The minus counts only when it touches the first digit; a plus or other leading text is
    // skipped.
    const bool negative = at > 0 && text[at - 1] == '-';
    size_t end = 0;
    auto value = NumberAt(text, at, end);
    if (!value)
        return std::nullopt;
    size_t unitEnd = end;
    while (unitEnd < text.size() && IsLetter(text[unitEnd]))
        ++unitEnd;
    // The whole run of letters must equal a unit, case included. "1.25K" matches index 0 and gives
    // 1.25 * 1000 = 1250; "3.10aa/s" looks up "aa", as the slash ends the run.
    const std::string_view unit = text.substr(end, unitEnd - end);
    if (!unit.empty()) {
        const auto& units = UnitList();
        size_t index = 0;
        while (index < units.size() && units[index] != unit)
            ++index;
        if (index == units.size())
            return std::nullopt;
        *value *= std::pow(1000.0, static_cast<double>(index + 1));
    }
    return negative ? -*value : *value;
}

std::optional<double> ScreenNumber::Percent(std::string_view text) {
    const size_t percent = text.find('%');
    if (percent == std::string_view::npos || percent == 0)
        return std::nullopt;
    // Walks back from the first percent sign to the start of its digits, so earlier numbers in the
    // text are passed over.
    size_t start = percent;
    while (start > 0 && (IsDigit(text[start - 1]) || text[start - 1] == '.'))
        --start;
    if (start == percent)
        return std::nullopt;
    size_t end = 0;
    auto value = NumberAt(text, start, end);
    // The number must reach right up to the sign: "1.2.3%" stops at the second point and gives
    // nothing.
    if (!value || end != percent)
        return std::nullopt;
    return value;
}

} // namespace bot
