/*
 * Checks when meshes and textures go to the GPU by comparing the renderer's upload counters before
 * and after loading and drawing. FrameRenderer::AfterLoad uploads what the scene holds, but only
 * once SetLoadTarget has named a frame renderer to do it. Draw then renders through that same
 * frame renderer and reads the picture back, so the pixels prove that the uploaded data is really
 * used. The load target is static and outlasts a test, so the fixture clears it at the end.
 */
#include "OffscreenGl.h"
#include "engine/core/Engine.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace engine;
using testing_support::OffscreenGl;

namespace {

constexpr int WIDTH = 270;
constexpr int HEIGHT = 480;

// What a scene loads goes to the GPU when the loading says so, and its first frame uploads nothing.
class LoadUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.Ok()) << context.Error();
        // Fonts and the sprite atlas are global; glyphs or sprites kept from an earlier test would
        // upset the texture counts.
        testing_support::ResetDrawingState(WIDTH, HEIGHT);
        view.view = glm::lookAt(glm::vec3(0, 0, 10), glm::vec3(0), glm::vec3(0, 1, 0));
        view.projection = glm::perspective(glm::radians(60.0f), float(WIDTH) / float(HEIGHT), 0.1f, 100.0f);
        // Supplies the view directly, so the scene needs no camera. It is copied at each call, and
        // the size passed in is ignored because the projection is fixed to WIDTH and HEIGHT.
        frame.SetViewProvider([this](int, int) { return std::optional<RenderView>(view); });
        RenderSettings& settings = frame.Settings();
        settings.clearColor = {0, 0, 1, 1};
        settings.lightDirection = {0, 0, -1}; // straight into the screen: front faces fully lit
        settings.lightColor = glm::vec3(0.5f);
        settings.ambientColor = glm::vec3(0.5f);
        settings.fogStart = 1000.0f;
        settings.fogEnd = 2000.0f;
    }
    // The target points at this fixture's frame member, so it must be cleared before that member
    // is destroyed, or a later AfterLoad would use a dangling pointer.
    void TearDown() override { FrameRenderer::SetLoadTarget(nullptr); }

    MeshRenderer* Add(const MeshPtr& mesh, const glm::vec3& at, const glm::vec4& color) {
        Node* node = Node::Create("n");
        node->SetLocalPosition(at);
        return node->AddComponent<MeshRenderer>(mesh, MakeMaterial(color));
    }
    void Draw() {
        ASSERT_TRUE(frame.Draw(WIDTH, HEIGHT));
        int w = 0, h = 0;
        ASSERT_TRUE(renderer.ReadPixels(w, h, pixels));
    }
    // Pixel counted from the top-left.
    glm::ivec3 At(int x, int y) const {
        // Rows are stored from the top, four bytes per pixel: At(10, 10) starts at byte (10 × 270
        // + 10) × 4 = 10840.
        const size_t i = (static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    // The order matters: the context must exist before the renderer, and the renderer before the
    // frame that refers to it. They are destroyed the other way round.
    OffscreenGl context{WIDTH, HEIGHT};
    Engine engine;
    GlRenderer renderer;
    FrameRenderer frame{renderer};
    RenderView view;
    std::vector<uint8_t> pixels;
};

void ExpectNear(const glm::ivec3& got, const glm::ivec3& want) {
    EXPECT_NEAR(got.r, want.r, 3) << "red";
    EXPECT_NEAR(got.g, want.g, 3) << "green";
    EXPECT_NEAR(got.b, want.b, 3) << "blue";
}

} // namespace

TEST_F(LoadUploadTest, LoadingUploadsTheSceneSoItsFirstFrameUploadsNothing) {
    const MeshPtr box = primitives::Box({2, 2, 2});
    Add(box, {0, 0, 0}, {1, 0, 0, 1});
    // The same mesh in a second node must not count as a second upload.
    Add(box, {0, 3, 0}, {1, 0, 0, 1});
    Add(primitives::Sphere(0.5f), {2, -3, 0}, {1, 1, 1, 1});
    Node* patch = Node::Create("pebbles");
    // This mesh hangs on a MeshInstances component rather than a MeshRenderer, so loading has to
    // look at both kinds.
    auto* pebbles =
        patch->AddComponent<MeshInstances>(primitives::Box({0.3f, 0.3f, 0.3f}), MakeMaterial({1, 1, 1, 1}));
    pebbles->Instances().push_back({glm::translate(glm::mat4(1), glm::vec3(-2, -3, 0)), glm::vec4(1)});
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Node* badge = Node::Create("badge", canvas);
    auto* rect = badge->AddComponent<RectTransform>();
    // Anchors and pivot are both the top-left corner, so the badge covers the pixel at (10, 10)
    // that is checked later.
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetPivot({0, 1});
    rect->SetSizeDelta({150, 150});
    const std::vector<uint8_t> green(16 * 16 * 4, 255);
    std::vector<uint8_t> rgba = green;
    // Clearing red and blue in each white pixel leaves opaque green.
    for (size_t i = 0; i < rgba.size(); i += 4)
        rgba[i] = rgba[i + 2] = 0;
    badge->AddComponent<Image>()->SetSprite(SpriteAtlas::FromPixels("test", "green", 16, 16, rgba));

    // Without a target (a headless run) loading uploads nothing and initialises no renderer.
    FrameRenderer::AfterLoad();
    EXPECT_EQ(renderer.Stats().meshUploads, 0u);

    FrameRenderer::SetLoadTarget(&frame);
    FrameRenderer::AfterLoad();
    EXPECT_EQ(renderer.Stats().meshUploads, 3u); // the box once, the sphere, the pebble
    EXPECT_EQ(renderer.Stats().textureUploads, SpriteAtlas::PageCount() + 1); // and the glyph page
    // A copy, not a reference, so the later checks compare against the counts at this moment.
    const RendererStats loaded = renderer.Stats();
    FrameRenderer::AfterLoad(); // what is there already is not uploaded again
    EXPECT_EQ(renderer.Stats().meshUploads, loaded.meshUploads);

    Draw();
    EXPECT_EQ(renderer.Stats().meshUploads, loaded.meshUploads);
    EXPECT_EQ(renderer.Stats().textureUploads, loaded.textureUploads);
    // The red box and the green badge are both visible, so the unchanged counters do not come from
    // a frame that drew nothing.
    ExpectNear(At(WIDTH / 2, HEIGHT / 2), {255, 0, 0});
    ExpectNear(At(10, 10), {0, 255, 0});

    // What appears after the loading, unseen by it, is uploaded by the frame that first draws it.
    Add(primitives::Box({1, 1, 1}), {0, 0, 3}, {1, 1, 0, 1});
    Draw();
    // Exactly one more: the new box alone is uploaded. It stands nearer to the eye than the red
    // one, so the centre turns yellow.
    EXPECT_EQ(renderer.Stats().meshUploads, loaded.meshUploads + 1);
    ExpectNear(At(WIDTH / 2, HEIGHT / 2), {255, 255, 0});
}
