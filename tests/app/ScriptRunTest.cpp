// The built game playing the scripts in tests/scripts.

#include "engine/platform/PrefStore.h"
#include "support/TestSupport.h"

#include <SDL_image.h>
#include <fstream>

#include <gtest/gtest.h>

using testing_support::RunGame;
using testing_support::TempDir;

namespace {

std::string ScriptPath(const char* name) {
    return std::string(FF_SOURCE_DIR) + "/tests/scripts/" + name;
}

TEST(ScriptRunTest, ABootScriptExpectsTheLaunchNodeSavesAndExitsZero) {
    TempDir save;
    const auto r = RunGame({"--headless", "--script", ScriptPath("boot-save.txt"), "--save-dir",
                            save.Path().string(), "--clock-start", "1800000000", "--seed", "7"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("forest-factory: script"), std::string::npos) << r.output;

    engine::PrefStore store;
    ASSERT_TRUE(store.Open(save.Path() / "prefs.sqlite3"));
    EXPECT_EQ(store.GetInt("MissionDataID_0", -1), 1);
    EXPECT_TRUE(store.HasKey("CurLanguage"));
    // The run lasted the script's half second of game time (and a few frames), not more.
    const std::string date = store.GetString("OfflineDate", "");
    EXPECT_TRUE(date == "1800000000" || date == "1800000001") << date;
}

TEST(ScriptRunTest, AFailingScriptExitsOneNamingTheFileTheLineAndTheNode) {
    TempDir save;
    const auto r = RunGame({"--headless", "--script", ScriptPath("missing-node.txt"), "--save-dir",
                            save.Path().string(), "--log-level", "off"});
    EXPECT_EQ(r.exitCode, 1);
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
