// The text forms of saved numbers and dates. Every case runs under a comma-decimal locale: a save
// written on a German phone must read the same as one written anywhere else.

#include "save/SaveFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

namespace {

// Both locales are switched because they steer different code: the C locale strtod and printf, the
// C++ global one newly made streams. TearDown runs even when SetUp fails, so neither reaches the
// next test.
class SaveFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        // setlocale answers null for a locale that is not installed. The fatal assert leaves SetUp
        // there, before std::locale would throw for the same missing name.
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
            << "the de_DE.UTF-8 locale is missing; run tools/setup.sh";
        std::locale::global(std::locale("de_DE.UTF-8"));
    }
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
    }
};

struct DoubleText {
    double value;
    std::string text;
};

TEST_F(SaveFormatTest, WholePatternRoundsHalvesAwayFromZeroAndWritesDigitsOnly) {
    const DoubleText cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {0.4, "0"},
        {-0.4, "0"},
        {0.5, "1"},
        {1.5, "2"},
        {2.5, "3"},
        {-0.5, "-1"},
        {-2.5, "-3"},
        {1234.49, "1234"},
        {200, "200"},
        {0.49999999999999994, "0"},
        {1e15, "1000000000000000"},
        {1234567890123456.0, "1234567890123456"}, // 16 digits, kept exactly
        {-1e20, "-100000000000000000000"},
        {1e300, "1" + std::string(300, '0')},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveFormat::FormatWhole(c.value), c.text) << c.value;
        double back = 0;
        ASSERT_TRUE(SaveFormat::TryParseDouble(c.text, back)) << c.text;
        // NaN is unequal to itself and needs its own check. std::round also takes halves away from
        // zero, so -2.5, written as "-3", must read back as -3.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(back));
        else
            EXPECT_EQ(back, std::round(c.value)) << c.text;
    }
}

