// The props gallery: every machine, the worker, the truck and the items on one stand, filmed from
// above the way the platform's camera sees them, drawn offscreen with Mesa. Writes
// props_gallery.png into the build folder (or FF_TEST_TMP) for a look by eye, wherever it is run from.
#include "../engine/render/OffscreenGl.h"
#include "PropSupport.h"

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Camera.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

using namespace engine;
using namespace props_test;

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;
constexpr float SPACING = 3.6f;

struct Placed {
    std::string what;
    Node* node = nullptr;
    glm::vec4 colour{1.0f}; // the colour that must show where it stands
};

class PropGalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.Ok()) << context.Error();
        Paths::SetAssetsDir(FF_ASSETS_DIR);
        if (!ComponentRegistry::Shared().Has("Animator"))
            RegisterEngineComponents(ComponentRegistry::Shared());
        Screen::SetSize(WIDTH, HEIGHT);

        Node* cameraNode = Node::Create("Camera");
        cameraNode->SetLocalPosition({0.0f, 17.0f, 16.5f});
        cameraNode->SetLocalEulerAngles({43.0f, 180.0f, 0.0f});
        camera = cameraNode->AddComponent<Camera>();
        camera->SetFieldOfView(50.0f);
        camera->SetPixelSize(WIDTH, HEIGHT);

        Node* ground = Node::Create("Ground");
        PrimitiveStyle grass;
        grass.faceShade = 0.06f;
        ground->AddComponent<MeshRenderer>(primitives::Plane(30.0f, 40.0f, 10, grass),
                                           MakeMaterial(Hex("#6B8E4E")));
        Node* stand = Node::Create("Stand");
        stand->SetLocalPosition({0.0f, 0.01f, 0.0f});
        stand->AddComponent<MeshRenderer>(primitives::Plane(11.4f, 19.0f, 1), MakeMaterial(Hex("#A0703C")));

        // Machines in rows of three from the back, machine 1 at the back left.
        for (int n = 1; n <= 10; ++n) {
            const int row = (n - 1) / 3, col = (n - 1) % 3;
            Place("Machine " + std::to_string(n), "Prefab/Modles/Machine_" + std::to_string(n),
                  {(1 - col) * SPACING, 0.0f, -7.0f + row * SPACING},
                  Hex(MACHINE_COLOURS[static_cast<size_t>(n)]));
        }
        // The truck and the worker beside the tenth machine, the items in a row at the front.
        Place("truck", "Prefab/Modles/truck", {-0.3f, 0.0f, 3.8f}, Hex("#2E86C1"), 90.0f);
        ASSERT_EQ(placed.size(), 11u);
        Place("worker", "Prefab/Modles/Worker", {-3.9f, 0.0f, 3.8f}, Hex("#F4D03F"), 20.0f, 1.3f);
        for (int k = 0; k <= 10; ++k)
            Place("wood_" + std::to_string(k), "Prefab/Product/wood_" + std::to_string(k),
                  {4.25f - k * 0.85f, 0.0f, 7.0f}, glm::vec4(0.0f), 0.0f, 1.4f);
        // The worker walks with a log in its arms, and one item shows its gold look.
        Node* worker = placed[11].node->Find("Step/Worker_1");
        ASSERT_NE(worker, nullptr);
        worker->GetComponent<Animator>()->SetBool("Idle", false);
        worker->GetComponent<Animator>()->SetBool("Take", true);
        ASSERT_NE(TemplateStore::Shared().Instantiate("Prefab/Product/wood_0", worker->Find("Carry/Point0")),
                  nullptr);
        Node* goldItem = placed[12].node;
        goldItem->Find("normalWood")->SetActive(false);
        goldItem->Find("goldWood")->SetActive(true);

        // Machines n and n + 5 show the first n stages, so all five stages are on the picture; all
        // are working, so it catches them mid-move.
        for (int n = 1; n <= 10; ++n) {
            Node* root = placed[static_cast<size_t>(n - 1)].node;
            for (int stage = 1; stage <= 5; ++stage)
                root->Find("LV" + std::to_string(stage))->SetActive(stage <= (n - 1) % 5 + 1);
            root->Find("machine")->GetComponent<Animator>()->SetBool("Work", true);
        }
        frame.SetViewProvider([this](int, int) {
            RenderView view;
            view.view = camera->ViewMatrix();
            view.projection = camera->ProjectionMatrix();
            return std::optional<RenderView>(view);
        });
    }

    void Place(const std::string& what, const std::string& path, glm::vec3 at, glm::vec4 colour,
               float yaw = 0.0f, float scale = 1.0f) {
        LogCapture log;
        Node* node = TemplateStore::Shared().Instantiate(path);
        ASSERT_NE(node, nullptr) << path;
        EXPECT_EQ(log.Count(LogLevel::Warning, "") + log.Count(LogLevel::Error, ""), 0u) << path;
        node->SetLocalPosition(at);
        node->SetLocalEulerAngles({0.0f, yaw, 0.0f});
        node->SetLocalScale(glm::vec3(scale));
        placed.push_back({what, node, colour});
    }

    void Draw() {
        for (int i = 0; i < 40; ++i) // two thirds of a second into the work clips
            engine.Frame(1.0 / 60.0);
        ASSERT_TRUE(frame.Draw(WIDTH, HEIGHT));
        int w = 0, h = 0;
        ASSERT_TRUE(renderer.ReadPixels(w, h, pixels));
    }

    // Pixel position of a world point, from the bottom left (ReadPixels gives the top row first).
    glm::vec2 ToScreen(const glm::vec3& world) const {
        const glm::vec4 clip = camera->ProjectionMatrix() * camera->ViewMatrix() * glm::vec4(world, 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {(ndc.x + 1.0f) * 0.5f * WIDTH, (ndc.y + 1.0f) * 0.5f * HEIGHT};
    }

    // Pixels within `radius` of a point that show `base` under the scene's light: each channel is
    // the base colour times one common light factor (the light and ambient are near white).
    size_t Showing(const glm::vec2& centre, int radius, const glm::vec4& base) const {
        size_t count = 0;
        for (int y = static_cast<int>(centre.y) - radius; y <= static_cast<int>(centre.y) + radius; ++y)
            for (int x = static_cast<int>(centre.x) - radius; x <= static_cast<int>(centre.x) + radius; ++x) {
                if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT)
                    continue;
                const size_t i = (static_cast<size_t>(HEIGHT - 1 - y) * WIDTH + static_cast<size_t>(x)) * 4;
                glm::vec3 ratio;
                for (int c = 0; c < 3; ++c)
                    ratio[c] = (pixels[i + static_cast<size_t>(c)] / 255.0f + 0.01f) / (base[c] + 0.01f);
                const float lo = std::min({ratio.x, ratio.y, ratio.z}),
                            hi = std::max({ratio.x, ratio.y, ratio.z});
                if (lo > 0.35f && hi < 1.3f && hi - lo < 0.12f * hi + 0.04f)
                    ++count;
            }
        return count;
    }

    testing_support::OffscreenGl context{WIDTH, HEIGHT};
    Engine engine;
    GlRenderer renderer;
    FrameRenderer frame{renderer};
    Camera* camera = nullptr;
    std::vector<Placed> placed;
    std::vector<uint8_t> pixels;
};

} // namespace

