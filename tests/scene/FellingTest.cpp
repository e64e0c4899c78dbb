// Felling: the blades' contacts make wood, the body only knocks trees over; a gold tree makes gold
// wood every 0.5 s while cut and stops the steering.
#include "SceneFixture.h"

#include "scene/TreeView.h"

#include <glm/gtc/quaternion.hpp>

using namespace scene_test;
using engine::Node;

namespace {

class FellingTest : public SceneTest {
protected:
    void SetUp() override {
        Boot();
        // On the first tile east of the start, every other tree taken away.
        PlatformNode().SetPosition({40, 0, -10});
        Frames(3);
        for (const auto& [tile, trees] : Ground().treesDic) {
            if (glm::distance(tile->Position(), glm::vec3(40, 0, 0)) > 0.1f)
                continue;
            for (TreeView* tree : trees)
                if (!tree->IsFellOver && !tree->IsFell)
                    standing.push_back(tree);
                else if (!tree->IsFellOver)
                    tree->FellOver(false);
        }
        ASSERT_GE(standing.size(), 2u);
        for (size_t i = 2; i < standing.size(); ++i)
            standing[i]->FellOver(false);
        standing.resize(2);
        // Move them out of the way until the test places them; let the falls in progress end.
        for (TreeView* tree : standing)
            tree->GetNode()->SetPosition(PlatformNode().Position() + glm::vec3(15, 0, 15));
        Seconds(2.0f);
        PlatformCar::s_woodItems = PlatformCar::s_treesFelled = PlatformCar::s_treesKnocked = 0;
        level = View().factoryInfo->HarvesterLv();
    }
    // A point in the platform's frame, on the ground.
    glm::vec3 Local(float x, float z) { return PlatformNode().TransformPoint({x, 0, z}); }
    // The platform's speed on the free run: step 1, stage 1, the save's harvester level.
    float Free() const { return 1.0f + 0.15f * static_cast<float>(level) + 0.5f; }
    std::vector<TreeView*> standing;
    int level = 0;
};

TEST_F(FellingTest, BladesMakeWoodAndTheBodyOnlyKnocksOver) {
    TreeView* ahead = standing[0];
    TreeView* beside = standing[1];
    ahead->GetNode()->SetPosition(Local(0, 14));  // a few metres before the blades
    beside->GetNode()->SetPosition(Local(4, -2)); // inside the body, away from the blades
    Frames(2);
    EXPECT_TRUE(beside->IsFell);
    EXPECT_EQ(PlatformCar::s_treesKnocked, 1);
    EXPECT_NEAR(Platform().moveSpeed, Free(), 1e-4f);
    // The blades reach the tree: it shakes and the platform slows by the stage's divisor.
    for (int i = 0; i < 60 * 10 && Platform().curTreeList.empty(); ++i)
        Frames(1);
    ASSERT_EQ(Platform().curTreeList.size(), 1u);
    EXPECT_NEAR(Platform().moveSpeed, Free() / 1.85f, 1e-4f);
    // Through the blades, then 1.5 s of falling: one wood item.
    for (int i = 0; i < 60 * 20 && !ahead->IsFell; ++i)
        Frames(1);
    ASSERT_TRUE(ahead->IsFell);
    EXPECT_NEAR(Platform().moveSpeed, Free(), 1e-4f);
    EXPECT_EQ(PlatformCar::s_woodItems, 0);
    Seconds(1.6f);
    EXPECT_TRUE(ahead->IsFellOver);
    EXPECT_TRUE(ahead->Trunk->ActiveSelf());
    EXPECT_EQ(PlatformCar::s_woodItems, 1);
    EXPECT_EQ(PlatformCar::s_treesFelled, 1);
    EXPECT_TRUE(beside->IsFellOver); // it fell, and made nothing
}

TEST_F(FellingTest, AGoldTreeMakesGoldWoodWhileCutAndLocksTheSteering) {
    Ground().SpawnGoldTree(true);
    TreeView* gold = Ground().GoldTree;
    ASSERT_NE(gold, nullptr);
    // Put it in front of the blades, on the platform's tile.
    Node* tile = gold->GetNode()->Parent();
    gold->GetNode()->SetParent(standing[0]->GetNode()->Parent());
    auto& trees = Ground().treesDic[tile];
    trees.erase(std::find(trees.begin(), trees.end(), gold));
    Ground().treesDic[standing[0]->GetNode()->Parent()].push_back(gold);
    gold->GetNode()->SetPosition(Local(0, 11));
    gold->SetColliderEnabled(true);
    for (int i = 0; i < 60 * 10 && !Platform().GoldRoutineRunning(); ++i)
        Frames(1);
    ASSERT_TRUE(Platform().GoldRoutineRunning());
    EXPECT_FLOAT_EQ(Platform().moveSpeed, PlatformCar::GOLD_MOVE_SPEED);
    const glm::quat heading = PlatformNode().Rotation();
    Platform().CtrlDir(1.0f);
    EXPECT_EQ(PlatformNode().Rotation(), heading);
    const long long before = PlatformCar::s_goldWoodItems;
    Seconds(2.05f);
    EXPECT_EQ(PlatformCar::s_goldWoodItems - before, 4);
}

TEST_F(FellingTest, SteeringAndTheJoystickFollowTheSpeedModel) {
    Platform().Ctrl(true);
    EXPECT_NEAR(Platform().moveSpeed, Free() + 0.5f, 1e-4f);
    const glm::vec3 forward = PlatformNode().Forward();
    for (int i = 0; i < 60; ++i) {
        Platform().CtrlDir(1.0f);
        Frames(1);
    }
    // 5 degrees a second at full deflection, to the right.
    const float turned =
        glm::degrees(std::acos(std::clamp(glm::dot(forward, PlatformNode().Forward()), -1.0f, 1.0f)));
    EXPECT_NEAR(turned, 5.0f, 0.2f);
    EXPECT_GT(glm::cross(forward, PlatformNode().Forward()).y, 0.0f);
    Platform().Ctrl(false);
    EXPECT_NEAR(Platform().moveSpeed, Free(), 1e-4f);
}

} // namespace
