// Timed floors through the means the game offers: the floor markers, the platform upgrades and the
// platform's building permit, with skips. Every floor of a factory must be reachable that way, on
// a fresh save and after a world reset (which keeps the platform up).

#include "EconomyFixture.h"

using namespace economy_test;

namespace {

class BuildingPermitTest : public EconomyTest {
protected:
    void SetUp() override { Boot(); }

    // Sales collected from the store; how the cash is earned does not matter here.
    void Earn(FactoryInfo& factory, double amount) {
        factory.AddCoin(amount);
        factory.CollectCoin();
    }

    // Taps whatever the game shows for `factory`, once a second of play, until every floor is built
    // or `limit` seconds have passed: the buy button of an unbought factory, every build marker that
    // shows (a floor that IsLock hides has none), the building permit, a skip of its running timer
    // when `skipWithDiamonds`, and otherwise the next platform room.
    bool BuildEveryFloorByTapping(FactoryInfo& factory, double limit, bool skipWithDiamonds) {
        for (double t = 0.0; t < limit; t += 1.0) {
            if (factory.PlatformLv() < 1 && factory.CanUnlockFactory())
                factory.TryUnlockFactory();
            for (bool tapped = true; tapped;) {
                tapped = false;
                for (const auto& floor : factory.FloorDic())
                    if (floor->State != FloorState::Unlock && floor->State != FloorState::WaitCutDown &&
                        !floor->IsLock())
                        tapped = floor->TryUnlock(false, false, false) || tapped;
                tapped = factory.TryStartPermit() || tapped;
                FloorInfo* permit = factory.GetPermitFloor();
                if (skipWithDiamonds && permit != nullptr && permit->State == FloorState::WaitCutDown &&
                    permit->CanSkipUnlockTime())
                    tapped = permit->TrySkipUnlockTime(UnLockType::Diamond) || tapped;
                if (!tapped && factory.CanUpgradePlatform())
                    tapped = factory.TryUpgradePlatform();
            }
            if (factory.IsCompleted())
                return true;
            Play(1.0);
        }
        return false;
    }

    static std::vector<int> Levels(const FactoryInfo& factory) {
        std::vector<int> levels;
        for (const auto& floor : factory.FloorDic())
            levels.push_back(floor->Level());
        return levels;
    }
};

TEST_F(BuildingPermitTest, EveryFloorOfTheFirstFactoryIsBuiltByTappingFreshAndAfterAReset) {
    FactoryInfo& first = Factory(1);
    Earn(first, 1e15); // floor 10 and the platform rooms cost a few 1e12
    ASSERT_TRUE(BuildEveryFloorByTapping(first, 3600.0, false)) << testing::PrintToString(Levels(first));
    EXPECT_EQ(first.PlatformLv(), 3);

    Factories().WorldLvUp(); // the reset the last factory's completion asks for
    ASSERT_EQ(ResetWorldMgr::Instance().ResetWorldLevel(), 1);
    ASSERT_EQ(first.GetShowFloorCount(), 0);
    ASSERT_EQ(first.PlatformLv(), 3); // the rooms stay bought, so no upgrade starts a timer now
    Earn(first, 1e15);
    ASSERT_TRUE(BuildEveryFloorByTapping(first, 3600.0, false)) << testing::PrintToString(Levels(first));

    // And once more with every construction skipped for diamonds, which takes no waiting.
    Factories().WorldLvUp();
    Earn(first, 1e15);
    Wallet().AddDiamond(1000.0);
    ASSERT_TRUE(BuildEveryFloorByTapping(first, 5.0, true)) << testing::PrintToString(Levels(first));
    EXPECT_LT(Wallet().Diamond(), 1000.0);
}

TEST_F(BuildingPermitTest, ThePermitServesTheNextTimedFloorOnlyInARoomThePlatformHas) {
    struct Case {
        int platform;
        int built;     // floors built from the bottom
        int permitted; // floor number the permit serves, 0 for none
    };
    FactoryInfo& factory = Factory(2);
    for (const Case& c : {Case{0, 0, 0}, Case{1, 3, 0}, Case{2, 2, 0}, Case{2, 3, 4}, Case{2, 6, 0},
                          Case{3, 3, 4}, Case{3, 6, 7}, Case{3, 8, 0}, Case{3, 9, 10}}) {
        factory.Reset();
        factory.SetPlatformLv(c.platform);
        for (int n = 1; n <= c.built; ++n)
            Floor(2, n).UpgradeSuccess();
        const FloorInfo* permit = factory.GetPermitFloor();
        EXPECT_EQ(permit == nullptr ? 0 : permit->GetFloorIndex() + 1, c.permitted)
            << "platform " << c.platform << ", built " << c.built;
    }
}

TEST_F(BuildingPermitTest, ThePermitChargesTheUnlockCostOnceAndRefusesWithoutCash) {
    FactoryInfo& factory = Factory(1);
    factory.SetPlatformLv(3);
    for (int n = 1; n <= 9; ++n)
        Floor(1, n).UpgradeSuccess();
    FloorInfo& tenth = Floor(1, 10);
    const double cost = tenth.GetUnlockCost();
    Wallet().Gold(cost - 1.0);
    EXPECT_FALSE(factory.TryStartPermit());
    EXPECT_EQ(tenth.State, FloorState::Lock);
    EXPECT_EQ(Wallet().Gold(), cost - 1.0);

    Wallet().AddCoin(1.0);
    ASSERT_TRUE(factory.TryStartPermit());
    EXPECT_EQ(tenth.State, FloorState::WaitCutDown);
    EXPECT_EQ(Wallet().Gold(), 0.0);
    EXPECT_FALSE(factory.TryStartPermit());      // already building: nothing is taken twice
    EXPECT_EQ(factory.GetPermitFloor(), &tenth); // the panel keeps it for the countdown
}

} // namespace
