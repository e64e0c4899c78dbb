/*
 * Builds a RenderQueue from nodes in a running Engine and checks which copies survive culling, how
 * they are batched, in what order they come and what the counters say. Build is given just a view
 * and finds the renderers itself; the tests then read Batches, whose firstInstance and
 * instanceCount mark a run in Instances. Builds leave notes on the renderers from which the next
 * build mends its order, so one queue can cost another its kept order, though not its correct
 * result.
 */
#include "engine/render/RenderQueue.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Camera at z = 10 looking down -z.
RenderView FrontView() {
    RenderView view;
    view.view = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
    // The view is portrait, so it is much narrower than it is high. At z = 0, 10 units away, it
    // reaches 10 * tan 30 = 5.77 up and down, but only 5.77 * 540 / 960 = 3.25 to either side. The
    // positions in the tests depend on this.
    view.projection = glm::perspective(glm::radians(60.0f), 540.0f / 960.0f, 0.1f, 100.0f);
    return view;
}

class RenderQueueTest : public ::testing::Test {
protected:
    // Asks for a material of its own for each copy, so copies that land in one batch do so because
    // they share a mesh. The returned renderer gives access to the node for later changes.
    MeshRenderer* Add(const std::string& name, const MeshPtr& mesh, const glm::vec3& at,
                      glm::vec4 color = glm::vec4(1)) {
        Node* node = Node::Create(name);
        node->SetLocalPosition(at);
        auto* renderer = node->AddComponent<MeshRenderer>(mesh, MakeMaterial(color));
        return renderer;
    }
    // Members are destroyed in reverse order: the queue, whose batches hold raw mesh pointers,
    // goes before the meshes, and the engine goes last.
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
    // The centre at 3.3 is outside the limit of 3.25, but the left side at 2.8 is inside, so
    // culling by the centre point alone would wrongly drop this box.
    Add("edge", box, {3.3f, 0, 0}); // half a box width past the edge of the view at z = 0 is still partly in
    // Straight ahead but 210 units from the camera, where the far plane is at 100.
    Add("beyond far plane", box, {0, 0, -200});
    queue.Build(FrontView());
    // Candidates are counted before culling, so the visible and culled copies add up to them.
    EXPECT_EQ(queue.Stats().candidates, 5u);
    EXPECT_EQ(queue.Stats().visible, 2u);
    EXPECT_EQ(queue.Stats().culled, 3u);
}

TEST_F(RenderQueueTest, InactiveDisabledAndInvisibleRenderersAreSkipped) {
    Add("shown", box, {0, 0, 0});
    Add("inactive", box, {0, 0, 0})->GetNode()->SetActive(false);
    Add("disabled", box, {0, 0, 0})->SetEnabled(false);
    // With an alpha of 0 the copy would leave no trace on screen, so it must not cost an instance.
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
    // The two boxes differ in colour, yet share a batch, because colour is stored per instance.
    EXPECT_EQ(queue.Batches()[0].instanceCount, 2u);
    EXPECT_EQ(queue.Batches()[1].mesh, ball.get());
    // Both boxes lie at z = 0, so depth can't order them; b1 was created first and stays first.
    EXPECT_EQ(queue.Instances()[0].color, b1->EffectiveColor());
    EXPECT_EQ(queue.Instances()[1].color, b2->EffectiveColor());

    // Disabling and re-enabling reorders the live list but not the draw order.
    b1->SetEnabled(false);
    b1->SetEnabled(true);
    // A new queue has no earlier build of its own to lean on, so an equal result shows that the
    // order comes from the scene.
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
    // The material is opaque and the fade is set on the renderer, so the queue has to judge
    // transparency by the effective colour.
    MeshRenderer* faded = Add("fading", ball, {0, 0, 2});
    faded->SetColor({1, 1, 1, 0.3f});
    queue.Build(FrontView());
    // One opaque batch and three transparent ones. The two glass boxes share a mesh, but the ball
    // lies between them in depth, so joining them would break the back to front order.
    ASSERT_EQ(queue.Batches().size(), 4u);
    EXPECT_FALSE(queue.Batches()[0].transparent);
    // Column 3 of the model matrix is the translation, so this yields the world z of the batch's
    // first copy.
    const auto z = [&](size_t batch) {
        return queue.Instances()[queue.Batches()[batch].firstInstance].model[3].z;
    };
    EXPECT_TRUE(queue.Batches()[1].transparent);
    // From the camera at z = 10 the transparent copies are 14, 8 and 6 units away, farthest first,
    // so that nearer ones blend over what is behind them.
    EXPECT_FLOAT_EQ(z(1), -4.0f);
    EXPECT_FLOAT_EQ(z(2), 2.0f);
    EXPECT_FLOAT_EQ(z(3), 4.0f);
}

