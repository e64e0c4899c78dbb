/*
 * Checks the static ToolMgr helpers for amount and time text, random picks, curves, angles, screen
 * and colour conversion, and delayed callbacks. The amount fixture first loads the real units
 * table, and its helpers build expected suffixes from those rows. One plain test loads a three-row
 * table instead to reach the end of the suffix list. Where bad input has a fallback, a LogCapture
 * opened beforehand counts the errors that go with it.
 */
#include "core/ToolMgr.h"
#include "config/RefDataMgr.h"
#include "config/RefUnits.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screen.h"
#include "support/TestSupport.h"

#include <clocale>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace {

class ToolMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
        // The row count is tested with no frame in between, so the load has to finish inside
        // Start.
        engine.Routines().Start(RefDataMgr::Instance().Init());
        // Suffix dereferences GetRef without a null test; a fatal failure in SetUp keeps the test
        // body from running on an empty table.
        ASSERT_GT(RefUnits::cacheMap.Count(), 100u);
    }
    // The suffix of the units row with this key, read from the real table.
    static std::string Suffix(int key) { return RefUnits::GetRef(key)->Part; }
    static std::string Amount(const char* digits, int key) { return std::string(digits).append(Suffix(key)); }
    engine::Engine engine;
};

// The suffix key is the number of divisions by 1000 minus one: 1234567 takes two, leaving
// 1.234567, so it reads 1.23 with key 1, and 1e15 takes five, giving key 4.
TEST_F(ToolMgrTest, AmountTextAtItsBoundaries) {
    struct Case {
        double num;
        std::string expected;
    } cases[] = {
        {0, "0"},
        {999.4, "999"},
        {999.5, "1000"}, // rounding comes after the threshold test
        {1000, Amount("1.00", 0)},
        {1009.99, Amount("1.00", 0)}, // truncated, not rounded
        {1999.999, Amount("1.99", 0)},
        {1234567, Amount("1.23", 1)},
        {5000000000, Amount("5.00", 2)},
        {-5000, "-5000"}, // negative amounts never get a suffix
        {1e15, Amount("1.00", 4)},
        {2.5e303, Amount("2.50", 100)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolMgr::ACNum(c.num, false, 3), c.expected) << c.num;
    // The flag keeps one decimal on small amounts. 12.25 is exact in binary, so this is a true
    // tie, and it goes up to 12.3 rather than to the even 12.2.
    EXPECT_EQ(ToolMgr::ACNum(12.25, true, 3), "12.3");
}

TEST_F(ToolMgrTest, AmountTextStaysReadableForHugeAndBrokenNumbers) {
    // The largest double still gets a suffix and no runaway loop.
    const std::string largest = ToolMgr::ACNum(1.7e308, false, 3);
    // 1.7e308 is 170 times 1000 to the power 102, hence three digits before the point and key 101.
    EXPECT_EQ(largest, Amount("170.00", 101));
    engine::LogCapture log;
    EXPECT_EQ(ToolMgr::ACNum(std::numeric_limits<double>::infinity(), false, 3), "0");
    EXPECT_EQ(ToolMgr::ACNum(std::nan(""), false, 3), "0");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "not a finite number"), 2u);
}

TEST_F(ToolMgrTest, RoundedAmountText) {
    // The scaled value is rounded to a whole number: 1500 becomes 1.5 and then 2, while 2.4e6
    // becomes 2.4 and then 2.
    EXPECT_EQ(ToolMgr::ACNumToRound(1500, 3), Amount("2", 0));
    EXPECT_EQ(ToolMgr::ACNumToRound(999, 3), "999");
    EXPECT_EQ(ToolMgr::ACNumToRound(2.4e6, 3), Amount("2", 1));
    EXPECT_EQ(ToolMgr::GetNumToUnit(5e6), Suffix(1));
    // Exactly 1000 has no unit here, although ACNum already gives it the key 0 suffix.
    EXPECT_EQ(ToolMgr::GetNumToUnit(1000), "");
}

TEST_F(ToolMgrTest, AmountTextIgnoresTheProcessLocale) {
    // This locale writes a decimal comma. Both texts are made while it is active, and "C" is
    // restored before they are compared.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    const std::string text = ToolMgr::ACNum(1234567, false, 3);
    const std::string decimal = ToolMgr::ACNum(1.5, true, 3);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, Amount("1.23", 1));
    EXPECT_EQ(decimal, "1.5");
}

