// A busy factory filmed offscreen: all ten floors working with their workers, the line carrying
// wood and products, pops over the platform and the truck loading at the back. The picture is
// checked for the line and the machines where the templates put them.
#include "../assets/PropSupport.h"
#include "../engine/render/OffscreenGl.h"
#include "LineFixture.h"

#include "engine/render/FrameRenderer.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Camera.h"
#include "scene/FloorView.h"
#include "scene/FxEarnProxy.h"
#include "scene/TruckView.h"
#include "scene/WorkerProxy.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

using namespace scene_test;
using engine::Node;

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

class BusyFactoryShotTest : public LineTest {
protected:
    glm::vec2 ToScreen(const glm::vec3& world) const {
        const engine::Camera* camera = engine::Camera::Main();
        const glm::vec4 clip = camera->ProjectionMatrix() * camera->ViewMatrix() * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {(ndc.x + 1.0f) * 0.5f * WIDTH, (1.0f - (ndc.y + 1.0f) * 0.5f) * HEIGHT}; // from the top
    }
    glm::vec3 At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Pixels within `radius` of a screen point whose colour is within `tolerance` of `colour` after
    // the scene's light (each channel scaled by one factor between 0.35 and 1.3).
    size_t Showing(const glm::vec2& centre, int radius, const glm::vec3& colour) const {
        size_t count = 0;
        for (int y = static_cast<int>(centre.y) - radius; y <= static_cast<int>(centre.y) + radius; ++y)
            for (int x = static_cast<int>(centre.x) - radius; x <= static_cast<int>(centre.x) + radius; ++x) {
                if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT)
                    continue;
                const glm::vec3 p = At(x, y);
                glm::vec3 ratio;
                for (int c = 0; c < 3; ++c)
                    ratio[c] = (p[c] / 255.0f + 0.01f) / (colour[c] + 0.01f);
                const float lo = std::min({ratio.x, ratio.y, ratio.z}),
                            hi = std::max({ratio.x, ratio.y, ratio.z});
                if (lo > 0.35f && hi < 1.3f && hi - lo < 0.12f * hi + 0.04f)
                    ++count;
            }
        return count;
    }
    std::vector<uint8_t> pixels;
};

glm::vec3 Rgb(const char* hex) {
    return glm::vec3(props_test::Hex(hex));
}

