// The factory manager: the thirty factories, the reward windows with their timing, moving
// between factories and worlds, and the end of the last world.

#include "EconomyFixture.h"

#include "config/RefWorld.h"
#include "support/WorldRanges.h"

using namespace economy_test;
using testing_support::ShippedWorld;

namespace {

// Drives the factory manager through a booted economy and checks what it answers, saves and
// announces. Reward windows are opened by messages through Send and run down by Play, which
// advances the game's time, while a BusRecorder keeps the announcements for counting and ordering.
// The navigation tests set the current factory or world and then ask what lies ahead or behind.
// World borders come from ShippedWorld rather than from fixed factory ids. Recorders and log
// captures must exist before the call whose output they check.
testing_support::WorldRange FirstWorld() {
    return ShippedWorld(100);
}
testing_support::WorldRange SecondWorld() {
    return ShippedWorld(101);
}

class FactoryMgrTest : public EconomyTest {
protected:
    void SetUp() override { Boot(); }
    // Calls UpgradeSuccess directly, which takes the floor from level 0 to 1 without passing
    // through TryUnlock.
    void BuildFirstFloor(int factory) {
        Factory(factory).SetPlatformLv(1);
        Floor(factory, 1).UpgradeSuccess();
    }
};

TEST_F(FactoryMgrTest, ThirtyFactoriesFromOneSetOfRowsEachWithItsOwnKeys) {
    ASSERT_EQ(Factories().FactoryDic().size(), 30u);
    for (int id = 1; id <= 30; ++id) {
        FactoryInfo& factory = Factory(id);
        EXPECT_EQ(factory.FactoryID, id);
        ASSERT_EQ(factory.FloorDic().size(), 10u);
        // Floor ids run on across the factories, ten to each: factory 2 starts at 11 and factory
        // 30 at 291.
        EXPECT_EQ(factory.FloorDic().front()->FloorID, 10 * (id - 1) + 1);
    }
    // A floor's key ends in its global id and then its factory: floor 3 of factory 2 is 10 x (2 -
    // 1) + 3 = 13, then 2. Saved progress is found by this exact form.
    EXPECT_EQ(Floor(2, 3).GetSaveKey("FLOOR_LEVEL"), "FLOOR_LEVEL_13_2");
    EXPECT_EQ(Factory(2).GetSaveKey("Factory_Platform_Lv"), "Factory_Platform_Lv_2");
    EXPECT_EQ(Factories().GetFactoryInfoFromID(31), nullptr);
    EXPECT_EQ(Factories().maxWorldID, 104);
}

TEST_F(FactoryMgrTest, AutoCollectCollectsAtOnceThenEverySecondForTenMinutes) {
    // Made before the window opens, so the counts below include the collection at the opening.
    // GoldChange comes once per factory and collection, even for stores that hold nothing.
    BusRecorder bus({SendType::AutoCollectOpen, SendType::GoldChange});
    Factory(1).AddCoin(50.0);
    Factory(3).AddCoin(70.0);
    Factory(SecondWorld().first).AddCoin(90.0); // world 101: not collected from world 100
    Send::SendMsg(SendType::OpenAutoCollect);
    EXPECT_TRUE(Factories().AutoCollect);
    // No time has been played yet: the 200 gold of the start plus 50 and 70 are collected by the
    // opening itself.
    EXPECT_EQ(Wallet().Gold(), 200.0 + 120.0);
    EXPECT_EQ(Factory(SecondWorld().first).Coin(), 90.0);
    ASSERT_EQ(bus.Count(SendType::AutoCollectOpen), 1);
    EXPECT_TRUE(bus.Last(SendType::AutoCollectOpen).args[0].As<bool>());
    EXPECT_EQ(Factories().GetCollectTime(), 600);

    Factory(1).AddCoin(10.0);
    Play(0.75);
    EXPECT_EQ(Factory(1).Coin(), 10.0); // not yet a second
    Play(0.25);
    EXPECT_EQ(Factory(1).Coin(), 0.0);
    EXPECT_EQ(Wallet().Gold(), 330.0);

    // One second was played above, so 598 more make 599 and leave 1 of the 600.
    Play(598.0);
    EXPECT_TRUE(Factories().AutoCollect);
    EXPECT_EQ(Factories().GetCollectTime(), 1);
    Play(1.0);
    EXPECT_FALSE(Factories().AutoCollect);
    ASSERT_EQ(bus.Count(SendType::AutoCollectOpen), 2);
    EXPECT_FALSE(bus.Last(SendType::AutoCollectOpen).args[0].As<bool>());
    // Each collection empties every store of world 100 into the wallet: one at the opening and
    // one per second of the 600.
    EXPECT_EQ(bus.Count(SendType::GoldChange), FirstWorld().Count() * (1 + 600));
    Factory(1).AddCoin(10.0);
    Play(2.0);
    EXPECT_EQ(Factory(1).Coin(), 10.0); // the window is over
}

TEST_F(FactoryMgrTest, SpeedBoostOpenedTwiceEndsThreeHundredSecondsAfterTheSecondOpening) {
    BusRecorder bus({SendType::SpeedBoostOpen});
    Send::SendMsg(SendType::OpenBoost);
    EXPECT_TRUE(Factories().BoostOpen);
    EXPECT_EQ(Factories().GetBoostSpeedMul(), 3.0f);
    Play(100.0);
    EXPECT_EQ(Factories().GetBoostTime(), 200);
    // Reopening restarts the window instead of extending it: 300 seconds remain, not 200 + 300 =
    // 500.
    Send::SendMsg(SendType::OpenBoost);
    EXPECT_EQ(Factories().GetBoostTime(), 300);
    Play(299.75);
    EXPECT_TRUE(Factories().BoostOpen);
    Play(0.25);
    EXPECT_FALSE(Factories().BoostOpen);
    EXPECT_EQ(Factories().GetBoostSpeedMul(), 1.0f);
    // Two openings and one end. Reopening a running window is announced again, so a listener must
    // accept two openings in a row.
    ASSERT_EQ(bus.Count(SendType::SpeedBoostOpen), 3);
    EXPECT_FALSE(bus.Last(SendType::SpeedBoostOpen).args[0].As<bool>());
}

TEST_F(FactoryMgrTest, ForwardNeedsTheFirstFloorBuiltAndStaysInsideTheWorld) {
    // False asks for the factory behind and true for the one ahead; 0 means there is none to go
    // to. Ahead is refused here because factory 1 has nothing built.
    EXPECT_EQ(Factories().GetNextFactoryID(false), 0);
    EXPECT_EQ(Factories().GetNextFactoryID(true), 0);
    EXPECT_FALSE(Factories().IsShowNextWorld());
    EXPECT_FALSE(Factories().IsShowPreWorld());
    BuildFirstFloor(1);
    EXPECT_EQ(Factories().GetNextFactoryID(true), 2);
    EXPECT_EQ(Factories().GetNextFactory(true), &Factory(2));
    EXPECT_TRUE(Factories().IsShowNextWorld());

    BusRecorder bus({SendType::FactoryChange});
    Factories().SetCurFactoryID(FirstWorld().last);
    EXPECT_EQ(bus.Count(SendType::FactoryChange), 1);
    // With this floor built, the 0 below can only come from the world's border and not from the
    // rule about the first floor.
    BuildFirstFloor(FirstWorld().last);
    EXPECT_EQ(Factories().GetNextFactoryID(true), 0);
    EXPECT_EQ(Factories().GetNextFactoryID(false), FirstWorld().last - 1);
    EXPECT_TRUE(Factories().IsShowPreWorld());
    EXPECT_TRUE(Factories().IsShowPortalWorld());
    Factories().InPortal = true;
    EXPECT_FALSE(Factories().IsShowPortalWorld());
}

TEST_F(FactoryMgrTest, EnteringTheNextWorldMovesToItsFirstFactoryAndKeepsTheOldProgress) {
    BuildFirstFloor(1);
    BusRecorder bus({SendType::WorldChange, SendType::FactoryChange});
    EXPECT_TRUE(Factories().IsCanPortal());
    EXPECT_EQ(Factories().GetPortalID(), 100);
    Factories().EnterNextWorld();
    EXPECT_EQ(Factories().CurWorldID(), 101);
    EXPECT_EQ(Factories().CurFactoryID(), SecondWorld().first);
    // Both ids are in the save as soon as the move is made, so a restart finds the new world and
    // its factory together.
    EXPECT_EQ(LocalSave::GetInt("CUR_WORLD_ID_KEY", 0), 101);
    EXPECT_EQ(LocalSave::GetInt("CURRENT_FACTORY_ID_KEY", 0), SecondWorld().first);
    // The world is announced before the factory, so a listener to FactoryChange already knows
    // which world it is in.
    EXPECT_EQ(bus.Kinds(), (std::vector<SendType>{SendType::WorldChange, SendType::FactoryChange}));
    EXPECT_EQ(bus.Last(SendType::WorldChange).args[0].As<int32_t>(), 101);
    EXPECT_EQ(Floor(1, 1).Level(), 1);
    // Backwards stops at the world's first factory.
    EXPECT_EQ(Factories().GetNextFactoryID(false), 0);
    // Three moves lead from 101 to 104. Nothing is built in the worlds passed through, so
    // EnterNextWorld itself does not ask for a built floor.
    for (int i = 0; i < 3; ++i)
        Factories().EnterNextWorld();
    EXPECT_EQ(Factories().CurWorldID(), 104);
    EXPECT_FALSE(Factories().IsCanPortal());
    Factories().EnterNextWorld(); // there is no world 105
    EXPECT_EQ(Factories().CurWorldID(), 104);
    EXPECT_EQ(Factories().CurFactoryID(), ShippedWorld(104).first);
}

TEST_F(FactoryMgrTest, WorldOfAFactoryAndTheWorldsCompletion) {
    // Both ends of every world belong to it, and a factory beyond the last to the last world.
    for (int world = 100; world <= 104; ++world) {
        EXPECT_EQ(Factories().GetWorldID(ShippedWorld(world).first), world);
        EXPECT_EQ(Factories().GetWorldID(ShippedWorld(world).last), world);
    }
    EXPECT_EQ(Factories().GetWorldID(99), 104);
    EXPECT_EQ(Factories().GetPointCount(), FirstWorld().Count());
    // The argument is a zero-based index, not a factory id: 0 means factory 1, and 40 below is
    // reported as the missing factory 41.
    EXPECT_FALSE(Factories().IsFactoryInfoComplete(0));
    Factory(1).UnlockAll();
    EXPECT_TRUE(Factories().IsFactoryInfoComplete(0));
    engine::LogCapture log;
    EXPECT_FALSE(Factories().IsFactoryInfoComplete(40));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "factoryInfo is null : 41"));
}

