// The built game with a permit on the platform: a script buys it by its node path, and the
// offscreen picture shows the panel over floor 4's machine, where the templates put it.

#include "engine/core/Engine.h"
#include "engine/platform/PrefStore.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "support/TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include <filesystem>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <vector>

using testing_support::RunGame;
using testing_support::TempDir;

namespace {

constexpr int64_t CLOCK = 1'800'000'000;

// Platform 2, floors 1 to 3 built, so the permit of floor 4 is up; `started` > 0 starts its
// construction that many seconds before the clock.
void PrepareSave(const std::filesystem::path& folder, const char* gold, int64_t started) {
    engine::PrefStore store;
    ASSERT_TRUE(store.Open(folder / "prefs.sqlite3"));
    store.SetInt("Factory_Platform_Lv_1", 2);
    for (int floor = 1; floor <= 3; ++floor)
        store.SetInt("FLOOR_LEVEL_" + std::to_string(floor) + "_1", 1);
    store.SetString("Gold", gold);
    if (started > 0)
        store.SetString("FLOOR_UNLOCK_TIME_4_1", std::to_string(CLOCK - started));
    ASSERT_TRUE(store.Flush());
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    glm::vec3 At(int x, int y) const { // y from the top
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

bool Load(const std::filesystem::path& file, Picture& out) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded)
        return false;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!surface)
        return false;
    out.width = surface->w;
    out.height = surface->h;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width) * 4,
                    static_cast<const uint8_t*>(surface->pixels) +
                        static_cast<size_t>(y) * static_cast<size_t>(surface->pitch),
                    static_cast<size_t>(out.width) * 4);
    SDL_FreeSurface(surface);
    return true;
}

// Where the camera sees a point given in the platform's frame: the default rig rides the platform
// 30 up and 30 behind, pitched 42° down, with a 50° field of view (scene/DefaultCameraRig.cpp).
glm::vec2 SeenFromTheRig(const glm::vec3& onPlatform) {
    engine::Engine engine;
    engine::Node* rig = engine::Node::Create("rig");
    rig->SetLocalPosition({0, 30, -30});
    rig->SetLocalEulerAngles({42, 0, 0});
    auto* camera = engine::Node::Create("camera", rig)->AddComponent<engine::Camera>();
    camera->SetFieldOfView(50.0f);
    camera->SetClipPlanes(0.5f, 400.0f);
    camera->SetPixelSize(540, 960);
    const glm::vec3 p = camera->WorldToScreenPoint(onPlatform);
    return {p.x, 960.0f - p.y}; // from the top, as the picture is read
}

bool IsCream(const glm::vec3& p) { // the panel's face (#FDF6E3 under the UI: not lit, not fogged)
    return p.r > 235.0f && p.g > 228.0f && p.b > 205.0f && p.b < 235.0f;
}

} // namespace

TEST(PermitScreenTest, AScriptBuysThePermitByItsNodePathAndTheStoreHoldsTheConstruction) {
    TempDir save;
    PrepareSave(save.Path(), "2500000", 0);
    const auto r =
        RunGame({"--headless", "--script", std::string(FF_SOURCE_DIR) + "/tests/scripts/permit-buy.txt",
                 "--save-dir", save.Path().string(), "--clock-start", std::to_string(CLOCK), "--seed", "7"});
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);

    engine::PrefStore store;
    ASSERT_TRUE(store.Open(save.Path() / "prefs.sqlite3"));
    // The timer started at the tap (within the script's first second), and the price was paid.
    const int64_t started = std::stoll(store.GetString("FLOOR_UNLOCK_TIME_4_1", "-1"));
    EXPECT_GE(started, CLOCK);
    EXPECT_LE(started, CLOCK + 2);
    EXPECT_EQ(store.GetString("Gold", ""), "500000"); // 2,500,000 less floor 4's 2,000,000
    EXPECT_EQ(store.GetInt("FLOOR_LEVEL_4_1", 0), 0); // under construction, not built
}

TEST(PermitScreenTest, TheRunningPermitShowsOverFloorFoursMachine) {
    TempDir save;
    PrepareSave(save.Path(), "200", 30);
    const std::filesystem::path shots = std::filesystem::current_path() / "scene-shots";
    std::filesystem::create_directories(shots);
    const std::filesystem::path file = shots / "permit.png";
    std::filesystem::remove(file);
    const auto r = RunGame({"--frames", "120", "--screenshot", file.string(), "--save-dir",
                            save.Path().string(), "--clock-start", std::to_string(CLOCK)},
                           {"SDL_VIDEODRIVER=offscreen"});
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 3000);
    Picture picture;
    ASSERT_TRUE(Load(file, picture)) << file;
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);

    // The panel's cream face: where is it, and how big. Rows and columns count only with a run of
    // cream in them, so a stray light pixel elsewhere does not stretch the box.
    std::vector<int> rows(static_cast<size_t>(picture.height), 0),
        columns(static_cast<size_t>(picture.width), 0);
    size_t cream = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (IsCream(picture.At(x, y))) {
                ++cream;
                ++rows[static_cast<size_t>(y)];
                ++columns[static_cast<size_t>(x)];
            }
    int minX = picture.width, minY = picture.height, maxX = -1, maxY = -1;
    for (int x = 0; x < picture.width; ++x)
        if (columns[static_cast<size_t>(x)] >= 40) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
        }
    for (int y = 0; y < picture.height; ++y)
        if (rows[static_cast<size_t>(y)] >= 40) {
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    ASSERT_GT(cream, 20000u) << "no panel on the picture";
    // Floor 4's slot of the platform-2 layout stands at (3.4, 1.2, -3.4); the panel's bottom edge
    // is 3.4 above it and its face is about 280 × 190 pixels at that distance.
    const glm::vec2 bottom = SeenFromTheRig({3.4f, 1.2f + 3.4f, -3.4f});
    EXPECT_NEAR((minX + maxX) / 2.0f, bottom.x, 30.0f);
    EXPECT_NEAR(static_cast<float>(maxY), bottom.y, 30.0f);
    EXPECT_NEAR(static_cast<float>(maxX - minX), 282.0f, 40.0f);
    EXPECT_NEAR(static_cast<float>(maxY - minY), 188.0f, 40.0f);

    // The bar under the countdown: a quarter of it green after 30 s of the 2 minutes.
    size_t green = 0;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            const glm::vec3 p = picture.At(x, y);
            green += (glm::distance(p, glm::vec3(0x2E, 0x8B, 0x57)) < 20.0f) ? 1 : 0;
        }
    EXPECT_GT(green, 300u) << "no progress bar";
}
