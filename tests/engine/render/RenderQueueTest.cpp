#include "engine/render/RenderQueue.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Camera at z = 10 looking down -z.
RenderView FrontView() {
    RenderView view;
    view.view = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
    view.projection = glm::perspective(glm::radians(60.0f), 540.0f / 960.0f, 0.1f, 100.0f);
    return view;
}

class RenderQueueTest : public ::testing::Test {
protected:
    MeshRenderer* Add(const std::string& name, const MeshPtr& mesh, const glm::vec3& at,
                      glm::vec4 color = glm::vec4(1)) {
        Node* node = Node::Create(name);
        node->SetLocalPosition(at);
        auto* renderer = node->AddComponent<MeshRenderer>(mesh, MakeMaterial(color));
        return renderer;
    }
    Engine engine;
    MeshPtr box = primitives::Box({1, 1, 1});
    MeshPtr ball = primitives::Sphere(0.5f);
    RenderQueue queue;
};

} // namespace

TEST_F(RenderQueueTest, CullsWhatTheCameraCannotSee) {
    Add("front", box, {0, 0, 0});
    Add("behind", box, {0, 0, 20});
    Add("far left", box, {-50, 0, 0});
    Add("edge", box, {3.3f, 0, 0}); // half a box width past the edge of the view at z = 0 is still partly in
    Add("beyond far plane", box, {0, 0, -200});
    queue.Build(FrontView());
    EXPECT_EQ(queue.Stats().candidates, 5u);
    EXPECT_EQ(queue.Stats().visible, 2u);
    EXPECT_EQ(queue.Stats().culled, 3u);
}

TEST_F(RenderQueueTest, InactiveDisabledAndInvisibleRenderersAreSkipped) {
    Add("shown", box, {0, 0, 0});
    Add("inactive", box, {0, 0, 0})->GetNode()->SetActive(false);
    Add("disabled", box, {0, 0, 0})->SetEnabled(false);
    Add("faded out", box, {0, 0, 0}, {1, 1, 1, 0});
    Node* destroyed = Add("destroyed", box, {0, 0, 0})->GetNode();
    destroyed->DestroyImmediate();
    queue.Build(FrontView());
    EXPECT_EQ(queue.Stats().visible, 1u);
}

// Copies of one mesh become one instanced batch whatever order they were created in, and the order
// of batches and copies is the same every frame.
TEST_F(RenderQueueTest, GroupsOpaqueCopiesByMeshInAStableOrder) {
    MeshRenderer* b1 = Add("b1", box, {-1, 0, 0}, {1, 0, 0, 1});
    Add("s1", ball, {1, 0, 0});
    MeshRenderer* b2 = Add("b2", box, {0, 1, 0}, {0, 1, 0, 1});
    Add("s2", ball, {0, -1, 0});
    queue.Build(FrontView());
    ASSERT_EQ(queue.Batches().size(), 2u);
    EXPECT_EQ(queue.Batches()[0].mesh, box.get());
    EXPECT_EQ(queue.Batches()[0].instanceCount, 2u);
    EXPECT_EQ(queue.Batches()[1].mesh, ball.get());
    EXPECT_EQ(queue.Instances()[0].color, b1->EffectiveColor());
    EXPECT_EQ(queue.Instances()[1].color, b2->EffectiveColor());

    // Disabling and re-enabling reorders the live list but not the draw order.
    b1->SetEnabled(false);
    b1->SetEnabled(true);
    RenderQueue again;
    again.Build(FrontView());
    ASSERT_EQ(again.Instances().size(), queue.Instances().size());
    for (size_t i = 0; i < queue.Instances().size(); ++i)
        EXPECT_EQ(again.Instances()[i].model, queue.Instances()[i].model);
}

TEST_F(RenderQueueTest, TransparentCopiesComeLastFarthestFirst) {
    Add("near glass", box, {0, 0, 4}, {1, 1, 1, 0.5f});
    Add("solid", box, {0, 0, 0});
    Add("far glass", box, {0, 0, -4}, {1, 1, 1, 0.5f});
    MeshRenderer* faded = Add("fading", ball, {0, 0, 2});
    faded->SetColor({1, 1, 1, 0.3f});
    queue.Build(FrontView());
    ASSERT_EQ(queue.Batches().size(), 4u);
    EXPECT_FALSE(queue.Batches()[0].transparent);
    const auto z = [&](size_t batch) {
        return queue.Instances()[queue.Batches()[batch].firstInstance].model[3].z;
    };
    EXPECT_TRUE(queue.Batches()[1].transparent);
    EXPECT_FLOAT_EQ(z(1), -4.0f);
    EXPECT_FLOAT_EQ(z(2), 2.0f);
    EXPECT_FLOAT_EQ(z(3), 4.0f);
}

TEST_F(RenderQueueTest, InstanceSetsAreCulledPerCopyAndFollowTheirNode) {
    Node* patch = Node::Create("grass");
    auto* set = patch->AddComponent<MeshInstances>(box, MakeMaterial({0, 1, 0, 1}));
    for (int i = 0; i < 10; ++i)
        set->Instances().push_back(
            {glm::translate(glm::mat4(1), glm::vec3(static_cast<float>(i) * 10.0f, 0, 0)), glm::vec4(1)});
    queue.Build(FrontView());
    EXPECT_EQ(queue.Stats().candidates, 10u);
    EXPECT_EQ(queue.Stats().visible, 1u);
    patch->SetLocalPosition({-30, 0, 0}); // copies 2, 3 and 4 now sit at -10, 0 and 10
    queue.Build(FrontView());
    EXPECT_EQ(queue.Stats().visible, 1u);
    EXPECT_FLOAT_EQ(queue.Instances()[0].model[3].x, 0.0f);
    EXPECT_EQ(queue.Instances()[0].color, glm::vec4(0, 1, 0, 1));
}

TEST_F(RenderQueueTest, NullRendererCountsWhatAWindowWouldDraw) {
    Add("a", box, {0, 0, 0});
    Add("b", box, {1, 0, 0});
    queue.Build(FrontView());
    NullRenderer renderer;
    ASSERT_TRUE(renderer.Init());
    renderer.BeginFrame(540, 960, glm::vec4(0));
    renderer.DrawScene(queue, FrontView(), RenderSettings{});
    EXPECT_EQ(renderer.Stats().drawCalls, 1u);
    EXPECT_EQ(renderer.Stats().instances, 2u);
    EXPECT_EQ(renderer.Stats().triangles, 24u);
    int w = 1, h = 1;
    std::vector<uint8_t> pixels;
    EXPECT_FALSE(renderer.ReadPixels(w, h, pixels));
}
