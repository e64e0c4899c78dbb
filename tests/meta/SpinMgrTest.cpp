// The spin wheel: the weighted draw on the one seeded engine, the prizes, and the daily cap of the
// Spin ad placement.

#include "TipTestSupport.h"

#include "config/RefSpin.h"
#include "core/SingletonMonoBehavior.h"
#include "economy/Money.h"
#include "engine/core/Random.h"
#include "meta/SpinMgr.h"
#include "save/LocalSave.h"
#include "services/OstrelGames/AdManager.h"

#include <map>

using namespace tips_test;
using engine::LogLevel;

namespace {

// Rows appended to this header follow its columns. Value means seconds of income for Coin and a
// number of diamonds for Diamond, and Probability is a weight relative to the sum of all rows, not
// a percentage.
const char* SPIN_HEADER = "Spin\nIndex\tRewardType\tValue\tProbability\n";

// Start boots the economy before it initialises the wheel, and tests with their own spin table put
// it in place first. Draws come from the one shared random engine, so tests that measure shares
// seed it after Start, when booting can no longer use up numbers from the sequence.
class SpinMgrTest : public MetaTest {
protected:
    void Start() {
        Boot();
        SpinMgr::Instance().Init();
    }
    // Index -> how often it was drawn.
    static std::map<int, int> Draws(int count) {
        std::map<int, int> seen;
        for (int i = 0; i < count; ++i)
            ++seen[SpinMgr::Instance().GetSpinIndex()];
        return seen;
    }
};

TEST_F(SpinMgrTest, TheWheelIsASceneComponentWithOneSegmentPerRowInTableOrder) {
    Start();
    SpinMgr& spin = SpinMgr::Instance();
    ASSERT_NE(spin.GetNode(), nullptr);
    EXPECT_EQ(spin.GetNode()->Name(), "SpinMgr");
    ASSERT_EQ(spin.infoList.size(), RefSpin::cacheMap.Count());
    int expectedTotal = 0;
    size_t i = 0;
    for (const RefSpin& row : RefSpin::cacheMap) {
        // Compares addresses: each segment refers to the table's own row and does not hold a copy.
        EXPECT_EQ(spin.infoList[i++]->refSpin, &row);
        expectedTotal += row.Probability;
    }
    EXPECT_EQ(spin.totalProbability, expectedTotal);
    EXPECT_EQ(spin.GetSpinInfo(3)->refSpin->Index, 3);
    EXPECT_EQ(spin.GetSpinInfo(99), nullptr);
}

TEST_F(SpinMgrTest, DrawsWithTheShippedTableFollowTheWeights) {
    Start();
    engine::Random::Shared().Seed(12345);
    constexpr int DRAWS = 100000;
    const std::map<int, int> seen = Draws(DRAWS);
    const double total = SpinMgr::Instance().totalProbability;
    for (const RefSpin& row : RefSpin::cacheMap) {
        const auto found = seen.find(row.Index);
        // A row missing from the map was drawn no times, so its share is 0.
        const double share = found == seen.end() ? 0.0 : static_cast<double>(found->second) / DRAWS;
        // With 100000 draws the standard deviation of a share is at most about 0.0016, so 0.01
        // leaves more than six deviations.
        EXPECT_NEAR(share, row.Probability / total, 0.01) << "row " << row.Index;
    }
    // 0 is what a wheel without weights returns, so it must not turn up while rows have weights.
    EXPECT_EQ(seen.count(0), 0u);
}

TEST_F(SpinMgrTest, TheSameSeedDrawsTheSameSpins) {
    Start();
    std::vector<int> first;
    engine::Random::Shared().Seed(7);
    for (int i = 0; i < 50; ++i)
        first.push_back(SpinMgr::Instance().GetSpinIndex());
    // Setting the seed again restarts the sequence. No frame runs between the two loops, so
    // nothing else draws from the shared engine in the meantime.
    engine::Random::Shared().Seed(7);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(SpinMgr::Instance().GetSpinIndex(), first[static_cast<size_t>(i)]) << i;
}

TEST_F(SpinMgrTest, WeightsOneOneTwoGiveAQuarterAQuarterAndAHalf) {
    // The weights add up to 4, so the shares are 1/4, 1/4 and 2/4.
    UseTable("spin", std::string(SPIN_HEADER) + "5\tCoin\t10\t1\n6\tDiamond\t2\t1\n7\tCoin\t60\t2\n");
    Start();
    engine::Random::Shared().Seed(31);
    constexpr int DRAWS = 40000;
    std::map<int, int> seen = Draws(DRAWS);
    EXPECT_NEAR(seen[5] / double(DRAWS), 0.25, 0.01);
    EXPECT_NEAR(seen[6] / double(DRAWS), 0.25, 0.01);
    EXPECT_NEAR(seen[7] / double(DRAWS), 0.50, 0.01);
}

TEST_F(SpinMgrTest, RowsWithoutWeightAreNeverDrawnAndANegativeWeightCountsAsNone) {
    // The negative row must count as 0: the total is then 0 + 0 + 4 = 4, where a plain sum would
    // give -1.
    UseTable("spin", std::string(SPIN_HEADER) + "1\tCoin\t10\t0\n2\tDiamond\t2\t-5\n3\tCoin\t60\t4\n");
    Start();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "spin row 2 has the negative weight -5"));
    EXPECT_EQ(SpinMgr::Instance().totalProbability, 4);
    engine::Random::Shared().Seed(5);
    const std::map<int, int> seen = Draws(2000);
    // All 2000 draws fell on the only row with a weight.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.begin()->first, 3);
}

