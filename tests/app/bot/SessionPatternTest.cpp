// The play pattern's form, good and bad.

#include "app/bot/SessionPattern.h"

#include <gtest/gtest.h>

using namespace bot;

TEST(SessionPatternTest, GoodForms) {
    struct Good {
        const char* text;
        double play;
        int perDay;
        double away;
    };
    // Away time is the day's equal share less the play: 86400 / 4 = 21600 s per session, minus 900
    // s played. A single 24h session fills its share and leaves 0.
    const Good good[] = {
        {"15m x4/day", 900, 4, 21600 - 900},  {"  30s x2/day ", 30, 2, 43200 - 30},
        {"2h x1/day", 7200, 1, 86400 - 7200}, {"1.5m x10/day", 90, 10, 8640 - 90},
        {"24h x1/day", 86400, 1, 0},
    };
    for (const Good& g : good) {
        SCOPED_TRACE(g.text);
        const auto parsed = ParseSessionPattern(g.text);
        ASSERT_TRUE(parsed.pattern) << parsed.error;
        EXPECT_DOUBLE_EQ(parsed.pattern->playSeconds, g.play);
        EXPECT_EQ(parsed.pattern->perDay, g.perDay);
        EXPECT_DOUBLE_EQ(parsed.pattern->AwaySeconds(), g.away);
    }
    // Away time is 0 here as for "24h x1/day", so Endless() is checked as well.
    const auto always = ParseSessionPattern("always");
    ASSERT_TRUE(always.pattern);
    EXPECT_TRUE(always.pattern->Endless());
    EXPECT_EQ(always.pattern->AwaySeconds(), 0.0);
}

TEST(SessionPatternTest, BadFormsSayWhatIsWrong) {
    struct Bad {
        const char* text;
        const char* says;
    };
    // Each row expects a fragment of the message, so the wording around it may change. The last
    // row has valid parts that fail together: 2 x 13 h is 26 h.
    const Bad bad[] = {
        {"", "DURATION xCOUNT/day"},
        {"15m", "DURATION xCOUNT/day"},
        {"15m x4/week", "DURATION xCOUNT/day"},
        {"15 x4/day", "positive number with s, m or h"},
        {"-5m x4/day", "positive number"},
        {"0m x4/day", "positive number"},
        {"nanm x4/day", "positive number"},
        {"15m x0/day", "at least 1"},
        {"15m x-2/day", "at least 1"},
        {"15m x2.5/day", "whole number"},
        {"15m x/day", "whole number"},
        {"13h x2/day", "more than a day"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        const auto parsed = ParseSessionPattern(b.text);
        EXPECT_FALSE(parsed.pattern);
        EXPECT_NE(parsed.error.find(b.says), std::string::npos) << parsed.error;
    }
}

TEST(SessionPatternTest, DurationsReadAsAReportShowsThem) {
    EXPECT_EQ(FormatDuration(0), "0s");
    // Rounding comes before the split into units: 59.6 becomes 60 and carries into the minutes,
    // where rounding the seconds last would show "60s".
    EXPECT_EQ(FormatDuration(59.6), "1m 00s");
    EXPECT_EQ(FormatDuration(3725), "1h 02m 05s");
    // A negative duration has no reading and shows as a dash, distinct from the "0s" of a real
    // zero.
    EXPECT_EQ(FormatDuration(-1), "-");
}