TEST_F(BusyFactoryShotTest, TheLineTheMachinesTheWorkersAndTheLoadingTruck) {
    testing_support::OffscreenGl context{WIDTH, HEIGHT};
    ASSERT_TRUE(context.Ok()) << context.Error();
    BootWithFloors(10);
    Platform().RefreshHarvesterData(); // drive on
    engine::GlRenderer renderer;
    engine::FrameRenderer frame{renderer};
    frame.SetViewProvider(engine::FrameRenderer::MainCameraView);
    // Half a minute of work with extra wood on the line, then a collect: the picture is taken while
    // the truck loads.
    for (int i = 0; i < 60 * 30; ++i) {
        if (i % 30 == 0)
            Platform().ProductItem(i % 300 == 0);
        Frames(1);
    }
    View().CollectWood();
    TruckView& truck = *View().truckView;
    for (int i = 0; i < 60 * 10 && truck.State() != TruckState::CollectProduct; ++i)
        Frames(1);
    ASSERT_EQ(truck.State(), TruckState::CollectProduct);
    Frames(6);
    ASSERT_EQ(truck.State(), TruckState::CollectProduct);
    EXPECT_GE(Platform().inUseProductList.size(), 5u);
    EXPECT_FALSE(Platform().earnProxyList.empty());
    int working = 0;
    for (const auto& [id, floor] : Platform().floorViewDic)
        working += floor->worker && floor->worker->cycles > 0 ? 1 : 0;
    EXPECT_GE(working, 6);

    frame.Settings() = Views().GetRenderSettings();
    ASSERT_TRUE(frame.Draw(WIDTH, HEIGHT));
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.ReadPixels(w, h, pixels));
    const char* dir = std::getenv("FF_TEST_TMP");
    const std::filesystem::path file = std::filesystem::path(dir && *dir ? dir : ".") / "busy_factory.png";
    EXPECT_TRUE(engine::Screenshot::WritePng(file, WIDTH, HEIGHT, pixels));

    // Not blank.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < pixels.size(); i += 4 * 3)
        colours.insert(static_cast<uint32_t>(pixels[i]) << 16 | static_cast<uint32_t>(pixels[i + 1]) << 8 |
                       pixels[i + 2]);
    EXPECT_GT(colours.size(), 300u);

    // Where things stand is checked on the same frame without fog, which would tint every colour
    // by its distance from the camera.
    frame.Settings().fogStart = 1e4f;
    frame.Settings().fogEnd = 2e4f;
    ASSERT_TRUE(frame.Draw(WIDTH, HEIGHT));
    ASSERT_TRUE(renderer.ReadPixels(w, h, pixels));

    // The conveyor's dark belt along the line's path, where the template puts it.
    Node* p0 = Platform().GetNode()->Find("Line/0/p0");
    Node* p1 = Platform().GetNode()->Find("Line/0/p1");
    ASSERT_TRUE(p0 && p1);
    int belt = 0;
    for (float t = 0.15f; t < 0.9f; t += 0.15f) {
        const glm::vec3 at = glm::mix(p0->Position(), p1->Position(), t) - glm::vec3(0, 0.2f, 0);
        belt +=
            Showing(ToScreen(at), 6, Rgb("#3A3A3A")) + Showing(ToScreen(at), 6, Rgb("#4A4A4A")) > 10 ? 1 : 0;
    }
    EXPECT_GE(belt, 3);

    // Every machine shows its own colour over its slot, and not the colour of another machine.
    for (const auto& [id, floor] : Platform().floorViewDic) {
        SCOPED_TRACE("machine " + std::to_string(floor->index));
        const glm::vec2 at = ToScreen(floor->MachineTr->Position() + glm::vec3(0, 1.0f, 0));
        ASSERT_TRUE(at.x > 0 && at.x < WIDTH && at.y > 0 && at.y < HEIGHT);
        const size_t own =
            Showing(at, 30, Rgb(props_test::MACHINE_COLOURS[static_cast<size_t>(floor->index)]));
        EXPECT_GT(own, 30u) << own;
        // A colour that looks at the wrong place fails: the Furniture Shop's blue is nowhere near the
        // others, the Sawmill's red not near the Furniture Shop.
        const size_t other = floor->index == 7 ? 1 : 7;
        EXPECT_LT(Showing(at, 30, Rgb(props_test::MACHINE_COLOURS[other])) * 4, own);
    }
    // The truck's blue cab behind the platform.
    const glm::vec2 cab = ToScreen(truck.GetNode()->Find("Cab/Cabin")->Position());
    EXPECT_GT(Showing(cab, 20, Rgb("#2E86C1")), 100u);

    // The pops' amounts: the white text right of each label's point ("+3.33K"), seen for most pops.
    int labelled = 0;
    for (const FxEarnProxy* pop : Platform().earnProxyList) {
        const Node* label = pop->GetNode()->Find("Pop/txtEarn");
        ASSERT_NE(label, nullptr);
        const glm::vec2 at = ToScreen(label->Position());
        int white = 0;
        for (int y = static_cast<int>(at.y) - 12; y <= static_cast<int>(at.y) + 12; ++y)
            for (int x = static_cast<int>(at.x); x <= static_cast<int>(at.x) + 70; ++x)
                if (x >= 0 && y >= 0 && x < WIDTH && y < HEIGHT) {
                    const glm::vec3 p = At(x, y);
                    white += p.r > 235.0f && p.g > 235.0f && p.b > 235.0f ? 1 : 0;
                }
        labelled += white > 20 ? 1 : 0;
    }
    EXPECT_GE(labelled * 2, static_cast<int>(Platform().earnProxyList.size())) << labelled;
}

} // namespace

// The boot builds the factory and the main screen and puts them on the GPU at once, so the game's
// first frame draws without uploading any of it.
TEST_F(BusyFactoryShotTest, TheBootPutsTheSceneOnTheGpuBeforeItsFirstFrame) {
    testing_support::OffscreenGl context{WIDTH, HEIGHT};
    ASSERT_TRUE(context.Ok()) << context.Error();
    engine::GlRenderer renderer;
    engine::FrameRenderer frame{renderer};
    frame.SetViewProvider(engine::FrameRenderer::MainCameraView);
    engine::FrameRenderer::SetLoadTarget(&frame);
    BootWithFloors(10);
    const engine::RendererStats loaded = renderer.Stats();
    EXPECT_GT(loaded.meshUploads, 50u);
    EXPECT_GE(loaded.textureUploads, 2u); // the glyph page and the HUD's sprites
    frame.Settings() = Views().GetRenderSettings();
    ASSERT_TRUE(frame.Draw(WIDTH, HEIGHT));
    EXPECT_GT(frame.Queue().Stats().visible, 100u);
    EXPECT_EQ(renderer.Stats().meshUploads, loaded.meshUploads);
    EXPECT_EQ(renderer.Stats().textureUploads, loaded.textureUploads);
    engine::FrameRenderer::SetLoadTarget(nullptr);
}
