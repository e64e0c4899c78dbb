// The store-rating prompt in the booted game: due once, when floor 1 of the first factory reaches
// level 15 through real upgrades, and its "yes" handing over to the store stand-in.

#include "meta/RateMgr.h"
#include "core/Send.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "economy/ResetWorldMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "game/Launch.h"
#include "services/RateUtils.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::LogLevel;

// The fixture boots the game through a Launch component and one frame, then records every opening
// of the prompt. Tests raise floor 1 with real upgrades or send ShowRate themselves, and read the
// outcome from opened and the captured log.
class RateMgrTest : public ::testing::Test {
protected:
    RateMgrTest() {
        engine::Paths::SetSaveDir(saveDir.Path());
        engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
        // The level is read at the moment of the opening, so opened shows when the prompt came and
        // not where the floor ended up.
        RateMgr::SetWindowOpener([this] { opened.push_back(FloorOne().Level()); });
        engine::Node::Create("Launch")->AddComponent<Launch>();
        engine.Frame(1.0 / 60.0);
    }
    // The opener captures this and writes to opened, so it is removed while the members still
    // exist.
    ~RateMgrTest() override { RateMgr::SetWindowOpener(nullptr); }

    static FactoryInfo& FactoryOne() { return *FactoryMgr::Instance().GetFactoryInfoFromID(1); }
    static FloorInfo& FloorOne() { return *FactoryOne().GetFloorInfoFromIndex(0); }
    // Adds the full upgrade cost first, so success does not hang on income. A failed ASSERT_TRUE
    // leaves only this helper, which is why the calling loops also test HasFatalFailure: with a
    // refused upgrade the level would stand still and the loop would never end.
    static void Upgrade(FloorInfo& floor) {
        CurrencyMgr::Instance().AddCoin(floor.GetUpgradeCost());
        ASSERT_TRUE(floor.TryUpgrade());
    }

    testing_support::TempDir saveDir;
    engine::LogCapture log;
    engine::Engine engine;
    std::vector<int> opened; // floor 1's level at each opening
};

TEST_F(RateMgrTest, FloorOneReachingLevelFifteenOpensThePromptOnce) {
    ASSERT_TRUE(FloorOne().TryUnlock(false, false, false));
    // Climbing to 20 goes five levels past the trigger, so a prompt repeated at 16 or later would
    // add entries to opened.
    while (FloorOne().Level() < 20 && !HasFatalFailure())
        Upgrade(FloorOne());
    EXPECT_EQ(opened, std::vector<int>{15});
}

TEST_F(RateMgrTest, NothingIsStoredSoAfterAWorldResetThePromptComesAgain) {
    ASSERT_TRUE(FloorOne().TryUnlock(false, false, false));
    while (FloorOne().Level() < 15 && !HasFatalFailure())
        Upgrade(FloorOne());
    // The reset puts floor 1 back to level 0, so it has to be unlocked again before the second
    // climb can pass 15.
    ResetWorldMgr::Instance().Reset();
    ASSERT_EQ(FloorOne().Level(), 0);
    ASSERT_TRUE(FloorOne().TryUnlock(false, false, false));
    while (FloorOne().Level() < 15 && !HasFatalFailure())
        Upgrade(FloorOne());
    EXPECT_EQ(opened, (std::vector<int>{15, 15}));
}

TEST_F(RateMgrTest, WithTheSecondFloorBuiltNoPromptComes) {
    ASSERT_TRUE(FloorOne().TryUnlock(false, false, false));
    FloorInfo& second = *FactoryOne().GetFloorInfoFromIndex(1);
    // The second floor is built before floor 1 gets its first upgrade, so it already stands when
    // level 15 is reached.
    CurrencyMgr::Instance().AddCoin(second.GetUnlockCost());
    ASSERT_TRUE(second.TryUnlock(false, false, false));
    while (FloorOne().Level() < 16 && !HasFatalFailure())
        Upgrade(FloorOne());
    EXPECT_TRUE(opened.empty());
}

TEST_F(RateMgrTest, OnlyFloorOneAtExactlyFifteenIsDue) {
    struct Case {
        int floor, level;
        bool due;
    };
    // Levels 14 and 16 flank the trigger, and floors 0 and 2 have the right level on the wrong
    // floor. Floors count from 1 here, while GetFloorInfoFromIndex counts from 0.
    const Case cases[] = {{1, 15, true}, {1, 14, false}, {1, 16, false}, {2, 15, false}, {0, 15, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.floor) + "@" + std::to_string(c.level));
        // Without this the opening from the first case would be counted again in the later ones.
        opened.clear();
        Send::SendMsg(SendType::ShowRate, {c.floor, c.level});
        EXPECT_EQ(opened.size(), c.due ? 1u : 0u);
        EXPECT_EQ(RateMgr::Instance().IsRateDue(c.floor, c.level), c.due);
    }
}

TEST_F(RateMgrTest, AMalformedMessageIsLoggedAndOpensNothing) {
    Send::SendMsg(SendType::ShowRate, {1});
    // The first message lacks the level and this one carries text in place of the floor number;
    // each adds one error, hence the count of 2.
    Send::SendMsg(SendType::ShowRate, {"1", 15});
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "RateMgr.OnShowRate"), 2u);
}

TEST_F(RateMgrTest, YesHandsOverToTheStoreStandIn) {
    ASSERT_FALSE(RateUtils::Card().visible);
    RateMgr::Instance().ShowRate();
    EXPECT_TRUE(RateUtils::Card().visible);
    EXPECT_NE(RateUtils::Card().label.find("simulated"), std::string::npos);
    EXPECT_EQ(RateUtils::ShowCount(), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "com.aar.rate.RateUtils.ShowRate"));
    RateUtils::CloseCard();
    EXPECT_FALSE(RateUtils::Card().visible);
}

TEST_F(RateMgrTest, WithoutAWindowADuePromptIsOnlyLogged) {
    // Takes away the opener set by the constructor, so a due prompt has nothing to open.
    RateMgr::SetWindowOpener(nullptr);
    Send::SendMsg(SendType::ShowRate, {1, 15});
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "the rating prompt is due"));
    EXPECT_EQ(RateUtils::ShowCount(), 0); // the store is asked only on "yes"
}

} // namespace
