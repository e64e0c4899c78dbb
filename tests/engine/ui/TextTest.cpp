/*
 * Lays out strings in rectangles with the fonts from the build's assets folder and checks the
 * placed glyphs: their face, line, position and size, and what stands in for characters that
 * cannot be drawn. Box makes the settings, LayoutText or LayoutTextBestFit does the work, and
 * Extent and LinesOf read the result back. The assets folder and Font::Shared() are state common
 * to these tests. The last test leaves them pointing at a folder without fonts, so the fixture
 * sets the folder and resets the font before each of its own tests.
 */
#include "engine/ui/Text.h"
#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <string>

using namespace engine;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::SetAssetsDir(FF_BUILD_ASSETS_DIR);
        Font::Shared().Reset();
        // A fatal failure here keeps the test body from running, where fallback boxes would give
        // misleading size and wrap errors.
        ASSERT_TRUE(Font::Shared().Ready()) << "fonts are copied into the build's assets folder";
    }
    TextSettings Box(float width, float height, int size = 30) {
        TextSettings s;
        s.fontSize = size;
        s.rectSize = {width, height};
        return s;
    }
};

// Measures the first glyph of the codepoint. A missing one gives zero, which fails the size checks
// in the caller.
glm::vec2 Extent(const TextLayoutResult& r, uint32_t codepoint) {
    for (const PlacedGlyph& g : r.glyphs)
        if (g.codepoint == codepoint)
            return g.max - g.min;
    return glm::vec2(0.0f);
}

} // namespace

TEST_F(TextLayoutTest, LatinAndChineseComeFromTheirFacesAtMatchingSizes) {
    EXPECT_EQ(Font::Shared().FaceOf('H'), 0);
    EXPECT_EQ(Font::Shared().FaceOf(U'中'), 1);
    const auto r = LayoutText("H中", Box(400, 100, 40));
    ASSERT_EQ(r.glyphs.size(), 2u);
    const float latin = Extent(r, 'H').y, cjk = Extent(r, U'中').y;
    EXPECT_GT(latin, 20.0f);
    // For a Latin height of 25, the Chinese glyph must be between 22.5 and 40 high.
    EXPECT_GT(cjk, latin * 0.9f);
    EXPECT_LT(cjk, latin * 1.6f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBetweenChineseCharacters) {
    const auto one = LayoutText("alpha beta gamma", Box(2000, 200));
    EXPECT_EQ(one.lines, 1);
    // The width is taken from the measured single line, so the test does not depend on the font's
    // exact advances.
    const auto wrapped = LayoutText("alpha beta gamma", Box(one.extent.x * 0.6f, 400));
    EXPECT_EQ(wrapped.lines, 2);
    EXPECT_LE(wrapped.extent.x, one.extent.x * 0.6f + 0.5f);
    // No word is split when it fits a line of its own.
    for (const PlacedGlyph& g : wrapped.glyphs) {
        // The letter g occurs once in the text, at the start of "gamma". Since y grows upwards,
        // its top being below the bottom of the first glyph means it is on a lower line.
        if (g.codepoint == 'g') {
            EXPECT_LT(g.max.y, wrapped.glyphs.front().min.y) << "gamma moved down whole";
        }
    }

    // The box is 125 wide: four characters of 30 fit and a fifth does not, so ten characters break
    // as 4 + 4 + 2.
    const auto chinese = LayoutText("木材加工厂的工人很忙", Box(30 * 4 + 5, 400));
    EXPECT_EQ(chinese.lines, 3);
    // The empty line between the two newlines counts as a line.
    EXPECT_EQ(LayoutText("one\ntwo\n\nfour", Box(500, 500)).lines, 4);
    EXPECT_EQ(LayoutText("no wrapping here at all",
                         [&] {
                             auto s = Box(50, 500);
                             s.wrap = false;
                             return s;
                         }())
                  .lines,
              1);
}

// Regroups the glyphs by line number, in the order they were placed. The at() call throws if a
// glyph names a line beyond the reported count, which fails the test.
std::vector<std::u32string> LinesOf(const TextLayoutResult& r) {
    std::vector<std::u32string> lines(static_cast<size_t>(std::max(r.lines, 0)));
    for (const PlacedGlyph& g : r.glyphs)
        lines.at(static_cast<size_t>(g.line)).push_back(static_cast<char32_t>(g.codepoint));
    return lines;
}

TEST_F(TextLayoutTest, ChineseLinesNeitherStartWithClosingNorEndWithOpeningPunctuation) {
    struct Case {
        const char* text;
        int columns; // characters of 30 units a line holds
        std::vector<const char32_t*> lines;
    };
    const Case cases[] = {
        // "了！" would stand alone: the last character before it goes down too.
        {"你已完成所有工厂，新的旅程开始了！", 15, {U"你已完成所有工厂，新的旅程开", U"始了！"}},
        // A comma that would open the second line takes the character before it along.
        {"工厂很忙，工人很累", 4, {U"工厂很", U"忙，工人", U"很累"}},
        // An opening bracket does not stay behind at the end of a line.
        {"我们去《木材》工厂", 4, {U"我们去", U"《木材》", U"工厂"}},
        // Nothing to move: breaks fall between ordinary characters.
        {"木材加工厂的工人很忙", 4, {U"木材加工", U"厂的工人", U"很忙"}},
    };
    for (const Case& c : cases) {
        // The 5 spare units are too few for another character: 4 columns give 125, 15 give 455.
        const auto r = LayoutText(c.text, Box(30.0f * c.columns + 5.0f, 400));
        EXPECT_EQ(r.lines, static_cast<int>(c.lines.size())) << c.text;
        const std::vector<std::u32string> lines = LinesOf(r);
        // This form of std::equal takes both ends and returns false on different lengths, so a
        // wrong line count cannot run past the expected lines.
        EXPECT_TRUE(std::equal(lines.begin(), lines.end(), c.lines.begin(), c.lines.end(),
                               [](const std::u32string& got, const char32_t* want) { return got == want; }))
            << c.text;
    }
}

TEST_F(TextLayoutTest, AlignmentPlacesLinesInTheRectangle) {
    struct Case {
        TextAnchor anchor;
        float x; // 0 left, 0.5 centre, 1 right of the free width
        float y; // 0 top, 0.5 middle, 1 bottom of the free height
    };
    const TextSettings base = Box(600, 300);
    // Laid out with the default alignment, which the UpperLeft case expects to match with no
    // shift.
    const auto reference = LayoutText("Mill", base);
    for (const Case& c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCenter, 0.5f, 0.5f},
                          Case{TextAnchor::LowerRight, 1, 1}, Case{TextAnchor::UpperRight, 1, 0}}) {
        TextSettings s = base;
        s.alignment = c.anchor;
        const auto r = LayoutText("Mill", s);
        const glm::vec2 shift = r.glyphs.front().min - reference.glyphs.front().min;
        EXPECT_NEAR(shift.x, (600 - reference.extent.x) * c.x, 1.5f);
        // Moving down makes y smaller, hence the minus sign. A text 40 high in the 300-high box
        // would drop by 130 for the middle and 260 for the bottom.
        EXPECT_NEAR(-shift.y, (300 - reference.extent.y) * c.y, 1.5f);
    }
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    const auto r = LayoutTextBestFit("Collect all the wood", Box(200, 60), 10, 60);
    EXPECT_TRUE(r.fits);
    EXPECT_LT(r.fontSize, 60);
    EXPECT_GE(r.fontSize, 10);
    // One size larger must overflow, which proves the pick is the largest. Being below 60, it was
    // not just stopped by the upper limit.
    TextSettings bigger = Box(200, 60, r.fontSize + 1);
    EXPECT_FALSE(LayoutText("Collect all the wood", bigger).fits);
    EXPECT_EQ(LayoutTextBestFit("x", Box(500, 500), 10, 60).fontSize, 60);
}

