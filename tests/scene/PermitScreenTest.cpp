// The built game with a permit on the platform: a script buys it by its node path, and the
// offscreen picture shows the panel over floor 4's machine, where the templates put it.

#include "ScenePicture.h"
#include "engine/platform/PrefStore.h"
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

using scene_test::IsWood;
using scene_test::Load;
using scene_test::Picture;

// The box of the widest band of rows and of columns holding at least `run` pixels that pass
// `test` (gaps up to `GAP` lines inside a band, as a panel's buttons cross its face), so a stray
// pixel or a small patch of the same colour elsewhere does not stretch it: min x, min y, max x,
// max y (y from the top).
constexpr int GAP = 60;
template <class Test> glm::ivec4 Box(const Picture& picture, Test test, int run) {
    std::vector<int> rows(static_cast<size_t>(picture.height), 0),
        columns(static_cast<size_t>(picture.width), 0);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (test(picture.At(x, y))) {
                ++rows[static_cast<size_t>(y)];
                ++columns[static_cast<size_t>(x)];
            }
    const auto band = [run](const std::vector<int>& counts) {
        glm::ivec2 best(0, -1);
        int start = -1, last = -1;
        for (int i = 0; i <= static_cast<int>(counts.size()); ++i) {
            const bool end = i == static_cast<int>(counts.size());
            const bool in = !end && counts[static_cast<size_t>(i)] >= run;
            if (start >= 0 && (end || (in && i - last > GAP + 1))) {
                if (last - start > best.y - best.x)
                    best = {start, last};
                start = -1;
            }
            if (in) {
                if (start < 0)
                    start = i;
                last = i;
            }
        }
        return best;
    };
    const glm::ivec2 x = band(columns), y = band(rows);
    if (x.y < 0 || y.y < 0)
        return {picture.width, picture.height, -1, -1};
    return {x.x, y.x, x.y, y.y};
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

    // The panel's cream face, and the deck's wood around it.
    const glm::ivec4 panel = Box(picture, IsCream, 40);
    const glm::ivec4 deck = Box(picture, IsWood, 60);
    ASSERT_GE(panel.z, 0) << "no panel on the picture";
    ASSERT_GE(deck.z, 0) << "no deck on the picture";
    const int minX = panel.x, minY = panel.y, maxX = panel.z, maxY = panel.w;
    // 320 × 210 UI units at 0.72 pixels each, scaled 0.6 to 1.3 with the distance.
    EXPECT_GE(maxX - minX, 130);
    EXPECT_LE(maxX - minX, 310);
    EXPECT_GE(maxY - minY, 85);
    EXPECT_LE(maxY - minY, 210);
    // Over floor 4: its pad is in the right-hand row of the deck, the lowest one there (the
    // template parks the panel over the deck's middle, where a panel without its floor would
    // stand), and the panel stands on it, its lower edge over the deck's rear half.
    const float deckMiddle = (deck.x + deck.z) / 2.0f, deckWidth = static_cast<float>(deck.z - deck.x);
    EXPECT_GT((minX + maxX) / 2.0f, deckMiddle + deckWidth * 0.12f);
    EXPECT_LT((minX + maxX) / 2.0f, static_cast<float>(deck.z) + 20.0f);
    EXPECT_GT(maxY, (deck.y + deck.w) / 2);
    EXPECT_LT(maxY, deck.w);

    // The bar under the countdown: a quarter of it green after 30 s of the 2 minutes.
    size_t green = 0;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            const glm::vec3 p = picture.At(x, y);
            green +=
                (p.g > p.r + 30.0f && p.g > p.b + 30.0f) ? 1 : 0; // the bar's fill is the panel's one green
        }
    EXPECT_GT(green, 300u) << "no progress bar";
}
