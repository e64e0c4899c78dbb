// Camera projection: conventions of the screen and the round trip between world and screen.

#include "engine/scene/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Node.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// The engine member is built before SetUp and destroyed after TearDown, so the rig and camera
// pointers have a live scene behind them throughout a test. The camera sits on a child of the rig,
// which lets a test turn or scale the parent and see what reaches the projection.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size is static state, so a size set by one test would reach the next one
        // without this reset.
        Screen::Reset();
        rig = Node::Create("Rig");
        Node* n = Node::Create("Camera", rig);
        camera = n->AddComponent<Camera>();
    }
    void TearDown() override { Screen::Reset(); }

    // Takes away the part of v that runs along the ray and measures the rest, which needs a unit
    // direction. For a ray from the origin along +z and p = (3, 4, 10) the dot product is 10, the
    // rest is (3, 4, 0) and the result is 5.
    float DistanceToRay(const Ray& ray, const glm::vec3& p) {
        const glm::vec3 v = p - ray.origin;
        return glm::length(v - ray.direction * glm::dot(v, ray.direction));
    }

    Engine engine;
    Node* rig = nullptr;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, ScreenIsBottomLeftOriginWithWorldRightAndUpShowingRightAndUp) {
    // Looking down +z from the origin: +x is right, +y is up, pixels from the bottom-left corner.
    const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    // The z of a screen point is the distance ahead of the camera in world units, not a normalised
    // depth.
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 10}).x, 270.0f);
    EXPECT_GT(camera->WorldToScreenPoint({0, 1, 10}).y, 480.0f);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -10}).z, 0.0f); // behind

    // The top edge of the screen is at half the vertical field of view.
    const float top = 10.0f * std::tan(glm::radians(30.0f));
    // Half of the 60 degree view is 30 degrees, so at depth 10 the top edge is at 10 * tan(30°),
    // about 5.77.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, top, 10}).y, 960.0f, 1e-2f);

    // The screen centre's ray runs along the camera's forward axis.
    const Ray ray = camera->ScreenPointToRay({270, 480});
    EXPECT_NEAR(glm::dot(ray.direction, glm::vec3(0, 0, 1)), 1.0f, 1e-5f);
    // Rays start on the near plane, not at the camera's position.
    EXPECT_NEAR(ray.origin.z, camera->NearClip(), 1e-5f);
}

TEST_F(CameraTest, WorldScreenRoundTripForPosesAndProjections) {
    struct Case {
        const char* name;
        glm::vec3 rigAt, rigEuler, cameraAt, cameraEuler;
        bool ortho;
    };
    const Case cases[] = {
        {"plain", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, false},
        {"pitched down", {0, 12, -20}, {0, 0, 0}, {0, 0, 0}, {40, 0, 0}, false},
        {"on a turning rig", {5, 3, 7}, {0, 70, 0}, {0, 10, -8}, {35, -10, 5}, false},
        {"orthographic", {5, 3, 7}, {0, -30, 0}, {0, 10, -8}, {50, 0, 0}, true},
    };
    const glm::vec3 points[] = {{0, 0, 30}, {3, -2, 25}, {-7, 4, 40}, {10, 0, 12}};
    for (const Case& c : cases) {
        rig->SetLocalPosition(c.rigAt);
        rig->SetLocalEulerAngles(c.rigEuler);
        camera->GetNode()->SetLocalPosition(c.cameraAt);
        camera->GetNode()->SetLocalEulerAngles(c.cameraEuler);
        camera->SetOrthographic(c.ortho);
        camera->SetOrthographicSize(20.0f);
        for (const glm::vec3& local : points) {
            // Points placed in front of the camera, in its own frame.
            const glm::vec3 world = camera->GetNode()->TransformPoint(local);
            const glm::vec3 screen = camera->WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, local.z, 1e-3f) << c.name;
            const glm::vec3 back = camera->ScreenToWorldPoint(screen);
            EXPECT_LT(glm::distance(back, world), 1e-3f) << c.name;
            const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
            EXPECT_LT(DistanceToRay(ray, world), 1e-3f) << c.name;
            // DistanceToRay measures to an endless line and would accept a point behind the
            // origin, so the side is checked separately.
            EXPECT_GT(glm::dot(world - ray.origin, ray.direction), 0.0f) << c.name;
            // The renderer's matrices agree with the conversions.
            const glm::vec4 clip = camera->ViewProjectionMatrix() * glm::vec4(world, 1.0f);
            // Normalised -1..1 becomes 0..540 pixels across: 0 gives 270 and 1 gives 540.
            EXPECT_NEAR((clip.x / clip.w + 1.0f) * 270.0f, screen.x, 1e-2f) << c.name;
            EXPECT_NEAR((clip.y / clip.w + 1.0f) * 480.0f, screen.y, 1e-2f) << c.name;
            // The points lie 12 to 40 units ahead, well between the default planes at 0.3 and
            // 1000, so depth stays strictly inside -1..1.
            EXPECT_GT(clip.z / clip.w, -1.0f) << c.name;
            EXPECT_LT(clip.z / clip.w, 1.0f) << c.name;
        }
    }
}

TEST_F(CameraTest, ViewportFollowsTheScreenUnlessSetAndScaleDoesNotSquashTheView) {
    EXPECT_EQ(camera->PixelWidth(), Screen::DEFAULT_WIDTH);
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(camera->PixelWidth(), 1080);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 5}).x, 540.0f, 1e-3f);
    Screen::SetSize(0, 0); // a minimised window: the last size stays
    EXPECT_EQ(Screen::Height(), 1920);
    // A size set on the camera wins over the screen's until it is cleared.
    camera->SetPixelSize(100, 200);
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5f);
    camera->ClearPixelSize();
    EXPECT_EQ(camera->PixelHeight(), 1920);

    const glm::vec3 before = camera->WorldToScreenPoint({1, 2, 9});
    // An uneven scale on the parent must not enter the view matrix, or the picture would stretch.
    rig->SetLocalScale({3.0f, 0.5f, 2.0f});
    const glm::vec3 after = camera->WorldToScreenPoint({1, 2, 9});
    EXPECT_LT(glm::distance(before, after), 1e-3f);
}

TEST_F(CameraTest, BadSettingsAreRefused) {
    LogCapture logs;
    // Far before near, then a near plane at zero: each call logs one error and leaves both old
    // values in place.
    camera->SetClipPlanes(5.0f, 1.0f);
    camera->SetClipPlanes(0.0f, 10.0f);
    EXPECT_FLOAT_EQ(camera->NearClip(), 0.3f);
    EXPECT_FLOAT_EQ(camera->FarClip(), 1000.0f);
    EXPECT_EQ(logs.Count(LogLevel::Error, "clip planes"), 2u);
    // Unlike the clip planes, the angle is clamped and not refused.
    camera->SetFieldOfView(500.0f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 179.0f);
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCamera) {
    // With no tagged camera, an enabled untagged one is the fallback.
    EXPECT_EQ(Camera::Main(), camera);
    Node* other = Node::Create("Main");
    other->SetTag("MainCamera");
    auto* main = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), camera);
    camera->GetNode()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

} // namespace
