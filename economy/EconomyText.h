#pragma once
// Number text of the economy's labels, the same under any process locale.

#include <initializer_list>
#include <string>
#include <string_view>

namespace EconomyText {

// A single-precision number in general form with up to 7 significant digits: 6, 1.5, 0.25.
std::string FormatFloat(float value);

// The pieces one after another (appended into one buffer rather than chained additions).
std::string Join(std::initializer_list<std::string_view> pieces);

} // namespace EconomyText
