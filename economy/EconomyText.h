#pragma once
// Number text of the economy's labels, the same under any process locale.

#include <string>

namespace EconomyText {

// A single-precision number in general form with up to 7 significant digits: 6, 1.5, 0.25.
std::string FormatFloat(float value);

} // namespace EconomyText