TEST_F(SpinMgrTest, AWheelWithoutWeightsDrawsNothing) {
    UseTable("spin", std::string(SPIN_HEADER) + "1\tCoin\t10\t0\n2\tDiamond\t2\t0\n");
    Start();
    // Index 0 stands for no result, and looking it up gives null, so a caller has to check before
    // it uses the segment.
    EXPECT_EQ(SpinMgr::Instance().StartSpin(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no spin row has a weight"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Get Spin: 0"));
    EXPECT_EQ(SpinMgr::Instance().GetSpinInfo(0), nullptr);
}

TEST_F(SpinMgrTest, PrizesAreSecondsOfIncomeOrDiamonds) {
    UseTable("spin", std::string(SPIN_HEADER) + "1\tCoin\t60\t1\n2\tDiamond\t5\t1\n3\tItem\t9\t1\n");
    Start();
    CurrencyMgr& wallet = CurrencyMgr::Instance();
    SpinMgr& spin = SpinMgr::Instance();
    FactoryMgr::Instance().FactoriesPerSecondIncome = 12.5;
    struct Case {
        int index;
        double value;
        double cash;
        double diamonds;
    };
    // Row 1 is worth 60 seconds x 12.5 = 750 cash and row 2 its 5 diamonds. Row 3 has neither of
    // these kinds: its value reads 1 whatever the table says, and it pays nothing into the wallet.
    for (const Case& c : {Case{1, 750.0, 750.0, 0.0}, Case{2, 5.0, 0.0, 5.0}, Case{3, 1.0, 0.0, 0.0}}) {
        // The balances are read again for each case, so only the change made by this prize is
        // compared.
        const double gold = wallet.Gold();
        const double diamonds = wallet.Diamond();
        EXPECT_EQ(spin.GetSpinInfo(c.index)->GetRewardValue(), c.value) << c.index;
        spin.GetSpinInfo(c.index)->GetReward();
        EXPECT_EQ(wallet.Gold() - gold, c.cash) << c.index;
        EXPECT_EQ(wallet.Diamond() - diamonds, c.diamonds) << c.index;
    }
    // Without income a cash segment is worth nothing.
    FactoryMgr::Instance().FactoriesPerSecondIncome = 0.0;
    const double gold = wallet.Gold();
    EXPECT_EQ(spin.GetSpinInfo(1)->GetRewardValue(), 0.0);
    spin.GetSpinInfo(1)->GetReward();
    EXPECT_EQ(wallet.Gold(), gold);
}

