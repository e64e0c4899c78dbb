// Every key the economy persists, in the catalog's encodings, read back as a fresh start reads it;
// and the focus cycle of a booted game: leaving writes the coin stores, returning pays the time away.

#include "EconomyFixture.h"

#include "config/RefWorld.h"
#include "economy/Money.h"
#include "game/BootTable.h"
#include "game/Launch.h"
#include "support/WorldRanges.h"

#include <cfloat>

using namespace economy_test;

namespace {

class EconomySaveTest : public EconomyTest {
protected:
    void SetUp() override { Boot(); }
    // Starts three managers again over the same LocalSave, which stands in for a new session. The
    // wallet, CEOs, upgrades and boosts are not started again, so their persistence is not
    // exercised by this.
    void Restart() { BootTable::RunOnly({"ResetWorldMgr", "OfflineMgr", "FactoryMgr"}); }
};

TEST_F(EconomySaveTest, FloorKeysUseTheFloorFormAndReadBack) {
    FloorInfo& floor = Floor(2, 3); // global floor 13
    floor.SetLevel(7);
    floor.SetPrestigeLv(2);
    floor.SetUnlockTime(1796083321);
    // The key ends in the global floor number and then the factory: ten floors of factory 1 plus 3
    // gives 13, followed by 2.
    EXPECT_EQ(LocalSave::GetInt("FLOOR_LEVEL_13_2", -1), 7);
    EXPECT_EQ(LocalSave::GetInt("FLOOR_PRESTIGE_LEVEL_13_2", -1), 2);
    EXPECT_EQ(LocalSave::GetString("FLOOR_UNLOCK_TIME_13_2", ""), "1796083321");
    Restart();
    EXPECT_EQ(Floor(2, 3).Level(), 7);
    EXPECT_EQ(Floor(2, 3).PrestigeLv(), 2);
    EXPECT_EQ(Floor(2, 3).UnlockTime(), 1796083321);
    // The test sets neither State nor CurPrestigeProfit, so both have to follow from the level and
    // prestige that were read back.
    EXPECT_EQ(Floor(2, 3).State, FloorState::Unlock);
    EXPECT_EQ(Floor(2, 3).CurPrestigeProfit, 16.0);
}

TEST_F(EconomySaveTest, FactoryKeysUseTheFactoryFormAndTheStoreIsWrittenOnSaveGameOnly) {
    Factory(2).SetPlatformLv(3);
    Factory(2).SetHarvesterLv(9);
    EXPECT_EQ(LocalSave::GetInt("Factory_Platform_Lv_2", -1), 3);
    EXPECT_EQ(LocalSave::GetInt("Factory_Harvester_Lv_2", -1), 9);
    Factory(2).AddCoin(123456789.0);
    // Levels reach the save as soon as they are set, but the coin store waits for the SaveGame
    // message. Coins added since the last one exist only in memory.
    EXPECT_FALSE(LocalSave::HasKey("FACTORY_COIN_KEY_2"));
    Send::SendMsg(SendType::SaveGame);
    EXPECT_EQ(LocalSave::GetString("FACTORY_COIN_KEY_2", ""), "123456789");
    Restart();
    EXPECT_EQ(Factory(2).PlatformLv(), 3);
    EXPECT_EQ(Factory(2).HarvesterLv(), 9);
    EXPECT_EQ(Factory(2).Coin(), 123456789.0);
}

// These amounts are whole numbers far above 2^53. The saved text must be plain digits, without
// exponent, sign or point, and must parse back to the identical double.
TEST_F(EconomySaveTest, StoresOfTheTopFactoriesRoundTripExactly) {
    for (double amount : {1e303, 6.2e292 + 0.0, DBL_MAX}) {
        Factory(30).SetCoin(amount);
        Send::SendMsg(SendType::SaveGame);
        const std::string text = LocalSave::GetString("FACTORY_COIN_KEY_30", "");
        EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
        Restart();
        EXPECT_EQ(Factory(30).Coin(), amount);
    }
}

TEST_F(EconomySaveTest, UnreadableStoreTextStartsAtZeroWithAnError) {
    engine::LogCapture log;
    // Infinity falls to zero here, unlike in the wallet, which holds it at the largest double. The
    // error may be counted under either of two texts; what is fixed is the sum, one for each bad
    // text.
    for (const char* text : {"lots", "Infinity", "NaN"}) {
        LocalSave::SetString("FACTORY_COIN_KEY_4", text);
        Restart();
        EXPECT_EQ(Factory(4).Coin(), 0.0) << text;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "FACTORY_COIN") +
                  log.Count(engine::LogLevel::Error, "coin store"),
              3);
}

