// The real boot loads every table before the managers start, inside the first frame.

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

size_t At(const std::string& output, const std::string& text) {
    const size_t at = output.find(text);
    EXPECT_NE(at, std::string::npos) << "missing: " << text;
    return at;
}

// The build's assets: the generated music starts at boot and must be there.
TEST(BootTables, LoadedBetweenTheLoadingAndTheMainState) {
    testing_support::TempDir save;
    const auto result = testing_support::RunGame({"--headless", "--frames", "1", "--assets", FF_BUILD_ASSETS_DIR,
                                                  "--save-dir", save.Path().string(), "--lang", "zh"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string& out = result.output;
    EXPECT_EQ(out.find("Failed Load_RefData"), std::string::npos);
    EXPECT_EQ(out.find("[error]"), std::string::npos) << out;
    const size_t loading = At(out, "SwitchState None -> Loading");
    const size_t start = At(out, "RefDataMgr Init Start!!!");
    const size_t floor = At(out, "LoadTable:<floor> end !!! cnt:10");
    const size_t language = At(out, "LoadTable:<language> end !!! cnt:");
    const size_t end = At(out, "RefDataMgr Init End!!!");
    const size_t main = At(out, "SwitchState Loading -> Main");
    const size_t play = At(out, "per-frame play updates begin at frame 1");
    EXPECT_LT(loading, start);
    EXPECT_LT(start, floor);
    EXPECT_LT(floor, language);
    EXPECT_LT(language, end);
    EXPECT_LT(end, main);
    EXPECT_LT(main, play);
    // --lang zh is the device language the language table picks up while it loads.
    EXPECT_NE(out.find("Set Language :ChineseSimplified"), std::string::npos);
}

} // namespace
