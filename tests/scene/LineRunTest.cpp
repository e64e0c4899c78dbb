// The real game, headless, on saves with built floors: the money comes from the scene, the workers
// keep walking on the platform, and the same seed gives the same line.
#include "engine/platform/PrefStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>

using testing_support::RunGame;
using testing_support::TempDir;

namespace {

// A save of factory 1 with its first `floors` floors at level 1.
void PrepareSave(const TempDir& save, int floors) {
    engine::PrefStore store;
    ASSERT_TRUE(store.Open(save.Path() / "prefs.sqlite3"));
    store.SetInt("Factory_Platform_Lv_1", floors > 6 ? 3 : floors > 3 ? 2 : 1);
    for (int f = 1; f <= floors; ++f)
        store.SetInt("FLOOR_LEVEL_" + std::to_string(f) + "_1", 1);
    ASSERT_TRUE(store.Flush());
}

std::string Lines(const std::string& output, const std::string& marker) {
    std::string found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.find(marker) != std::string::npos)
            found += line + "\n";
    return found;
}

double Number(const std::string& text, const std::string& pattern) {
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(pattern)))
        return -1.0;
    return std::stod(match[1]);
}

// Ten minutes with floors 1 to 3: every payment lands in the coin store, and the store grows at a
// steady share of the model's income per second. The share is below 1 because the floors can only
// work the wood the forest gives (one item per tree, the platform slowed by every cut), the
// workers walk and the items hop; the first measured ratio was 0.8006 (seed 7). It is a balance
// figure: the test holds it within ±10 % of that first measure, 0.7205 to 0.8807.
TEST(LineRunTest, TheCoinStoreGrowsByEveryPaymentAtTheMeasuredShareOfTheModel) {
    TempDir save;
    PrepareSave(save, 3);
    const auto result =
        RunGame({"--headless", "--seconds", "600", "--seed", "7", "--save-dir", save.Path().string()});
    ASSERT_EQ(result.exitCode, 0) << result.output.substr(0, 2000);
    const std::string line = Lines(result.output, "Production line:");
    ASSERT_FALSE(line.empty()) << result.output.substr(0, 2000);
    std::cout << line; // the balance figures, for the record
    const double payments = Number(line, "payments (\\d+)");
    const double paid = Number(line, "paid ([0-9.e+]+)");
    const double store = Number(line, "coin store ([0-9.e+]+)");
    const double ratio = Number(line, "ratio ([0-9.]+)");
    EXPECT_GT(payments, 300.0) << line;
    EXPECT_DOUBLE_EQ(paid, store) << line;
    EXPECT_GE(ratio, 0.8006 * 0.9) << line;
    EXPECT_LE(ratio, 0.8006 * 1.1) << line;
}

// An hour with all ten floors: no worker leaves the walkable mesh, none stands still for want of a
// path for more than 10 s, and every floor completes rounds.
TEST(LineRunTest, TenWorkersWalkTheirRoundsForAnHour) {
    TempDir save;
    PrepareSave(save, 10);
    const auto result =
        RunGame({"--headless", "--seconds", "3600", "--seed", "7", "--save-dir", save.Path().string()});
    ASSERT_EQ(result.exitCode, 0) << result.output.substr(0, 2000);
    const std::string workers = Lines(result.output, "Worker of floor");
    std::cout << workers;
    std::istringstream lines(workers);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_GT(Number(line, "rounds (\\d+)"), 100.0) << line;
        EXPECT_EQ(Number(line, "off the walkable area (\\d+)"), 0.0) << line;
        EXPECT_EQ(Number(line, "failed path searches (\\d+)"), 0.0) << line;
        EXPECT_LT(Number(line, "longest stand-still ([0-9.]+)"), 10.0) << line;
        EXPECT_LT(Number(line, "longest leg ([0-9.]+)"), 10.0) << line;
    }
    EXPECT_EQ(count, 10) << workers;
}

TEST(LineRunTest, TheSameSeedGivesTheSameLine) {
    std::string runs[2];
    for (std::string& run : runs) {
        TempDir save;
        PrepareSave(save, 4);
        const auto result =
            // The clock too is fixed: only the seed may decide what happens.
            RunGame({"--headless", "--seconds", "120", "--seed", "11", "--clock-start", "1800000000",
                     "--save-dir", save.Path().string()});
        ASSERT_EQ(result.exitCode, 0);
        run = Lines(result.output, "Production line:") + Lines(result.output, "Worker of floor");
    }
    ASSERT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]);
}

} // namespace
