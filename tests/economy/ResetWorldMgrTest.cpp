// The world reset as play reaches it: from inside the purchase that completes the last factory,
// and what a restart reads back when the game dies before its next save.

#include "EconomyFixture.h"

#include "economy/EconomyPorts.h"

#include <csignal>

using namespace economy_test;

namespace {

class ResetWorldMgrTest : public EconomyTest {
protected:
    // A save one level short of the end: factory 30 current and complete, every floor at the top but
    // its last one at 24; factory 1 bought earlier.
    static void WriteLastLevelSave() {
        for (int n = 1; n <= 10; ++n)
            LocalSave::SetInt("FLOOR_LEVEL_" + std::to_string(290 + n) + "_30", n == 10 ? 24 : 25);
        LocalSave::SetInt("Factory_Platform_Lv_30", 3);
        LocalSave::SetInt("Factory_Platform_Lv_1", 1);
        LocalSave::SetInt("CURRENT_FACTORY_ID_KEY", 30);
        LocalSave::SetInt("CUR_WORLD_ID_KEY", 104);
    }
};

TEST_F(ResetWorldMgrTest, TheUpgradeThatEndsTheLastWorldIsPaidBeforeTheResetEmptiesTheWallet) {
    WriteLastLevelSave();
    Boot();
    FloorInfo& last = Floor(30, 10);
    const double cost = last.GetUpgradeCost();
    ASSERT_GT(cost, 1e300);
    Wallet().AddCoin(cost * 1.5);
    BusRecorder bus({SendType::TryResetWorld});

    ASSERT_TRUE(last.TryUpgrade());

    EXPECT_EQ(bus.Count(SendType::TryResetWorld), 1);
    EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel(), 1);
    EXPECT_EQ(Wallet().Gold(), 0.0);
    EXPECT_EQ(LocalSave::GetString("Gold", ""), "0");
    EXPECT_EQ(Floor(30, 10).Level(), 0);
    EXPECT_EQ(Factories().CurFactoryID(), 1);

    // The game goes on: the free first floor builds and earns again, also after a restart.
    ASSERT_TRUE(Floor(1, 1).TryUnlock(false, false, false));
    EXPECT_EQ(Floor(1, 1).Level(), 1);
    EXPECT_GT(Factories().FactoriesPerSecondIncome, 0.0);
    Wallet().Init();
    EXPECT_GE(Wallet().Gold(), 0.0);
}

TEST_F(ResetWorldMgrTest, AResetIsOnDiskAtOnceSoACrashBeforeTheNextSaveKeepsIt) {
    const int code = testing_support::RunInChild([this] {
        Boot();
        Factory(1).AddCoin(5000.0);
        Factory(7).AddCoin(7000.0);
        Factory(1).SetPlatformLv(1);
        Floor(1, 1).TryUnlock(false, false, false);
        Wallet().AddCoin(123456.0);
        Send::SendMsg(SendType::SaveGame);
        LocalSave::SaveAll();
        Factories().WorldLvUp();
        std::raise(SIGKILL); // no save, no commit at exit
        return 1;
    });
    ASSERT_EQ(code, 128 + SIGKILL);

    Boot();
    EXPECT_EQ(Factory(1).Coin(), 0.0);
    EXPECT_EQ(Factory(7).Coin(), 0.0);
    EXPECT_EQ(Wallet().Gold(), 0.0);
    EXPECT_EQ(Floor(1, 1).Level(), 0);
    EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel(), 1);
    EXPECT_EQ(Factory(1).PlatformLv(), 1); // the platform survives the reset
}

// What the reset clears above the economy joins it and is reset between research and factories.
struct RecordingParticipant final : WorldResetParticipant {
    int resets = 0;
    double goldSeen = -1;
    int floorLevelSeen = -1;
    void OnWorldReset() override {
        ++resets;
        goldSeen = CurrencyMgr::Instance().Gold();
        floorLevelSeen = FactoryMgr::Instance().GetFactoryInfoFromID(1)->FloorDic().front()->Level();
    }
};

TEST_F(ResetWorldMgrTest, ParticipantsAboveTheEconomyResetAfterTheWalletAndBeforeTheFactories) {
    Boot();
    ASSERT_TRUE(Floor(1, 1).TryUnlock(false, false, false));
    Wallet().AddCoin(500.0);
    RecordingParticipant first;
    RecordingParticipant second;
    WorldResetParticipant::Join(&first);
    WorldResetParticipant::Join(&second);
    WorldResetParticipant::Join(&first); // once is enough

    Factories().WorldLvUp();

    EXPECT_EQ(first.resets, 1);
    EXPECT_EQ(second.resets, 1);
    EXPECT_EQ(first.goldSeen, 0.0);
    EXPECT_EQ(first.floorLevelSeen, 1);
    EXPECT_EQ(Floor(1, 1).Level(), 0);

    WorldResetParticipant::Leave(&first);
    Factories().WorldLvUp();
    EXPECT_EQ(first.resets, 1);
    EXPECT_EQ(second.resets, 2);
    WorldResetParticipant::Leave(&second);
}

} // namespace
