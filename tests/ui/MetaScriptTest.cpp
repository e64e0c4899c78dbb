// The built game playing the meta windows' scripts of tests/scripts over a prepared save (the
// first factory with its first machine running, the tutorial done); the store is read back after
// the script's save.

#include "engine/platform/PrefStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using testing_support::RunGame;
using testing_support::TempDir;

namespace {

std::string ScriptPath(const char* name) {
    return std::string(FF_SOURCE_DIR) + "/tests/scripts/" + name;
}

class MetaScriptTest : public ::testing::Test {
public:
    // The first factory bought and its first machine built, with this much cash and diamonds;
    // `more` writes further keys.
    void Prepare(const char* gold, const char* diamonds,
                 const std::function<void(engine::PrefStore&)>& more = {}) {
        engine::PrefStore prepared;
        ASSERT_TRUE(prepared.Open(save.Path() / "prefs.sqlite3"));
        prepared.SetInt("Factory_Platform_Lv_1", 1);
        prepared.SetInt("FLOOR_LEVEL_1_1", 1);
        prepared.SetString("Gold", gold);
        prepared.SetString("Diamond", diamonds);
        prepared.SetInt("CurLanguage", 10);
        prepared.SetInt("TutorialID", 2); // the first-launch tutorial done: the panels are shown
        if (more)
            more(prepared);
        ASSERT_TRUE(prepared.Flush());
        prepared.Close();
    }
    void Play(const char* script) {
        const auto r = RunGame({"--headless", "--script", ScriptPath(script), "--save-dir",
                                save.Path().string(), "--seed", "5"});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        ASSERT_TRUE(store.Open(save.Path() / "prefs.sqlite3"));
    }
    double Number(const char* key) { return std::stod(store.GetString(key, "-1")); }

    TempDir save;
    engine::PrefStore store;
};

TEST_F(MetaScriptTest, ACEOHiredLevelledTwiceAndASecondHiredForTwentyDiamonds) {
    Prepare("1000", "100");
    Play("ceo-hire-level.txt");
    EXPECT_EQ(store.GetInt("CEOLv_1", -1), 3)
        << "the first hire is always the first CEO; then a level-up in its row and one in its view";
    EXPECT_EQ(store.GetInt("HireCEOCount", -1), 2);
    int others = 0;
    for (int index = 2; index <= 8; ++index)
        others += store.GetInt("CEOLv_" + std::to_string(index), 0);
    EXPECT_EQ(others, 1) << "the second hire is another CEO at level 1";
    EXPECT_DOUBLE_EQ(Number("Diamond"), 100.0 - 10.0 - 20.0 - 12.0)
        << "level-ups at Cost and Cost + 2, the second hire at 20";
}

TEST_F(MetaScriptTest, AnAchievementAndAMissionClaimed) {
    Prepare("1000", "50", [](engine::PrefStore& s) {
        s.SetInt("AchievementCurValue_1", 100); // "Ship 100 items" reached
        s.SetString("UnlockFactory", "1");      // the first machine counted for the first mission
    });
    Play("achievement-mission.txt");
    EXPECT_EQ(store.GetInt("AchievementState_1", -1), 3) << "claimed";
    EXPECT_EQ(store.GetInt("AchievementState_2", 1), 1) << "the next one still in progress";
    EXPECT_EQ(store.GetInt("MissionState_1", -1), 2) << "collected";
    EXPECT_NE(store.GetInt("MissionDataID_0", 1), 1) << "the slot refilled at once";
    EXPECT_DOUBLE_EQ(Number("Diamond"), 55.0) << "the mission's five diamonds";
}

TEST_F(MetaScriptTest, TheTreasureChestSoldAfterTheCashGiftWasClosedUnclaimed) {
    Prepare("1000", "0", [](engine::PrefStore& s) {
        // No guide tips: the column holds the gifts only.
        for (int index = 1; index <= 8; ++index)
            s.SetInt("SHOW_TIP_GUIDE_KEY_" + std::to_string(index), 0);
    });
    Play("treasure-chest.txt");
    // Nothing is collected meanwhile, so the cash is the chest's price shown in the window.
    EXPECT_DOUBLE_EQ(Number("Gold"), 1000.0 + 1200.0) << "the chest was sold for cash";
}

TEST_F(MetaScriptTest, FifteenSpinsPaidAndTheSixteenthRefused) {
    Prepare("1000", "0");
    Play("spin-sixteen.txt");
    EXPECT_EQ(store.GetInt("Reward_Plus_Spin", -1), 15);
    // Every segment pays cash or diamonds; fifteen spins with a running factory pay something.
    EXPECT_TRUE(Number("Gold") > 1000.0 || Number("Diamond") > 0.0);
}

TEST_F(MetaScriptTest, ATimeWarpAndABoostBoughtInTheShop) {
    Prepare("1000", "100");
    Play("shop-warp-boost.txt");
    EXPECT_DOUBLE_EQ(Number("Diamond"), 100.0 - 30.0 - 20.0);
    EXPECT_DOUBLE_EQ(Number("Gold"), 1000.0 + 72000.0) << "an hour of income (20 a second) paid at once";
    EXPECT_EQ(store.GetInt("BoostBackpack_1", -1), 0) << "the bought boost is used at once";
    EXPECT_GT(std::stoll(store.GetString("BoostTotalTime_Boost_x2", "0")), 0) << "its timer runs";
}

} // namespace