TEST_F(SpinMgrTest, ALateGameCashSegmentPaysTheLargestAmountInsteadOfNothing) {
    WriteLateGameSave(5);
    Start();
    CurrencyMgr& wallet = CurrencyMgr::Instance();
    ASSERT_GT(FactoryMgr::Instance().FactoriesPerSecondIncome, 1e305);
    const SpinInfo* hour = SpinMgr::Instance().GetSpinInfo(7); // an hour of income
    ASSERT_NE(hour, nullptr);
    ASSERT_EQ(hour->refSpin->Value, 3600);
    // An income above 1e305 times 3600 exceeds the range of a double, so the prize is held at
    // Money::MAX.
    EXPECT_EQ(hour->GetRewardValue(), Money::MAX);
    hour->GetReward();
    EXPECT_EQ(wallet.Gold(), Money::MAX);
}

TEST_F(SpinMgrTest, AdFreeSpinsPayAtOnceFifteenTimesADayAndTheSixteenthIsRefused) {
    Start();
    // Without ads TrySpin runs its callback before it returns, so drawn can be checked without
    // playing frames.
    NoAdsMgr::Instance().RemoveADPlus();
    FactoryMgr::Instance().FactoriesPerSecondIncome = 1.0;
    int drawn = 0;
    const double diamonds = CurrencyMgr::Instance().Diamond();
    double expectedDiamonds = diamonds;
    for (int i = 0; i < 15; ++i)
        SpinMgr::Instance().TrySpin([&](SpinInfo* info) {
            ASSERT_NE(info, nullptr);
            ++drawn;
            // Only diamond prizes are added up here. Which segments come is left to chance, so the
            // expected total is built from what was really drawn.
            if (info->refSpin->RewardType == RewardType::Diamond)
                expectedDiamonds += info->refSpin->Value;
            info->GetReward();
        });
    EXPECT_EQ(drawn, 15);
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), expectedDiamonds);
    EXPECT_EQ(log.Count(LogLevel::Info, "Get Spin: "), 15u);
    EXPECT_EQ(NoAdsMgr::Instance().GetRewardPlusCount(AdType::Spin), 15);
    EXPECT_TRUE(adTips.empty());

    // The refusal never calls the callback, so drawn stays at 15 and the player gets a tip
    // instead.
    SpinMgr::Instance().TrySpin([&](SpinInfo*) { ++drawn; });
    EXPECT_EQ(drawn, 15);
    ASSERT_EQ(adTips.size(), 1u);
    EXPECT_EQ(adTips[0], "Please wait AD count reset!");
    EXPECT_EQ(log.Count(LogLevel::Info, "Get Spin: "), 15u);

    // The count is stored under the placement's daily key.
    LocalSave::SaveAll();
    EXPECT_EQ(LocalSave::GetInt("Reward_Plus_Spin", 0), 15);
}

TEST_F(SpinMgrTest, AWatchedAdDrawsTheSpinFramesLaterNeverInsideTheClick) {
    Start();
    OstrelGames::AdManager::Instance().Init();
    // The ad manager needs some frames after Init before a rewarded ad is ready.
    for (int i = 0; i < 10; ++i)
        engine->Frame(1.0 / 60.0);
    ASSERT_TRUE(MyAdManager::Instance().IsRewardADReady());
    int drawn = 0;
    SpinMgr::Instance().TrySpin([&](SpinInfo* info) {
        EXPECT_NE(info, nullptr);
        ++drawn;
    });
    // With a real ad the callback must not have run by the time TrySpin returns, so code after the
    // call cannot count on a result.
    EXPECT_EQ(drawn, 0);
    // Stops at the first draw and gives up after 30 frames, half a second, so a missing callback
    // fails the test and does not hang it.
    for (int i = 0; i < 30 && drawn == 0; ++i)
        engine->Frame(1.0 / 60.0);
    EXPECT_EQ(drawn, 1);
    // A spin paid for by watching counts toward the daily cap just like an ad-free one.
    EXPECT_EQ(NoAdsMgr::Instance().GetRewardPlusCount(AdType::Spin), 1);
}

} // namespace
