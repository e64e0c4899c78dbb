/*
 * Renders the gallery off screen and judges it by the pixels read back, then checks that input
 * reaches its button. SetUp needs a working GL context and a complete gallery before anything is
 * drawn. Each Draw runs one engine frame, renders it and overwrites the pixel buffer that the
 * colour helpers read, so a test that compares two frames has to copy the first.
 */
#include "../render/OffscreenGl.h"
#include "Gallery.h"
#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Font.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"

#include <cstdlib>
#include <set>

using namespace engine;
using namespace ui_test;

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

class GalleryScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.Ok()) << context.Error();
        testing_support::ResetDrawingState(WIDTH, HEIGHT);
        Input::Install(engine);
        EventSystem::Install(engine);
        // Captures from before the build, so warnings raised while the template loads are counted.
        LogCapture log;
        gallery = BuildGallery("gallery/Gallery.json", WIDTH, HEIGHT);
        ASSERT_TRUE(gallery.ok) << gallery.error;
        // A misspelt field only warns and the control quietly loses its look, so the gallery must load clean.
        EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0u);
        EXPECT_EQ(log.Count(LogLevel::Error, ""), 0u);
        // The view is worked out anew whenever the renderer asks, so it follows the gallery's
        // camera.
        frame.SetViewProvider([this](int, int) { return std::optional<RenderView>(gallery.View()); });
    }
    void Draw() {
        engine.Frame(1.0 / 60.0);
        ASSERT_TRUE(frame.Draw(WIDTH, HEIGHT));
        int w = 0, h = 0;
        ASSERT_TRUE(renderer.ReadPixels(w, h, pixels));
    }
    // Pixel at a screen point (bottom-left origin).
    glm::ivec3 At(glm::vec2 p) const {
        // The buffer starts with the top row while screen points count from the bottom: y = 0
        // reads row 959 of 960.
        const int x = static_cast<int>(p.x), y = HEIGHT - 1 - static_cast<int>(p.y);
        const size_t i = (static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // An unknown name throws from at(), so a renamed template node fails the test at once.
    RectTransform* Rect(const std::string& name) {
        return gallery.nodes.at(name)->GetComponent<RectTransform>();
    }
    // Pixels inside a node's rectangle that differ between two frames.
    static size_t Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                          const std::array<glm::vec2, 4>& r) {
        size_t count = 0;
        for (int y = static_cast<int>(r[0].y); y < static_cast<int>(r[2].y); ++y)
            for (int x = static_cast<int>(r[0].x); x < static_cast<int>(r[2].x); ++x) {
                // The same flip as in At. Corner 0 is the bottom left and corner 2 the top right,
                // so the loops cover the rectangle only if it is not turned, and it must lie
                // within the screen.
                const size_t i = (static_cast<size_t>(HEIGHT - 1 - y) * WIDTH + static_cast<size_t>(x)) * 4;
                // The difference is summed over the three channels and must exceed 30: a shift of
                // 10 in each does not count, 11 in each does.
                if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) >
                    30)
                    ++count;
            }
        return count;
    }

    // Declared first, so it is built before the renderer and destroyed after it, and a GL context
    // is there for the renderer's whole life.
    testing_support::OffscreenGl context{WIDTH, HEIGHT};
    Engine engine;
    GlRenderer renderer;
    FrameRenderer frame{renderer};
    Gallery gallery;
    std::vector<uint8_t> pixels;
};

// The tolerance is on the sum of the channels: 8 off in each passes, 9 in each fails.
void ExpectColor(const glm::ivec3& got, const glm::ivec3& want, const char* what) {
    EXPECT_LE(std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b), 24)
        << what << ": got " << got.r << "," << got.g << "," << got.b;
}

} // namespace

