// The built game: a script builds a floor with a tap on its build button by node path, and the
// store holds the built floor and the price taken from the cash.

#include "engine/platform/PrefStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>

using testing_support::RunGame;
using testing_support::TempDir;

namespace {

TEST(FloorUnlockScriptTest, ATapOnAFloorsBuildButtonBuildsItAndTakesItsPrice) {
    TempDir save;
    {
        engine::PrefStore store;
        ASSERT_TRUE(store.Open(save.Path() / "prefs.sqlite3"));
        store.SetInt("Factory_Platform_Lv_1", 1);
        store.SetInt("FLOOR_LEVEL_1_1", 1);
        store.SetString("Gold", "10000000");
        ASSERT_TRUE(store.Flush());
    }
    const auto r =
        RunGame({"--headless", "--script", std::string(FF_SOURCE_DIR) + "/tests/scripts/floor-unlock.txt",
                 "--save-dir", save.Path().string(), "--seed", "7"});
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);

    engine::PrefStore store;
    ASSERT_TRUE(store.Open(save.Path() / "prefs.sqlite3"));
    EXPECT_EQ(store.GetInt("FLOOR_LEVEL_2_1", 0), 1);
    EXPECT_EQ(store.GetInt("FLOOR_LEVEL_3_1", 0), 0) << "one tap builds one floor";
    // Floor 2's price: (1 + 3 × 1) × 10^3 × 2.
    EXPECT_EQ(store.GetString("Gold", ""), "9992000");
}

} // namespace
