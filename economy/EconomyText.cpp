/*
 * Builds label text without consulting the process locale, by formatting floats with std::to_chars
 * and joining pieces in a buffer reserved at full length.
 */
#include "economy/EconomyText.h"

#include <charconv>
#include <cmath>

namespace EconomyText {

std::string FormatFloat(float value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f)
        return "0"; // never "-0"
    char buffer[48];
    // to_chars writes no terminating zero, so the text ends at result.ptr. With seven digits,
    // 1234567.8 becomes 1234568 and 12345678 becomes 1.234568e+07.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    std::string text(buffer, static_cast<size_t>(result.ptr - buffer));
    // "1e+07" is written "1E+07", as the general form of the game's culture has it.
    const size_t e = text.find('e');
    if (e != std::string::npos)
        text[e] = 'E';
    return text;
}

std::string Join(std::initializer_list<std::string_view> pieces) {
    size_t length = 0;
    for (std::string_view piece : pieces)
        length += piece.size();
    std::string text;
    text.reserve(length);
    for (std::string_view piece : pieces)
        text.append(piece);
    return text;
}

} // namespace EconomyText
