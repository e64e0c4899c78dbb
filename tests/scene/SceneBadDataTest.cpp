// Bad scene data: one error naming the template and the node path, and the game goes on without
// the piece.
#include "SceneFixture.h"

#include "core/Send.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "scene/TreeView.h"

using namespace scene_test;

namespace {

// Counts matches in the whole subtree, the given node included. A null node counts as zero, which
// also ends the recursion on an empty child.
size_t NodesNamed(const engine::Node* node, const std::string& name) {
    if (!node)
        return 0;
    size_t count = node->Name() == name ? 1 : 0;
    for (size_t i = 0; i < node->ChildCount(); ++i)
        count += NodesNamed(node->Child(i), name);
    return count;
}

// Walks each root of the current scene, so a clone is found whatever it was parented to.
size_t SceneNodesNamed(const std::string& name) {
    size_t count = 0;
    for (size_t i = 0; i < engine::Scene::Current().RootCount(); ++i)
        count += NodesNamed(engine::Scene::Current().RootAt(i), name);
    return count;
}

class SceneBadDataTest : public SceneTest {};

// The replacement keeps Ground and Truck but has neither Platform nor GroundCheck, so two separate
// paths fail, each with its own error.
TEST_F(SceneBadDataTest, AFactorySceneWithoutItsPlatformNodesStillPlays) {
    Replace("Prefab/Factory/Factory_1_1.json", R"({"name": "Factory_1_1", "children": [{"name": "Ground"},
        {"name": "Truck"}]})");
    // Opened before Boot, so errors logged while the scene is built are counted too. A count of
    // one over the boot and 60 frames also shows that the error does not repeat every frame.
    engine::LogCapture log;
    Boot();
    Frames(60);
    EXPECT_EQ(
        log.Count(engine::LogLevel::Error, "Prefab/Factory/Factory_1_1.json: Factory_1_1/Platform: missing"),
        1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Factory_1_1/GroundCheck/Platform: missing"), 1u);
    EXPECT_EQ(Ground().activeGrounds.size(), 25u);
    EXPECT_GT(PlatformNode().Position().z, 0.5f); // it drives
}

// This template is valid JSON and has a collider and a trunk, but no child named tree. Finding no
// clone in the scene shows that the trunk is not left standing alone.
TEST_F(SceneBadDataTest, ATreeTemplateWithoutItsTreeIsLeftOutWhole) {
    Replace("Prefab/Modles/tree_1.json", R"({"name": "tree_1", "components": [{"type": "CapsuleCollider",
        "isTrigger": true}], "children": [{"name": "trunk"}]})");
    engine::LogCapture log;
    Boot();
    Frames(30);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Prefab/Modles/tree_1.json: tree_1/tree"), 1u);
    EXPECT_EQ(Ground().LiveTreeCount(), 0u);
    EXPECT_EQ(SceneNodesNamed("tree_1(Clone)"), 0u);
    EXPECT_EQ(Ground().activeGrounds.size(), 25u); // tiles, grass and stones stand
}

// Here the child exists but its radius is text instead of a number, so the component itself fails
// to build.
TEST_F(SceneBadDataTest, ATreeTemplateThatCannotBeBuiltIsOneError) {
    Replace("Prefab/Modles/tree_1.json", R"({"name": "tree_1", "children": [{"name": "tree",
        "components": [{"type": "MeshRenderer", "primitive": "cone", "radius": "wide"}]}]})");
    engine::LogCapture log;
    Boot();
    // New tiles ask for trees again, so the count of one below also proves that later requests
    // stay quiet.
    PlatformNode().SetPosition({0, 0, 30}); // a tile entry builds more tiles
    Frames(30);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "tree_1.json: tree_1/tree: component 'MeshRenderer'"), 1u);
    EXPECT_EQ(Ground().LiveTreeCount(), 0u);
    EXPECT_EQ(SceneNodesNamed("tree_1(Clone)"), 0u);
}

// The only layout under GroundCheck/Platform is "1", so step 2 has nothing to show.
TEST_F(SceneBadDataTest, APlatformStepWithoutALayoutIsNamed) {
    Replace("Prefab/Factory/Factory_1_1.json", R"({"name": "Factory_1_1", "children": [{"name": "Ground"},
        {"name": "Platform"}, {"name": "Truck"}, {"name": "GroundCheck", "components": [{"type": "NavSurface"}],
        "children": [{"name": "Platform", "children": [{"name": "1", "children": [{"name": "Machine"}]}]}]}]})");
    Boot();
    Frames(2);
    engine::LogCapture log;
    // The level is set before the message goes out, because the view has to find the new value
    // when it reacts.
    View().factoryInfo->SetPlatformLv(2);
    Send::SendMsg(SendType::PlatformUpgrade);
    Frames(30);
    EXPECT_EQ(
        log.Count(engine::LogLevel::Error, "Prefab/Factory/Factory_1_1.json: "
                                           "Factory_1_1/GroundCheck/Platform: no layout for platform step 2"),
        1u);
    // The step still advances to 2, and the old layout is switched off instead of staying in
    // place.
    EXPECT_EQ(View().CurPlatformStep, 2);
    EXPECT_FALSE(View().platformGroundList[0]->ActiveSelf());
}

} // namespace
