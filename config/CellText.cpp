/*
 * Turns one cell's text into a number or a truth value and numbers back into text, using
 * from_chars and to_chars so that the process locale has no say. The public functions are thin
 * wrappers that pick the type for shared integer, real and formatting templates. Failure is an
 * empty optional, so a caller can tell a bad cell from a real 0 or false. The parsers do not trim,
 * so a space at either end makes them fail.
 */
#include "config/CellText.h"

#include "engine/core/TextUtil.h"

#include <charconv>
#include <cmath>

namespace CellText {
namespace {

// from_chars takes no leading '+'; a sign followed by another sign is not a number.
std::string_view SkipPlus(std::string_view text) {
    // "+5" becomes "5", while "+-5" and a lone "+" stay whole and are then refused by from_chars
    // at the plus.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        return text.substr(1);
    return text;
}

template <class T> std::optional<T> ParseInteger(std::string_view text) {
    text = SkipPlus(text);
    if (text.empty())
        return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // Both tests are needed: "12abc" parses as 12 without an error but stops at the 'a', and
    // 2147483648 as an int32_t consumes every digit but reports out of range.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

template <class T> std::optional<T> ParseReal(std::string_view text) {
    text = SkipPlus(text);
    if (text.empty())
        return std::nullopt;
    // Only digits, one point, and an exponent: from_chars would also take "inf" and "nan".
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    T value{};
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // A value too large for T, such as "1e999", is refused here instead of becoming infinity.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

template <class T> std::string FormatShortest(T value) {
    char buffer[64];
    // The overload for T matters: the float 0.1f gives "0.1", while the same value widened to
    // double would give a long run of digits.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return "0";
    return std::string(buffer, end);
}

} // namespace

std::string_view Trim(std::string_view text) {
    return engine::TrimAscii(text);
}

std::optional<int32_t> ParseInt(std::string_view text) {
    return ParseInteger<int32_t>(text);
}
std::optional<int64_t> ParseLong(std::string_view text) {
    return ParseInteger<int64_t>(text);
}
std::optional<float> ParseFloat(std::string_view text) {
    return ParseReal<float>(text);
}
std::optional<double> ParseDouble(std::string_view text) {
    return ParseReal<double>(text);
}

std::optional<bool> ParseBool(std::string_view text) {
    if (engine::EqualsIgnoreAsciiCase(text, "true"))
        return true;
    if (engine::EqualsIgnoreAsciiCase(text, "false"))
        return false;
    return std::nullopt;
}

std::string FormatNumber(double value) {
    return FormatShortest(value);
}
std::string FormatNumber(float value) {
    return FormatShortest(value);
}

} // namespace CellText
