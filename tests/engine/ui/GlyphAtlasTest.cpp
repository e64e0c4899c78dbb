/*
 * Checks how the font's glyph page copes when it runs out of room. Within a frame a glyph that
 * does not fit comes back with zero size, and only the next BeginFrame enlarges the page or, at
 * the limit, empties it. The tests therefore fill the page, start a frame and compare pixels. The
 * font is one shared object, so each test resets it before and after.
 */
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Font.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

class GlyphAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the reset, so the fonts are loaded from the build's folder.
        Paths::SetAssetsDir(FF_BUILD_ASSETS_DIR);
        Font::Shared().Reset();
        ASSERT_TRUE(Font::Shared().Ready()) << "fonts are copied into the build's assets folder";
    }
    void TearDown() override { Font::Shared().Reset(); }

    // The glyph's pixels as the page holds them where its coordinates point.
    static std::vector<uint8_t> PixelsOf(const GlyphInfo& glyph) {
        const TexturePage& page = Font::Shared().Page();
        // Multiplying by the page size turns the coordinates back into whole pixels, and rounding
        // removes the float error. The glyph's first row lies at uvMax.y, so that is where the
        // copy starts.
        const int x0 = static_cast<int>(std::lround(glyph.uvMin.x * static_cast<float>(page.Width())));
        const int y0 = static_cast<int>(std::lround(glyph.uvMax.y * static_cast<float>(page.Height())));
        std::vector<uint8_t> out;
        for (int y = 0; y < glyph.size.y; ++y)
            for (int x = 0; x < glyph.size.x; ++x)
                out.push_back(page.Pixels()[static_cast<size_t>((y0 + y) * page.Width() + x0 + x)]);
        return out;
    }

    // Asks for large Chinese glyphs not asked for before until one finds no room; false if none fails.
    bool FillUntilNoRoom() {
        // The counter runs on across calls, since a character asked for earlier may be on the page
        // already and would take no new room. The cap on tries ends the loop if the page never
        // fills.
        for (int tries = 0; tries < 2000; ++tries)
            if (Font::Shared().Glyph(0x4E00 + m_next++, 96).size.x == 0)
                return true;
        return false;
    }

    uint32_t m_next = 0;
};

TEST_F(GlyphAtlasTest, APageWithoutRoomGrowsBetweenFramesAndKeepsItsGlyphs) {
    Font& font = Font::Shared();
    font.SetPageLimit(2048);
    LogCapture log;
    const GlyphInfo letter = font.Glyph('A', 40);
    const std::vector<uint8_t> letterPixels = PixelsOf(letter);
    ASSERT_FALSE(letterPixels.empty());
    EXPECT_EQ(font.Page().Width(), Font::FIRST_PAGE_SIZE);

    // Each growth: the page keeps its size within the frame and has doubled by the next one.
    int growths = 0;
    while (font.Page().Width() < 2048 || font.Page().Height() < 2048) {
        ASSERT_LT(growths, 2) << "two doublings take 1024 x 1024 to the limit";
        ASSERT_TRUE(FillUntilNoRoom());
        // The counter has already moved past the character that found no room, hence the minus
        // one.
        const uint32_t refused = 0x4E00 + m_next - 1;
        const uint64_t generation = font.Generation();
        const int area = font.Page().Width() * font.Page().Height();
        font.BeginFrame();
        ++growths;
        // One growth doubles one side only, so the area goes from 1024 x 1024 to twice that, and
        // the second growth brings it to 2048 x 2048.
        EXPECT_EQ(font.Page().Width() * font.Page().Height(), area * 2);
        EXPECT_GT(font.Generation(), generation) << "layouts holding the old coordinates are rebuilt";
        EXPECT_EQ(PixelsOf(font.Glyph('A', 40)), letterPixels) << "the letter kept its pixels";
        EXPECT_GT(font.Glyph(refused, 96).size.x, 0) << "the glyph refused for room has it now";
    }
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "glyph atlas full"));

    // At the limit a page without room is emptied, once warned, and starts again at that size.
    ASSERT_TRUE(FillUntilNoRoom());
    font.BeginFrame();
    EXPECT_EQ(font.Page().Width(), 2048);
    EXPECT_EQ(font.Page().Height(), 2048);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Font: glyph atlas full at 2048x2048"));
    EXPECT_EQ(PixelsOf(font.Glyph('A', 40)), letterPixels) << "drawn again into the emptied page";
}

TEST_F(GlyphAtlasTest, ThePageLimitIsAPowerOfTwoWithinItsBounds) {
    // Values between powers of two round down, as 1500 does to 1024 and 3000 to 2048. Those
    // outside the bounds are pulled in: 0 becomes 1024 and 16384 becomes 4096.
    const int cases[][2] = {{0, 1024}, {1500, 1024}, {2048, 2048}, {3000, 2048}, {4096, 4096}, {16384, 4096}};
    for (const auto& c : cases) {
        Font::Shared().SetPageLimit(c[0]);
        EXPECT_EQ(Font::Shared().PageLimit(), c[1]) << "GPU limit " << c[0];
    }
}

} // namespace
