// Amounts read back from the screen's text.

#include "app/bot/ScreenNumber.h"

#include <cmath>
#include <gtest/gtest.h>

using bot::ScreenNumber;

TEST(ScreenNumberTest, ShownAmountsReadBack) {
    // The order matters: each unit is worth 1000 times the one before, starting at K = 1e3. "aa"
    // is fifth, so 2.00aa reads as 2 x 1e15.
    ScreenNumber::SetUnits({"K", "M", "B", "T", "aa", "ab"});
    struct Row {
        const char* text;
        std::optional<double> value;
    };
    const Row rows[] = {
        {"950", 950.0},     {"1.25K", 1250.0},
        {"3.10M/s", 3.1e6}, {"2.00aa", 2e15},
        {"1.50ab", 1.5e18}, {"Lv.12", 12.0},
        {"+10", 10.0},      {"-3", -3.0},
        {"0/s", 0.0},       {"FREE", std::nullopt},
        {"", std::nullopt}, {"4.5zz", std::nullopt}, // a unit the table does not have is not guessed
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const auto v = ScreenNumber::Parse(r.text);
        // Stops the test on a mismatch, so both optionals hold a value when they are dereferenced
        // below.
        ASSERT_EQ(v.has_value(), r.value.has_value());
        if (v) {
            // The tolerance scales with the amount, since these run from 0 to 1.5e18. For "0/s" it
            // is zero, so that row must match exactly.
            EXPECT_NEAR(*v, *r.value, std::abs(*r.value) * 1e-12);
        }
    }
}

TEST(ScreenNumberTest, PercentagesInDescriptions) {
    EXPECT_EQ(ScreenNumber::Percent("Every product sells for 10% more"), 10.0);
    EXPECT_EQ(ScreenNumber::Percent("Machines work 2.5% faster"), 2.5);
    EXPECT_EQ(ScreenNumber::Percent("no percentage"), std::nullopt);
    EXPECT_EQ(ScreenNumber::Percent("% alone"), std::nullopt);
}
