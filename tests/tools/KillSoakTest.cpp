// The short kill soak: the game playing at real-time pace, killed with SIGKILL at ten random moments
// on one save folder, leaves a sound store holding every second it reported saved, and it saved
// at every whole second of play. What it asserts is the game's own account (its reported seconds
// against its store), never the wall clock: the largest loss it prints is measured on a shared
// machine's wall clock and is a figure to read, not a bound to check.

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(KillSoakTest, TenKillsLeaveASoundStoreHoldingEveryReportedSecond) {
    testing_support::TempDir work;
    const auto r =
        testing_support::RunProcess("bash", {std::string(FF_SOURCE_DIR) + "/tools/kill-soak.sh", "10", "11"},
                                    {"FF_GAME=" + std::string(FF_GAME_EXE),
                                     "FF_SOAK_DIR=" + work.Path().string(), "SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The script's own figures: every run was killed, none corrupt, none behind, no second skipped.
    EXPECT_NE(
        r.output.find("kill-soak: 10 kills (0 runs ended first), 0 corrupt stores, 0 behind the reported "
                      "second, 0 with gaps in the saves"),
        std::string::npos)
        << r.output;
}

} // namespace