TEST_F(EconomySaveTest, ManagerKeysReadBack) {
    const int nextWorldStart = testing_support::ShippedWorld(101).first;
    // EnterNextWorld below replaces this 3 with the first factory of world 101, so a 3 left in the
    // save would mean that the move was not stored.
    Factories().SetCurFactoryID(3);
    Factories().SetShowNextWorld(true);
    Factories().EnterNextWorld();
    ResetWorldMgr::Instance().SetResetWorldLevel(2);
    OfflineMgr::Instance().OnPause(true);
    EXPECT_EQ(LocalSave::GetInt("CURRENT_FACTORY_ID_KEY", 0), nextWorldStart);
    EXPECT_EQ(LocalSave::GetInt("CUR_WORLD_ID_KEY", 0), 101);
    EXPECT_EQ(LocalSave::GetInt("SHOW_NEXT_WORLD", 0), 1);
    EXPECT_EQ(LocalSave::GetInt("RESET_WORLD_LEVEL", 0), 2);
    // No frame runs in this test, so the virtual clock stands still and Now() gives the same
    // second here and after Restart.
    EXPECT_EQ(LocalSave::GetString("OfflineDate", ""), std::to_string(Now()));
    Restart();
    EXPECT_EQ(Factories().CurFactoryID(), nextWorldStart);
    EXPECT_EQ(Factories().CurWorldID(), 101);
    EXPECT_TRUE(Factories().ShowNextWorld());
    EXPECT_EQ(Factories().RefWorld->Index, 101);
    EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel(), 2);
    EXPECT_EQ(OfflineMgr::Instance().OfflineDate(), Now());
}

TEST_F(EconomySaveTest, BuildingASecondFloorShowsTheWayToTheNextWorldOnce) {
    BusRecorder bus({SendType::ShowNextWorld});
    Floor(1, 1).UpgradeSuccess();
    EXPECT_FALSE(Factories().ShowNextWorld()); // the very first floor does not
    Floor(1, 2).UpgradeSuccess();
    EXPECT_TRUE(Factories().ShowNextWorld());
    Floor(1, 3).UpgradeSuccess();
    // The flag was already set by floor 2, so building floor 3 must not send the message again.
    EXPECT_EQ(bus.Count(SendType::ShowNextWorld), 1);
}

TEST_F(EconomySaveTest, SaveFromBeyondTheLastWorldIsResetWhenPlayStarts) {
    LocalSave::SetInt("CUR_WORLD_ID_KEY", 105);
    Wallet().Gold(5000.0);
    ResetWorldMgr& reset = ResetWorldMgr::Instance();
    // SetUp has already run Init on an ordinary save, so it is called again to notice the world ID
    // written above. The reset has two stages: Init raises IsReset and clears the saved cash, then
    // StartBattle clears the flag, raises the reset level to 1 and returns to world 100, factory
    // 1.
    reset.Init();
    EXPECT_TRUE(reset.IsReset);
    EXPECT_EQ(LocalSave::GetString("Gold", ""), "0");
    reset.StartBattle();
    EXPECT_FALSE(reset.IsReset);
    EXPECT_EQ(reset.ResetWorldLevel(), 1);
    EXPECT_EQ(Factories().CurWorldID(), 100);
    EXPECT_EQ(Factories().CurFactoryID(), 1);
}

// The booted game: Launch runs the managers; focus changes come from the host.
class FocusCycleTest : public EconomyTest {};

TEST_F(FocusCycleTest, LeavingWritesTheStoresAndReturningSettlesTheTimeAway) {
    // Only puts the tables in place, because Launch loads them itself during the frame below.
    PrepareAssets();
    engine::Node::Create("Launch")->AddComponent<Launch>();
    engine->Frame(1.0 / 60.0);
    ASSERT_EQ(Factories().FactoryDic().size(), 30u);
    Floor(1, 1).UpgradeSuccess();
    const double income = Factory(1).FloorsPerSecondIncome;
    ASSERT_GT(income, 0.0);
    // No frame runs after this, so the store should grow only by the payment for the time away.
    Factory(1).AddCoin(777.0);

    engine->NotifyFocus(false);
    EXPECT_EQ(LocalSave::GetString("FACTORY_COIN_KEY_1", ""), "777");
    EXPECT_EQ(LocalSave::GetString("OfflineDate", ""), std::to_string(Now()));

    Clock().AddSeconds(3600);
    engine->NotifyFocus(true);
    // An hour away pays for 300 seconds, not 3600. The tenth is widened from a float, about
    // 0.10000000149, and a plain 0.1 could round to a different whole number at large incomes.
    const double share = Money::RoundHalfEven(777.0 + 300.0 * income * static_cast<double>(0.1f));
    EXPECT_EQ(Factory(1).Coin(), share);
}

} // namespace
