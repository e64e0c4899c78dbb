// The whole world reset as a player reaches it: the game booted from a save that stands one level
// short of the end of the last world, the player's bonuses gathered through the game's own
// operations, then the purchase that completes factory 30.

#include "config/RefBoost.h"
#include "config/RefWorld.h"
#include "core/Send.h"
#include "economy/BoostInfo.h"
#include "economy/BoostMgr.h"
#include "economy/BoostTimer.h"
#include "economy/CEOInfo.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/EconomyPorts.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "economy/ResetWorldMgr.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "game/Launch.h"
#include "meta/AchievementData.h"
#include "meta/AchievementInfo.h"
#include "meta/AchievementMgr.h"
#include "meta/MissionInfo.h"
#include "meta/MissionMgr.h"
#include "meta/TutorialMgr.h"
#include "save/LocalSave.h"
#include "support/BusRecorder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <map>
#include <string>

namespace {

// Takes the place of the real game clear window and only counts, so a test can tell one reset from
// none or from two.
struct CountingGameClearWindow final : GameClearWindowOpener {
    int opened = 0;
    void OpenWindow() override { ++opened; }
};

// What the reset must keep, read before it.
struct Kept {
    double diamonds = 0;
    // Holds levels for every factory in the dictionary, so a reset that touched the rooms of a
    // factory other than the current one would show as well.
    std::map<int, std::pair<int, int>> rooms; // factory → platform, harvester level
    std::map<int, int> backpack;              // boost row → items
    std::map<int, int64_t> timers;            // boost kind → seconds left
    bool showNextWorld = false;
};

// The members are built before the constructor body runs, and the body sets the folders before any
// test calls Boot. A test therefore writes its save first and boots second.
class WorldResetTest : public ::testing::Test {
protected:
    WorldResetTest() {
        engine::Paths::SetSaveDir(saveDir.Path());
        engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
        GameClearWindowOpener::Set(&gameClear);
    }
    // The opener is a raw pointer to a member. The destructor body runs before the members are
    // destroyed, so the pointer is cleared while gameClear still exists.
    ~WorldResetTest() override { GameClearWindowOpener::Set(nullptr); }

    // Factory 30 current: floors 1 to 8 at the top, floor 9 at level 24, floor 10 not built yet;
    // rooms bought in three factories; the tutorial long finished.
    static void WriteLastLevelSave() {
        // The key holds the floor's id and then its factory's: floor n of factory 30 has id 290 +
        // n, so floor 9 is FLOOR_LEVEL_299_30 and gets 24, one short of the top level 25. Floor 10
        // would be id 300 and is left unwritten.
        for (int n = 1; n <= 9; ++n)
            LocalSave::SetInt("FLOOR_LEVEL_" + std::to_string(290 + n) + "_30", n == 9 ? 24 : 25);
        // A floor with a prestige level in a factory that is not current, so the reset has
        // something to clear outside factory 30.
        LocalSave::SetInt("FLOOR_LEVEL_1_1", 25);
        LocalSave::SetInt("FLOOR_PRESTIGE_LEVEL_1_1", 1);
        // Each of these room levels differs from the others, so a mix-up between factories or
        // between the two rooms would show in the later checks.
        LocalSave::SetInt("Factory_Platform_Lv_30", 3);
        LocalSave::SetInt("Factory_Harvester_Lv_30", 12);
        LocalSave::SetInt("Factory_Platform_Lv_1", 2);
        LocalSave::SetInt("Factory_Harvester_Lv_1", 7);
        LocalSave::SetInt("Factory_Platform_Lv_17", 1);
        LocalSave::SetInt("CURRENT_FACTORY_ID_KEY", 30);
        LocalSave::SetInt("CUR_WORLD_ID_KEY", 104);
        LocalSave::SetBool("SHOW_NEXT_WORLD", true);
        // Diamonds are stored as text, unlike the integer keys around them. The amount has to pay
        // for the hires and for skipping the construction time.
        LocalSave::SetString("Diamond", "5000");
        LocalSave::SetInt("TutorialID", 2);
        LocalSave::SetInt("GameCount", 7);
    }

    // Everything the game should start from must already be in the save. The single frame is
    // enough for the launch-time reset, which one of the tests expects to have happened when this
    // returns.
    void Boot() {
        engine::Node::Create("Launch")->AddComponent<Launch>();
        engine.Frame(1.0 / 60.0);
    }