TEST_F(PropGalleryTest, FilmsEveryPropWithItsColoursWhereItStands) {
    Draw();
    const char* dir = std::getenv("FF_TEST_TMP");
    const std::filesystem::path file =
        (dir && *dir ? std::filesystem::path(dir)
                     : std::filesystem::path(FF_BUILD_ASSETS_DIR).parent_path()) /
        "props_gallery.png";
    EXPECT_TRUE(Screenshot::WritePng(file, WIDTH, HEIGHT, pixels));

    // Not blank: many colours, and every prop on screen.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < pixels.size(); i += 4 * 5)
        colours.insert(static_cast<uint32_t>(pixels[i]) << 16 | static_cast<uint32_t>(pixels[i + 1]) << 8 |
                       pixels[i + 2]);
    EXPECT_GT(colours.size(), 300u);

    for (const Placed& p : placed) {
        SCOPED_TRACE(p.what);
        const glm::vec2 at = ToScreen(p.node->WorldMatrix()[3]);
        EXPECT_TRUE(at.x > 0 && at.x < WIDTH && at.y > 0 && at.y < HEIGHT) << at.x << "," << at.y;
        if (p.colour.a == 0.0f)
            continue;
        // The main colour shows around the prop's foot and nowhere near a prop of another colour.
        const glm::vec2 centre = ToScreen(glm::vec3(p.node->WorldMatrix()[3]) + glm::vec3(0, 1.0f, 0));
        EXPECT_GT(Showing(centre, 45, p.colour), 120u)
            << "main colour missing at " << centre.x << "," << centre.y;
    }
    // A colour check that looks at the wrong place fails: the Sawmill's red is not where the
    // Planer stands.
    const glm::vec2 planer = ToScreen(glm::vec3(placed[4].node->WorldMatrix()[3]) + glm::vec3(0, 1.0f, 0));
    EXPECT_LT(Showing(planer, 45, Hex(MACHINE_COLOURS[1])), 20u);
}
