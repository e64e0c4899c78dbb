#include "OffscreenGl.h"
#include "engine/core/Engine.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GlRenderer.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;
using testing_support::OffscreenGl;

namespace {

constexpr int WIDTH = 270;
constexpr int HEIGHT = 480;

// The UI buffers are uploaded again only when what the UI draws changed; every kind of change a
// player sees (a tween's colour, a new text, a hidden panel, a scrolled row) must still show.
class UiUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.Ok()) << context.Error();
        testing_support::ResetDrawingState(WIDTH, HEIGHT);
        frame.Settings().clearColor = {0, 0, 1, 1};
        Node* root = Node::Create("Canvas");
        root->AddComponent<Canvas>();
        panel = Node::Create("panel", root);
        auto* rt = panel->AddComponent<RectTransform>();
        rt->SetSizeDelta({200, 200});
        panelImage = panel->AddComponent<Image>();
        panelImage->SetColor({1, 0, 0, 1});
        Node* labelNode = Node::Create("label", root);
        auto* labelRect = labelNode->AddComponent<RectTransform>();
        labelRect->SetSizeDelta({700, 120});
        labelRect->SetAnchoredPosition({0, 450});
        label = labelNode->AddComponent<Text>();
        label->SetFontSize(90);
        label->SetColor({1, 1, 1, 1});
        label->SetAlignment(TextAnchor::MiddleCenter);
        label->SetText("1");
    }
    void Draw() {
        engine.Frame(1.0 / 60.0);
        ASSERT_TRUE(frame.Draw(WIDTH, HEIGHT));
        int w = 0, h = 0;
        ASSERT_TRUE(renderer.ReadPixels(w, h, pixels));
    }
    // Pixel at a screen point counted from the top-left.
    glm::ivec3 At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Text pixels (anything but the clear colour) in the label's band near the top.
    size_t TextPixels() const {
        size_t count = 0;
        for (int y = 40; y < 100; ++y)
            for (int x = 0; x < WIDTH; ++x)
                count += At(x, y) != glm::ivec3(0, 0, 255);
        return count;
    }

    OffscreenGl context{WIDTH, HEIGHT};
    Engine engine;
    GlRenderer renderer;
    FrameRenderer frame{renderer};
    Node* panel = nullptr;
    Image* panelImage = nullptr;
    Text* label = nullptr;
    std::vector<uint8_t> pixels;
};

} // namespace

TEST_F(UiUploadTest, UnchangedFramesReuseTheUploadAndEveryChangeShows) {
    const glm::ivec3 blue(0, 0, 255), red(255, 0, 0), green(0, 255, 0);
    const int cx = WIDTH / 2, cy = HEIGHT / 2;
    Draw();
    ASSERT_EQ(At(cx, cy), red);
    const size_t oneDigit = TextPixels();
    ASSERT_GT(oneDigit, 0u);
    EXPECT_EQ(renderer.Stats().uiUploads, 1u);

    struct Change {
        const char* what;
        std::function<void()> apply;
        std::function<void()> check;
    };
    const std::vector<Change> changes = {
        {"a tween turns the panel green",
         [&] {
             panelImage->SetColor({0, 1, 0, 1});
         },
         [&] { EXPECT_EQ(At(cx, cy), green); }},
        {"the label gets a longer text", [&] { label->SetText("8888"); },
         [&] { EXPECT_GT(TextPixels(), oneDigit * 2); }},
        {"the panel is hidden", [&] { panel->SetActive(false); }, [&] { EXPECT_EQ(At(cx, cy), blue); }},
        {"the panel comes back scrolled down",
         [&] {
             panel->SetActive(true);
             panel->GetComponent<RectTransform>()->SetAnchoredPosition({0, -400});
         },
         [&] {
             EXPECT_EQ(At(cx, cy), blue);
             EXPECT_EQ(At(cx, cy + 144), green); // 400 canvas units at 0.36 pixels each
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const uint64_t before = renderer.Stats().uiUploads;
        change.apply();
        Draw();
        change.check();
        EXPECT_EQ(renderer.Stats().uiUploads, before + 1);
        // Nothing changes in the next frames: the same picture from the buffers already there.
        const uint64_t generation = frame.UiList().Generation();
        Draw();
        Draw();
        change.check();
        EXPECT_EQ(renderer.Stats().uiUploads, before + 1);
        EXPECT_EQ(frame.UiList().Generation(), generation);
    }
}

// A list drawn without taking it in (a build drawn directly) is always uploaded, and the list the
// frame keeps is uploaded again after it, since the buffers no longer hold it.
TEST_F(UiUploadTest, AnotherListInBetweenIsUploadedAndTheKeptOneAgainAfterIt) {
    Draw();
    UiDrawList direct;
    direct.SetGlyphPage(&Font::Shared().Page());
    const std::array<glm::vec2, 4> corners = {glm::vec2(0, 0), glm::vec2(10, 0), glm::vec2(10, 10),
                                              glm::vec2(0, 10)};
    direct.AddQuad(corners, corners, {0, 1, 0, 1}, UiFill::Solid, nullptr);
    renderer.BeginFrame(WIDTH, HEIGHT, {0, 0, 1, 1});
    renderer.DrawUi(direct);
    renderer.DrawUi(direct);
    EXPECT_EQ(renderer.Stats().uiUploads, 3u);
    Draw();
    EXPECT_EQ(renderer.Stats().uiUploads, 4u);
    EXPECT_EQ(At(WIDTH / 2, HEIGHT / 2), glm::ivec3(255, 0, 0));
}