TEST(ToolMgrUnitsTest, AmountsBeyondTheLastSuffixAreScaledWithoutOne) {
    testing_support::TempDir assets;
    std::filesystem::create_directories(assets.Path() / "refdata");
    // The layout is a title line, a line of column names, then tab-separated rows. The temporary
    // stream closes at the end of the statement, so the file is complete before Init reads it.
    std::ofstream(assets.Path() / "refdata" / "units.txt") << "Units\nUnitsID\tPart\n0\tK\n1\tM\n2\tB\n";
    engine::Paths::SetAssetsDir(assets.Path());
    engine::Engine engine;
    engine::LogCapture quiet; // the other tables are missing here
    engine.Routines().Start(RefDataMgr::Instance().Init());
    ASSERT_EQ(RefUnits::cacheMap.Count(), 3u);
    EXPECT_EQ(ToolMgr::ACNum(2e6, false, 3), "2.00M");
    // Three rows: only suffixes for one and two divisions are usable.
    EXPECT_EQ(ToolMgr::ACNum(3e9, false, 3), "3.00");
    // 4e12 takes four divisions, past the last row altogether, and must not look up a missing key.
    EXPECT_EQ(ToolMgr::ACNum(4e12, false, 3), "4.00");
}

// Seconds are cut, not rounded (59.9 gives 59), and minutes run past 60: 7265 is 121 x 60 + 5. The
// flag decides the text for zero; 9.5 without it still reads 00:09.
TEST(ToolMgrTimeTest, MinuteSecondText) {
    struct Case {
        float seconds;
        bool containZero;
        const char* expected;
    } cases[] = {{0, false, "--:--"},  {0, true, "00:00"},     {59.9f, true, "00:59"}, {65, true, "01:05"},
                 {600, true, "10:00"}, {7265, true, "121:05"}, {9.5f, false, "00:09"}};
    for (const Case& c : cases)
        EXPECT_EQ(ToolMgr::GetTimeDesc(c.seconds, c.containZero), c.expected) << c.seconds;
}

// RangeWithMax includes its upper bound and Range excludes it. With 2000 draws a value missing by
// chance is practically impossible, so the sets can be compared exactly.
TEST(ToolMgrRandomTest, RangesRespectTheirBounds) {
    std::set<int> withMax, plain;
    for (int i = 0; i < 2000; ++i) {
        withMax.insert(ToolMgr::RangeWithMax(1, 3));
        plain.insert(ToolMgr::Range(1, 3));
    }
    EXPECT_EQ(withMax, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(plain, (std::set<int>{1, 2}));
    EXPECT_EQ(ToolMgr::RandomRange({7}), 7);
    for (int i = 0; i < 200; ++i) {
        // The first two entries bound the result, so the 100 must never come out.
        const int v = ToolMgr::RandomRange({4, 6, 100});
        EXPECT_GE(v, 4);
        EXPECT_LE(v, 6);
    }
}

TEST(ToolMgrRandomTest, EmptyListsAndMismatchedWeightsAreLogged) {
    engine::LogCapture log;
    EXPECT_EQ(ToolMgr::RandomRange({}), 0);
    EXPECT_FALSE(ToolMgr::RandomObject(std::vector<int>{}).has_value());
    std::vector<int> empty;
    EXPECT_FALSE(ToolMgr::RandomAndRemove(empty).has_value());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "getrandom list is null"), 3u);
    // Two items with one weight cannot be matched up, so the first item is returned.
    EXPECT_EQ(ToolMgr::RandomWithWeight(std::vector<int>{5, 6}, {1}), 5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "list and weight count is unique"));
}

TEST(ToolMgrRandomTest, WeightedPicksFollowTheirWeights) {
    // Seeding the shared generator makes the draws repeatable. The weights sum to 10, so the
    // expected shares are 0.1, 0.3 and 0.6, and the tolerances are over five standard deviations
    // wide.
    engine::Random::Shared().Seed(42);
    const std::vector<char> items{'a', 'b', 'c'};
    int counts[3] = {};
    constexpr int DRAWS = 30000;
    for (int i = 0; i < DRAWS; ++i)
        ++counts[*ToolMgr::RandomWithWeight(items, {1, 3, 6}) - 'a'];
    EXPECT_NEAR(counts[0] / double(DRAWS), 0.1, 0.01);
    EXPECT_NEAR(counts[1] / double(DRAWS), 0.3, 0.015);
    EXPECT_NEAR(counts[2] / double(DRAWS), 0.6, 0.015);
    // A weight of 0 must never be drawn, even for the first item.
    EXPECT_EQ(ToolMgr::RandomWithWeight(items, {0, 0, 5}), 'c');
}

