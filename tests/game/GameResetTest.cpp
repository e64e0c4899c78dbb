/*
 * Checks that ResetGame takes down the singletons and the global state around them. The first test
 * uses two small singletons that write their names to a shared list as they die, which shows the
 * order. The second boots a real economy up to the factories, lets the engine go, resets, and then
 * looks for leftovers in the registry, the config cache, the paths and the clock.
 */
#include "game/GameReset.h"

#include "config/RefDataMgr.h"
#include "config/RefFloor.h"
#include "core/CoDelegator.h"
#include "core/Singleton.h"
#include "core/Subscriptions.h"
#include "economy/CurrencyMgr.h"
#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"
#include "engine/time/WallClock.h"
#include "game/BootTable.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string>& Destroyed() {
    static std::vector<std::string> names;
    return names;
}

struct First : Singleton<First> {
    ~First() override { Destroyed().push_back("First"); }
};
// Listens on the bus, which it creates after itself: the bus goes first and the listener's
// subscriptions must cope.
struct Second : Singleton<Second> {
    Second() { subscriptions.Add<&Second::On>(SendType::SaveGame, this); }
    ~Second() override { Destroyed().push_back("Second"); }
    void On(MsgArgs) {}
    Subscriptions subscriptions;
};

TEST(GameReset, SingletonsGoNewestFirstAndComeBackFresh) {
    // The list is static and outlives a test, so names from an earlier run must go first.
    Destroyed().clear();
    First::Instance();
    Second::Instance();
    ASSERT_TRUE(Send::HasInstance());
    ResetGame();
    EXPECT_EQ(Destroyed(), (std::vector<std::string>{"Second", "First"}));
    EXPECT_FALSE(First::HasInstance());
    EXPECT_FALSE(Second::HasInstance());
    EXPECT_FALSE(Send::HasInstance());
    EXPECT_EQ(SingletonRegistry::Count(), 0u);
}

TEST(GameReset, ABootedEconomyLeavesNothingBehind) {
    // Outside the inner block, so the save folder outlives both the engine and the reset.
    testing_support::TempDir saveDir;
    {
        engine::Paths::SetSaveDir(saveDir.Path());
        engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
        // The 64-bit type is needed: the product does not fit in 32 bits.
        engine::WallClock::SetCurrent(std::make_unique<engine::VirtualWallClock>(int64_t{1796083200} * 1000));
        engine::Engine engine;
        CoDelegator::Coroutine(RefDataMgr::Instance().Init(), "RefDataMgr.Init");
        BootTable::RunUpTo("FactoryMgr");
        CurrencyMgr::Instance().Gold(12345.0);
        // Without rows in the cache now, finding it empty after the reset would prove nothing.
        ASSERT_FALSE(RefFloor::cacheMap.Empty());
    }
    ResetGame();
    EXPECT_EQ(SingletonRegistry::Count(), 0u);
    EXPECT_TRUE(RefFloor::cacheMap.Empty());
    EXPECT_TRUE(engine::Paths::AssetsDir().empty());
    // A null cast means the current clock is no longer the virtual one set above.
    EXPECT_EQ(dynamic_cast<engine::VirtualWallClock*>(&engine::WallClock::Current()), nullptr);
}

} // namespace