TEST_F(TextLayoutTest, MissingGlyphsAndBrokenUtf8DrawBoxes) {
    EXPECT_EQ(Font::Shared().FaceOf(0x10FFFD), -1);
    EXPECT_TRUE(Font::Shared().Glyph(0x10FFFD, 30).box);
    // Joined from single chars because a hex escape directly before the b would take it as another
    // digit. The bytes E4 B8 begin a three-byte character whose last byte is missing: the pair
    // becomes one replacement character and the b survives.
    const std::string broken = std::string("a") + char(0xE4) + char(0xB8) + "b" + char(0xFF);
    const auto codepoints = DecodeUtf8(broken);
    EXPECT_EQ(codepoints, (std::vector<uint32_t>{'a', 0xFFFD, 'b', 0xFFFD}));
    const auto r = LayoutText(broken, Box(500, 100));
    EXPECT_EQ(r.glyphs.size(), 4u);
    // C0 80 is a two-byte spelling of zero; it yields one replacement character, not a zero.
    EXPECT_EQ(DecodeUtf8("\xC0\x80"), (std::vector<uint32_t>{0xFFFD})) << "overlong forms are refused";
    EXPECT_EQ(DecodeUtf8("中"), (std::vector<uint32_t>{0x4E2D}));
}

// Does without the fixture, whose SetUp insists on loaded fonts.
TEST(FontTest, NoFaceAtAllStillLaysOutBoxes) {
    testing_support::TempDir empty;
    Paths::SetAssetsDir(empty.Path());
    Font::Shared().Reset();
    // Capture starts after the reset, so the expected error has to come from LayoutText trying to
    // load the faces on first use.
    LogCapture log;
    TextSettings s;
    s.rectSize = {500, 100};
    const auto r = LayoutText("Hi", s);
    EXPECT_EQ(r.glyphs.size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Font: cannot load fonts/Roboto-Regular.ttf"));
}
