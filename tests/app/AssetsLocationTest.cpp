// The executable's search for its assets: the flag, the build folder, any install prefix, then the
// compiled-in folders, and a clear message when none holds the tables.

#include "app/AssetsLocation.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using std::filesystem::path;

// Every folder a case makes lies under one temporary root, so cases cannot see each other's assets
// or a real install. A folder counts as holding the tables once it has a refdata folder, even an
// empty one.
class AssetsLocationTest : public ::testing::Test {
protected:
    // A prefix with bin/ for the executable; assets are made where each case wants them.
    void MakeAssets(const path& folder) { std::filesystem::create_directories(folder / "refdata"); }
    path Bin() const { return root.Path() / "prefix" / "bin"; }
    path Beside() const { return Bin() / "assets"; }
    path Share() const { return root.Path() / "prefix" / "share" / "forest-factory"; }
    path Fixed() const { return root.Path() / "fixed"; }
    std::vector<path> Candidates() const { return AssetsCandidates(Bin(), {Fixed()}); }

    testing_support::TempDir root;
    std::string problem;
};

TEST_F(AssetsLocationTest, TriesBesideTheExecutableThenTheSharedFolderThenTheFixedOnes) {
    const auto candidates = Candidates();
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0], Beside());
    // The shared folder comes back in normal form, so the expected path is normalised before
    // comparing.
    EXPECT_EQ(candidates[1], Share().lexically_normal());
    EXPECT_EQ(candidates[2], Fixed());
}

TEST_F(AssetsLocationTest, TakesTheFirstFolderThatHoldsTheTables) {
    struct Case {
        const char* name;
        bool beside, share, fixed;
        int expected; // index into Candidates()
    };
    const Case cases[] = {
        {"build folder wins over an install", true, true, true, 0},
        {"an install without a build folder", false, true, true, 1},
        {"only the compiled-in folder", false, false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from nothing, or folders made by the case before would win. Removing
        // the prefix takes bin with it, so bin is made again.
        std::filesystem::remove_all(root.Path() / "prefix");
        std::filesystem::remove_all(Fixed());
        std::filesystem::create_directories(Bin());
        if (c.beside)
            MakeAssets(Beside());
        if (c.share)
            MakeAssets(Share());
        if (c.fixed)
            MakeAssets(Fixed());
        // With only the fixed folder made, candidates 0 and 1 are passed over and index 2 is
        // returned.
        EXPECT_EQ(FindAssetsDir("", Candidates(), problem), Candidates()[static_cast<size_t>(c.expected)]);
        EXPECT_EQ(problem, "");
    }
}

TEST_F(AssetsLocationTest, TheFlagWinsAndAFolderWithoutTablesIsSkipped) {
    MakeAssets(Share());
    std::filesystem::create_directories(Beside()); // an empty "assets" beside the binary
    EXPECT_EQ(FindAssetsDir("", Candidates(), problem), Share().lexically_normal());
    // The flag's path is returned as given, though no such folder was made and the shared one
    // holds tables.
    EXPECT_EQ(FindAssetsDir("/elsewhere/assets", Candidates(), problem), path("/elsewhere/assets"));
    EXPECT_EQ(problem, "");
}

TEST_F(AssetsLocationTest, NothingFoundNamesEveryFolderTried) {
    const auto found = FindAssetsDir("", Candidates(), problem);
    // With no tables anywhere the first candidate is still returned, so the failure shows in the
    // problem text and not in an empty path.
    EXPECT_EQ(found, Beside());
    for (const path& candidate : Candidates())
        EXPECT_NE(problem.find(candidate.string()), std::string::npos) << problem;
    // The message must also name the flag that gets the player out of this.
    EXPECT_NE(problem.find("--assets"), std::string::npos) << problem;
}

} // namespace
