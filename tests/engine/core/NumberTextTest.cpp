/*
 * Checks that numbers are written and read the same way under a locale with a decimal comma, that
 * parsing accepts only complete, in-range text, and that the frame report computes its statistics
 * as expected. The locale tests share a fixture that changes the locale of the whole process and
 * puts it back afterwards.
 */
#include "engine/core/NumberText.h"
#include "engine/platform/Host.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {

// Number text must not follow the process locale; de_DE writes "1,5" for one and a half.
class CommaLocale : public ::testing::Test {
protected:
    // setlocale returns null when the system lacks the locale; the assertion then fails and the
    // test body does not run.
    void SetUp() override {
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
            << "the test locale is missing; tools/setup.sh installs it";
    }
    // The locale belongs to the process, so leaving it set would affect whichever tests run next.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(CommaLocale, FormatsAndParsesWithADecimalPoint) {
    EXPECT_EQ(engine::FormatFixed(1.5, 1), "1.5");
    EXPECT_EQ(engine::FormatShortest(1.5), "1.5");
    double value = 0;
    ASSERT_TRUE(engine::ParseDouble("1.5", value));
    EXPECT_EQ(value, 1.5);
    EXPECT_FALSE(engine::ParseDouble("1,5", value));
}

TEST_F(CommaLocale, FrameReportUsesDecimalPoints) {
    engine::FrameStats stats;
    stats.Add(1.5);
    stats.Add(2.5);
    const std::string report = stats.Report();
    EXPECT_NE(report.find("mean 2.0000"), std::string::npos) << report;
    EXPECT_EQ(report.find(','), report.find(", total")) << report; // the only comma is the separator
}

// The C library's strtod would skip the leading space in " 1" and stop quietly at the x in "1.5x";
// here the whole text must be the number. "1e999" is beyond the range of a double.
TEST(NumberText, ParsingRejectsPartialAndEmptyText) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"0.25", true, 0.25}, {"+2", true, 2},  {"-3e2", true, -300}, {"", false, 0},
                 {"1.5x", false, 0},   {" 1", false, 0}, {"nan(", false, 0},   {"1e999", false, 0}};
    for (const Case& c : cases) {
        double value = -1;
        EXPECT_EQ(engine::ParseDouble(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    uint64_t u = 0;
    // strtoull would accept "-1" and wrap it round to the largest value. The next two lines test
    // the limit itself, 2^64 - 1, and one past it.
    EXPECT_FALSE(engine::ParseUInt64("-1", u));
    EXPECT_TRUE(engine::ParseUInt64("18446744073709551615", u));
    EXPECT_FALSE(engine::ParseUInt64("18446744073709551616", u));
}

// Samples are in milliseconds: 1 to 100 sum to 5050 ms, or 5.05 s. With an even count the median
// is the lower middle sample, 50, not the average 50.5, and p99 is the 99th sample in order.
TEST(FrameStats, ReportsMeanMedianMinMaxAndP99) {
    engine::FrameStats stats;
    for (int i = 1; i <= 100; ++i)
        stats.Add(i);
    EXPECT_EQ(
        stats.Report(),
        "frames: 100, total: 5.050000 s, ms/frame mean 50.5000 median 50.0000 min 1.0000 max 100.0000 p99 "
        "99.0000");
}

} // namespace