TEST_F(RenderQueueTest, InstanceSetsAreCulledPerCopyAndFollowTheirNode) {
    Node* patch = Node::Create("grass");
    auto* set = patch->AddComponent<MeshInstances>(box, MakeMaterial({0, 1, 0, 1}));
    // The copies stand at x = 0, 10, 20 and so on up to 90. With 3.25 visible to either side at
    // this depth, only the one at 0 is in view.
    for (int i = 0; i < 10; ++i)
        set->Instances().push_back(
            {glm::translate(glm::mat4(1), glm::vec3(static_cast<float>(i) * 10.0f, 0, 0)), glm::vec4(1)});
    queue.Build(FrontView());
    EXPECT_EQ(queue.Stats().candidates, 10u);
    EXPECT_EQ(queue.Stats().visible, 1u);
    patch->SetLocalPosition({-30, 0, 0}); // copies 2, 3 and 4 now sit at -10, 0 and 10
    queue.Build(FrontView());
    EXPECT_EQ(queue.Stats().visible, 1u);
    // The instance's matrix combines node and copy: copy 3 at 30 under a node at -30 ends at 0.
    EXPECT_FLOAT_EQ(queue.Instances()[0].model[3].x, 0.0f);
    // The copy's own colour is white, so the green seen here has to come from the material.
    EXPECT_EQ(queue.Instances()[0].color, glm::vec4(0, 1, 0, 1));
}

