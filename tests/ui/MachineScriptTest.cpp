// The built game playing the machine scripts of tests/scripts over prepared saves: levels bought
// by taps on the platform's machine, one and ten at a time, two quick taps, and the second
// machine built. The prices expected are the model's, read in this process from a fresh boot.

#include "GameUiFixture.h"
#include "engine/platform/PrefStore.h"

#include <cmath>

using namespace ui_game;
using testing_support::RunGame;
using testing_support::TempDir;

namespace {

std::string ScriptPath(const char* name) {
    return std::string(FF_SOURCE_DIR) + "/tests/scripts/" + name;
}

std::string MoneyText(double value) {
    std::ostringstream out;
    out.precision(17);
    out << value;
    return out.str();
}

class MachineScriptTest : public GameUiFixture {
public:
    // The first factory with its first machine at level 1, this much cash, the tutorial done.
    static void PrepareSave(const std::filesystem::path& folder, double gold) {
        engine::PrefStore store;
        ASSERT_TRUE(store.Open(folder / "prefs.sqlite3"));
        store.SetInt("Factory_Platform_Lv_1", 1);
        store.SetInt("FLOOR_LEVEL_1_1", 1);
        store.SetString("Gold", MoneyText(gold));
        store.SetString("Diamond", "0");
        store.SetInt("CurLanguage", 10);
        store.SetInt("TutorialID", 2);
        ASSERT_TRUE(store.Flush());
        store.Close();
    }
    struct Result {
        int level = -1;
        int secondFloorLevel = -1;
        double gold = -1.0;
    };
    static Result Play(const char* script, double gold) {
        TempDir save;
        PrepareSave(save.Path(), gold);
        const auto run = RunGame({"--headless", "--script", ScriptPath(script), "--save-dir",
                                  save.Path().string(), "--seed", "3"});
        EXPECT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 3000 ? run.output.size() - 3000
                                                                                 : 0);
        engine::PrefStore store;
        EXPECT_TRUE(store.Open(save.Path() / "prefs.sqlite3"));
        return {store.GetInt("FLOOR_LEVEL_1_1", -1), store.GetInt("FLOOR_LEVEL_2_1", -1),
                std::stod(store.GetString("Gold", "-1"))};
    }
    // The price of going up from each level, as the first machine's model gives it.
    static double PriceFrom(int level) { return Floor(1)->GetUpgradeCostAt(level); }
};

TEST_F(MachineScriptTest, OneLevelThenTenLevelsArePaidAtTheTablesPrices) {
    double tenLevels = 0.0;
    for (int level = 2; level < 12; ++level)
        tenLevels += PriceFrom(level);
    const double start = 1e6;
    ASSERT_GT(start, PriceFrom(1) + tenLevels);
    const Result r = Play("machine-upgrade.txt", start);
    EXPECT_EQ(r.level, 12);
    EXPECT_NEAR(r.gold, start - PriceFrom(1) - tenLevels, 1e-6 * start);
}

TEST_F(MachineScriptTest, TwoQuickTapsBuyTwoLevelsOnlyWhenBothArePaid) {
    ASSERT_GT(PriceFrom(1), 1.0);
    const double both = PriceFrom(1) + PriceFrom(2);
    struct Case {
        double gold;
        int level;
    };
    for (const Case c : {Case{both, 3}, Case{both - 1.0, 2}, Case{PriceFrom(1) - 1.0, 1}}) {
        SCOPED_TRACE(c.gold);
        const Result r = Play("machine-double-tap.txt", c.gold);
        EXPECT_EQ(r.level, c.level);
        double paid = 0.0;
        for (int level = 1; level < c.level; ++level)
            paid += PriceFrom(level);
        EXPECT_NEAR(r.gold, c.gold - paid, 1e-6 * (c.gold + 1.0)) << "one tap never charges twice";
    }
}

TEST_F(MachineScriptTest, TheSecondMachineIsBuiltByATapOnItsSlot) {
    FloorInfo* second = Factory()->GetFloorInfoFromIndex(1);
    ASSERT_NE(second, nullptr);
    const double price = second->GetUnlockCost();
    const Result r = Play("unlock-floor-2.txt", price + 100.0);
    EXPECT_EQ(r.secondFloorLevel, 1);
    EXPECT_NEAR(r.gold, 100.0, 1e-6 * price);
}

} // namespace