TEST(ToolMgrMathTest, CurvesAndGeometry) {
    EXPECT_EQ(ToolMgr::Lerp(0, 10, 0.55f), 5);
    EXPECT_EQ(ToolMgr::Lerp(0, -10, 0.55f), -5); // truncated toward zero
    // The parameter is clamped to 0..1, so -1 gives the start value and 2 gives the end value.
    EXPECT_EQ(ToolMgr::Lerp(3, 9, -1.0f), 3);
    EXPECT_EQ(ToolMgr::Lerp(int64_t{3}, int64_t{9}, 2.0f), 9);

    // The count includes both end points. At 0.5 the middle control point has weight 0.5, so y is
    // 0.5 x 2 = 1.
    const auto bezier = ToolMgr::Bezier({0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 4);
    ASSERT_EQ(bezier.size(), 4u);
    EXPECT_EQ(bezier.front(), glm::vec3(0, 0, 0));
    EXPECT_EQ(bezier.back(), glm::vec3(2, 0, 0));
    EXPECT_FLOAT_EQ(ToolMgr::GetPoint({0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 0.5f).y, 1.0f);

    const auto circle = ToolMgr::GetCirclePoint({1, 1, 0}, 2, 4);
    ASSERT_EQ(circle.size(), 4u);
    // The circle starts at the top, (1, 3), and goes on clockwise to (3, 1). A count of 0 gives an
    // empty list.
    EXPECT_NEAR(circle[0].y, 3.0f, 1e-5f);
    EXPECT_NEAR(circle[1].x, 3.0f, 1e-5f);
    EXPECT_TRUE(ToolMgr::GetCirclePoint({0, 0, 0}, 1, 0).empty());

    // The offset from the pivot turns from +x to +z, and the height of 5 is dropped.
    const glm::vec3 turned = ToolMgr::GetRotPos({2, 5, 0}, {1, 0, 0}, 90, true);
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.z, 1.0f, 1e-5f);
    EXPECT_EQ(turned.y, 0.0f);

    EXPECT_NEAR(ToolMgr::SignedAngleBetween({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), 270.0f, 1e-3f);
    EXPECT_NEAR(ToolMgr::SignedAngleBetween({1, 0, 0}, {0, 0, -1}, {0, 1, 0}), 90.0f, 1e-3f);
    // Angles lie above 0 and up to 360, so equal directions give 360 and not 0.
    EXPECT_NEAR(ToolMgr::SignedAngleBetween({1, 0, 0}, {1, 0, 0}, {0, 1, 0}), 360.0f, 1e-3f);
}

TEST(ToolMgrMathTest, ScreenToUiCentresOnTheScreen) {
    engine::Screen::SetSize(540, 960);
    const float height = ToolMgr::curWindowScaleY();
    // The width is scaled to 750 units and the height by the same factor, about 1333.3 here. The
    // origin is the centre, so the right edge lies at 375.
    EXPECT_NEAR(height, 750.0f / 540.0f * 960.0f, 1e-3f);
    const glm::vec2 centre = ToolMgr::ScreenToUI({270, 480});
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
    EXPECT_NEAR(ToolMgr::ScreenToUI({540, 960}).x, 375.0f, 1e-3f);
}

TEST(ToolMgrColorTest, HexTextBothWays) {
    EXPECT_EQ(ToolMgr::HexToColor("#FF8000"), glm::vec4(1.0f, 128 / 255.0f, 0.0f, 1.0f));
    EXPECT_EQ(ToolMgr::HexToColor("#00000080").a, 128 / 255.0f);
    // 0.5 x 255 is 127.5, which rounds up to 80 in hex. Alpha is left out of the text.
    EXPECT_EQ(ToolMgr::ColorToHex({1.0f, 0.5f, 0.0f, 1.0f}), "FF8000");
    engine::LogCapture log;
    // No leading sign, too few digits, letters that are not hex and no text at all each give white
    // and one error.
    for (const char* bad : {"FF8000", "#FF80", "#GG0000", ""})
        EXPECT_EQ(ToolMgr::HexToColor(bad), glm::vec4(1.0f)) << bad;
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Hex "), 4u);
}

TEST(ToolMgrDelayTest, CallsBackAfterGameSeconds) {
    engine::Engine engine;
    int calls = 0;
    ToolMgr::DelayCallBack([&] { ++calls; }, 0.5f);
    ToolMgr::DelayCallBack(nullptr, 0.1f); // an empty callback is fine
    // 20 frames are a third of a second, short of the 0.5 s delay; 40 frames are two thirds, and
    // the callback must have run once.
    for (int i = 0; i < 20; ++i)
        engine.Frame(1.0 / 60.0);
    EXPECT_EQ(calls, 0);
    for (int i = 0; i < 20; ++i)
        engine.Frame(1.0 / 60.0);
    EXPECT_EQ(calls, 1);
}

} // namespace