TEST_F(RenderQueueTest, ARendererDrawsItsFarMeshFromItsFarDistanceOn) {
    const MeshPtr coarse = primitives::Sphere(0.5f, 4, 2);
    // The camera stands at z = 10; the far mesh is drawn from 30 away.
    const struct {
        float z;
        bool far;
    } cases[] = {{0.0f, false}, {-19.9f, false}, {-20.0f, true}, {-60.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        MeshRenderer* renderer = Add("tree", ball, {0, 0, c.z});
        renderer->SetFarMesh(coarse, 30.0f);
        queue.Build(FrontView());
        ASSERT_EQ(queue.Batches().size(), 1u);
        EXPECT_EQ(queue.Batches()[0].mesh, c.far ? coarse.get() : ball.get());
        EXPECT_EQ(queue.Stats().triangles, (c.far ? coarse : ball)->TriangleCount());
        // Without this the next case would find two renderers and the check for a single batch
        // would fail.
        renderer->GetNode()->DestroyImmediate();
    }
}

TEST_F(RenderQueueTest, NullRendererCountsWhatAWindowWouldDraw) {
    Add("a", box, {0, 0, 0});
    Add("b", box, {1, 0, 0});
    queue.Build(FrontView());
    NullRenderer renderer;
    ASSERT_TRUE(renderer.Init());
    renderer.BeginFrame(540, 960, glm::vec4(0));
    renderer.DrawScene(queue, FrontView(), RenderSettings{});
    // Two copies of one mesh go out as one instanced draw, and 2 * 12 box triangles make the 24
    // below.
    EXPECT_EQ(renderer.Stats().drawCalls, 1u);
    EXPECT_EQ(renderer.Stats().instances, 2u);
    EXPECT_EQ(renderer.Stats().triangles, 24u);
    int w = 1, h = 1;
    std::vector<uint8_t> pixels;
    EXPECT_FALSE(renderer.ReadPixels(w, h, pixels));
}

// Each build mends the last build's order instead of sorting from scratch; whatever happens between
// frames, the result must be exactly what a full sort gives.
TEST_F(RenderQueueTest, TheKeptOrderIsAlwaysTheFullSortsOrder) {
    std::vector<MeshRenderer*> copies;
    // Every third copy is a ball, which makes 8 balls and 16 boxes, and the depths repeat after
    // five. Creation order therefore mixes the meshes, and many copies tie in depth.
    for (int i = 0; i < 24; ++i)
        copies.push_back(Add("copy", i % 3 ? box : ball,
                             {float(i % 6) - 2.5f, float(i / 6) - 1.5f, -float(i % 5) * 2.0f}));
    Node* patch = Node::Create("grass");
    auto* set = patch->AddComponent<MeshInstances>(box, MakeMaterial(glm::vec4(1)));
    for (int i = 0; i < 6; ++i)
        set->Instances().push_back(
            {glm::translate(glm::mat4(1), glm::vec3(float(i) - 3.0f, -2.0f, -float(i))), glm::vec4(1)});
    RenderView view = FrontView();

    struct Step {
        const char* what;
        std::function<void()> change;
        bool fromScratch = false; // most renderers' notes are not this queue's any more
    };
    // The steps build on one another, as the scene is not reset between them: the copies that one
    // step switches off by index are those the next step brings back. Reordering the steps changes
    // what they test.
    const std::vector<Step> steps = {
        {"nothing changes", [] {}},
        {"copies move past each other in depth",
         [&] {
             for (size_t i = 0; i < copies.size(); i += 2)
                 copies[i]->GetNode()->SetLocalPosition(copies[i]->GetNode()->LocalPosition() +
                                                        glm::vec3(0, 0, 3.5f));
         }},
        {"copies appear",
         [&] {
             for (int i = 0; i < 5; ++i)
                 copies.push_back(Add("new", i % 2 ? box : ball, {float(i) - 2.0f, 2.0f, -float(i)}));
         }},
        {"copies are destroyed, disabled and deactivated",
         [&] {
             copies[3]->GetNode()->DestroyImmediate();
             // The pointer has to go together with its renderer, since later steps reach into this
             // list by index.
             copies.erase(copies.begin() + 3);
             copies[5]->SetEnabled(false);
             copies[7]->GetNode()->SetActive(false);
         }},
        {"they come back, one turned transparent and one moved out of view",
         [&] {
             copies[5]->SetEnabled(true);
             copies[7]->GetNode()->SetActive(true);
             copies[9]->SetColor({1, 1, 1, 0.5f});
             copies[10]->SetColor({1, 1, 1, 0.4f});
             // Behind the camera at z = 10 for now. Once the camera moves to z = -15 and looks the
             // other way, this copy is 65 units ahead and comes back into view.
             copies[11]->GetNode()->SetLocalPosition({0, 0, 50});
         }},
        {"copies tie in depth",
         [&] {
             for (size_t i = 0; i < 6; ++i)
                 copies[i]->GetNode()->SetLocalPosition({float(i) - 2.5f, 0.0f, -1.0f});
         }},
        {"an instance set grows, shrinks and moves",
         [&] {
             set->Instances().push_back({glm::translate(glm::mat4(1), glm::vec3(0, -1, 1)), glm::vec4(1)});
             // Erasing the second copy moves the later ones down by one, so a place remembered by
             // position in the set now belongs to a different copy.
             set->Instances().erase(set->Instances().begin() + 1);
             patch->SetLocalPosition({0.5f, 0, 2.0f});
         }},
        {"the camera cuts to the other side",
         [&] { view.view = glm::lookAt(glm::vec3(0, 0, -15), glm::vec3(0), glm::vec3(0, 1, 0)); }},
        {"another queue builds in between",
         [&] {
             RenderQueue other;
             other.Build(FrontView());
         },
         true},
    };
    RenderQueue reference;
    // With this off the reference sorts in full and leaves the renderers' notes alone, so building
    // it after the queue in each step does not spoil the queue's next build.
    reference.SetKeepOrder(false);
    // Gives the first step an order to mend; otherwise nothing could be kept there and its check
    // would fail.
    queue.Build(view);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        queue.Build(view);
        reference.Build(view);
        // Makes sure the intended path ran. If the queue quietly sorted from scratch each time,
        // the comparisons below would pass without testing the mending.
        if (step.fromScratch)
            EXPECT_LT(queue.Stats().kept, queue.Stats().visible / 2);
        else
            EXPECT_GT(queue.Stats().kept, 0u);
        ASSERT_EQ(queue.Instances().size(), reference.Instances().size());
        for (size_t i = 0; i < reference.Instances().size(); ++i) {
            EXPECT_EQ(queue.Instances()[i].model, reference.Instances()[i].model) << "copy " << i;
            EXPECT_EQ(queue.Instances()[i].color, reference.Instances()[i].color) << "copy " << i;
        }
        ASSERT_EQ(queue.Batches().size(), reference.Batches().size());
        for (size_t i = 0; i < reference.Batches().size(); ++i) {
            EXPECT_EQ(queue.Batches()[i].mesh, reference.Batches()[i].mesh);
            EXPECT_EQ(queue.Batches()[i].instanceCount, reference.Batches()[i].instanceCount);
            EXPECT_EQ(queue.Batches()[i].transparent, reference.Batches()[i].transparent);
        }
    }
    // The last build started from nothing (another queue had taken the notes); the next one keeps
    // every copy's place, and the reference never reads them.
    queue.Build(view);
    EXPECT_EQ(queue.Stats().kept, queue.Stats().visible);
    // Kept equal to visible would also hold for an empty view, so a good number of copies must be
    // on screen.
    EXPECT_GT(queue.Stats().visible, 20u);
    EXPECT_EQ(reference.Stats().kept, 0u);
}
