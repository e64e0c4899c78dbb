// How a headless run ends when it is told to, and what happens when two runs share a save folder.

#include "engine/platform/PrefFileProbe.h"
#include "support/TestSupport.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::PrefFileProbe;
using testing_support::RunGame;
using testing_support::RunProcess;
using testing_support::TempDir;

namespace {

constexpr const char* PLAYING = "per-frame play updates begin";

// An endless headless run stopped by a signal quits as a closed window does: the SaveGame
// accumulators (the coin stores are written only then) are committed and the exit is clean.
TEST(ProcessLifeTest, ASignalToAHeadlessRunSavesAndExitsZero) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        TempDir save;
        const auto r = RunProcess(FF_GAME_EXE, {"--headless", "--save-dir", save.Path().string()},
                                  {"SDL_AUDIODRIVER=dummy"}, signal, PLAYING);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("Quit on signal"), std::string::npos) << r.output;
        PrefFileProbe probe(save.Path() / "prefs.sqlite3");
        EXPECT_TRUE(probe.Row("FACTORY_COIN_KEY_1").has_value()) << "SaveGame did not reach the store";
        EXPECT_TRUE(probe.Row("OfflineDate").has_value());
        EXPECT_EQ(probe.IntegrityCheck(), "ok");
    }
}

// A run killed without warning (SIGKILL: the phone's memory killer, a crash) keeps what was saved
// once a second: the coin store and the moment last seen, which would otherwise wait for focus loss.
TEST(ProcessLifeTest, AKilledRunKeepsWhatItsLastSecondOfPlaySaved) {
    TempDir save;
    const auto r = RunProcess(FF_GAME_EXE,
                              {"--headless", "--log-level", "debug", "--clock-start", "1800000000",
                               "--save-dir", save.Path().string()},
                              {"SDL_AUDIODRIVER=dummy"}, SIGKILL, "saved at play second 3");
    EXPECT_EQ(r.exitCode, 128 + SIGKILL) << r.output;
    PrefFileProbe probe(save.Path() / "prefs.sqlite3");
    EXPECT_EQ(probe.IntegrityCheck(), "ok");
    EXPECT_TRUE(probe.Row("FACTORY_COIN_KEY_1").has_value()) << "the coin store waited for a SaveGame";
    const auto seen = probe.Row("OfflineDate");
    ASSERT_TRUE(seen.has_value());
    EXPECT_GE(std::stoll(seen->value), 1800000003) << "the next start would count play as time away";
    const auto played = probe.Row("LaunchPlayMillis");
    ASSERT_TRUE(played.has_value());
    EXPECT_GE(std::stoll(played->value), 3000) << "the store does not hold the play it reported saved";
}

// A second game on a folder in use is turned away before it touches the store or its backup.
TEST(ProcessLifeTest, ASecondGameOnTheSameSaveFolderIsRefused) {
    TempDir save;
    const std::string dir = save.Path().string();
    std::fflush(nullptr);
    const pid_t first = fork();
    if (first == 0) {
        execl(FF_GAME_EXE, FF_GAME_EXE, "--headless", "--log-level", "off", "--save-dir", dir.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // The first game holds the folder once its store is open.
    for (int i = 0; i < 2000 && !std::filesystem::exists(save.Path() / "prefs.sqlite3.backup"); ++i)
        usleep(5000);
    ASSERT_TRUE(std::filesystem::exists(save.Path() / "prefs.sqlite3.backup"));
    const auto backupBefore = std::filesystem::last_write_time(save.Path() / "prefs.sqlite3.backup");

    const auto second = RunGame({"--headless", "--frames", "5", "--save-dir", dir});
    EXPECT_EQ(second.exitCode, 3) << second.output;
    EXPECT_NE(second.output.find("already"), std::string::npos) << second.output;
    EXPECT_EQ(std::filesystem::last_write_time(save.Path() / "prefs.sqlite3.backup"), backupBefore);

    // A lock the system drops with its holder: once the first game is gone, the folder is free.
    kill(first, SIGKILL);
    int status = 0;
    waitpid(first, &status, 0);
    const auto third = RunGame({"--headless", "--frames", "5", "--save-dir", dir});
    EXPECT_EQ(third.exitCode, 0) << third.output;
}

} // namespace