    static FactoryMgr& Factories() { return FactoryMgr::Instance(); }
    // The lookup result is dereferenced unchecked, so pass only ids of existing factories.
    static FactoryInfo& Factory(int id) { return *Factories().GetFactoryInfoFromID(id); }
    // Indexes count from 0, so floor 10 is index 9, and floor 9 below is index 8.
    static FloorInfo& LastFloor() { return *Factory(30).GetFloorInfoFromIndex(9); }
    static FloorInfo& NinthFloor() { return *Factory(30).GetFloorInfoFromIndex(8); }

    // Research, a CEO, boosts, mission and achievement progress: all by the game's operations.
    static void GatherBonuses() {
        // Asks for one level of every research entry, so a list that the reset skipped would keep
        // a level above 0.
        for (const auto& [type, list] : UpgradeMgr::Instance().upgradeDic)
            for (const auto& info : list)
                info->Upgrade(true);
        CEOMgr::Instance().RandomHire(false);
        CEOMgr::Instance().RandomHire(false);
        // Boost 1 is added without being started, which leaves an item in the backpack for the
        // comparison after the reset.
        BoostMgr::Instance().AddBoost(1, false, false);
        BoostMgr::Instance().AddBoost(2, false, false);
        BoostMgr::Instance().AddBoost(2, true, false); // one of them running
        Send::SendMsg(SendType::MissionValueAdd, {MissionType::ReachFloorAny, 300.0, 0});
        for (int product : {0, 1, 2, 4, 7})
            Send::SendMsg(SendType::AddAchievement, {AchievementType::Product, product, 100000});
        // Completes the achievements directly instead of earning them through progress. The tests
        // rely on this to raise the profit multiplier of factory 30 above 1.
        for (const auto& data : AchievementMgr::Instance().GetInfo(104)->DataList())
            data->Complete();
    }

    // Copies plain numbers out of the live objects, so a snapshot taken before the reset stays as
    // it was while the managers change. Both snapshots come from this function and compare like
    // with like.
    static Kept ReadKept() {
        Kept kept;
        kept.diamonds = CurrencyMgr::Instance().Diamond();
        for (const auto& [id, factory] : Factories().FactoryDic())
            kept.rooms[id] = {factory->PlatformLv(), factory->HarvesterLv()};
        for (const auto& info : BoostMgr::Instance().infoList)
            kept.backpack[info->refBoost->Index] = info->BoostBackpack();
        for (const auto& timer : BoostMgr::Instance().timerList)
            kept.timers[static_cast<int>(timer->type)] = timer->TotalTime();
        kept.showNextWorld = Factories().ShowNextWorld();
        return kept;
    }

    // The last floor is built (its construction skipped for diamonds): that alone resets nothing.
    static void BuildLastFloor() {
        FloorInfo& last = LastFloor();
        // The price is credited just before the purchase, so the result does not depend on what
        // the save or the earlier steps left in the wallet.
        CurrencyMgr::Instance().AddCoin(last.GetUnlockCost());
        last.TryUnlock(false, false, false);
        // The unlock may only start the construction, which leaves the level at 0. The skip ends
        // the wait at the cost of diamonds.
        if (last.Level() == 0)
            last.TrySkipUnlockTime(UnLockType::Diamond);
        // If the floor is still at level 0 after the skip, it takes a second unlock, with the
        // price credited again.
        if (last.Level() == 0) {
            CurrencyMgr::Instance().AddCoin(last.GetUnlockCost());
            last.TryUnlock(false, false, false);
        }
        // A fatal assertion leaves only this helper and not the test that called it. The caller
        // goes on, and its own checks fail afterwards.
        ASSERT_EQ(last.Level(), 1);
        // At this point floors 1 to 8 are at 25, floor 9 at 24 and floor 10 at 1: all built, but
        // the reset still waits for the upgrade of floor 9.
        ASSERT_EQ(ResetWorldMgr::Instance().ResetWorldLevel(), 0);
    }
    // Floor 9 reaches the top with every floor built: the purchase that ends the game.
    static void Complete() {
        // Twice the price leaves a margin, so the purchase cannot fail for lack of money.
        CurrencyMgr::Instance().AddCoin(NinthFloor().GetUpgradeCost() * 2);
        // Takes floor 9 from 24 to 25. The reset runs inside this call, and the tests look at its
        // results without running another frame.
        ASSERT_TRUE(NinthFloor().TryUpgrade());
    }

