// The gold-tree timer and planting: one every 120 s, none while one stands, and a wait for the
// next tile entry when no tile lies ahead.
#include "SceneFixture.h"

#include "engine/core/Log.h"
#include "meta/TutorialMgr.h"
#include "scene/TreeView.h"

#include <glm/gtc/quaternion.hpp>

using namespace scene_test;

namespace {

class GoldTreeTest : public SceneTest {
protected:
    void SetUp() override {
        Boot();
        Frames(2);
    }
    // Keeps the platform where it is, so it cannot reach the gold tree.
    void Hold(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            Platform().moveSpeed = 0.0f;
            Frames(1);
        }
    }
};

TEST_F(GoldTreeTest, OneEvery120SecondsAndNoneWhileOneStands) {
    Hold(119.5f);
    EXPECT_EQ(Ground().GoldTreesPlanted(), 0);
    EXPECT_FALSE(View().InShowGoldTree);
    Hold(1.0f);
    ASSERT_EQ(Ground().GoldTreesPlanted(), 1);
    ASSERT_NE(Ground().GoldTree, nullptr);
    TreeView* gold = Ground().GoldTree;
    EXPECT_TRUE(gold->isGold);
    EXPECT_TRUE(View().InShowGoldTree);
    // Ahead of the platform, within about 45 degrees, with a clearing of 10 around it.
    const glm::vec3 to = gold->GetNode()->Position() - PlatformNode().Position();
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(to.x, 0, to.z)), PlatformNode().Forward()), 0.3f);
    // (on its own tile: the trees of the next tile are not touched)
    for (const TreeView* tree : Ground().treesDic.at(gold->GetNode()->Parent())) {
        if (tree != gold && !tree->IsFellOver) {
            EXPECT_GE(glm::distance(tree->GetNode()->Position(), gold->GetNode()->Position()), 10.0f);
        }
    }

    // Paused while it stands.
    Hold(150.0f);
    EXPECT_EQ(Ground().GoldTreesPlanted(), 1);
    EXPECT_FLOAT_EQ(View().curGoldTreeTime, 0.0f);
    // Given up (it fell behind the platform): the count starts again from 0.
    Ground().RecycleGoldTree();
    EXPECT_FALSE(View().InShowGoldTree);
    Hold(60.0f);
    EXPECT_NEAR(View().curGoldTreeTime, 60.0f, 0.05f);
    EXPECT_EQ(Ground().GoldTreesPlanted(), 1);
    Hold(60.5f);
    EXPECT_EQ(Ground().GoldTreesPlanted(), 2);
}

TEST_F(GoldTreeTest, WithNoTileAheadItWaitsForTheNextTileEntry) {
    Ground().RecycleAll();
    engine::LogCapture log;
    engine::Log::SetLevel(engine::LogLevel::Debug);
    Ground().SpawnGoldTree(false);
    EXPECT_TRUE(Ground().GoldTreeWaiting());
    EXPECT_EQ(Ground().GoldTreesPlanted(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "waits for the next tile entry"));
    // The forest comes back around the platform; the platform's tile entry plants it.
    Ground().GenerateGround();
    Frames(3);
    EXPECT_FALSE(Ground().GoldTreeWaiting());
    EXPECT_EQ(Ground().GoldTreesPlanted(), 1);
    engine::Log::SetLevel(engine::LogLevel::Info);
}

TEST_F(GoldTreeTest, TheBaseTutorialHoldsTheTimedTreeButNotTheForcedOne) {
    TutorialMgr::CurTutorial = TutorialType::BaseTutorial;
    Ground().SpawnGoldTree(false);
    EXPECT_EQ(Ground().GoldTreesPlanted(), 0);
    EXPECT_TRUE(Ground().GoldTreeWaiting());
    // The tutorial plants its own.
    Ground().SpawnGoldTree(true);
    EXPECT_EQ(Ground().GoldTreesPlanted(), 1);
    Ground().RecycleGoldTree();
    // Once the tutorial is over, the next try plants it.
    TutorialMgr::CurTutorial = TutorialType::Null;
    Ground().SpawnGoldTree(false);
    EXPECT_EQ(Ground().GoldTreesPlanted(), 2);
}

} // namespace
