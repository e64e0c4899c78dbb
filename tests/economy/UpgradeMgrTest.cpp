#include "economy/UpgradeMgr.h"

#include "WalletTestSupport.h"
#include "config/RefUpgrade.h"
#include "config/RefWorld.h"
#include "economy/CurrencyMgr.h"
#include "save/LocalSave.h"
#include "support/WorldRanges.h"

#include <cmath>
#include <limits>

using engine::LogCapture;
using engine::LogLevel;
using wallet_test::BusRecorder;
using wallet_test::EconomyTest;
using wallet_test::RunInChild;

namespace {

constexpr double DOUBLE_MAX = std::numeric_limits<double>::max();

int g_world = 100;
int TestWorld() {
    return g_world;
}

class UpgradeMgrTest : public EconomyTest {
protected:
    UpgradeMgrTest() {
        g_world = 100;
        UpgradeMgr::SetCurWorldSource(&TestWorld);
    }
    ~UpgradeMgrTest() override { UpgradeMgr::SetCurWorldSource(nullptr); }

    void Start() {
        CurrencyMgr::Instance().Init();
        research.Init();
    }
    // The item of a research row (the shipped table: 1 to 40 Common, eight per world 100 to 104;
    // 41 to 46 Epic for every world).
    UpgradeInfo& Item(int index) {
        for (auto& [type, list] : research.upgradeDic)
            for (auto& info : list)
                if (info->refUpgrade->Index == index)
                    return *info;
        ADD_FAILURE() << "no research row " << index;
        return *research.upgradeDic.begin()->second.front();
    }