    // The order matters: members are destroyed in reverse, so the engine goes before the log
    // capture and the save folder that it may still use while shutting down.
    testing_support::TempDir saveDir;
    engine::LogCapture log;
    engine::Engine engine;
    CountingGameClearWindow gameClear;
};

// Takes a snapshot, makes the final purchase, then checks three groups: what is cleared, what is
// kept, and whether the derived numbers already match the cleared state.
TEST_F(WorldResetTest, CompletingTheLastFactoryStartsOverAtFactoryOneOfTheFirstWorld) {
    WriteLastLevelSave();
    Boot();
    ASSERT_EQ(Factories().CurWorldID(), 104);
    GatherBonuses();
    BuildLastFloor();
    // These assertions make sure there is something to lose. Without a real bonus and a hired CEO,
    // the checks for cleared values would pass on a game that never had any.
    ASSERT_GT(Factory(30).achieveProfit, 1.0f);
    ASSERT_GT(CEOMgr::Instance().HireCount(), 0);
    // Taken after the last floor is built, because hiring and skipping spend diamonds and would
    // otherwise look like a loss caused by the reset.
    const Kept before = ReadKept();
    ASSERT_GT(before.backpack.at(1), 0);
    // Created only now, so the counts cover the final purchase and not the messages of the boot
    // and the preparations.
    testing_support::BusRecorder bus(
        {SendType::ResetWorldLevelChange, SendType::GoldChange, SendType::FactoryChange});

    Complete();

    EXPECT_EQ(gameClear.opened, 1);
    EXPECT_EQ(bus.Count(SendType::ResetWorldLevelChange), 1);
    EXPECT_EQ(bus.Count(SendType::FactoryChange), 0); // the scene moves on the window's button
    EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel(), 1);
    EXPECT_EQ(Factories().CurFactoryID(), 1);
    EXPECT_EQ(Factories().CurWorldID(), 100);
    ASSERT_NE(Factories().RefWorld, nullptr);
    EXPECT_EQ(Factories().RefWorld->Index, 100);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0.0);

    // Cleared: every floor, coin store, research level, CEO, mission and achievement.
    for (const auto& [id, factory] : Factories().FactoryDic()) {
        EXPECT_EQ(factory->Coin(), 0.0) << "factory " << id;
        for (const auto& floor : factory->FloorDic()) {
            EXPECT_EQ(floor->State, FloorState::Lock) << "floor " << floor->FloorID;
            EXPECT_EQ(floor->Level(), 0) << "floor " << floor->FloorID;
            EXPECT_EQ(floor->PrestigeLv(), 0) << "floor " << floor->FloorID;
        }
    }
    EXPECT_EQ(Factories().FactoriesPerSecondIncome, 0.0);
    for (const auto& [type, list] : UpgradeMgr::Instance().upgradeDic)
        for (const auto& info : list)
            EXPECT_EQ(info->Lv(), 0);
    EXPECT_EQ(CEOMgr::Instance().HireCount(), 0);
    for (const auto& info : CEOMgr::Instance().infoList)
        EXPECT_EQ(info->Lv(), 0);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(MissionMgr::Instance().CurMissionList().empty());
    for (const auto& mission : MissionMgr::Instance().CurMissionList())
        EXPECT_EQ(mission->CurValue(), 0.0);
    for (const auto& info : AchievementMgr::Instance().InfoDic()) {
        EXPECT_EQ(info->TotalProfit, 0.0f);
        for (const auto& data : info->DataList()) {
            EXPECT_EQ(data->State(), AchievementState::Doing);
            EXPECT_EQ(data->CurValue(), 0);
        }
    }

    // Kept: diamonds, the rooms of every factory, the boosts, the portal flag, the tutorial.
    const Kept after = ReadKept();
    EXPECT_EQ(after.diamonds, before.diamonds);
    EXPECT_EQ(after.rooms, before.rooms);
    EXPECT_EQ(after.backpack, before.backpack);
    // No frame is run between the two snapshots, so the seconds left must match exactly.
    EXPECT_EQ(after.timers, before.timers);
    EXPECT_TRUE(after.showNextWorld);
    EXPECT_FALSE(TutorialMgr::InBaseTutorial());

    // The bonuses the reset cleared are gone from the factories' numbers at once, not only after
    // the next start: a fresh computation changes nothing.
    EXPECT_EQ(Factory(30).achieveProfit, 1.0f);
    EXPECT_EQ(Factories().extraAutoTime, 0.0f);
    EXPECT_EQ(Factories().extraBoostTime, 0.0f);
    // Income needs a standing floor. No money is added and gold was just seen to be 0, so this
    // also shows that the player can begin again from nothing.
    ASSERT_TRUE(Factory(1).GetFloorInfoFromIndex(0)->TryUnlock(false, false, false));
    const double income = Factories().FactoriesPerSecondIncome;
    const double cost = Factory(1).GetFloorInfoFromIndex(0)->GetUpgradeCost();
    EXPECT_GT(income, 0.0);
    // Recomputes profit, CEO effects and total income. If a cleared bonus were still inside a
    // cached number, income or cost would change here.
    Factories().RefreshProfit();
    Factories().OnCEOUpgrade({});
    Factories().RefreshTotalPerSecondIncome();
    EXPECT_EQ(Factories().FactoriesPerSecondIncome, income);
    EXPECT_EQ(Factory(1).GetFloorInfoFromIndex(0)->GetUpgradeCost(), cost);
}