TEST_F(FactoryMgrTest, TheLastFactoryAsksForTheWorldResetOnlyWhenAFloorReachesTheTop) {
    BusRecorder bus({SendType::TryResetWorld, SendType::ResetWorldLevelChange});
    Factories().SetCurFactoryID(30);
    Factory(30).UnlockAll(); // building every floor alone asks nothing
    EXPECT_EQ(bus.Count(SendType::TryResetWorld), 0);
    FloorInfo& floor = Floor(30, 5);
    // One upgrade from 24 reaches 25, the cap. The other floors stay below it, so a single floor
    // at the top is enough.
    floor.SetLevel(24);
    floor.UpgradeSuccess();
    EXPECT_EQ(bus.Count(SendType::TryResetWorld), 1);
    // No time is played in between: the whole reset has run by the time UpgradeSuccess returns.
    EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel(), 1);
    // The reset puts the player in factory 1 of world 100 with nothing built.
    EXPECT_EQ(Factories().CurFactoryID(), 1);
    EXPECT_EQ(Factories().CurWorldID(), 100);
    EXPECT_EQ(Wallet().Gold(), 0.0);
    EXPECT_EQ(Floor(30, 5).Level(), 0);
    EXPECT_EQ(Floor(30, 5).State, FloorState::Lock);
    EXPECT_EQ(Factories().FactoriesPerSecondIncome, 0.0);
    ASSERT_NE(Factories().RefWorld, nullptr);
    EXPECT_EQ(Factories().RefWorld->Index, 100); // the first world ticks again
}

