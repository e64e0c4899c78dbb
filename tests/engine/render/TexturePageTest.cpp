// A new page is fully transparent black, whatever memory it got, in both formats and both the
// small sizes that come from the heap and the large ones that come straight from the system.
#include "engine/render/TexturePage.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(TexturePageTest, ANewPageIsClearEvenWhereAnOldOneWasWritten) {
    using Format = engine::TexturePage::Format;
    for (const auto& [side, format] : {std::pair{16, Format::R8}, std::pair{16, Format::Rgba8},
                                       std::pair{1024, Format::Rgba8}, std::pair{1024, Format::R8}}) {
        SCOPED_TRACE(side);
        for (int round = 0; round < 3; ++round) {
            engine::TexturePage page(side, side, format);
            auto& pixels = page.Pixels();
            ASSERT_EQ(pixels.size(), static_cast<size_t>(side) * side * page.BytesPerPixel());
            EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t v) { return v == 0; }));
            std::fill(pixels.begin(), pixels.end(), uint8_t{0xff}); // the next round may get this memory
            EXPECT_EQ(page.Row(side - 1)[0], 0xff);
        }
    }
}

} // namespace
