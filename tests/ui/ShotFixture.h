/*
 * Boots the game in one language, draws it in an offscreen GL context and keeps both a PNG and a
 * byte copy of the frame for colour checks. SetUp hands the main camera to the frame renderer;
 * Shoot then runs time forward, draws, reads the pixels back and writes the picture. At and Inside
 * look colours up in that byte copy, so Shoot must come before them, and again once the screen has
 * changed.
 */
#pragma once
// The booted game drawn offscreen over the factory scene: pictures written to the build folder's
// "screenshots" and colours read back where the templates put known controls.

#include "../engine/render/OffscreenGl.h"
#include "GameUiFixture.h"
#include "core/LanguageMgr.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/GlRenderer.h"
#include "engine/scene/Camera.h"
#include "scene/FactoryViewMgr.h"

#include <filesystem>
#include <set>

namespace ui_game {

// Splits 0xRRGGBB into channels: 0xF5A623 gives 245, 166, 35. The top channel is not masked, so
// the value must fit in 24 bits.
inline glm::ivec3 Hex(unsigned rgb) {
    return {static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF)};
}

class ShotFixture : public GameUiFixture, public ::testing::WithParamInterface<int> {
public:
    static std::filesystem::path Shots() {
        return std::filesystem::path(FF_BUILD_ASSETS_DIR).parent_path() / "screenshots";
    }
    void SetUp() override {
        // Checked before the boot. A failed ASSERT leaves only this function, so a derived SetUp
        // has to test HasFatalFailure before it goes on.
        ASSERT_TRUE(context.Ok()) << context.Error();
        GameUiFixture::SetUp();
        LanguageMgr::Instance().SwitchLanguage(GetParam());
        Frames(2);
        std::filesystem::create_directories(Shots());
        // The scene through the main camera, as the game's window draws it.
        frame.SetViewProvider([](int width, int height) -> std::optional<engine::RenderView> {
            // Looked up on each call rather than captured once, so a main camera that changes
            // later is still the one used.
            const engine::Camera* camera = engine::Camera::Main();
            if (!camera)
                return std::nullopt;
            return engine::RenderView{
                camera->ViewMatrix(), camera->ProjectionMatrix(), {0, 0, width, height}};
        });
    }
    std::string Lang() const { return GetParam() == 40 ? "zh" : "en"; }
    void Shoot(const std::string& name) {
        Frames(30);
        frame.Settings() = FactoryViewMgr::Instance().GetRenderSettings();
        ASSERT_TRUE(frame.Draw(WIDTH, HEIGHT));
        int w = 0, h = 0;
        ASSERT_TRUE(renderer.ReadPixels(w, h, pixels));
        const std::filesystem::path file = Shots() / (name + "_" + Lang() + ".png");
        ASSERT_TRUE(frame.Capture(file));
        EXPECT_GT(std::filesystem::file_size(file), 5000u) << file;
        std::set<unsigned> colours;
        // Samples one pixel in 97, four bytes each, and ignores alpha. A frame of one flat colour
        // leaves a single entry in the set and fails the check below.
        for (size_t i = 0; i + 3 < pixels.size(); i += 4 * 97)
            colours.insert(pixels[i] << 16 | pixels[i + 1] << 8 | pixels[i + 2]);
        EXPECT_GT(colours.size(), 20u) << file << " looks blank";
    }
    glm::ivec3 At(glm::vec2 p) const {
        // Screen points count from the bottom; the read-back rows from the top.
        const int x = static_cast<int>(p.x), y = HEIGHT - 1 - static_cast<int>(p.y);
        const size_t i = (static_cast<size_t>(y) * WIDTH + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // The colour at a point inside a node, given as a fraction of its rectangle from its lower left.
    glm::ivec3 Inside(const std::string& path, glm::vec2 fraction = glm::vec2(0.5f)) const {
        engine::Node* node = Find(path);
        EXPECT_NE(node, nullptr) << path;
        // EXPECT_NE does not stop the test, so the missing node yields -1 in each channel, which
        // no real pixel can hold.
        if (!node)
            return glm::ivec3(-1);
        const auto corners = node->GetComponent<engine::RectTransform>()->ScreenCorners();
        return At(corners[0] + (corners[2] - corners[0]) * fraction);
    }
    static int Distance(glm::ivec3 a, glm::ivec3 b) {
        return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z);
    }
    // The tolerance bounds the sum over the three channels, so 24 allows about 8 in each.
    static void ExpectNear(glm::ivec3 got, glm::ivec3 want, const std::string& what, int tolerance = 24) {
        EXPECT_LE(Distance(got, want), tolerance) << what << ": got " << got.x << "," << got.y << "," << got.z
                                                  << " want " << want.x << "," << want.y << "," << want.z;
    }

    // Declared before the renderer so that the context exists first and is destroyed last.
    testing_support::OffscreenGl context{WIDTH, HEIGHT};
    engine::GlRenderer renderer;
    engine::FrameRenderer frame{renderer};
    std::vector<uint8_t> pixels;
};

inline std::string LanguageName(const ::testing::TestParamInfo<int>& language) {
    return language.param == 40 ? std::string("Chinese") : std::string("English");
}

} // namespace ui_game