TEST_F(FactoryMgrTest, BeyondTheLastFactoryAnyTopFloorAsksForTheReset) {
    BusRecorder bus({SendType::TryResetWorld});
    // Init reads the current factory from the save, which allows an id past the thirty factories
    // that exist.
    LocalSave::SetInt("CURRENT_FACTORY_ID_KEY", 31);
    Factories().Init();
    // No floor has been built, so the id beyond the last factory is enough by itself. The count of
    // 1 also shows that Init sends no request of its own.
    EXPECT_TRUE(Factories().CheckAllComplete());
    EXPECT_EQ(bus.Count(SendType::TryResetWorld), 1);
    Factories().SetCurFactoryID(29);
    EXPECT_FALSE(Factories().CheckAllComplete());
}

TEST_F(FactoryMgrTest, OnlyTheCurrentWorldsTimersRun) {
    const int otherWorld = SecondWorld().first;
    // Enough for both floors 4: the other world's costs far more than the first factory's.
    Wallet().Gold(2.0 * Floor(otherWorld, 4).GetUnlockCost());
    Factory(1).SetPlatformLv(2);
    Factory(otherWorld).SetPlatformLv(2);
    for (int f : {1, otherWorld}) {
        for (int n = 1; n <= 3; ++n)
            Floor(f, n).UpgradeSuccess();
        // False stands for a started timer as well as for a refusal; the state checked next tells
        // the two apart.
        ASSERT_FALSE(Floor(f, 4).TryUnlock(false, false, false));
        ASSERT_EQ(Floor(f, 4).State, FloorState::WaitCutDown);
    }
    Play(130.0); // floor 4 builds in 2 minutes
    EXPECT_EQ(Floor(1, 4).State, FloorState::CompleteCutDown);
    // Both timers started together and both have run out by the clock. This one stays waiting
    // because the checks that finish a timer run only for the current world.
    EXPECT_EQ(Floor(otherWorld, 4).State, FloorState::WaitCutDown);
}

