// The built game playing the reward, prestige, tutorial, portal, world-reset and purchase scripts of
// tests/scripts over fresh or prepared saves; the store is read back after each script's save.

#include "engine/platform/PrefStore.h"
#include "support/TestSupport.h"
#include "support/WorldRanges.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

using testing_support::RunGame;
using testing_support::ShippedWorld;
using testing_support::TempDir;

namespace {

// Handed to the game as its clock and used by AwaySave to date the save, so the time away is 1000
// s whatever the machine's own clock says.
constexpr int64_t CLOCK_START = 1'800'000'000;

std::string ScriptPath(const char* name) {
    return std::string(FF_SOURCE_DIR) + "/tests/scripts/" + name;
}

// Floors are numbered on across factories, ten to each, and the factory follows as a suffix.
// Factory 1, position 1 gives FLOOR_LEVEL_1_1; factory 15, position 3 gives (15 - 1) * 10 + 3 =
// 143, so FLOOR_LEVEL_143_15.
std::string FloorKey(int factory, int position) {
    return "FLOOR_LEVEL_" + std::to_string((factory - 1) * 10 + position) + "_" + std::to_string(factory);
}

// The two maps follow the store's two setters, so a key has to be put in the map of the type it is
// read back as: levels and ids are ints, while Gold, Diamond and OfflineDate are strings.
struct Save {
    std::map<std::string, int64_t> ints;
    std::map<std::string, std::string> strings;

    // A first factory that earns, the tutorial long finished.
    static Save Earning(const char* gold, const char* diamonds) {
        Save save;
        // TutorialID 2 is the value the tutorial tests below find once the tutorial is over, so no
        // finger gets in the way of a script's taps.
        save.ints = {{"Factory_Platform_Lv_1", 1},
                     {FloorKey(1, 1), 5},
                     {"TutorialID", 2},
                     {"GameCount", 3},
                     {"CurLanguage", 10}};
        save.strings = {{"Gold", gold}, {"Diamond", diamonds}};
        return save;
    }
    // Flushes and closes the store before returning, because the game is then run over the same
    // prefs.sqlite3.
    void Write(const std::filesystem::path& folder) const {
        engine::PrefStore store;
        ASSERT_TRUE(store.Open(folder / "prefs.sqlite3"));
        for (const auto& [key, value] : ints)
            store.SetInt(key, value);
        for (const auto& [key, value] : strings)
            store.SetString(key, value);
        ASSERT_TRUE(store.Flush());
        store.Close();
    }
};

// One run of the game: plays the script over the save; the store afterwards is `store`.
struct ScriptRun {
    // Writes the save, runs the game over that folder and only then opens the store, so the checks
    // read what the game left behind. The extra arguments go after the fixed ones. The seed is
    // read here, so a test that needs another has to set it before the call.
    void Play(const Save& save, const char* script, std::vector<std::string> extra = {}) {
        save.Write(dir.Path());
        std::vector<std::string> args{
            "--headless", "--script", ScriptPath(script), "--save-dir", dir.Path().string(), "--seed", seed};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto r = RunGame(args);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        ASSERT_TRUE(store.Open(dir.Path() / "prefs.sqlite3"));
    }
    // Reads an amount kept as text. A missing key becomes -1 instead of making std::stod throw, so
    // a check for zero or for a positive amount fails on it.
    double Number(const char* key) { return std::stod(store.GetString(key, "-1")); }