// The second way into the reset: no purchase is made, and the state found at launch sets it off.
TEST_F(WorldResetTest, ALaunchWithTheLastFactoryFullyBuiltResetsWhenPlayStarts) {
    WriteLastLevelSave();
    // Floor 9 is still at 24. In play the same levels reset nothing until its upgrade, but at
    // launch ten built floors are enough.
    LocalSave::SetInt("FLOOR_LEVEL_300_30", 1); // every floor of factory 30 stands
    // The message is sent during Boot, so the recorder must be listening before it.
    testing_support::BusRecorder bus({SendType::TryResetWorld});
    Boot();
    EXPECT_EQ(bus.Count(SendType::TryResetWorld), 1);
    EXPECT_EQ(gameClear.opened, 1);
    EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel(), 1);
    EXPECT_EQ(Factories().CurWorldID(), 100);
    EXPECT_EQ(Factories().CurFactoryID(), 1);
    EXPECT_EQ(Factory(30).PlatformLv(), 3);
    EXPECT_EQ(LastFloor().Level(), 0);
    // Nothing was bought or hired here, so the full amount from the save must remain.
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), 5000.0);
}

// A child process plays through the reset and is killed at once. The parent then boots on the same
// folder, so it sees only what the reset itself had committed to disk.
TEST_F(WorldResetTest, TheResetGameIsWhatTheNextLaunchReads) {
    const int child = testing_support::RunInChild([this] {
        WriteLastLevelSave();
        Boot();
        GatherBonuses();
        BuildLastFloor();
        Complete();
        // Hiring is random, so the parent cannot know the amount left and gets it through a file.
        // The temporary stream closes at the end of this statement, which puts the text on disk
        // before the kill.
        std::ofstream(saveDir.Path() / "diamonds.txt") << CurrencyMgr::Instance().Diamond();
        // SIGKILL cannot be caught, so no destructor and no exit handler can save on the way out.
        // The return below is reached only if raising the signal fails.
        std::raise(SIGKILL); // no save, no commit at exit
        return 1;
    });
    // Death by a signal is reported as 128 plus its number, so 137 proves that the child got as
    // far as the kill. A failed step that ended it earlier would give another code.
    ASSERT_EQ(child, 128 + SIGKILL);

    Boot();
    EXPECT_EQ(gameClear.opened, 0); // not reset a second time
    EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel(), 1);
    EXPECT_EQ(Factories().CurFactoryID(), 1);
    EXPECT_EQ(Factories().CurWorldID(), 100);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0.0);
    // If the file is missing, the read leaves -1 in place and the comparison with the game's
    // diamonds fails.
    double diamonds = -1;
    std::ifstream(saveDir.Path() / "diamonds.txt") >> diamonds;
    EXPECT_LT(diamonds, 5000.0); // the hires were paid
    EXPECT_EQ(CurrencyMgr::Instance().Diamond(), diamonds);
    EXPECT_EQ(Factory(30).PlatformLv(), 3);
    EXPECT_EQ(Factory(30).HarvesterLv(), 12);
    EXPECT_EQ(Factory(1).PlatformLv(), 2);
    EXPECT_EQ(Factory(17).PlatformLv(), 1);
    EXPECT_EQ(LastFloor().Level(), 0);
    // The save written in the child gave this floor prestige 1, so 0 shows that the cleared value
    // was stored and not just dropped from memory.
    EXPECT_EQ(Factory(1).GetFloorInfoFromIndex(0)->PrestigeLv(), 0);
    EXPECT_EQ(CEOMgr::Instance().HireCount(), 0);
    for (const auto& [type, list] : UpgradeMgr::Instance().upgradeDic)
        for (const auto& info : list)
            EXPECT_EQ(info->Lv(), 0);
    for (const auto& info : AchievementMgr::Instance().InfoDic())
        for (const auto& data : info->DataList())
            EXPECT_EQ(data->State(), AchievementState::Doing);
    EXPECT_GT(BoostMgr::Instance().GetInfo(1)->BoostBackpack(), 0);
    EXPECT_EQ(Factory(30).achieveProfit, 1.0f);
}

} // namespace
