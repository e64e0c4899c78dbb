// The two managers inside the real boot: their place in the start-up order, the save on losing
// focus, and the world reset that a save beyond the last world triggers when play starts.

#include "config/RefAchievement.h"
#include "core/Send.h"
#include "economy/FactoryMgr.h"
#include "economy/ResetWorldMgr.h"
#include "engine/core/Engine.h"
#include "engine/platform/Paths.h"
#include "game/Launch.h"
#include "meta/AchievementData.h"
#include "meta/AchievementInfo.h"
#include "meta/AchievementMgr.h"
#include "meta/MissionInfo.h"
#include "meta/MissionMgr.h"
#include "save/LocalSave.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace meta_test {
namespace {

// Runs the real Launch component against a temporary save folder and the shipped assets, then
// checks the achievement and mission managers through their public state and the saved keys.
// Values a test puts in LocalSave before Boot() act as the previous session's save. Boot()
// advances a single frame, and the assertions that follow rely on start-up having finished within
// it.
class MetaBootTest : public ::testing::Test {
protected:
    MetaBootTest() {
        engine::Paths::SetSaveDir(saveDir.Path());
        engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
    }
    void Boot() {
        engine::Node::Create("Launch")->AddComponent<Launch>();
        engine.Frame(1.0 / 60.0);
    }
    // Declared before the engine so that it is destroyed after it; the folder still exists while
    // the engine shuts down.
    testing_support::TempDir saveDir;
    engine::Engine engine;
};

TEST_F(MetaBootTest, TheBootFillsTheSlotsAndSavesCountsWhenFocusIsLost) {
    Boot();
    ASSERT_EQ(MissionMgr::Instance().CurMissionList().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(MissionMgr::Instance().GetMissionInfo(i)->DataID(), i + 1);
    EXPECT_EQ(&AchievementProfitSource::Current(),
              static_cast<AchievementProfitSource*>(&AchievementMgr::Instance()));

    Send::SendMsg(SendType::AddAchievement, {AchievementType::Product, 1, 4});
    // Progress stays in memory until focus is lost, so the key must not exist yet.
    EXPECT_FALSE(LocalSave::HasKey("AchievementCurValue_1"));
    engine.NotifyFocus(false);
    EXPECT_EQ(LocalSave::GetInt("AchievementCurValue_1", -1), 4);
    EXPECT_EQ(LocalSave::GetInt("AchievementCurValue_2", -1), 4);
    // The fallback of -1 tells a saved 0 from a key that was never written.
    EXPECT_EQ(LocalSave::GetInt("AchievementCurValue_6", -1), 0);
}

TEST_F(MetaBootTest, ASaveBeyondTheLastWorldStartsOverWithMissionsAndAchievementsCleared) {
    // Must be set before Boot(), which loads the save and triggers the reset.
    LocalSave::SetInt("CUR_WORLD_ID_KEY", 105);
    LocalSave::SetString("UnlockFactory", "1");
    LocalSave::SetString("ReachFloorAny", "250");
    LocalSave::SetInt("MissionState_1", 2);
    LocalSave::SetInt("MissionState_2", 2);
    LocalSave::SetInt("AchievementState_21", 3);
    LocalSave::SetInt("AchievementCurValue_21", 300);
    Boot();

    EXPECT_EQ(ResetWorldMgr::Instance().ResetWorldLevel(), 1);
    EXPECT_EQ(FactoryMgr::Instance().CurWorldID(), 100);
    EXPECT_EQ(LocalSave::GetString("UnlockFactory", ""), "0");
    EXPECT_EQ(LocalSave::GetString("ReachFloorAny", ""), "0");
    // Rows 1 and 2 were seeded as collected (state 2), so finding them in the slots again shows
    // the table restarted from the top.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(MissionMgr::Instance().GetMissionInfo(i)->DataID(), i + 1);
    EXPECT_EQ(LocalSave::GetInt("MissionState_1", -1), 1);
    EXPECT_EQ(LocalSave::GetInt("AchievementState_21", -1), 1);
    EXPECT_EQ(LocalSave::GetInt("AchievementCurValue_21", -1), 0);
    EXPECT_FLOAT_EQ(AchievementMgr::Instance().GetProfit(104), 0.0f);
}

} // namespace
} // namespace meta_test
