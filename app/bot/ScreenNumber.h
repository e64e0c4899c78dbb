#pragma once
// Amounts as the screen shows them ("950", "1.25K", "3.10aa/s", "+10%", "FREE"), read back into
// numbers. The suffixes are the game's unit table, thousands first.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bot {

class ScreenNumber {
public:
    // Unit suffixes, each 1000 times the one before ("K", "M", ...).
    static void SetUnits(std::vector<std::string> units);
    static const std::vector<std::string>& Units();

    // The first amount in the text: an optional sign, digits with an optional decimal point and an
    // optional unit right after; nothing when the text holds no digits or an unknown unit.
    static std::optional<double> Parse(std::string_view text);
    // A percentage anywhere in the text ("sells for 10% more" gives 10).
    static std::optional<double> Percent(std::string_view text);
};

} // namespace bot