    UpgradeMgr& research = UpgradeMgr::Instance();
};

TEST_F(UpgradeMgrTest, ListsFollowTheTableAndTheCurrentWorld) {
    Start();
    ASSERT_EQ(research.upgradeDic[UpgradeType::Common].size(), 40u);
    ASSERT_EQ(research.upgradeDic[UpgradeType::Epic].size(), 6u);
    auto common = research.GetTypeList(UpgradeType::Common);
    ASSERT_EQ(common.size(), 8u);
    EXPECT_EQ(common.front()->refUpgrade->Index, 1);
    EXPECT_EQ(common.back()->refUpgrade->Index, 8);
    g_world = 101;
    common = research.GetTypeList(UpgradeType::Common);
    ASSERT_EQ(common.size(), 8u);
    EXPECT_EQ(common.front()->refUpgrade->Index, 9);
    EXPECT_EQ(research.GetTypeList(UpgradeType::Epic).size(), 6u); // every world
    g_world = 0; // items of every world are never listed as the world's own
    EXPECT_TRUE(research.GetTypeList(UpgradeType::Common).empty());

    UpgradeMgr empty;
    EXPECT_TRUE(empty.GetTypeList(UpgradeType::Epic).empty());
}

TEST_F(UpgradeMgrTest, CommonCostsGrowByPowersOfTenInSinglePrecision) {
    Start();
    UpgradeInfo& price = Item(1); // world 100 (first factory 1), BaseCost 100, GrindRate 1
    EXPECT_NEAR(price.GetCost(), 186.0, 1e-4);
    // 0.86 and 1.72 are single-precision numbers: the last digits show it.
    EXPECT_DOUBLE_EQ(price.GetCost(), 186.00000143051147);
    price.Lv(1);
    EXPECT_NEAR(price.GetCost(), 1720.0, 1e-3);
    EXPECT_DOUBLE_EQ(price.GetCost(), 1720.0000286102295);
    EXPECT_NE(price.GetCost(), 1720.0);

    // The same item in world 101 costs ten powers of ten more per factory before the world's first.
    g_world = 101;
    const int factoriesBefore = testing_support::ShippedWorld(101).first - 1;
    EXPECT_NEAR(Item(9).GetCost() / std::pow(10.0, 10 * factoriesBefore), 186.0, 1e-4);
}

TEST_F(UpgradeMgrTest, ResearchCostProfitDiscountsCommonItemsOnly) {
    Start();
    Item(7).Lv(5);  // Research Cost of world 100: 0.02 per level
    Item(45).Lv(5); // Cheap Research of every world: 0.02 per level
    EXPECT_FLOAT_EQ(research.GetProfit(ProfitType::ResearchCost), 0.2f);
    EXPECT_NEAR(Item(1).GetCost(), 186.0 * 0.8, 1e-3);
    EXPECT_FLOAT_EQ(static_cast<float>(Item(41).GetCost()), 5.0f); // Epic: no discount
}

TEST_F(UpgradeMgrTest, EpicCostsGrowLinearlyInDiamonds) {
    Start();
    UpgradeInfo& golden = Item(41); // BaseCost 5, GrindRate 2
    for (double expected : {5.0, 7.0, 9.0, 11.0}) {
        EXPECT_EQ(golden.GetCost(), expected);
        golden.Lv(golden.Lv() + 1);
    }
}

TEST_F(UpgradeMgrTest, ProfitCountsThisWorldAndEveryWorldOnly) {
    Start();
    Item(1).Lv(3);  // Product Price of world 100: 0.15 per level
    Item(9).Lv(2);  // Product Price of world 101
    Item(41).Lv(4); // Golden Prices of every world: 0.05 per level
    EXPECT_FLOAT_EQ(research.GetProfit(ProfitType::ProductPrice), 0.15f * 3 + 0.05f * 4);
    EXPECT_EQ(research.GetProfit(ProfitType::Revenue), 0.0f);
    g_world = 101;
    EXPECT_FLOAT_EQ(research.GetProfit(ProfitType::ProductPrice), 0.15f * 2 + 0.05f * 4);
    EXPECT_FALSE(Item(1).IsUnLock());
    EXPECT_TRUE(Item(9).IsUnLock());
    EXPECT_TRUE(Item(41).IsUnLock());
}

TEST_F(UpgradeMgrTest, WithoutAWorldSourceTheSavedCurrentWorldCounts) {
    UpgradeMgr::SetCurWorldSource(nullptr);
    Start();
    EXPECT_EQ(UpgradeMgr::CurWorldID(), 100); // a new game
    LocalSave::SetInt("CUR_WORLD_ID_KEY", 102);
    EXPECT_EQ(UpgradeMgr::CurWorldID(), 102);
    EXPECT_EQ(research.GetTypeList(UpgradeType::Common).front()->refUpgrade->Index, 17);
}

TEST_F(UpgradeMgrTest, UpgradeTakesTheCostSavesTheLevelAndRefreshes) {
    Start();
    CurrencyMgr& wallet = CurrencyMgr::Instance();
    wallet.Gold(1000);
    wallet.Diamond(6);
    BusRecorder bus{SendType::ResearchRefresh, SendType::GoldChange, SendType::DiamondChange};

    UpgradeInfo& price = Item(1);
    ASSERT_TRUE(price.CanUpgrade());
    price.Upgrade(false);
    EXPECT_EQ(wallet.Gold(), 1000.0 - 186.0); // 813.99999857 rounds to 814
    EXPECT_EQ(price.Lv(), 1);
    EXPECT_EQ(LocalSave::GetInt("1_UpgradeLv", -1), 1);
    EXPECT_EQ(bus.Count(SendType::ResearchRefresh), 1);
    EXPECT_TRUE(bus.Last(SendType::ResearchRefresh).args.empty());
    EXPECT_FALSE(price.CanUpgrade()); // 1,720 > 814
    EXPECT_EQ(price.CanFreeUpgradeCount(), 1);

    price.Upgrade(true); // a free level for an ad
    EXPECT_EQ(wallet.Gold(), 814.0);
    EXPECT_EQ(price.Lv(), 2);

    UpgradeInfo& golden = Item(41);
    ASSERT_TRUE(golden.CanUpgrade());
    golden.Upgrade(false);
    EXPECT_EQ(wallet.Diamond(), 1.0);
    EXPECT_EQ(wallet.Gold(), 814.0);
    EXPECT_FALSE(golden.CanUpgrade());
    EXPECT_EQ(bus.Count(SendType::ResearchRefresh), 3);
}

TEST_F(UpgradeMgrTest, AtMaxNothingMoreIsOfferedEvenForFree) {
    Start();
    CurrencyMgr::Instance().Gold(DOUBLE_MAX);
    UpgradeInfo& collect = Item(5); // Max 5
    collect.Lv(5);
    EXPECT_TRUE(collect.IsMax());
    EXPECT_FLOAT_EQ(collect.GetLvProgress(), 1.0f);
    EXPECT_FALSE(collect.CanUpgrade());
    EXPECT_EQ(collect.CanFreeUpgradeCount(), 0);
    collect.Lv(2);
    EXPECT_FLOAT_EQ(collect.GetLvProgress(), 0.4f);
    EXPECT_TRUE(collect.CanUpgrade());
    EXPECT_EQ(collect.CanFreeUpgradeCount(), 0); // affordable: no ad offer
    g_world = 101;
    EXPECT_EQ(collect.CanFreeUpgradeCount(), 0); // not this world's item
}

TEST_F(UpgradeMgrTest, CanUpgradeCountCoversThisWorldAndEveryWorld) {
    Start();
    CurrencyMgr::Instance().Gold(200);
    CurrencyMgr::Instance().Diamond(0);
    EXPECT_EQ(research.GetCanUpgradeCount(), 1); // only Product Price at 186
    CurrencyMgr::Instance().Diamond(10);
    EXPECT_EQ(research.GetCanUpgradeCount(), 1 + 6); // every Epic item costs 5 or 10
    g_world = 101;                                   // world 101's research costs far more than 200
    EXPECT_EQ(research.GetCanUpgradeCount(), 6);
}

TEST_F(UpgradeMgrTest, EffectTextsByProfitType) {
    Start();
    struct Case {
        int index, lv;
        const char* text;
    };
    const Case cases[] = {
        {1, 3, "+45%"},   // Product Price 0.15
        {3, 1, "+5%"},    // Efficiency 0.05
        {8, 2, "+40%"},   // Treasure Hunter 0.2
        {5, 2, "+2 min"}, // Auto Collect 1 per level
        {6, 0, "+0 min"}, // Boost Time at level 0
        {7, 3, "-6%"},    // Research Cost 0.02 per level, general form
        {45, 1, "-2%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Item(c.index).Lv(c.lv);
        EXPECT_EQ(Item(c.index).GetProfitStr(), c.text);
    }
    // An explicit level is shown instead of the current one.
    EXPECT_EQ(Item(1).GetProfitStr(10), "+150%");
    EXPECT_FLOAT_EQ(Item(1).GetProfit(10), 1.5f);
}

TEST_F(UpgradeMgrTest, ResetClearsEveryLevelAndResetAllReloadsTheSave) {
    Start();
    Item(1).Lv(4);
    Item(41).Lv(2);
    research.Reset();
    EXPECT_EQ(Item(1).Lv(), 0);
    EXPECT_EQ(Item(41).Lv(), 0);
    EXPECT_EQ(LocalSave::GetInt("1_UpgradeLv", -1), 0);
    EXPECT_EQ(LocalSave::GetInt("41_UpgradeLv", -1), 0);
    LocalSave::SetInt("2_UpgradeLv", 7);
    research.ResetAll();
    EXPECT_EQ(Item(2).Lv(), 7);
}

TEST_F(UpgradeMgrTest, LevelsSurviveARestart) {
    const int code = RunInChild([] {
        CurrencyMgr::Instance().Init();
        UpgradeMgr& r = UpgradeMgr::Instance();
        r.Init();
        for (auto& info : r.upgradeDic[UpgradeType::Common])
            if (info->refUpgrade->Index == 12)
                info->Upgrade(true);
        for (auto& info : r.upgradeDic[UpgradeType::Epic])
            if (info->refUpgrade->Index == 43) {
                info->Upgrade(true);
                info->Upgrade(true);
            }
        LocalSave::SaveAll();
        return 0;
    });
    ASSERT_EQ(code, 0);
    Start();
    EXPECT_EQ(Item(12).Lv(), 1);
    EXPECT_EQ(Item(43).Lv(), 2);
    EXPECT_EQ(Item(1).Lv(), 0);
    EXPECT_EQ(LocalSave::GetInt("12_UpgradeLv", -1), 1);
}

// The dearest research the shipped tables reach, at the last world's top levels, stays finite.
TEST_F(UpgradeMgrTest, ShippedCostsStayFiniteAtEveryLevel) {
    Start();
    g_world = 104;
    double highest = 0;
    for (auto& [type, list] : research.upgradeDic) {
        for (auto& info : list) {
            for (int lv = 0; lv <= info->refUpgrade->Max; ++lv) {
                info->Lv(lv);
                const double cost = info->GetCost();
                ASSERT_TRUE(std::isfinite(cost)) << info->refUpgrade->Index << " at " << lv;
                ASSERT_GE(cost, 0.0);
                highest = std::max(highest, cost);
            }
        }
    }
    // World 104's prices carry ten powers of ten for every factory before its first, and more.
    EXPECT_GT(highest, std::pow(10.0, 10 * (testing_support::ShippedWorld(104).first - 1)));
}

// Rows the shipped tables do not have: prices that would overflow, discounts past 100 %, and a
// world that does not exist.
TEST_F(UpgradeMgrTest, UnreachablePricesSaturateAndNeverPayOut) {
    Start();
    RefUpgrade steep;
    steep.Index = 901;
    steep.WorldID = 104;
    steep.UpgradeType = UpgradeType::Common;
    steep.BaseCost = 1000;
    steep.Max = 100;
    steep.GrindRate = 10.0f; // x = 8.6 per level
    UpgradeInfo steepItem(steep);
    steepItem.Lv(20); // 10^180 x 10^220: past the double range
    EXPECT_EQ(steepItem.GetCost(), DOUBLE_MAX);
    steep.GrindRate = 1e30f; // the exponent would not even fit an int
    EXPECT_EQ(steepItem.GetCost(), DOUBLE_MAX);

    RefUpgrade lost = steep;
    lost.Index = 902;
    lost.WorldID = 999;
    lost.GrindRate = 1.0f;
    UpgradeInfo lostItem(lost);
    CurrencyMgr::Instance().Gold(DOUBLE_MAX);
    g_world = 999;
    LogCapture log;
    EXPECT_EQ(lostItem.GetCost(), DOUBLE_MAX);
    EXPECT_FALSE(lostItem.CanUpgrade());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "902"));

    g_world = 100;
    Item(7).Lv(10);  // 0.2
    Item(45).Lv(10); // 0.2
    RefUpgrade cheap = steep;
    cheap.Index = 903;
    cheap.WorldID = 100;
    cheap.Profit = 0.2f;
    cheap.ProfitType = ProfitType::ResearchCost;
    cheap.GrindRate = 1.0f;
    research.upgradeDic[UpgradeType::Common].push_back(std::make_unique<UpgradeInfo>(cheap));
    research.upgradeDic[UpgradeType::Common].back()->Lv(4); // 0.8 more: a discount of 120 %
    EXPECT_GT(research.GetProfit(ProfitType::ResearchCost), 1.0f);
    EXPECT_EQ(Item(1).GetCost(), 0.0); // free, never a payment to the player
}

} // namespace
