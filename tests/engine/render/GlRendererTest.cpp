/*
 * Draws small scenes into an offscreen GL context and checks single pixels and draw counts, once
 * on desktop GL and once on GL ES. A test adds meshes with Add, lets Frame queue and draw them and
 * read the picture back into pixels, then looks up colours with Pixel at the spot where ScreenOf
 * projects a world point. Pixel is only meaningful after Frame, and ScreenOf uses the current
 * view, so the view must stay as it was when the frame was drawn.
 */
#include "engine/render/GlRenderer.h"
#include "OffscreenGl.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace engine;
using testing_support::OffscreenGl;

namespace {

constexpr int WIDTH = 270;
constexpr int HEIGHT = 480;

class GlRendererTest : public ::testing::TestWithParam<OffscreenGl::Api> {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.Ok()) << context.Error();
        ASSERT_TRUE(renderer.Init());
        view.view = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
        view.projection = glm::perspective(glm::radians(60.0f), float(WIDTH) / float(HEIGHT), 0.1f, 100.0f);
        settings.lightDirection = {0, 0, -1}; // straight into the screen: front faces fully lit
        // Light and ambient add up to 1.0, so a face square to the light shows exactly its
        // material's colour.
        settings.lightColor = glm::vec3(0.5f);
        settings.ambientColor = glm::vec3(0.5f);
        // Fog starts far beyond the far plane at 100, so it touches nothing unless a test moves it
        // nearer.
        settings.fogStart = 1000.0f;
        settings.fogEnd = 2000.0f;
    }
    MeshRenderer* Add(const MeshPtr& mesh, const glm::vec3& at, const glm::vec4& color) {
        Node* node = Node::Create("n");
        node->SetLocalPosition(at);
        return node->AddComponent<MeshRenderer>(mesh, MakeMaterial(color));
    }
    // Pixel (top row first) where a world point lands.
    glm::ivec2 ScreenOf(const glm::vec3& world) const {
        // Dividing by w gives -1 to 1 on both axes, and y is flipped because rows count downwards.
        // The origin lands at (135, 240). The point must lie inside the view, or Pixel would index
        // outside the picture.
        const glm::vec4 clip = view.ViewProjection() * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x * 0.5f + 0.5f) * WIDTH),
                static_cast<int>((0.5f - ndc.y * 0.5f) * HEIGHT)};
    }
    // The result is left in pixels for Pixel to read; the returned vector does not hold it.
    glm::ivec4 Frame(const glm::vec4& clear = {0, 0, 1, 1}) {
        RenderQueue queue;
        queue.Build(view);
        renderer.BeginFrame(WIDTH, HEIGHT, clear);
        renderer.DrawScene(queue, view, settings);
        int w = 0, h = 0;
        EXPECT_TRUE(renderer.ReadPixels(w, h, pixels));
        EXPECT_EQ(w, WIDTH);
        EXPECT_EQ(h, HEIGHT);
        return {};
    }
    glm::ivec4 Pixel(glm::ivec2 at) const {
        const size_t i = (static_cast<size_t>(at.y) * WIDTH + static_cast<size_t>(at.x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }

    // Comes first so that the context is made before the renderer and outlives it; the test
    // parameter picks the API.
    OffscreenGl context{WIDTH, HEIGHT, GetParam()};
    Engine engine;
    GlRenderer renderer;
    RenderView view;
    RenderSettings settings;
    std::vector<uint8_t> pixels;
};

// Alpha is left out of the comparison, and the tolerance absorbs rounding in the colours.
void ExpectNear(const glm::ivec4& got, const glm::ivec3& want, int tolerance = 3) {
    EXPECT_NEAR(got.r, want.r, tolerance) << "red";
    EXPECT_NEAR(got.g, want.g, tolerance) << "green";
    EXPECT_NEAR(got.b, want.b, tolerance) << "blue";
}

} // namespace

TEST_P(GlRendererTest, DrawsALitMeshWhereItStandsOverTheClearColour) {
    Add(primitives::Box({2, 2, 2}), {0, 0, 0}, {1, 0, 0, 1});
    Frame();
    ExpectNear(Pixel(ScreenOf({0, 0, 1})), {255, 0, 0}); // ambient 0.5 + light 0.5 facing the light
    ExpectNear(Pixel({2, 2}), {0, 0, 255});
    EXPECT_EQ(renderer.Stats().drawCalls, 1u);
}