TEST_F(FactoryMgrTest, IncomeTotalsAndTheBuildHint) {
    EXPECT_FALSE(Factories().HasIncome());
    Factory(1).SetPlatformLv(1);
    EXPECT_TRUE(Factories().IsLastFloorCanUnlock()); // floor 1 is free
    Floor(1, 1).TryUnlock(false, false, false);
    Floor(2, 1).UpgradeSuccess();
    EXPECT_TRUE(Factories().HasIncome());
    EXPECT_DOUBLE_EQ(Factories().FactoriesPerSecondIncome,
                     Floor(1, 1).GetPerSecondIncome() + Floor(2, 1).GetPerSecondIncome());
    // Floors are built in two factories and the answer is still 1, so this is no total over the
    // factories, unlike the income above.
    EXPECT_EQ(Factories().GetUnlockFloorCount(), 1);
    Wallet().Gold(0.0);
    EXPECT_FALSE(Factories().IsLastFloorCanUnlock()); // floor 2 costs 8,000
}

TEST_F(FactoryMgrTest, MapsAndMissingRowsAnswerNeutrally) {
    ASSERT_NE(Factories().GetCurrentMap(), nullptr);
    engine::LogCapture log;
    EXPECT_EQ(Factories().GetMapFromID(77), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "error RefMap key:77"));
    // Takes away the current world's row. The calls below must then log an error or answer with a
    // fallback, world 100 or false, instead of reading through the null pointer.
    Factories().RefWorld = nullptr;
    EXPECT_EQ(Factories().GetPortalID(), 100);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refWorld is Null"));
    EXPECT_FALSE(Factories().IsShowPortalWorld());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "RefWorld is null!"));
    EXPECT_FALSE(Factories().IsCanPortal());
}

} // namespace
