// The built executable, run as a player or a script would run it.

#include "support/TestSupport.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>

using testing_support::RunGame;
using testing_support::TempDir;

namespace {

// Gives the position and not just a yes or no, so the order of log lines can be compared.
size_t Find(const std::string& text, const std::string& what) {
    return text.find(what);
}

TEST(GameRunTest, HeadlessRunBootsIntoMainAndPlays) {
    TempDir save;
    // A temporary save folder makes this a first launch and keeps the player's own save out of the
    // test.
    const auto r = RunGame({"--headless", "--frames", "600", "--save-dir", save.Path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t awake = Find(r.output, " Launch Awake Begin......");
    const size_t version = Find(r.output, " Factory Version:1.3.0");
    const size_t loading = Find(r.output, "SwitchState None -> Loading");
    const size_t main = Find(r.output, "SwitchState Loading -> Main");
    const size_t game = Find(r.output, "BattleMgr.StartBattle: state Game");
    const size_t play = Find(r.output, "per-frame play updates begin at frame 1");
    // A missing line gives npos, the largest size_t, which would pass as the right side of a
    // less-than check, so presence is settled first.
    for (size_t at : {awake, version, loading, main, game, play})
        ASSERT_NE(at, std::string::npos) << r.output;
    // Boot order is checked up to Main, and the battle's start against the first play update; the
    // order of Main and the battle's start is left open.
    EXPECT_LT(awake, version);
    EXPECT_LT(version, loading);
    EXPECT_LT(loading, main);
    EXPECT_LT(game, play);
}

TEST(GameRunTest, BenchmarkReportsFramesAndTimes) {
    TempDir save;
    // 2 seconds at 0.05 a step make the 40 frames expected below.
    const auto r = RunGame({"--headless", "--seconds", "2", "--dt", "0.05", "--benchmark", "--log-level",
                            "off", "--save-dir", save.Path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("frames: 40, total: "), std::string::npos) << r.output;
    for (const char* field : {"mean ", "median ", "min ", "max ", "p99 "})
        EXPECT_NE(r.output.find(field), std::string::npos) << field;

    // Long runs at the default step end on the exact frame, not one late from summing steps.
    const auto longRun = RunGame({"--headless", "--seconds", "1800", "--benchmark", "--log-level", "off",
                                  "--save-dir", save.Path().string()});
    // 1800 seconds at 60 steps a second are 108000 frames.
    EXPECT_NE(longRun.output.find("frames: 108000,"), std::string::npos) << longRun.output;
}

TEST(GameRunTest, ABadFlagPrintsTheProblemAndTheUsage) {
    const auto r = RunGame({"--headless", "--frames", "many"});
    // A word where a number belongs ends the run with 2, the code for bad options.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--frames"), std::string::npos);
    EXPECT_NE(r.output.find("Usage:"), std::string::npos);
}

TEST(GameRunTest, DefaultSaveFolderIsCreatedUnderXdgDataHome) {
    TempDir home;
    const auto xdg = home.Path() / "data";
    // No save folder is given here, so the game must work out its own. The data folder does not
    // exist yet either, so both levels have to be created.
    const auto r = RunGame({"--headless", "--frames", "2"}, {"XDG_DATA_HOME=" + xdg.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::is_directory(xdg / "forest-factory"));
}

TEST(GameRunTest, WindowedRunRendersOffscreenAndExits) {
    TempDir save;
    // The offscreen and dummy drivers let the windowed path run on a machine with no display or
    // sound device.
    const auto r =
        RunGame({"--frames", "30", "--save-dir", save.Path().string()},
                // The GL driver's own allocations are not ours to track in sanitizer builds.
                {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("per-frame play updates begin"), std::string::npos);
}

TEST(GameRunTest, ClosingTheWindowEarlyQuitsCleanly) {
    // SDL turns SIGTERM into the same quit event as the window's close button.
    TempDir save;
    // No frame count is given, so the run would go on until the signal. The last argument is the
    // log text that shows play has begun, which keeps the signal from landing during the boot.
    const auto r = testing_support::RunProcess(
        FF_GAME_EXE, {"--save-dir", save.Path().string()},
        {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"}, SIGTERM,
        "per-frame play updates begin");
    // Zero shows that the game left by its normal quit path; a process killed by the signal would
    // not report 0.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("per-frame play updates begin"), std::string::npos) << r.output;
}

} // namespace
