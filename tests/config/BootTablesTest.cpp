// The real boot loads every table before the managers start, inside the first frame.

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

size_t At(const std::string& output, const std::string& text) {
    const size_t at = output.find(text);
    EXPECT_NE(at, std::string::npos) << "missing: " << text;
    return at;
}

// The build's assets: the generated music starts at boot and must be there.
TEST(BootTables, LoadedBetweenTheLoadingAndTheMainState) {
    testing_support::TempDir save;
    const auto result =
        testing_support::RunGame({"--headless", "--frames", "1", "--assets", FF_BUILD_ASSETS_DIR,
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

// The shipped assets with one table replaced: everything else is linked, refdata/ copied.
class BrokenTableAssets {
public:
    BrokenTableAssets(const std::string& asset, const std::string& text) {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(FF_ASSETS_DIR))
            if (entry.path().filename() != "refdata")
                fs::create_directory_symlink(entry.path(), m_dir.Path() / entry.path().filename());
        fs::create_directories(m_dir.Path() / "refdata");
        for (const auto& entry : fs::directory_iterator(fs::path(FF_ASSETS_DIR) / "refdata"))
            fs::copy_file(entry.path(), m_dir.Path() / "refdata" / entry.path().filename());
        std::ofstream(m_dir.Path() / "refdata" / (asset + ".txt"), std::ios::binary | std::ios::trunc)
            << text;
    }
    std::string Path() const { return m_dir.Path().string(); }

private:
    testing_support::TempDir m_dir;
};

struct BrokenTable {
    const char* asset;
    std::string text;
    const char* reason; // what the player is told about the file
};

// A table the game needs that gives no records stops the boot with status 1, naming the file and
// what is wrong with it, before any manager starts or the save is touched.
TEST(BootTables, ARequiredTableThatGivesNothingStopsTheGameWithStatusOne) {
    const std::vector<BrokenTable> cases = {
        {"floor", "", "is empty"},
        {"floor", "  \r\n\r\n", "is empty"},
        {"product", "products\nFloorID\tName\n", "has no rows"},
        {"world", "only a title", "has no rows"},
        {"units", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "is not a text table"},
        {"upgrade", std::string(4096, '\xff'), "has no rows"},
        {"language", "\t\t\t\n\t\t\n", "is empty"},
    };
    for (const BrokenTable& c : cases) {
        SCOPED_TRACE(c.asset);
        BrokenTableAssets assets(c.asset, c.text);
        testing_support::TempDir save;
        const auto r = testing_support::RunGame(
            {"--headless", "--frames", "30", "--assets", assets.Path(), "--save-dir", save.Path().string()});
        EXPECT_EQ(r.exitCode, 1) << r.output;
        const std::string file = assets.Path() + "/refdata/" + c.asset + ".txt";
        EXPECT_NE(r.output.find("the game cannot start: its table " + file + " " + c.reason),
                  std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("--assets"), std::string::npos) << "nothing the player can act on";
        EXPECT_EQ(r.output.find("SwitchState Loading -> Main"), std::string::npos) << "the boot went on";
    }
}

// A table that only adds to play is logged and the game goes on without it.
TEST(BootTables, AnOptionalTableThatGivesNothingIsLoggedAndTheGamePlays) {
    BrokenTableAssets assets("spin", "");
    testing_support::TempDir save;
    const auto r = testing_support::RunGame(
        {"--headless", "--frames", "30", "--assets", assets.Path(), "--save-dir", save.Path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("refdata/spin.txt is empty; the game goes on without it"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("per-frame play updates begin"), std::string::npos);
}

} // namespace