// The form is chosen after rounding to fifteen digits: 99999999999999.99 becomes 100000000000000,
// still fifteen digits and plain, while 999999999999999.9 reaches sixteen and turns into "1E+15".
// At the small end 0.0001 stays plain and 0.00001 does not.
TEST_F(SaveFormatTest, GeneralFormKeepsFifteenDigitsAndSwitchesToExponents) {
    const DoubleText cases[] = {
        {0, "0"},
        {1, "1"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456789012345, "123456789012345"},
        {1234567890123456, "1.23456789012346E+15"},
        {99999999999999.99, "100000000000000"},
        {999999999999999.9, "1E+15"},
        {1e15, "1E+15"},
        {1.5e20, "1.5E+20"},
        {1e300, "1E+300"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-1.25e-7, "-1.25E-07"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveFormat::FormatGeneral(c.value), c.text) << c.text;

    // Fifteen digits read back within the precision they keep.
    for (double v : {1.0 / 7, 12345.678901234567, 6.02214076e23, -9.8765e-12}) {
        double back = 0;
        ASSERT_TRUE(SaveFormat::TryParseDouble(SaveFormat::FormatGeneral(v), back));
        // Rounding at the fifteenth digit is off by at most 5e-15 of the value, so a relative
        // bound of 1e-14 holds for large and tiny numbers alike.
        EXPECT_NEAR(back, v, std::abs(v) * 1e-14);
    }
}

TEST_F(SaveFormatTest, DoublesParseInTheEnglishFormOnly) {
    const DoubleText good[] = {
        {1235, "1235"},      {12.5, " 12.5 "}, {1234.5, "1,234.5"}, {15, "1,5"}, // "," groups digits
        {1.5e20, "1.5E+20"}, {-0.03, "-3e-2"}, {7, "+7"},           {0.5, ".5"}, {1e-5, "1E-05"}, {3, "3."},
    };
    for (const auto& c : good) {
        double value = -1;
        EXPECT_TRUE(SaveFormat::TryParseDouble(c.text, value)) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
    double value = 0;
    EXPECT_TRUE(SaveFormat::TryParseDouble("Infinity", value));
    EXPECT_TRUE(std::isinf(value) && value > 0);
    EXPECT_TRUE(SaveFormat::TryParseDouble("NaN", value));
    EXPECT_TRUE(std::isnan(value));

    // The whole text must be a decimal number in range. strtod alone would take the 12 of "12abc",
    // read "0x10" as 16 and turn "1e400" into infinity.
    for (const char* bad :
         {"", " ", "abc", "12abc", "1.2.3", "e5", "1e", "--1", "1e400", "0x10", ",5", "1 2"}) {
        value = 42;
        EXPECT_FALSE(SaveFormat::TryParseDouble(bad, value)) << bad;
        EXPECT_EQ(value, 42) << "a failed parse must leave the output alone: " << bad;
    }
    EXPECT_EQ(SaveFormat::ParseDoubleOr("garbage", 200), 200);
}

TEST_F(SaveFormatTest, LongsAreDecimalText) {
    const int64_t max = std::numeric_limits<int64_t>::max();
    // The lowest value's magnitude is one above the maximum, so code that builds the digits as a
    // positive number and negates afterwards overflows. The rejected "9223372036854775808" is that
    // magnitude without its minus.
    const int64_t min = std::numeric_limits<int64_t>::min();
    EXPECT_EQ(SaveFormat::FormatLong(0), "0");
    EXPECT_EQ(SaveFormat::FormatLong(-1), "-1");
    EXPECT_EQ(SaveFormat::FormatLong(1766000000), "1766000000");
    EXPECT_EQ(SaveFormat::FormatLong(max), "9223372036854775807");
    EXPECT_EQ(SaveFormat::FormatLong(min), "-9223372036854775808");

    for (int64_t v : {int64_t{0}, int64_t{-1}, int64_t{1766000000}, max, min}) {
        int64_t back = 7;
        ASSERT_TRUE(SaveFormat::TryParseLong(SaveFormat::FormatLong(v), back));
        EXPECT_EQ(back, v);
    }
    int64_t value = 0;
    EXPECT_TRUE(SaveFormat::TryParseLong(" -1 ", value));
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(SaveFormat::TryParseLong("+5", value));
    EXPECT_EQ(value, 5);
    for (const char* bad : {"", "-", "1.0", "12a", "1e3", "9223372036854775808", "0x1F", "1,000", "+-1"}) {
        value = 42;
        EXPECT_FALSE(SaveFormat::TryParseLong(bad, value)) << bad;
        EXPECT_EQ(value, 42) << bad;
    }
    // Unreadable floor unlock times and ad-free times count as 0.
    EXPECT_EQ(SaveFormat::ParseLongOr("not a time", 0), 0);
    EXPECT_EQ(SaveFormat::ParseLongOr("-1", 0), -1);
}

struct DateText {
    CivilTime time;
    std::string text;
};

// Hour 0 is written as 12 AM and hour 12 as 12 PM; later hours lose 12, so 18 becomes 6 PM.
TEST_F(SaveFormatTest, DateTimesUseTheTwelveHourEnglishForm) {
    const DateText cases[] = {
        {{2026, 12, 17, 18, 5, 9}, "12/17/2026 6:05:09 PM"},
        {{2026, 1, 2, 0, 0, 0}, "1/2/2026 12:00:00 AM"},
        {{2026, 1, 2, 12, 30, 0}, "1/2/2026 12:30:00 PM"},
        {{2026, 1, 2, 11, 59, 59}, "1/2/2026 11:59:59 AM"},
        {{2024, 2, 29, 23, 59, 59}, "2/29/2024 11:59:59 PM"},
        {{1, 1, 1, 0, 0, 0}, "1/1/0001 12:00:00 AM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveFormat::FormatDateTime(c.time), c.text);
        CivilTime back;
        ASSERT_TRUE(SaveFormat::TryParseDateTime(c.text, back)) << c.text;
        EXPECT_EQ(back, c.time) << c.text;
    }
}

// Without AM or PM the hour is on the 24-hour clock, so 18:05:09 passes; with a marker it must lie
// in 1 to 12, so 0 and 13 fail. Left-out seconds, or a left-out time, count as zero.
TEST_F(SaveFormatTest, DateTimeParsingAcceptsLenientFormsAndRejectsImpossibleDates) {
    const DateText good[] = {
        {{2026, 12, 17, 18, 5, 9}, "12/17/2026 18:05:09"},
        {{2026, 12, 17, 18, 5, 0}, "12/17/2026 6:05 pm"},
        {{2026, 12, 17, 0, 0, 0}, "12/17/2026"},
        {{2026, 12, 17, 18, 5, 9}, "2026-12-17 18:05:09"},
        {{2026, 12, 17, 18, 5, 9}, "2026-12-17T18:05:09"},
        {{2026, 12, 17, 18, 5, 9}, "  12/17/2026 6:05:09PM "},
    };
    for (const auto& c : good) {
        CivilTime parsed;
        EXPECT_TRUE(SaveFormat::TryParseDateTime(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed, c.time) << c.text;
    }
    const char* bad[] = {
        "",
        "yesterday",
        "13/1/2026 1:00:00 PM",
        "2/30/2026 1:00:00 AM",
        "2/29/2025 1:00:00 AM",
        "12/17/2026 0:05:09 PM",
        "12/17/2026 13:05:09 PM",
        "12/17/2026 6:60:00 PM",
        "12/17/2026 6:05:60 PM",
        "12/17/2026 6:05:09 XM",
        "12/17/26 6:05:09 PM",
        "12/17/2026 6:5:09 PM",
        "12-17-2026",
        "12/17/2026 6:05:09 PM extra",
    };
    for (const char* text : bad) {
        // A filled-in date shows up a parser that stores the month and day before it meets a bad
        // second.
        CivilTime parsed{1999, 9, 9, 9, 9, 9};
        EXPECT_FALSE(SaveFormat::TryParseDateTime(text, parsed)) << text;
        EXPECT_EQ(parsed, (CivilTime{1999, 9, 9, 9, 9, 9})) << text;
    }
}

// Times before 1970 need division that rounds down: -1 is day -1 plus 86399 seconds, while C++
// division truncates to day 0. 1766000000 is 20439 days and 70400 seconds, which is 19:33:20.
TEST_F(SaveFormatTest, CivilTimeConvertsToAndFromUnixSeconds) {
    struct Case {
        int64_t seconds;
        CivilTime time;
    };
    const Case cases[] = {
        {0, {1970, 1, 1, 0, 0, 0}},
        {-1, {1969, 12, 31, 23, 59, 59}},
        {1766000000, {2025, 12, 17, 19, 33, 20}},
        {1797530709, {2026, 12, 17, 18, 5, 9}},
        {951782400, {2000, 2, 29, 0, 0, 0}},
        {253402300799, {9999, 12, 31, 23, 59, 59}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CivilTime::FromUnixSeconds(c.seconds), c.time) << c.seconds;
        EXPECT_EQ(c.time.ToUnixSeconds(), c.seconds) << c.seconds;
    }
}

} // namespace
