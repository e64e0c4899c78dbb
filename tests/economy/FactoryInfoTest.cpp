// The factory model: harvester prices and gains, the coin store, buying the factory and the
// platform rooms.

#include "EconomyFixture.h"

#include "economy/Money.h"

using namespace economy_test;

namespace {

class FactoryInfoTest : public EconomyTest {
protected:
    void SetUp() override { Boot(); }
};

TEST_F(FactoryInfoTest, FreshFactoryStartsUnboughtWithTheFirstHarvester) {
    FactoryInfo& first = Factory(1);
    // Platform level 0 means not bought, yet the harvester already stands at level 1 and has a
    // gain.
    EXPECT_EQ(first.PlatformLv(), 0);
    EXPECT_EQ(first.HarvesterLv(), 1);
    EXPECT_EQ(first.Coin(), 0.0);
    EXPECT_EQ(first.gain, 15.0); // 1 x 10 x 1.5
    EXPECT_DOUBLE_EQ(Factory(2).gain, 1e10 * 15);
    EXPECT_EQ(first.FloorDic().size(), 10u);
}

// The three expected prices fit one pattern. With n = 25 x (factory - 1) + L, the price is 2^(n+1)
// x factory x (L+2) x (n/5 as a float) x 100. For factory 1 at L = 1 that is 4 x 1 x 3 x 0.2f x
// 100, and widening 0.2f leaves the small excess over 240. Dividing in double precision would
// break the exact comparisons.
TEST_F(FactoryInfoTest, HarvesterUpgradeTakesTheFifthInSinglePrecision) {
    FactoryInfo& first = Factory(1);
    EXPECT_EQ(first.GetHarvesterUpgradeCost(), 240.0000035762787);
    // L = 2: 2^3 x 1 x 4 x (2 / 5 as a float) x 100.
    first.SetHarvesterLv(2);
    EXPECT_EQ(first.GetHarvesterUpgradeCost(), 8.0 * 1 * 4 * static_cast<double>(0.4f) * 100);
    // Factory 2, L = 1: 2^27 x 2 x 3 x 5.2f x 100.
    EXPECT_EQ(Factory(2).GetHarvesterUpgradeCost(),
              134217728.0 * 2 * 3 * static_cast<double>(26.0f / 5.0f) * 100);
}

TEST_F(FactoryInfoTest, HarvesterUpgradeChargesRaisesTheGainAndStopsAtTwentyFive) {
    FactoryInfo& first = Factory(1);
    Wallet().Gold(1000.0);
    BusRecorder bus({SendType::HarvesterUpgrade});
    EXPECT_TRUE(first.TryUpgradeHarvester());
    EXPECT_EQ(first.HarvesterLv(), 2);
    EXPECT_EQ(first.gain, 22.5);                         // (1 x 5 + 10) x 1.5
    EXPECT_EQ(Wallet().Gold(), 760.0);                   // 1000 - 240.0000036, rounded
    EXPECT_EQ(bus.Count(SendType::HarvesterUpgrade), 1); // factory 1 is the current one
    Wallet().Gold(10.0);
    EXPECT_FALSE(first.TryUpgradeHarvester());
    EXPECT_EQ(first.HarvesterLv(), 2);
    first.SetHarvesterLv(25);
    // Far more cash than needed, so the refusal below can come only from the level limit and not
    // from the price.
    Wallet().Gold(1e300);
    EXPECT_TRUE(first.IsMaxHarvester());
    EXPECT_FALSE(first.CanUpgradeHarvester());
    EXPECT_EQ(first.GetHarvesterStep(), 5);
}

TEST_F(FactoryInfoTest, CoinStoreMultipliesByTheBoostAndRoundsHalvesToEven) {
    FactoryInfo& first = Factory(1);
    BusRecorder bus({SendType::FactoryCoinChange});
    first.AddCoin(100.0);
    EXPECT_EQ(first.Coin(), 100.0);
    first.AddCoin(2.5);
    EXPECT_EQ(first.Coin(), 102.0); // 102.5 goes to the even 102
    // Rounding applies to the store after each addition, so this starts from 102 and not from
    // 102.5.
    first.AddCoin(1.5);
    EXPECT_EQ(first.Coin(), 104.0); // 103.5 goes to 104
    EXPECT_EQ(bus.Count(SendType::FactoryCoinChange), 3);
    EXPECT_EQ(bus.Last(SendType::FactoryCoinChange).args[0].As<int32_t>(), 1);
    Factory(2).AddCoin(5.0); // not the current factory: no message
    EXPECT_EQ(bus.Count(SendType::FactoryCoinChange), 3);

    // Started only now, because an active boost would have doubled the additions above. The 600
    // seconds do not run down, as no frame is played.
    BoostMgr::Instance().AddTime(BoostType::Boost_x2, 600);
    ASSERT_EQ(BoostMgr::Instance().GetTotalMul(), 2.0f);
    first.SetCoin(0.0);
    first.AddCoin(100.0);
    EXPECT_EQ(first.Coin(), 200.0);
}

// A collect of zero still takes the full route through the wallet, so listeners get both the
// balance message and an Earn report of 0.
TEST_F(FactoryInfoTest, CollectingAnEmptyStoreStillAnnouncesTheWallet) {
    BusRecorder bus({SendType::GoldChange, SendType::MissionValueAdd});
    Factory(1).CollectCoin();
    ASSERT_EQ(bus.Count(SendType::GoldChange), 1);
    EXPECT_EQ(bus.Last(SendType::GoldChange).args[0].As<double>(), 0.0);
    ASSERT_EQ(bus.Count(SendType::MissionValueAdd), 1);
    const auto& mission = bus.Last(SendType::MissionValueAdd).args;
    EXPECT_EQ(mission[0].As<MissionType>(), MissionType::Earn);
    EXPECT_EQ(mission[1].As<double>(), 0.0);
}

TEST_F(FactoryInfoTest, CollectMovesTheStoreIntoTheWallet) {
    Factory(1).AddCoin(1234.0);
    Factory(1).CollectCoin();
    EXPECT_EQ(Wallet().Gold(), 200.0 + 1234.0);
    EXPECT_EQ(Factory(1).Coin(), 0.0);
}

TEST_F(FactoryInfoTest, BuyingAFactoryRaisesThePlatformForItsFirstFloorsPrice) {
    FactoryInfo& second = Factory(2);
    const double price = Floor(2, 1).GetUnlockCost();
    // The margins of 1 and 5 coins need a price below 2^53, where doubles hold each whole number;
    // far above that, price - 1 would equal price.
    Wallet().Gold(price - 1);
    EXPECT_FALSE(second.CanUnlockFactory());
    Wallet().Gold(price + 5);
    EXPECT_TRUE(second.CanUnlockFactory());
    EXPECT_TRUE(second.TryUnlockFactory());
    EXPECT_EQ(second.PlatformLv(), 1);
    EXPECT_EQ(Wallet().Gold(), 5.0);
    EXPECT_EQ(Floor(2, 1).Level(), 0);      // buying does not build
    EXPECT_TRUE(second.TryUnlockFactory()); // bought already: nothing more happens
    EXPECT_EQ(Wallet().Gold(), 5.0);
}

TEST_F(FactoryInfoTest, PlatformRoomsOpenFloorsAndStartTheirTimersWithoutASecondCharge) {
    FactoryInfo& first = Factory(1);
    // Covers each purchase below while staying under 2^53, about 9e15, so the exact comparison of
    // before - price holds.
    Wallet().Gold(1e15);
    ASSERT_TRUE(first.TryUnlockFactory()); // floor 1 of factory 1 costs nothing
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(Floor(1, n).TryUnlock(false, false, false)) << n;
    EXPECT_TRUE(Floor(1, 4).IsLock()); // timed and not started
    EXPECT_TRUE(Floor(1, 5).IsLock()); // beyond the first room

    // Read before the upgrade, because afterwards the same call quotes the next room. The price is
    // that of floor 3 x level + 1: floor 4 at level 1 and floor 7 at level 2.
    const double price = first.GetPlatformUpgradeCost();
    EXPECT_EQ(price, Floor(1, 4).GetUnlockCost());
    const double before = Wallet().Gold();
    EXPECT_TRUE(first.TryUpgradePlatform());
    EXPECT_EQ(first.PlatformLv(), 2);
    EXPECT_EQ(Wallet().Gold(), before - price); // one charge only
    // The upgrade itself has started this floor's timer, and the wallet check above shows that the
    // floor's own price was not taken a second time.
    EXPECT_EQ(Floor(1, 4).State, FloorState::WaitCutDown);
    EXPECT_EQ(first.GetPlatformUpgradeCost(), Floor(1, 7).GetUnlockCost());
    EXPECT_EQ(first.GetPlatformStep(), 2);
    EXPECT_TRUE(first.TryUpgradePlatform());
    EXPECT_EQ(Floor(1, 7).State, FloorState::WaitCutDown);
    EXPECT_TRUE(first.IsMaxPlatform());
    EXPECT_FALSE(first.CanUpgradePlatform());
}

TEST_F(FactoryInfoTest, NextFloorAndCompletionFollowTheBuiltFloors) {
    FactoryInfo& first = Factory(1);
    // With false the call gives the next floor to build, with true the last one built. Each has an
    // end where it returns null: true before the first floor, false once all ten stand. Callers
    // must expect that.
    EXPECT_EQ(first.GetLastFloor(false), &Floor(1, 1));
    EXPECT_EQ(first.GetLastFloor(true), nullptr);
    EXPECT_FALSE(first.IsUnlock());
    first.UnlockAll();
    EXPECT_TRUE(first.IsUnlock());
    EXPECT_TRUE(first.IsCompleted());
    // Completed needs only that the floors are built; finished comes after UnlockAllAndMax has
    // raised them to the top as well.
    EXPECT_FALSE(first.IsFinished());
    EXPECT_EQ(first.GetShowFloorCount(), 10);
    EXPECT_EQ(first.GetLastFloor(true), &Floor(1, 10));
    EXPECT_EQ(first.GetLastFloor(false), nullptr);
    first.UnlockAllAndMax();
    EXPECT_TRUE(first.IsFinished());
}

TEST_F(FactoryInfoTest, OfflineShareLandsInTheStore) {
    FactoryInfo& first = Factory(1);
    // Assigned directly, so the sum does not depend on floors being built or on table values.
    first.FloorsPerSecondIncome = 1000.0;
    first.OffTimeGain(300);
    EXPECT_EQ(first.Coin(), 30000.0); // 300 x 1,000 x 0.1
    first.OffTimeGain(0);
    // A negative time must add nothing; taken at face value, -50 seconds would remove 50 x 1000 x
    // 0.1 = 5000 coins from the store.
    first.OffTimeGain(-50);
    EXPECT_EQ(first.Coin(), 30000.0);
}

} // namespace
