// The long run, shortened: three days of play on the virtual clock, one launch a day, and the
// checks it makes on the store and the memory. The full thirty days: tools/long-run.sh (README).

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using testing_support::RunProcess;
using testing_support::TempDir;

namespace {

const std::string SCRIPT = std::string(FF_SOURCE_DIR) + "/tools/long-run.sh";

// The script gets real arguments and its printed report is searched, so the expected phrases
// follow from them: 3 days x 4 sessions x 10 minutes is 120 minutes, the "played 2.0 h" below.
// Changing the days or the pattern means changing those phrases too.
TEST(LongRunTest, ThreeDaysOfPlayLeaveASaneStoreAndFlatMemoryAndReportEveryBoot) {
    const auto r = RunProcess(
        "bash", {SCRIPT, "--days", "3", "--sessions", "10m x4/day", "--earning", "--build", FF_BUILD_DIR});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("3 days of \"10m x4/day\" (seed 1), 3 launches"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("played 2.0 h in"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("memory flat"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("store: no NaN, infinity or negative amount after any day"), std::string::npos)
        << r.output;
    // Just the total is pinned. The number of slow boots before " of 3" is left open, as it
    // depends on the machine running the test.
    EXPECT_NE(r.output.find(" of 3 over 50 ms"), std::string::npos)
        << "every launch's boot is counted: " << r.output;
}

TEST(LongRunTest, TheStoreCheckNamesEveryBadAmountAndLetsTheTimerSentinelBe) {
    TempDir dir;
    const auto store = (dir.Path() / "prefs.sqlite3").string();
    // The value column has no declared type, so SQLite keeps each value as inserted: 'nan' and
    // '-3' stay text and 4 stays an integer.
    const auto made = RunProcess(
        "sqlite3",
        {store, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL);"
                "INSERT INTO prefs VALUES ('Gold', 2, 'nan'), ('Diamond', 2, '-3'), "
                "('FACTORY_COIN_KEY_1', 2, 'inf'), ('FLOOR_UNLOCK_TIME_2_1', 2, '-1'), "
                "('FLOOR_LEVEL_1_1', 0, 4), ('OstrelSDK_FIRST_TIME_KEY', 2, '1/15/2027 12:00:00 AM');"});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const auto r = RunProcess("bash", {SCRIPT, "--check-store", store});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    for (const char* bad : {"Gold = nan", "Diamond = -3", "FACTORY_COIN_KEY_1 = inf"})
        EXPECT_NE(r.output.find(bad), std::string::npos) << bad << " in " << r.output;
    // These are key prefixes, so a mention of such a row with whatever value fails the test.
    // FLOOR_UNLOCK_TIME_2_1 holds -1, negative yet accepted.
    for (const char* fine : {"FLOOR_UNLOCK_TIME", "FLOOR_LEVEL", "FIRST_TIME"})
        EXPECT_EQ(r.output.find(fine), std::string::npos) << fine << " in " << r.output;

    // With the three bad rows gone, the -1 timer is still in the store, so exit code 0 shows that
    // it alone does not fail the check.
    const auto clean = RunProcess("sqlite3", {store, "DELETE FROM prefs WHERE key IN ('Gold', 'Diamond', "
                                                     "'FACTORY_COIN_KEY_1')"});
    ASSERT_EQ(clean.exitCode, 0) << clean.output;
    EXPECT_EQ(RunProcess("bash", {SCRIPT, "--check-store", store}).exitCode, 0);
}

} // namespace
