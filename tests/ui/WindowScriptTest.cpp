// The built game playing the window scripts of tests/scripts over a prepared save: a factory
// whose first machine runs, so the HUD shows. The store is read back after the script's save.

#include "engine/platform/PrefStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using testing_support::RunGame;
using testing_support::TempDir;

namespace {

std::string ScriptPath(const char* name) {
    return std::string(FF_SOURCE_DIR) + "/tests/scripts/" + name;
}

// The first factory bought and its first machine built, with this much cash and diamonds.
void PrepareSave(const std::filesystem::path& folder, const char* gold, const char* diamonds) {
    engine::PrefStore store;
    ASSERT_TRUE(store.Open(folder / "prefs.sqlite3"));
    store.SetInt("Factory_Platform_Lv_1", 1);
    store.SetInt("FLOOR_LEVEL_1_1", 1);
    store.SetString("Gold", gold);
    store.SetString("Diamond", diamonds);
    store.SetInt("CurLanguage", 10);
    store.SetInt("TutorialID", 2);
    ASSERT_TRUE(store.Flush());
    store.Close();
}

// A factory with its first three machines built, so the platform may grow.
void PrepareThreeFloors(const std::filesystem::path& folder, const char* gold) {
    PrepareSave(folder, gold, "0");
    engine::PrefStore store;
    ASSERT_TRUE(store.Open(folder / "prefs.sqlite3"));
    store.SetInt("FLOOR_LEVEL_2_1", 1);
    store.SetInt("FLOOR_LEVEL_3_1", 1);
    ASSERT_TRUE(store.Flush());
    store.Close();
}

double Number(engine::PrefStore& store, const char* key) {
    return std::stod(store.GetString(key, "-1"));
}

TEST(WindowScriptTest, CollectResearchOnBothTabsChineseAndMusicOff) {
    TempDir save;
    PrepareSave(save.Path(), "1000000", "500");
    const auto r = RunGame({"--headless", "--script", ScriptPath("hud-research-settings.txt"), "--save-dir",
                            save.Path().string(), "--seed", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.output;

    engine::PrefStore store;
    ASSERT_TRUE(store.Open(save.Path() / "prefs.sqlite3"));
    EXPECT_EQ(store.GetInt("1_UpgradeLv", -1), 1);
    EXPECT_EQ(store.GetInt("41_UpgradeLv", -1), 1);
    EXPECT_LT(Number(store, "Gold"), 1000000.0) << "the common level is paid in cash";
    EXPECT_LT(Number(store, "Diamond"), 500.0) << "the epic level in diamonds";
    EXPECT_EQ(store.GetInt("CurLanguage", -1), 40);
    EXPECT_EQ(store.GetInt("OpenMusic", -1), 0);
}

TEST(WindowScriptTest, NotEnoughCashShowsTheMessageAndChangesNothing) {
    TempDir save;
    PrepareSave(save.Path(), "0", "0");
    const auto r = RunGame({"--headless", "--script", ScriptPath("research-no-cash.txt"), "--save-dir",
                            save.Path().string(), "--seed", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    engine::PrefStore store;
    ASSERT_TRUE(store.Open(save.Path() / "prefs.sqlite3"));
    // The script saw the message; the level stays unbought.
    EXPECT_EQ(store.GetInt("1_UpgradeLv", 0), 0);
}

TEST(WindowScriptTest, TheControlRoomTappedOnThePlatformRaisesHarvesterAndPlatform) {
    TempDir save;
    PrepareThreeFloors(save.Path(), "100000000");
    const auto r = RunGame({"--headless", "--script", ScriptPath("control-room.txt"), "--save-dir",
                            save.Path().string(), "--seed", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    engine::PrefStore store;
    ASSERT_TRUE(store.Open(save.Path() / "prefs.sqlite3"));
    EXPECT_EQ(store.GetInt("Factory_Harvester_Lv_1", -1), 2);
    EXPECT_EQ(store.GetInt("Factory_Platform_Lv_1", -1), 2);
    EXPECT_LT(Number(store, "Gold"), 100000000.0);
}

TEST(WindowScriptTest, TheControlRoomItselfTakesTheTapBesideTheSlotThatWaitsForItsPermit) {
    TempDir save;
    PrepareSave(save.Path(), "1000", "0");
    const auto r = RunGame({"--headless", "--script", ScriptPath("control-room-tap.txt"), "--save-dir",
                            save.Path().string(), "--seed", "3"});
    EXPECT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 2000 ? r.output.size() - 2000 : 0);
}

// The first factory complete and 100T in cash: the bottom panel's arrow and the next factory's
// card buy factory 2 and move the view there; the card's price is taken.
TEST(WindowScriptTest, TheNextFactorysCardBuysTheSecondFactory) {
    TempDir save;
    PrepareSave(save.Path(), "100000000000000", "0");
    {
        engine::PrefStore store;
        ASSERT_TRUE(store.Open(save.Path() / "prefs.sqlite3"));
        store.SetInt("Factory_Platform_Lv_1", 3);
        store.SetInt("SHOW_NEXT_WORLD", 1);
        for (int floor = 1; floor <= 10; ++floor)
            store.SetInt("FLOOR_LEVEL_" + std::to_string(floor) + "_1", 1);
        ASSERT_TRUE(store.Flush());
    }
    const auto r = RunGame({"--headless", "--script", ScriptPath("second-factory.txt"), "--save-dir",
                            save.Path().string(), "--seed", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 2000 ? r.output.size() - 2000 : 0);
    engine::PrefStore store;
    ASSERT_TRUE(store.Open(save.Path() / "prefs.sqlite3"));
    EXPECT_EQ(store.GetInt("Factory_Platform_Lv_2", -1), 1);
    EXPECT_EQ(store.GetInt("CURRENT_FACTORY_ID_KEY", -1), 2);
    const double gold = Number(store, "Gold");
    EXPECT_LT(gold, 1e14);
    EXPECT_GE(gold, 0.0);
}

} // namespace
