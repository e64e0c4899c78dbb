// The built game playing the scripts in tests/scripts.

#include "engine/platform/PrefStore.h"
#include "support/TestSupport.h"

#include <SDL_image.h>
#include <fstream>
#include <sqlite3.h>

#include <gtest/gtest.h>

using testing_support::RunGame;
using testing_support::TempDir;

namespace {

// Launches the built game through RunGame, with a script on the command line, and judges each run
// from outside: by its exit code, its captured output and the files it leaves behind. The tests
// give their runs a temporary save folder, so no earlier preferences leak in. Once the process has
// ended, the saved state is read back from prefs.sqlite3, through PrefStore for single keys or
// through StoreDump for a whole-store comparison. Clock start and seed are passed in wherever the
// saved values must be predictable.
std::string ScriptPath(const char* name) {
    return std::string(FF_SOURCE_DIR) + "/tests/scripts/" + name;
}

TEST(ScriptRunTest, ABootScriptExpectsTheLaunchNodeSavesAndExitsZero) {
    TempDir save;
    const auto r = RunGame({"--headless", "--script", ScriptPath("boot-save.txt"), "--save-dir",
                            save.Path().string(), "--clock-start", "1800000000", "--seed", "7"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // A run may print a script complaint and still exit zero, so the output is checked as well as
    // the code.
    EXPECT_EQ(r.output.find("forest-factory: script"), std::string::npos) << r.output;

    engine::PrefStore store;
    ASSERT_TRUE(store.Open(save.Path() / "prefs.sqlite3"));
    // The fallback of -1 differs from the expected 1, so a key that was never saved fails here
    // too.
    EXPECT_EQ(store.GetInt("MissionDataID_0", -1), 1);
    EXPECT_TRUE(store.HasKey("CurLanguage"));
    // The run lasted the script's half second of game time (and a few frames), not more.
    const std::string date = store.GetString("OfflineDate", "");
    EXPECT_TRUE(date == "1800000000" || date == "1800000001") << date;
}

// Every row of a store, in key order.
std::string StoreDump(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string dump;
    // Read-only mode makes a missing file an error instead of creating an empty database; the dump
    // then stays empty.
    if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs ORDER BY key", -1, &rows, nullptr);
        // A failed prepare leaves rows null, which skips the loop; finalizing a null statement
        // does nothing.
        while (rows && sqlite3_step(rows) == SQLITE_ROW)
            for (int column = 0; column < 3; ++column) {
                const auto* text = sqlite3_column_text(rows, column);
                // SQLite returns a null pointer for a NULL column, and appending that to a string
                // would be undefined.
                dump += text ? reinterpret_cast<const char*>(text) : "";
                dump += column == 2 ? '\n' : '\t';
            }
        sqlite3_finalize(rows);
    }
    // SQLite usually hands out a handle even when opening fails, so the close stands outside the
    // branch; closing null does nothing.
    sqlite3_close(db);
    return dump;
}

TEST(ScriptRunTest, OneSeedOneScriptOneStore) {
    std::string dumps[2];
    for (std::string& dump : dumps) {
        // A fresh folder for each pass: the second run must not start from what the first one
        // saved.
        TempDir save;
        const auto r = RunGame({"--headless", "--script", ScriptPath("boot-save.txt"), "--save-dir",
                                save.Path().string(), "--clock-start", "1800000000", "--seed", "11",
                                "--log-level", "off"});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        dump = StoreDump(save.Path() / "prefs.sqlite3");
    }
    // Two empty dumps would also compare equal, so first make sure the store was read and holds a
    // known key.
    EXPECT_NE(dumps[0].find("CurLanguage\t"), std::string::npos) << dumps[0];
    EXPECT_EQ(dumps[0], dumps[1]);
}

TEST(ScriptRunTest, AFailingScriptExitsOneNamingTheFileTheLineAndTheNode) {
    TempDir save;
    const auto r = RunGame({"--headless", "--script", ScriptPath("missing-node.txt"), "--save-dir",
                            save.Path().string(), "--log-level", "off"});
    EXPECT_EQ(r.exitCode, 1);
    // The match ends at the opening of the child list, so the nodes under Launch can change
    // without breaking this test.
    EXPECT_NE(r.output.find("missing-node.txt:3: unknown node Launch/NoSuchButton: no node 'NoSuchButton' "
                            "under Launch (children: "),
              std::string::npos)
        << r.output;
}

TEST(ScriptRunTest, QuitEndsTheRunBeforeTheRestAndExitsZero) {
    TempDir save;
    const auto r = RunGame({"--headless", "--script", ScriptPath("quit-early.txt"), "--save-dir",
                            save.Path().string(), "--log-level", "off"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(ScriptRunTest, AScriptThatCannotBeReadOrParsedRunsNothing) {
    TempDir save;
    const auto missing = RunGame(
        {"--headless", "--script", (save.Path() / "none.txt").string(), "--save-dir", save.Path().string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("none.txt: cannot be read"), std::string::npos) << missing.output;
    EXPECT_EQ(missing.output.find("Launch Awake"), std::string::npos) << missing.output;
    // A folder exists but cannot be read as a script, which is a different path to the same
    // refusal.
    const auto folder =
        RunGame({"--headless", "--script", save.Path().string(), "--save-dir", save.Path().string()});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_NE(folder.output.find(save.Path().string() + ": cannot be read"), std::string::npos)
        << folder.output;

    const auto cut = RunGame({"--headless", "--frames", "5", "--script", ScriptPath("boot-save.txt"),
                              "--save-dir", save.Path().string(), "--log-level", "off"});
    EXPECT_EQ(cut.exitCode, 1);
    EXPECT_NE(cut.output.find("boot-save.txt:3: the run ended"), std::string::npos) << cut.output;
}

} // namespace

namespace {

TEST(ScriptRunTest, AWindowedScreenshotWritesTheDrawnFrame) {
    TempDir dir;
    const auto shot = dir.Path() / "shot.png";
    const auto scriptFile = dir.Path() / "shot.txt";
    {
        // The inner scope closes the stream, so the script is fully on disk before the game opens
        // it.
        std::ofstream out(scriptFile);
        out << "wait 0.1\nscreenshot " << shot.string() << "\n";
    }
    const auto r =
        RunGame({"--script", scriptFile.string(), "--save-dir", dir.Path().string()},
                {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    SDL_Surface* image = IMG_Load(shot.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 540);
    EXPECT_EQ(image->h, 960);
    SDL_FreeSurface(image);
}

} // namespace
