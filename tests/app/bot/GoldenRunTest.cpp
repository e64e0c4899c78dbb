// The golden run: a seeded script-then-bot run of 30 game minutes whose event log (the bot's
// table, every analytics line and the whole store at the end) must match tests/golden/. A change
// of behaviour shows as a diff here and is taken in on purpose with tools/golden-run.sh.

#include "BotSupport.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <regex>

#include <gtest/gtest.h>

using testing_support::RunGame;
using testing_support::RunProcess;
using testing_support::TempDir;

namespace {

const std::filesystem::path GOLDEN = std::filesystem::path(FF_SOURCE_DIR) / "tests/golden/golden-run.txt";

// The analytics lines without the session id, which is fresh each launch and says nothing of play.
std::string AnalyticsLines(const std::filesystem::path& file) {
    static const std::regex session(R"(,"session":"[^"]*")");
    return std::regex_replace(bot_testing::ReadFile(file), session, "");
}

std::string EventLog(const std::string& table, const std::filesystem::path& save) {
    std::string log = "# bot\n" + table + "# analytics\n" + AnalyticsLines(save / "analytics.jsonl");
    const auto store = RunProcess("sqlite3", {(save / "prefs.sqlite3").string(),
                                              "SELECT key || ' = ' || value FROM prefs ORDER BY key"});
    EXPECT_EQ(store.exitCode, 0) << store.output;
    return log + "# store\n" + store.output;
}

std::string Diff(const std::string& expected, const std::string& actual) {
    TempDir dir;
    std::ofstream(dir.Path() / "expected") << expected;
    std::ofstream(dir.Path() / "actual") << actual;
    return RunProcess("diff", {"-u", "--label", "golden", "--label", "this run",
                               (dir.Path() / "expected").string(), (dir.Path() / "actual").string()})
        .output;
}

TEST(GoldenRunTest, TheEventLogMatchesTheGoldenFile) {
    TempDir save;
    bot_testing::PrepareSave(save.Path(), "5000");
    const auto r =
        RunGame({"--headless", "--script", std::string(FF_SOURCE_DIR) + "/tests/scripts/golden-start.txt",
                 "--bot", "--bot-sessions", "15m x4/day", "--seconds", "1800", "--seed", "1", "--save-dir",
                 save.Path().string(), "--log-level", "off"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string actual = EventLog(r.output, save.Path());
    const std::string golden = bot_testing::ReadFile(GOLDEN);

    if (std::getenv("FF_GOLDEN_UPDATE")) {
        std::cout << (golden == actual ? "golden run: no change\n" : Diff(golden, actual));
        std::ofstream(GOLDEN, std::ios::binary) << actual;
        return;
    }
    ASSERT_FALSE(golden.empty()) << GOLDEN << " is missing; tools/golden-run.sh writes it";
    EXPECT_TRUE(golden == actual) << "the golden run changed (tools/golden-run.sh takes the change in):\n"
                                  << Diff(golden, actual);
}

} // namespace
