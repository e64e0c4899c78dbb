// Floor prices, gains and timers against the balance formulas, with their own worked numbers.

#include "EconomyFixture.h"

#include "economy/Money.h"

#include <cmath>

using namespace economy_test;

namespace {

// Floor rows with the example construction time (floor 2: 30 table minutes, built in 60).
const char* FIXTURE_FLOORS = "Fixture floors\n"
                             "FloorID\tFactory\tGrindRate\tUnlockTime\tFactoryType\tMachineName\tDesc\n"
                             "1\t1\t1\t0\tWood\tA\ta\n"
                             "2\t1\t2\t30\tWood\tB\tb\n"
                             "3\t1\t3\t0\tWood\tC\tc\n"
                             "4\t1\t4\t2\tWood\tD\td\n"
                             "5\t1\t6\t0\tWood\tE\te\n"
                             "6\t1\t8\t0\tWood\tF\tf\n"
                             "7\t1\t10\t4\tWood\tG\tg\n"
                             "8\t1\t13\t0\tWood\tH\th\n"
                             "9\t1\t16\t0\tWood\tI\ti\n"
                             "10\t1\t20\t6\tWood\tJ\tj\n";

// Every level at the base speed 0.55.
std::string BaseSpeedProducts() {
    // Same layout as the floor rows above: a title line, the column names, then tab-separated
    // rows. Levels 1 to 25 each get a row, up to the cap.
    std::string text = "Fixture speeds\nLv\tSpeed\n";
    for (int lv = 1; lv <= 25; ++lv)
        text += std::to_string(lv) + "\t0.55\n";
    return text;
}

// Puts a floor at a level without paying for it. The order matters: the floor's own values are
// refreshed first, and then the factory's income, which is summed from its floors.
void SetLevel(FloorInfo& floor, int level) {
    floor.SetLevel(level);
    floor.RefreshData();
    floor.FactoryInfo.RefreshSecondIncome();
}

// Has no SetUp that boots, unlike the other fixtures here, because some tests replace a table with
// UseTable and that has to come before Boot.
class FloorFormulaTest : public EconomyTest {};

TEST_F(FloorFormulaTest, UnlockCostGrowsWithTheGlobalFloorNumber) {
    Boot();
    struct Case {
        int factory, floor;
        double cost;
    };
    // The costs follow m x 10^(id + 1) x 2, with id counted over all factories. Within a factory m
    // is 1 + 3k for k floors below, so floor 12 has k = 1 and costs 4 x 10^13 x 2. A factory's
    // first floor takes 31, as if k were 10, except for the free one. The largest, 5.6 x 10^302,
    // still fits a double.
    const Case cases[] = {
        {1, 1, 0.0},                // the game's very first floor is free
        {1, 2, 8000.0},             // 4 x 10^3 x 2
        {1, 3, 7.0 * 1e4 * 2},      // 1 + 3k with k = 2
        {1, 10, 28.0 * 1e11 * 2},   // k = 9
        {2, 1, 31.0 * 1e12 * 2},    // first floor of a factory: 31
        {2, 2, 4.0 * 1e13 * 2},     // floor 12
        {30, 1, 31.0 * 1e292 * 2},  // floor 291
        {30, 10, 28.0 * 1e301 * 2}, // floor 300, the last one: still finite
    };
    for (const Case& c : cases) {
        FloorInfo& floor = Floor(c.factory, c.floor);
        EXPECT_DOUBLE_EQ(floor.GetUnlockCost(), c.cost) << "factory " << c.factory << " floor " << c.floor;
        EXPECT_EQ(floor.GetFloorID(), c.floor + 10 * (c.factory - 1));
    }
    EXPECT_EQ(Floor(1, 2).GetUnlockCost(), 8000.0); // to the unit
}

TEST_F(FloorFormulaTest, FirstFloorOfAFreshGameCostsAndEarnsNothing) {
    Boot();
    FloorInfo& first = Floor(1, 1);
    EXPECT_EQ(first.Level(), 0);
    EXPECT_TRUE(first.IsFreeCost());
    EXPECT_EQ(first.GetUnlockCost(), 0.0);
    EXPECT_EQ(first.GetUpgradeCost(), 0.0);
    EXPECT_EQ(first.gain, 0.0);
    EXPECT_EQ(first.GetPerSecondIncome(), 0.0);
    // Floor 1 of factory 2 uses the same table row, so being free must depend on the factory as
    // well as on the row.
    EXPECT_FALSE(Floor(2, 1).IsFreeCost()); // only floor 1 of factory 1
}

TEST_F(FloorFormulaTest, UpgradeCostIsTwelveHundredTimesTheGrindRateOnFloorTwo) {
    Boot();
    FloorInfo& second = Floor(1, 2); // grind rate 2 in the shipped table
    ASSERT_EQ(second.RefFloor.GrindRate, 2);
    SetLevel(second, 1);
    EXPECT_EQ(second.GetUpgradeCost(), 1200.0 * 2);
    FloorInfo& fifth = Floor(1, 5); // grind rate 6
    SetLevel(fifth, 3);
    // Both prices fit 10^id x 4 x grind rate x 3 x level: 100 x 4 x 2 x 3 x 1 = 2,400 for floor 2,
    // and 21,600,000 here.
    EXPECT_DOUBLE_EQ(fifth.GetUpgradeCost(), 1e5 * 4 * 6 * 3 * 3);
}

TEST_F(FloorFormulaTest, LevelOneAtBaseSpeedEarnsAHundredTimesTheFloorPower) {
    // Replaces the shipped speeds before Boot reads them, so the cycle time below depends on 0.55
    // alone.
    UseTable("product", BaseSpeedProducts());
    Boot();
    for (auto [factory, number] : {std::pair{1, 1}, std::pair{1, 4}, std::pair{2, 3}}) {
        FloorInfo& floor = Floor(factory, number);
        SetLevel(floor, 1);
        // Level 1 gives ((1 - 1) x 7 + 10) x 10 = 100, times ten for each floor below: floor 3 of
        // factory 2 has id 13 and earns 10^14 per cycle.
        EXPECT_DOUBLE_EQ(floor.gain, std::pow(10.0, floor.FloorID - 1) * 100);
        EXPECT_FLOAT_EQ(floor.productTime, 10.0f / 0.55f);
        EXPECT_NEAR(floor.productTime, 18.18, 0.01);
    }
    // Level 3: ((3 - 1) x 7 + 10) x 10 = 240 per cycle on floor 1.
    SetLevel(Floor(1, 1), 3);
    EXPECT_EQ(Floor(1, 1).gain, 240.0);
}

TEST_F(FloorFormulaTest, SpeedBoostTriplesIncomeButNotTheCycleValue) {
    Boot();
    FloorInfo& floor = Floor(1, 1);
    SetLevel(floor, 2);
    const double gain = floor.gain;
    const double income = floor.GetPerSecondIncome();
    EXPECT_DOUBLE_EQ(income, gain / static_cast<double>(floor.productTime));
    Send::SendMsg(SendType::OpenBoost);
    // The boost acts on the income rate alone. Multiplying the gain as well would count it twice,
    // 9 times instead of 3.
    EXPECT_EQ(floor.gain, gain);
    EXPECT_DOUBLE_EQ(floor.GetPerSecondIncome(), income * 3);
}

TEST_F(FloorFormulaTest, ConstructionTimeIsDoubledExceptOnTheCeoFloors) {
    Boot();
    // The shipped table's minutes: floors 4 and 7 as written, every other floor twice.
    auto table = [](int floor) { return RefFloor::cacheMap.Find(floor)->UnlockTime; };
    // A row of 0 minutes would satisfy the checks below with any factor, so these three must be
    // positive for the doubling to be tested at all.
    ASSERT_GT(table(4), 0.0f);
    ASSERT_GT(table(7), 0.0f);
    ASSERT_GT(table(10), 0.0f);
    EXPECT_FLOAT_EQ(Floor(1, 4).TotalUnlockTime, table(4));        // times 1 + FloorTime (0)
    EXPECT_FLOAT_EQ(Floor(1, 7).TotalUnlockTime, table(7));        // times 1 + FactorTime (0)
    EXPECT_FLOAT_EQ(Floor(1, 10).TotalUnlockTime, 2.0f * table(10)); // twice the table
    EXPECT_FLOAT_EQ(Floor(1, 2).TotalUnlockTime, 0.0f);
    // Floor 10 of factory 3 has id 30 but takes its minutes from row 10: the ten rows serve every
    // factory.
    EXPECT_FLOAT_EQ(Floor(3, 10).TotalUnlockTime, 2.0f * table(10));
}

TEST_F(FloorFormulaTest, SkipCostCountsTheWholeMinutesLeft) {
    UseTable("floor", FIXTURE_FLOORS);
    Boot();
    FloorInfo& floor = Floor(1, 2);
    ASSERT_FLOAT_EQ(floor.TotalUnlockTime, 60.0f);
    floor.SetUnlockTime(Now() - 30 * 60); // started 30 minutes ago
    EXPECT_FLOAT_EQ(floor.GetUnlockTimeProgress(), 0.5f);
    // The price is 5 per whole minute left plus 5: 30 minutes give 5 x 30 + 5 = 155.
    EXPECT_EQ(floor.GetSkipUnlockTimeCost(), 155);
    // 3,600 - 1,806 = 1,794 seconds, or 29.9 minutes, count as 29: 5 x 29 + 5 = 150. A started
    // minute is not charged.
    floor.SetUnlockTime(Now() - 1806); // 29.9 minutes left
    EXPECT_EQ(floor.GetSkipUnlockTimeCost(), 150);
    floor.SetUnlockTime(Now() - 3600);
    EXPECT_FLOAT_EQ(floor.GetUnlockTimeProgress(), 1.0f);
    // With no minutes left the fixed part of 5 remains.
    EXPECT_EQ(floor.GetSkipUnlockTimeCost(), 5);
    floor.SetUnlockTime(Now() + 600); // a clock set back: progress never goes below 0
    EXPECT_FLOAT_EQ(floor.GetUnlockTimeProgress(), 0.0f);
    // -1 means that no timer was started. Taken as a real start time it would lie far in the past
    // and show a full bar.
    floor.SetUnlockTime(-1);
    EXPECT_FLOAT_EQ(floor.GetUnlockTimeProgress(), 0.0f);
}

TEST_F(FloorFormulaTest, LevelBarShowsFiveStepsTheLastTenLevelsLong) {
    Boot();
    struct Case {
        int level, step;
        float progress;
    };
    // Steps 1 to 3 hold five levels each and step 4 holds ten: level 16 is (16 - 15) / 10 = 0.1
    // and level 24 is 0.9. Level 25 is a step of its own, shown full rather than empty.
    const Case cases[] = {{0, 1, 0.0f},  {1, 1, 0.2f},  {4, 1, 0.8f},  {5, 2, 0.0f},
                          {9, 2, 0.8f},  {10, 3, 0.0f}, {14, 3, 0.8f}, {15, 4, 0.0f},
                          {16, 4, 0.1f}, {24, 4, 0.9f}, {25, 5, 1.0f}};
    FloorInfo& floor = Floor(1, 1);
    for (const Case& c : cases) {
        floor.SetLevel(c.level);
        EXPECT_EQ(floor.GetShowStep(), c.step) << "level " << c.level;
        EXPECT_FLOAT_EQ(floor.GetStepProgress(), c.progress) << "level " << c.level;
        // This counter keeps its cycle of five even inside the long step: level 16 gives 2, level
        // 24 gives 5 and level 25 gives 1 again.
        EXPECT_EQ(floor.CurStepLevel, c.level % 5 + 1);
    }
}

TEST_F(FloorFormulaTest, LevelTwentyFiveIsTheCap) {
    Boot();
    // Far more than any price of floor 3, so the refusals below come from the level and not from
    // the wallet.
    Wallet().Gold(1e30);
    FloorInfo& floor = Floor(1, 3);
    SetLevel(floor, 25);
    EXPECT_TRUE(floor.IsMax());
    EXPECT_FALSE(floor.CanUpgrade());
    EXPECT_FALSE(floor.CanUnlock());
    EXPECT_FALSE(floor.TryUpgrade());
    EXPECT_EQ(floor.Level(), 25);
}

TEST_F(FloorFormulaTest, EachPrestigeMultipliesGainAndUpgradeCostByFour) {
    Boot();
    FloorInfo& floor = Floor(1, 2);
    SetLevel(floor, 1);
    const double gain = floor.gain;
    const double cost = floor.GetUpgradeCost();
    // Prestige sets the level back to 1. Starting from level 1 therefore compares equal levels,
    // and the factor of 4 is the prestige alone. The method itself does not ask for the top level.
    floor.PrestigeUpgrade();
    EXPECT_EQ(floor.PrestigeLv(), 1);
    EXPECT_EQ(floor.Level(), 1);
    EXPECT_EQ(floor.gain, gain * 4);
    EXPECT_EQ(floor.GetUpgradeCost(), cost * 4);
    EXPECT_FALSE(floor.IsPrestigeMax());
    floor.PrestigeUpgrade();
    EXPECT_EQ(floor.gain, gain * 16);
    EXPECT_TRUE(floor.IsPrestigeMax()); // floor 2 prestiges twice
}

// The top floor fully prestiged runs past the double range: everything stays finite instead.
TEST_F(FloorFormulaTest, AmountsOfTheTopFloorStayFinite) {
    Boot();
    FloorInfo& top = Floor(30, 10);
    // Prestige 300 multiplies by 4^300, about 4 x 10^180, on top of 1.78 x 10^302, far beyond a
    // double's limit near 1.8 x 10^308. It is set before the level so that the refresh in SetLevel
    // works with it.
    top.SetPrestigeLv(top.FloorID);
    SetLevel(top, 25);
    EXPECT_TRUE(std::isfinite(top.gain));
    EXPECT_EQ(top.gain, Money::MAX);
    EXPECT_TRUE(std::isfinite(top.GetUpgradeCost()));
    EXPECT_TRUE(std::isfinite(top.GetPerSecondIncome()));
    // The sums need the same care as the single amounts: ten huge incomes are added up for the
    // factory, and that total again for all factories.
    for (int number = 1; number <= 10; ++number) {
        Floor(30, number).SetPrestigeLv(Floor(30, number).FloorID);
        SetLevel(Floor(30, number), 25);
    }
    Factories().RefreshTotalPerSecondIncome();
    EXPECT_TRUE(std::isfinite(Factory(30).FloorsPerSecondIncome));
    EXPECT_TRUE(std::isfinite(Factories().FactoriesPerSecondIncome));
    Factory(30).AddCoin(top.gain);
    // The store already holds the maximum, so the second deposit must leave it there instead of
    // growing to infinity.
    Factory(30).AddCoin(top.gain);
    EXPECT_EQ(Factory(30).Coin(), Money::MAX);
    // Without prestige the floors stay inside the range: floor 290 earns 1.78e292 per cycle.
    FloorInfo& plain = Floor(29, 10);
    SetLevel(plain, 25);
    // 178 is the level part of the gain at the cap, (25 - 1) x 7 + 10, and 10^289 is the power of
    // floor 290.
    EXPECT_DOUBLE_EQ(plain.gain, 1e289 * 178 * 10);
}

} // namespace
