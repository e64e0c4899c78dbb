#pragma once
// Locale-independent conversions of one cell's text. Each returns nothing unless the whole text
// (already trimmed) is a value of the type: "12abc" is not an integer, "1.5" is not an int.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace CellText {

// Trims spaces, tabs, carriage returns, line feeds, vertical tabs and form feeds at both ends.
std::string_view Trim(std::string_view text);

// Decimal integers with an optional sign and no separators.
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<int64_t> ParseLong(std::string_view text);
// Decimal numbers with a point ("1.5", "-.25", "1e3", "+2"); no grouping, no infinities or NaN.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// "True" or "False" in any letter case.
std::optional<bool> ParseBool(std::string_view text);

// The shortest decimal text that reads back to the same number ("2", "2.5", "0.1").
std::string FormatNumber(double value);
std::string FormatNumber(float value);

} // namespace CellText
