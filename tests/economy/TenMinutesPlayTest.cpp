// Ten minutes of play through the models alone: every second the factory's income is paid into its
// store and collected, and the player buys whatever is cheapest (new floor, floor level, harvester)
// as long as the cash allows. A shadow ledger prices and pays everything from the balance formulas
// on its own; the wallet must end on the shadow's cash to the unit.

#include "EconomyFixture.h"

#include "config/RefProduct.h"

#include <cmath>

using namespace economy_test;

namespace {

double Even(double v) {
    return std::nearbyint(v); // the default rounding mode sends halves to even
}

// The first factory as the formulas see it.
struct Shadow {
    int levels[4] = {0, 0, 0, 0}; // floors 1 to 3 (index 0 unused)
    int harvester = 1;
    double gold = 200.0;
    int grind[4] = {0, 1, 2, 3}; // the shipped grind rates of floors 1 to 3

    static double Pow10(int n) { return std::pow(10.0, n); }
    double Income() const {
        double sum = 0.0;
        for (int n = 1; n <= 3; ++n) {
            const int level = levels[n];
            if (level < 1)
                continue;
            const double gain = Pow10(n - 1) * ((level - 1) * 7 + 10) * 10.0;
            const float cycle = 10.0f / RefProduct::GetRef(level)->Speed;
            sum += gain / static_cast<double>(cycle);
        }
        return sum;
    }
    double UnlockCost(int n) const { return n == 1 ? 0.0 : (1.0 + 3.0 * (n - 1)) * Pow10(n + 1) * 2.0; }
    double UpgradeCost(int n) const { return Pow10(n) * 4.0 * grind[n] * 3.0 * levels[n]; }
    double HarvesterCost() const {
        const float fifth = static_cast<float>(harvester) / 5.0f; // factory 1: (L + 25 - 25) / 5
        return std::pow(2.0, harvester + 1) * 1.0 * (harvester + 2) * static_cast<double>(fifth) * 100.0;
    }
};

enum class Step { None, Unlock, Upgrade, Harvester };

struct Choice {
    Step step = Step::None;
    int floor = 0;
    double cost = 0.0;
};

// The cheapest affordable step; ties go to the earlier candidate.
Choice Cheapest(const Shadow& s) {
    Choice best;
    auto consider = [&](Step step, int floor, double cost) {
        if (cost <= s.gold && (best.step == Step::None || cost < best.cost))
            best = {step, floor, cost};
    };
    for (int n = 1; n <= 3; ++n) {
        if (s.levels[n] == 0) {
            if (n == 1 || s.levels[n - 1] > 0)
                consider(Step::Unlock, n, s.UnlockCost(n));
        } else if (s.levels[n] < 25) {
            consider(Step::Upgrade, n, s.UpgradeCost(n));
        }
    }
    if (s.harvester < 25)
        consider(Step::Harvester, 0, s.HarvesterCost());
    return best;
}

class TenMinutesPlayTest : public EconomyTest {};

TEST_F(TenMinutesPlayTest, GreedyPlayerEndsOnTheShadowsCashToTheUnit) {
    Boot();
    FactoryInfo& factory = Factory(1);
    ASSERT_TRUE(factory.TryUnlockFactory());
    Shadow shadow;
    int purchases = 0;
    for (int second = 0; second <= 600; ++second) {
        if (second > 0) {
            Play(1.0);
            factory.AddCoin(factory.FloorsPerSecondIncome);
            factory.CollectCoin();
            const double income = shadow.Income();
            ASSERT_EQ(factory.FloorsPerSecondIncome, income) << "second " << second;
            shadow.gold = Even(shadow.gold + Even(income));
        }
        for (Choice c = Cheapest(shadow); c.step != Step::None; c = Cheapest(shadow)) {
            bool done = false;
            switch (c.step) {
            case Step::Unlock:
                done = Floor(1, c.floor).TryUnlock(false, false, false);
                shadow.levels[c.floor] = 1;
                break;
            case Step::Upgrade:
                done = Floor(1, c.floor).TryUpgrade();
                ++shadow.levels[c.floor];
                break;
            case Step::Harvester:
                done = factory.TryUpgradeHarvester();
                ++shadow.harvester;
                break;
            case Step::None:
                break;
            }
            ASSERT_TRUE(done) << "second " << second << " step " << static_cast<int>(c.step) << " floor "
                              << c.floor;
            shadow.gold = Even(shadow.gold - c.cost);
            ++purchases;
        }
        ASSERT_EQ(Wallet().Gold(), shadow.gold) << "second " << second;
    }
    EXPECT_EQ(Wallet().Gold(), shadow.gold);
    EXPECT_GT(purchases, 20);
    EXPECT_EQ(Floor(1, 2).Level(), shadow.levels[2]);
    EXPECT_GE(shadow.levels[2], 1); // the second floor comes within ten minutes
    EXPECT_EQ(factory.HarvesterLv(), shadow.harvester);
}

} // namespace