    std::string seed = "3";
    TempDir dir;
    // Not open until Play has run the game. Declared after dir, so it is destroyed before the
    // folder is.
    engine::PrefStore store;
};

// GoogleTest builds a new fixture object for each test, so each one gets its own folder, store and
// default seed.
class RewardScriptTest : public ::testing::Test, public ScriptRun {};

// ---- offline earnings ----

// Left 1000 s before the clock starts: the window pays for the capped time away.
Save AwaySave(const char* diamonds) {
    // Starting from zero gold lets the stored Gold be read as the payout itself.
    Save save = Save::Earning("0", diamonds);
    save.strings["OfflineDate"] = std::to_string(CLOCK_START - 1000);
    return save;
}

// Each call is a separate run in its own folder, so the payouts compared below all start from the
// same state. The diamond balance is read only when the caller passes a place for it.
double OfflineGold(const char* script, const char* diamonds, double* diamondsAfter = nullptr) {
    ScriptRun run;
    run.Play(AwaySave(diamonds), script, {"--clock-start", std::to_string(CLOCK_START)});
    if (diamondsAfter)
        *diamondsAfter = run.Number("Diamond");
    return run.Number("Gold");
}

// The payouts are compared as ratios to the plain one, within a millionth of it, so the test holds
// whatever the first factory's income is. Gold must be above zero first, or zero would pass as its
// own double and triple.
TEST(OfflineScriptTest, CollectPaysThePlainAmountTheAdDoubleAndDiamondsTriple) {
    const double plain = OfflineGold("offline-collect.txt", "500");
    ASSERT_GT(plain, 0.0) << "the offline window paid nothing";
    double diamonds = 0.0;
    const double doubled = OfflineGold("offline-ad.txt", "500", &diamonds);
    EXPECT_NEAR(doubled, 2.0 * plain, plain * 1e-6);
    // The doubled payout is paid for by the ad alone, so the balance is untouched.
    EXPECT_EQ(diamonds, 500.0);
    const double tripled = OfflineGold("offline-diamonds.txt", "500", &diamonds);
    EXPECT_NEAR(tripled, 3.0 * plain, plain * 1e-6);
    // Tripling costs 50 diamonds: 500 - 50 = 450.
    EXPECT_EQ(diamonds, 450.0);
    // 49 is one diamond short of the price, the closest balance that must still be refused.
    const double refused = OfflineGold("offline-no-diamonds.txt", "49", &diamonds);
    EXPECT_NEAR(refused, plain, plain * 1e-6) << "too few diamonds: only the plain payout";
    EXPECT_EQ(diamonds, 49.0);
}

// ---- the flying bonus ----

TEST_F(RewardScriptTest, TheFlyingBonusPaysItsFreeCashForAnAd) {
    seed = "3"; // under this seed the bonus is free cash
    Play(Save::Earning("0", "0"), "fly-bonus.txt");
    EXPECT_GT(Number("Gold"), 0.0);
}

// ---- the floor prestige ----

TEST_F(RewardScriptTest, AFullyUpgradedFloorIsPrestigedByTaps) {
    Save save = Save::Earning("0", "0");
    // Replaces the level 5 set by Earning with the full level, from which the script can prestige
    // the floor.
    save.ints[FloorKey(1, 1)] = 25;
    Play(save, "floor-prestige.txt");
    EXPECT_EQ(store.GetInt("FLOOR_PRESTIGE_LEVEL_1_1", -1), 1);
    // The floor falls back to level 1, not 0: it stays built. The -1 default keeps a missing key
    // from passing as either value.
    EXPECT_EQ(store.GetInt(FloorKey(1, 1), -1), 1);
}

// ---- the first launch's tutorial ----

// A fresh save: the first launch follows the finger (or quits in the middle of a step); the next
// launch shows no tutorial.
struct TutorialCase {
    // Script name under tests/scripts, also compared below to pick the case with extra checks.
    const char* firstLaunch;
    // Used only to label a failure with the step at which the launch ended.
    const char* step;
};

TEST(TutorialScriptTest, AFirstLaunchFollowsTheFingerAndOneEndedEarlyIsNotResumed) {
    const TutorialCase cases[] = {{"tutorial-quit-platform.txt", "control room"},
                                  {"tutorial-quit-machine.txt", "first machine"},
                                  {"tutorial-first-steps.txt", "second machine"},
                                  {"tutorial-quit-drive.txt", "drive to the gold tree"}};
    for (const TutorialCase& c : cases) {
        SCOPED_TRACE(c.step);
        // A new folder for each case, because the second launch of one would otherwise count as an
        // earlier launch of the next.
        TempDir dir;
        const auto first = RunGame({"--headless", "--script", ScriptPath(c.firstLaunch), "--save-dir",
                                    dir.Path().string(), "--seed", "3"});
        ASSERT_EQ(first.exitCode, 0) << first.output;
        {
            // The inner scope ends this store's life before the second launch works on the same
            // file.
            engine::PrefStore store;
            ASSERT_TRUE(store.Open(dir.Path() / "prefs.sqlite3"));
            EXPECT_EQ(store.GetInt("TutorialID", -1), 1) << "still running when the first launch ended";
            EXPECT_EQ(store.GetInt("GameCount", -1), 1);
            // Made a std::string so that the texts are compared; two const char pointers would
            // compare addresses.
            if (std::string(c.firstLaunch) == "tutorial-first-steps.txt") {
                // The followed steps: the platform raised, the first machine built and raised.
                EXPECT_EQ(store.GetInt("Factory_Platform_Lv_1", -1), 1);
                // Building brings the machine to level 1 and one upgrade to 2.
                EXPECT_EQ(store.GetInt(FloorKey(1, 1), -1), 2);
            }
        }
        const auto second = RunGame({"--headless", "--script", ScriptPath("tutorial-skipped.txt"),
                                     "--save-dir", dir.Path().string(), "--seed", "1"});
        ASSERT_EQ(second.exitCode, 0) << second.output;
        engine::PrefStore store;
        ASSERT_TRUE(store.Open(dir.Path() / "prefs.sqlite3"));
        // The same value a completed tutorial leaves, as the next test shows, so the store does
        // not tell skipped from finished.
        EXPECT_EQ(store.GetInt("TutorialID", -1), 2) << "skipped for good";
        EXPECT_EQ(store.GetInt("GameCount", -1), 2);
    }
}

// GameCount still being 1 at the end shows that the tutorial ran from start to finish within one
// launch.
TEST(TutorialScriptTest, AFirstLaunchFinishesTheTutorialByFollowingTheFinger) {
    TempDir dir;
    const auto run = RunGame({"--headless", "--script", ScriptPath("tutorial-complete.txt"), "--save-dir",
                              dir.Path().string(), "--seed", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    engine::PrefStore store;
    ASSERT_TRUE(store.Open(dir.Path() / "prefs.sqlite3"));
    EXPECT_EQ(store.GetInt("TutorialID", -1), 2) << "finished in the first launch";
    EXPECT_EQ(store.GetInt("GameCount", -1), 1);
    EXPECT_EQ(store.GetInt(FloorKey(1, 2), -1), 1) << "the second machine built";
}

// ---- the portal ----

// Every floor of the first world's factories built, standing at its last; with `gap`, one floor of
// factory 2 unbuilt.
Save WorldDoneSave(bool gap) {
    Save save = Save::Earning("1000", "0");
    // The range comes from ShippedWorld, so the save stays complete if the number of factories in
    // the first world changes.
    for (int factory = ShippedWorld(100).first; factory <= ShippedWorld(100).last; ++factory) {
        save.ints["Factory_Platform_Lv_" + std::to_string(factory)] = 1;
        // With the gap, only factory 2's position 10, key FLOOR_LEVEL_20_2, is stored as 0; the
        // other floors get level 3. This also overwrites the 5 that Earning gave the first floor.
        for (int position = 1; position <= 10; ++position)
            save.ints[FloorKey(factory, position)] = gap && factory == 2 && position == 10 ? 0 : 3;
    }
    save.ints["CURRENT_FACTORY_ID_KEY"] = ShippedWorld(100).last;
    save.ints["CUR_WORLD_ID_KEY"] = 100;
    return save;
}

// Both ids have to move together: the world to 101 and the current factory to the first one of
// that world.
TEST_F(RewardScriptTest, ThePortalIsFoundAndTakesThePlayerToTheNextWorld) {
    Play(WorldDoneSave(false), "portal-enter.txt");
    EXPECT_EQ(store.GetInt("CUR_WORLD_ID_KEY", -1), 101);
    EXPECT_EQ(store.GetInt("CURRENT_FACTORY_ID_KEY", -1), ShippedWorld(101).first);
}

// One unbuilt floor is the only difference from the save above, so it alone accounts for the
// player staying where they are.
TEST_F(RewardScriptTest, AnIncompleteWorldKeepsThePortalShut) {
    Play(WorldDoneSave(true), "portal-incomplete.txt");
    EXPECT_EQ(store.GetInt("CUR_WORLD_ID_KEY", -1), 100);
    EXPECT_EQ(store.GetInt("CURRENT_FACTORY_ID_KEY", -1), ShippedWorld(100).last);
}

// ---- the world reset ----

TEST_F(RewardScriptTest, TheLastFactoryFinishedStartsOverAtFactoryOneOfTheFirstWorld) {
    // The save mixes keys the reset must clear with keys it must keep. The kept ones hold values
    // other than the -1 default, so a lost key cannot pass for a kept one.
    Save save = Save::Earning("123456", "5000");
    for (int position = 1; position <= 10; ++position)
        save.ints[FloorKey(30, position)] = 25;
    save.ints["Factory_Platform_Lv_30"] = 3;
    save.ints["Factory_Harvester_Lv_30"] = 12;
    save.ints["Factory_Harvester_Lv_1"] = 7;
    save.ints["CURRENT_FACTORY_ID_KEY"] = 30;
    save.ints["CUR_WORLD_ID_KEY"] = 104;
    save.ints["SHOW_NEXT_WORLD"] = 1;
    save.ints["BoostBackpack_1"] = 3;
    // A floor away from both the first and the last factory, so that clearing just those two would
    // not be enough.
    save.ints[FloorKey(15, 3)] = 7;
    // 291 is the first floor of factory 30: (30 - 1) * 10 + 1.
    save.ints["FLOOR_PRESTIGE_LEVEL_291_30"] = 2;
    Play(save, "world-reset.txt");

    EXPECT_EQ(store.GetInt("CUR_WORLD_ID_KEY", -1), 100);
    EXPECT_EQ(store.GetInt("CURRENT_FACTORY_ID_KEY", -1), 1);
    EXPECT_EQ(Number("Diamond"), 5000.0);
    EXPECT_EQ(store.GetInt("Factory_Platform_Lv_30", -1), 3);
    EXPECT_EQ(store.GetInt("Factory_Harvester_Lv_30", -1), 12);
    EXPECT_EQ(store.GetInt("Factory_Harvester_Lv_1", -1), 7);
    for (int position = 1; position <= 10; ++position) {
        EXPECT_EQ(store.GetInt(FloorKey(30, position), 0), 0) << "floor " << position << " of factory 30";
        // Factory 1's first floor started at level 5 through Earning, so it has to be cleared too.
        // With a default of 0, a deleted key and a stored zero both count as cleared.
        EXPECT_EQ(store.GetInt(FloorKey(1, position), 0), 0) << "floor " << position << " of factory 1";
    }
    EXPECT_EQ(store.GetInt(FloorKey(15, 3), 0), 0) << "a floor of a factory between";
    EXPECT_EQ(store.GetInt("FLOOR_PRESTIGE_LEVEL_291_30", 0), 0) << "prestige cleared";
    EXPECT_EQ(store.GetInt("BoostBackpack_1", -1), 3) << "boost items kept";
    EXPECT_EQ(store.GetInt("RESET_WORLD_LEVEL", -1), 1);
    // Only a drop below the starting amount is required, not an exact balance.
    EXPECT_LT(Number("Gold"), 123456.0);
}

// ---- the sandbox store ----

TEST_F(RewardScriptTest, TheAdFreeProductBoughtInTheSandboxStoreRemovesAds) {
    Play(Save::Earning("1000", "0"), "noads-buy.txt");
    EXPECT_EQ(store.GetInt("REMOVE_AD_PLUS_KEY", 0), 1);
}

// Checks the permanent and the limited ad removal as well as the diamonds. An absent ad key counts
// as not granted, but Diamond must be present, since Number turns a missing key into -1.
TEST_F(RewardScriptTest, AFailedPurchaseGrantsNothing) {
    Play(Save::Earning("1000", "0"), "noads-fail.txt");
    EXPECT_EQ(store.GetInt("REMOVE_AD_PLUS_KEY", 0), 0);
    EXPECT_EQ(store.GetInt("REMOVE_AD_LIMIT_DAY_KEY", 0), 0);
    EXPECT_EQ(Number("Diamond"), 0.0);
}

} // namespace
