// Taps: rays from a screen point through the camera pick the nearest accepted collider.

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TapDetector.h"
#include "engine/physics/TriggerListener.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

// Checks which collider a screen point picks, and when a press and release count as a tap. Each
// test starts from three boxes along the camera's centre ray, so what is hit depends on order,
// filter and collider state rather than on aim. Pick turns a raycast into a node name, which lets
// tests compare plain strings. GoogleTest builds a new fixture for each test, so boxes moved or
// disabled in one test do not affect the next.
class TapRaycastTest : public ::testing::Test {
protected:
    void SetUp() override {
        Node* cam = Node::Create("Camera");
        cam->SetLocalPosition({0.0f, 10.0f, -10.0f});
        // A 45 degree pitch drops one unit per unit forward, so the centre ray from (0, 10, -10)
        // passes through (0, 5, -5), (0, 2.5, -2.5) and the origin.
        cam->SetLocalEulerAngles({45.0f, 0.0f, 0.0f}); // looking down at the origin
        camera = cam->AddComponent<Camera>();
        camera->SetPixelSize(540, 960);
        // Three machines in a row on the line of sight, nearest first.
        near = MakeBox("Near", {0, 5, -5}, "Machine", 2);
        middle = MakeBox("Middle", {0, 2.5f, -2.5f}, "Platform", 3);
        far = MakeBox("Far", {0, 0, 0}, "Machine", 3);
    }
    BoxCollider* MakeBox(const char* name, const glm::vec3& at, const char* tag, int layer) {
        Node* n = Node::Create(name);
        n->SetLocalPosition(at);
        n->SetTag(tag);
        n->SetLayer(layer);
        return n->AddComponent<BoxCollider>();
    }
    // The default point is half of the 540 x 960 view, the centre ray. A miss gives "none", which
    // no box is named.
    std::string Pick(const RaycastFilter& filter, glm::vec2 screen = {270, 480}) {
        RaycastHit hit;
        const Node* node =
            engine.Physics().RaycastFromScreen(*camera, screen, hit, filter) ? hit.GetNode() : nullptr;
        return node ? node->Name() : "none";
    }

    Engine engine;
    Camera* camera = nullptr;
    BoxCollider *near = nullptr, *middle = nullptr, *far = nullptr;
};

TEST_F(TapRaycastTest, NearestAcceptedColliderIsHit) {
    RaycastHit hit;
    ASSERT_TRUE(engine.Physics().RaycastFromScreen(*camera, {270, 480}, hit));
    EXPECT_EQ(hit.collider, near);
    // The ray starts on the near plane, so the camera-to-hit distance is the near distance more.
    EXPECT_NEAR(glm::distance(hit.point, camera->GetNode()->Position()), hit.distance + camera->NearClip(),
                1e-3f);
    // The hit lies on the box's surface, not at its centre, hence the wide tolerance.
    EXPECT_LT(glm::distance(hit.point, glm::vec3(0, 5, -5)), 1.5f);

    struct Case {
        const char* name;
        RaycastFilter filter;
        const char* expected;
    };
    RaycastFilter layer3;
    layer3.layerMask = 1u << 3;
    RaycastFilter machines;
    machines.tag = "Machine";
    // Layer and tag must both match: Near fails on the layer and Middle on the tag, which leaves
    // Far.
    RaycastFilter machinesOn3 = layer3;
    machinesOn3.tag = "Machine";
    RaycastFilter nothing;
    nothing.layerMask = 1u << 7;
    const Case cases[] = {
        {"any", {}, "Near"},
        {"layer 3", layer3, "Middle"},
        {"tag Machine", machines, "Near"},
        {"tag Machine on layer 3", machinesOn3, "Far"},
        {"no such layer", nothing, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pick(c.filter), c.expected) << c.name;
}

// The steps build on each other: each one takes the front box out, so the next in line must
// answer.
TEST_F(TapRaycastTest, DisabledInactiveAndTriggerCollidersAreSkippedWhenAsked) {
    near->SetEnabled(false);
    EXPECT_EQ(Pick({}), "Middle");
    middle->GetNode()->SetActive(false);
    EXPECT_EQ(Pick({}), "Far");
    far->SetIsTrigger(true);
    RaycastFilter solids;
    solids.hitTriggers = false;
    EXPECT_EQ(Pick(solids), "none");
    // The default filter accepts triggers, so Far is hit again.
    EXPECT_EQ(Pick({}), "Far");
}

TEST_F(TapRaycastTest, RaySeesWhereThingsAreNowNotAtTheLastStep) {
    engine.Frame(1.0 / 60.0);
    // No frame runs between the move and the pick, so a position kept from the last step would
    // still give Near.
    near->GetNode()->SetLocalPosition({50, 0, 0});
    EXPECT_EQ(Pick({}), "Middle");
}

TEST_F(TapRaycastTest, ScreenEdgesMissAndFarPlaneLimitsTheRay) {
    EXPECT_EQ(Pick({}, {5, 5}), "none");
    camera->SetClipPlanes(0.3f, 3.0f);
    // Near's centre is about 7.07 units from the camera, well beyond a far plane at 3.
    EXPECT_EQ(Pick({}), "none");
}

TEST_F(TapRaycastTest, TapCompletesOnlyWhenReleasedOverTheSameCollider) {
    struct Tapped : Component, TapListener {
        int count = 0;
        void OnTap(Collider&) override { ++count; }
    };
    auto* listener = near->GetNode()->AddComponent<Tapped>();
    TapDetector taps;

    taps.PointerDown(*camera, {270, 480});
    // Press and release are matched by collider, not by pixel, so a slight drift still taps.
    EXPECT_EQ(taps.PointerUp(*camera, {272, 481}), near);
    EXPECT_EQ(listener->count, 1);

    taps.PointerDown(*camera, {270, 480});
    EXPECT_EQ(taps.PointerUp(*camera, {5, 5}), nullptr); // dragged off
    taps.PointerDown(*camera, {5, 5});
    EXPECT_EQ(taps.PointerUp(*camera, {270, 480}), nullptr); // dragged on
    // The release before this one used up its press, even though it completed no tap.
    EXPECT_EQ(taps.PointerUp(*camera, {270, 480}), nullptr); // no press at all
    EXPECT_EQ(listener->count, 1);

    // Only the Platform layer taps: the press goes through to Middle.
    TapDetector platformTaps(1u << 3);
    platformTaps.PointerDown(*camera, {270, 480});
    EXPECT_EQ(platformTaps.PointerUp(*camera, {270, 480}), middle);
    // The listener sits on Near's node, so a tap on Middle leaves its count at 1.
    EXPECT_EQ(listener->count, 1);
}

} // namespace
