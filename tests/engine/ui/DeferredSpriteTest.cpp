// Icons named by an image are read and rasterised on their first draw, not when the image is built.
#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/UiRenderer.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <fstream>

using namespace engine;
using namespace ui_test;

namespace {

// Gives each test a temporary assets folder whose atlas folder "T" holds one drawable SVG and one
// file that is no picture, so both T/dot and T/bad are found but only the first can be rasterised.
class DeferredSprite : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        const auto atlas = assets.Path() / "Atlas" / "T";
        std::filesystem::create_directories(atlas);
        std::ofstream(atlas / "dot.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20">)"
            << R"(<rect width="10" height="20" fill="#ff0000"/></svg>)";
        // The file must exist: a name with no file is refused by SetSprite itself, while bad
        // content shows only when the file is read.
        std::ofstream(atlas / "bad.svg") << "not a picture";
        Paths::SetAssetsDir(assets.Path());
        // The atlas is static and outlives a test, so sprites or pages left by an earlier one
        // would upset the page counts checked here.
        SpriteAtlas::Clear();
    }
    void TearDown() override { SpriteAtlas::Clear(); }

    // Building the draw list is the step that rasterises waiting sprites, so it stands for a draw
    // and needs no window. The count tells a sprite that drew from one that did not.
    size_t Draw() {
        UiDrawList list;
        UiRenderer::Build(list);
        return list.QuadCount();
    }

    testing_support::TempDir assets;
};

TEST_F(DeferredSprite, AnImageRasterisesItsSpriteOnItsFirstDraw) {
    Image* icon = AddImage(canvasNode, "icon", {64, 64});
    ASSERT_TRUE(icon->SetSprite("T", "dot"));
    ASSERT_NE(icon->GetSprite(), nullptr);
    EXPECT_EQ(icon->GetSprite()->name, "dot");
    EXPECT_EQ(icon->GetSprite()->page, nullptr) << "nothing read before the image is drawn";
    EXPECT_EQ(SpriteAtlas::PageCount(), 0u);

    EXPECT_EQ(Draw(), 1u);
    // Fetched again after the draw, because the image may now hold another object than the
    // placeholder it started with.
    const SpritePtr drawn = icon->GetSprite();
    ASSERT_NE(drawn, nullptr);
    EXPECT_NE(drawn->page, nullptr);
    // The size comes from the width and height in the SVG, not from the 64 x 64 rectangle of the
    // image.
    EXPECT_EQ(drawn->size, glm::vec2(10, 20));
    EXPECT_EQ(SpriteAtlas::PageCount(), 1u);
    EXPECT_EQ(SpriteAtlas::Get("T", "dot"), drawn) << "the atlas hands out the one it rasterised";

    // Another image asking for it now gets the rasterised sprite at once.
    Image* again = AddImage(canvasNode, "again", {64, 64});
    ASSERT_TRUE(again->SetSprite("T", "dot"));
    EXPECT_EQ(again->GetSprite(), drawn);
}

TEST_F(DeferredSprite, LoadingRasterisesWhatWaitsSoTheFirstDrawAddsNothing) {
    Image* icon = AddImage(canvasNode, "icon", {64, 64});
    ASSERT_TRUE(icon->SetSprite("T", "dot"));
    Image* broken = AddImage(canvasNode, "broken", {64, 64});
    ASSERT_TRUE(broken->SetSprite("T", "bad"));
    LogCapture log;
    // One call works through both waiting sprites: the dot fills the single page and the bad file
    // logs its error, so one failure does not stop the rest.
    SpriteAtlas::RealiseDeferred();
    EXPECT_EQ(SpriteAtlas::PageCount(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sprite is null T/bad"));
    const SpritePtr loaded = SpriteAtlas::Get("T", "dot");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Draw(), 1u) << "the dot; the broken one draws nothing";
    EXPECT_EQ(icon->GetSprite(), loaded) << "drawn from what loading rasterised";
    EXPECT_EQ(SpriteAtlas::PageCount(), 1u);
}

TEST_F(DeferredSprite, ANativeSizeIsMeasuredAtOnce) {
    Image* icon = AddImage(canvasNode, "icon", {64, 64});
    // The third argument asks for the native size, which is known only from the file. The sprite
    // therefore cannot wait for a draw, and the rectangle goes from 64 x 64 to 10 x 20.
    ASSERT_TRUE(icon->SetSprite("T", "dot", true));
    EXPECT_EQ(icon->Rect()->Size(), glm::vec2(10, 20));

    // A deferred sprite measured later is rasterised for it.
    Image* later = AddImage(canvasNode, "later", {64, 64});
    // Without this the atlas would hand over the dot already rasterised for the first image, and
    // nothing would be left to defer.
    SpriteAtlas::Clear();
    ASSERT_TRUE(later->SetSprite("T", "dot"));
    later->SetNativeSize();
    EXPECT_EQ(later->Rect()->Size(), glm::vec2(10, 20));
    EXPECT_NE(later->GetSprite()->page, nullptr);
}

TEST_F(DeferredSprite, ABrokenFileIsLoggedOnItsFirstDrawAndDrawsNothing) {
    Image* icon = AddImage(canvasNode, "icon", {64, 64});
    EXPECT_TRUE(icon->SetSprite("T", "bad")) << "the file is there; it is read when drawn";
    LogCapture log;
    EXPECT_EQ(Draw(), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sprite is null T/bad"));
    EXPECT_TRUE(icon->IsSpriteMissing());
    // The failure lasts: a second draw still adds no quad, so the image does not fall back to a
    // flat colour.
    EXPECT_EQ(Draw(), 0u);
    EXPECT_EQ(SpriteAtlas::Get("T", "bad"), nullptr);
}

TEST_F(DeferredSprite, RequestsBeforeTheDrawSetTheDensityAsImmediateOnesWould) {
    struct Case {
        float first, second, expected;
    };
    // After a request at 1, one at 1.2 leaves the density at 1 but one at 3 raises it to 3. After
    // 3, a request for 1 does not lower it.
    for (const Case& c :
         {Case{1.0f, 1.0f, 1.0f}, Case{1.0f, 1.2f, 1.0f}, Case{1.0f, 3.0f, 3.0f}, Case{3.0f, 1.0f, 3.0f}}) {
        SpriteAtlas::Clear();
        const SpritePtr placeholder = SpriteAtlas::GetDeferred("T", "dot", c.first);
        ASSERT_NE(placeholder, nullptr);
        // The same placeholder comes back, so the second density is merged into the waiting
        // request and does not start another.
        EXPECT_EQ(SpriteAtlas::GetDeferred("T", "dot", c.second), placeholder);
        const SpritePtr realised = SpriteAtlas::Realised(placeholder);
        ASSERT_NE(realised, nullptr);
        EXPECT_FLOAT_EQ(realised->pixelsPerUnit, c.expected) << c.first << " then " << c.second;

        // The same two requests now go through Get on an emptied atlas, so the deferred result is
        // held against the immediate one and not only against the table.
        SpriteAtlas::Clear();
        SpriteAtlas::Get("T", "dot", c.first);
        const SpritePtr immediate = SpriteAtlas::Get("T", "dot", c.second);
        EXPECT_FLOAT_EQ(immediate->pixelsPerUnit, realised->pixelsPerUnit) << "as Get gives it";
    }
}

} // namespace
