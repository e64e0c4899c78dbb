// The windowed game draws the platform in the middle of a forest that reaches the fog line, in
// each of the five worlds (Mesa's software GL through SDL's offscreen driver).
#include "ScenePicture.h"
#include "engine/platform/PrefStore.h"
#include "support/TestSupport.h"
#include "support/WorldRanges.h"

#include <SDL.h>
#include <SDL_image.h>
#include <array>
#include <cstring>
#include <filesystem>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <set>
#include <vector>

using testing_support::RunGame;
using testing_support::TempDir;

namespace {

// A world's picture is taken at its first factory (from the shipped world table).
struct World {
    int id;
    const char* name;
    glm::vec3 sky;
    glm::vec3 fog;
    std::vector<glm::vec3> crowns;
};

void PrintTo(const World& world, std::ostream* out) {
    *out << world.name;
}

glm::vec3 Hex(unsigned rgb) {
    return glm::vec3(static_cast<float>((rgb >> 16) & 255), static_cast<float>((rgb >> 8) & 255),
                     static_cast<float>(rgb & 255));
}

const World WORLDS[] = {
    {100, "Pine Forest", Hex(0x9CC9E8), Hex(0xB8D8E8), {Hex(0x2E5E3A), Hex(0x3B6E45), Hex(0x24513A)}},
    {101, "Birch Valley", Hex(0xA8D4F0), Hex(0xC6E2F2), {Hex(0xA8C85A), Hex(0xC2D86A), Hex(0x8FB94E)}},
    {102, "Oak Hills", Hex(0xA0CCE6), Hex(0xBFDCEC), {Hex(0x3F6B2A), Hex(0x4F7D32), Hex(0x365E25)}},
    {103,
     "Maple Ridge",
     Hex(0xC9DCEB),
     Hex(0xE8DCC8),
     {Hex(0xD9542B), Hex(0xE8892E), Hex(0xC23B22), Hex(0xF0B23A)}},
    {104, "Redwood Coast", Hex(0xB5CFDF), Hex(0xC8D6DE), {Hex(0x2F5A3C), Hex(0x3A6B48)}},
};

using scene_test::IsWood;
using scene_test::Load;
using scene_test::Picture;

// A crown colour as the scene shows it: lit by the ambient light and anything up to the full key
// light (the world's light: ambient (0.46, 0.50, 0.56), key (0.78, 0.72, 0.60)), and then up to
// half melted into the fog.
std::vector<glm::vec3> LitShades(const glm::vec3& colour, const glm::vec3& fog) {
    const glm::vec3 ambient(0.46f, 0.50f, 0.56f), key(0.78f, 0.72f, 0.60f);
    std::vector<glm::vec3> shades;
    for (int d = 0; d <= 10; ++d)
        for (int t = 0; t <= 5; ++t) {
            const glm::vec3 lit =
                glm::min(colour * (ambient + key * (static_cast<float>(d) / 10.0f)), glm::vec3(255.0f));
            shades.push_back(glm::mix(lit, fog, static_cast<float>(t) / 10.0f));
        }
    return shades;
}

bool LooksLike(const glm::vec3& pixel, const std::vector<glm::vec3>& shades) {
    for (const glm::vec3& shade : shades)
        if (glm::distance(pixel, shade) < 12.0f)
            return true;
    return false;
}

class SceneScreenshotTest : public ::testing::TestWithParam<World> {};

TEST_P(SceneScreenshotTest, ThePlatformDrivesThroughTheWorldsForest) {
    const World& world = GetParam();
    TempDir save;
    {
        engine::PrefStore store;
        ASSERT_TRUE(store.Open(save.Path() / "prefs.sqlite3"));
        store.SetInt("CUR_WORLD_ID_KEY", world.id);
        store.SetInt("CURRENT_FACTORY_ID_KEY", testing_support::ShippedWorld(world.id).first);
        ASSERT_TRUE(store.Flush());
    }
    const std::filesystem::path shots =
        std::filesystem::path(FF_BUILD_ASSETS_DIR).parent_path() / "scene-shots";
    std::filesystem::create_directories(shots);
    const std::filesystem::path file = shots / ("world_" + std::to_string(world.id) + ".png");
    std::filesystem::remove(file);
    const auto result =
        RunGame({"--frames", "600", "--screenshot", file.string(), "--save-dir", save.Path().string()},
                {"SDL_VIDEODRIVER=offscreen"});
    ASSERT_EQ(result.exitCode, 0) << result.output.substr(0, 3000);
    Picture picture;
    ASSERT_TRUE(Load(file, picture)) << file;
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);

    // Not blank and not only sky.
    std::set<uint32_t> colours;
    size_t sky = 0;
    for (int y = 0; y < picture.height; y += 2)
        for (int x = 0; x < picture.width; x += 2) {
            const glm::vec3 p = picture.At(x, y);
            colours.insert((static_cast<uint32_t>(p.r) << 16) | (static_cast<uint32_t>(p.g) << 8) |
                           static_cast<uint32_t>(p.b));
            sky += glm::distance(p, world.sky) < 20.0f ? 1 : 0;
        }
    EXPECT_GT(colours.size(), 200u) << world.name;
    EXPECT_LT(sky * 4, static_cast<size_t>(picture.width * picture.height) / 4)
        << world.name << ": mostly sky";

    // The deck's wood fills the middle of the screen, where the platform rides under the camera.
    size_t wood = 0, middle = 0;
    for (int y = picture.height * 45 / 100; y < picture.height * 70 / 100; ++y)
        for (int x = picture.width * 35 / 100; x < picture.width * 65 / 100; ++x, ++middle)
            wood += IsWood(picture.At(x, y)) ? 1 : 0;
    EXPECT_GT(wood * 2, middle) << world.name << ": the platform is not in the middle";

    // The world's crowns: at least two of its palette colours in the forest between the platform
    // and the fog, and the per-tree jitter makes many shades of them.
    std::vector<std::vector<glm::vec3>> lit;
    for (const glm::vec3& crown : world.crowns)
        lit.push_back(LitShades(crown, world.fog));
    std::vector<size_t> matches(world.crowns.size(), 0);
    std::set<uint32_t> shades;
    for (int y = picture.height * 5 / 100; y < picture.height * 50 / 100; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const glm::vec3 p = picture.At(x, y);
            for (size_t c = 0; c < world.crowns.size(); ++c)
                if (LooksLike(p, lit[c])) {
                    ++matches[c];
                    shades.insert((static_cast<uint32_t>(p.r) / 4 << 16) |
                                  (static_cast<uint32_t>(p.g) / 4 << 8) | (static_cast<uint32_t>(p.b) / 4));
                }
        }
    size_t found = 0;
    for (size_t c = 0; c < matches.size(); ++c)
        found += matches[c] > 300 ? 1 : 0;
    EXPECT_GE(found, 2u) << world.name;
    EXPECT_GT(shades.size(), 40u) << world.name;
}

INSTANTIATE_TEST_SUITE_P(Worlds, SceneScreenshotTest, ::testing::ValuesIn(WORLDS),
                         [](const auto& param) { return std::to_string(param.param.id); });

} // namespace
