// The real game, headless: the same seed and flags give the same forest, felling and platform
// position, and the tiles stay in their band.
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>

using testing_support::RunGame;
using testing_support::TempDir;

namespace {

std::string SummaryOf(const std::string& output) {
    std::string summary;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.find("Factory scene:") != std::string::npos)
            summary += line + "\n";
    return summary;
}

std::string RunSeed(const std::string& seed) {
    TempDir save;
    const auto result =
        RunGame({"--headless", "--seconds", "240", "--seed", seed, "--save-dir", save.Path().string()});
    EXPECT_EQ(result.exitCode, 0) << result.output.substr(0, 2000);
    return SummaryOf(result.output);
}

TEST(HeadlessRunTest, TheSameSeedGivesTheSameRun) {
    const std::string first = RunSeed("7");
    const std::string second = RunSeed("7");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    std::smatch felled;
    ASSERT_TRUE(std::regex_search(first, felled, std::regex("felled trees (\\d+)")));
    EXPECT_GT(std::stoi(felled[1]), 20); // four minutes through the forest fell a good many
    // Another seed grows another forest.
    EXPECT_NE(RunSeed("8"), first);
    std::smatch tiles;
    ASSERT_TRUE(std::regex_search(first, tiles, std::regex("after tile entries (\\d+) to (\\d+)")));
    EXPECT_GE(std::stoi(tiles[1]), 25);
    EXPECT_LE(std::stoi(tiles[2]), 33);
}

} // namespace