TEST_P(GlRendererTest, InstancedCopiesEachKeepTheirPlaceAndColour) {
    const MeshPtr box = primitives::Box({1, 1, 1});
    Add(box, {-2, 0, 0}, {1, 0, 0, 1});
    Add(box, {0, 0, 0}, {0, 1, 0, 1});
    // SetColor has to win over the white of the material, so this box is expected at 128 grey.
    Add(box, {2, 0, 0}, {1, 1, 1, 1})->SetColor({0.5f, 0.5f, 0.5f, 1});
    Frame();
    // The three boxes share one mesh, so they go out in a single draw call although each has its
    // own material.
    EXPECT_EQ(renderer.Stats().drawCalls, 1u);
    EXPECT_EQ(renderer.Stats().instances, 3u);
    ExpectNear(Pixel(ScreenOf({-2, 0, 0.5f})), {255, 0, 0});
    ExpectNear(Pixel(ScreenOf({0, 0, 0.5f})), {0, 255, 0});
    ExpectNear(Pixel(ScreenOf({2, 0, 0.5f})), {128, 128, 128});
}

TEST_P(GlRendererTest, TransparentMeshesBlendOverOpaqueOnesWhateverTheCreationOrder) {
    Add(primitives::Box({1, 1, 1}), {0, 0, 3}, {1, 0, 0, 0.5f}); // created first, in front
    Add(primitives::Box({4, 4, 1}), {0, 0, 0}, {1, 1, 1, 1});
    Frame();
    // Half red over white gives (1, 0.5, 0.5). Blended before the white box was there, the red
    // would have mixed with the blue clear colour instead.
    ExpectNear(Pixel(ScreenOf({0, 0, 3.5f})), {255, 128, 128});
    // This point is beyond the small box's edge at 0.5 but within the large one's at 2, so the
    // white shows unblended.
    ExpectNear(Pixel(ScreenOf({1.5f, 1.5f, 0.5f})), {255, 255, 255});
}

TEST_P(GlRendererTest, FogHidesDistantMeshes) {
    // The front face is 9 units from the eye, past the fog's end at 5, so nothing of its red is
    // left.
    settings.fogStart = 1.0f;
    settings.fogEnd = 5.0f;
    settings.fogColor = {0, 1, 0};
    Add(primitives::Box({2, 2, 2}), {0, 0, 0}, {1, 0, 0, 1});
    Frame();
    ExpectNear(Pixel(ScreenOf({0, 0, 1})), {0, 255, 0});
}

TEST_P(GlRendererTest, ASceneCameraSeesTheFacesTurnedTowardsIt) {
    // The scene's cameras are left-handed: with the wrong faces culled, the far, unlit inside of
    // the box would show instead.
    Add(primitives::Box({2, 2, 2}), {0, 0, 0}, {1, 0, 0, 1});
    Node* eye = Node::Create("eye");
    auto* camera = eye->AddComponent<Camera>();
    camera->SetPixelSize(WIDTH, HEIGHT);
    struct Case {
        const char* name;
        glm::vec3 position, rotation, face;
    };
    // The box reaches 1 unit from the origin, so face serves both as the centre of the side looked
    // at and as its outward normal. Looking straight down, for instance, the eye is at y = 10 and
    // the point checked is (0, 1, 0).
    for (const Case& c : {Case{"along +z", {0, 0, -10}, {0, 0, 0}, {0, 0, -1}},
                          Case{"straight down", {0, 10, 0}, {90, 0, 0}, {0, 1, 0}},
                          Case{"along -x", {10, 0, 0}, {0, -90, 0}, {1, 0, 0}}}) {
        SCOPED_TRACE(c.name);
        eye->SetLocalPosition(c.position);
        eye->SetLocalEulerAngles(c.rotation);
        view.view = camera->ViewMatrix();
        view.projection = camera->ProjectionMatrix();
        // The light runs straight into the side being looked at. That gives full red, while a side
        // turned away from it gets only the ambient half.
        settings.lightDirection = -c.face;
        Frame();
        ExpectNear(Pixel(ScreenOf(c.face)), {255, 0, 0});
    }
}

// The lambda names the two runs Es and Desktop in place of numbers; GoogleTest needs these names
// to be unique.
INSTANTIATE_TEST_SUITE_P(Apis, GlRendererTest,
                         ::testing::Values(OffscreenGl::Api::Desktop, OffscreenGl::Api::Es),
                         [](const auto& p) { return p.param == OffscreenGl::Api::Es ? "Es" : "Desktop"; });