TEST_F(GalleryScreenshotTest, DrawsEveryPrimitiveAndControl) {
    Draw();
    const char* dir = std::getenv("FF_TEST_TMP");
    // The picture goes to the folder named by the variable, or beside the built assets folder when
    // that is unset or empty.
    const std::filesystem::path file =
        (dir && *dir ? std::filesystem::path(dir)
                     : std::filesystem::path(FF_BUILD_ASSETS_DIR).parent_path()) /
        "gallery.png";
    EXPECT_TRUE(Screenshot::WritePng(file, WIDTH, HEIGHT, pixels));

    // Not blank: many colours, and the sky, the 3D scene and the panel all show.
    std::set<uint32_t> colours;
    // Samples every seventh pixel. The step is a multiple of the four bytes in a pixel, so each
    // sample starts at its red byte.
    for (size_t i = 0; i < pixels.size(); i += 4 * 7)
        colours.insert(static_cast<uint32_t>(pixels[i]) << 16 | static_cast<uint32_t>(pixels[i + 1]) << 8 |
                       pixels[i + 2]);
    EXPECT_GT(colours.size(), 200u);
    EXPECT_GE(frame.Queue().Stats().visible, 7u);

    // The checker sprite shows its four known colours in the quarters of its rectangle.
    const auto c = Rect("Checker")->ScreenCorners();
    // With y growing upwards, 0.25 and 0.75 of the size land in the middle of each quarter, well
    // away from the edges where colours blend.
    const glm::vec2 lo = c[0], size = c[2] - c[0];
    ExpectColor(At(lo + size * glm::vec2(0.25f, 0.75f)), {230, 40, 40}, "top-left");
    ExpectColor(At(lo + size * glm::vec2(0.75f, 0.75f)), {40, 200, 60}, "top-right");
    ExpectColor(At(lo + size * glm::vec2(0.25f, 0.25f)), {40, 80, 230}, "bottom-left");
    ExpectColor(At(lo + size * glm::vec2(0.75f, 0.25f)), {240, 220, 40}, "bottom-right");

    // The progress bar's fill covers its first 60 %.
    const auto bar = Rect("Fill")->ScreenCorners();
    // Samples on either side of the 60 % mark, at 30 % and 90 % of the width and half the height.
    ExpectColor(At({bar[0].x + (bar[2].x - bar[0].x) * 0.3f, (bar[0].y + bar[2].y) / 2}), {77, 204, 77},
                "filled part");
    ExpectColor(At({bar[0].x + (bar[2].x - bar[0].x) * 0.9f, (bar[0].y + bar[2].y) / 2}), {77, 77, 77},
                "empty part");

    // The English and the Chinese text both drew pixels, from their own faces and no boxes.
    const std::vector<uint8_t> withText = pixels;
    // Hiding the two texts and drawing again leaves everything else in place, so pixels that
    // change inside their rectangles were drawn by the text.
    for (const char* name : {"English", "Chinese"}) {
        auto* text = gallery.nodes.at(name)->GetComponent<Text>();
        ASSERT_NE(text, nullptr);
        text->SetAlpha(0.0f);
    }
    Draw();
    EXPECT_GT(Changed(withText, pixels, Rect("English")->ScreenCorners()), 150u);
    EXPECT_GT(Changed(withText, pixels, Rect("Chinese")->ScreenCorners()), 150u);
    // A character that no face covers would come back as a box, which still draws pixels, so the
    // count above could not reveal it.
    for (uint32_t codepoint : DecodeUtf8("收集现金木材")) {
        EXPECT_EQ(Font::Shared().FaceOf(codepoint), 1);
        EXPECT_FALSE(Font::Shared().Glyph(codepoint, 26).box);
    }

    // Only a screenful of the thousand rows exist.
    auto* list = gallery.nodes.at("List")->GetComponent<ScrollList>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ItemCount(), 1000);
    EXPECT_LE(list->RowNodeCount(), 4u);
}

TEST_F(GalleryScreenshotTest, AnInjectedTapFiresTheButtonOnce) {
    Draw();
    const glm::vec2 center = Rect("Button")->ScreenCenter();
    // The tap is only queued here; the next frame handles it.
    Input::InjectTap(center);
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(*gallery.clicks, 1);
    // A frame without new input, in which a click wrongly repeated from the first tap would show
    // in the count.
    engine.Frame(1.0 / 60.0);
    Input::InjectTap(Rect("Group")->ScreenCenter()); // not a button
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(*gallery.clicks, 1);
}
