// The built game played by the bot: its report, the same under one seed, and its flags.

#include "engine/platform/PrefStore.h"
#include "support/TestSupport.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

using testing_support::RunGame;
using testing_support::TempDir;

namespace {

// The first factory bought and its first machine built, past the tutorial.
void PrepareSave(const std::filesystem::path& folder, const char* gold) {
    engine::PrefStore store;
    ASSERT_TRUE(store.Open(folder / "prefs.sqlite3"));
    store.SetInt("Factory_Platform_Lv_1", 1);
    store.SetInt("FLOOR_LEVEL_1_1", 1);
    store.SetString("Gold", gold);
    store.SetString("Diamond", "0");
    store.SetInt("CurLanguage", 10);
    store.SetInt("TutorialID", 2);
    ASSERT_TRUE(store.Flush());
    store.Close();
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first number after "name": in the report.
double Field(const std::string& report, const std::string& name) {
    const size_t at = report.find("\"" + name + "\": ");
    return at == std::string::npos ? -1.0 : std::stod(report.substr(at + name.size() + 4));
}

TEST(BotRunTest, OneSeedOneReport) {
    std::string reports[2];
    std::string tables[2];
    for (int run = 0; run < 2; ++run) {
        TempDir save;
        PrepareSave(save.Path(), "5000");
        const auto json = save.Path() / "report.json";
        const auto r = RunGame({"--headless", "--bot", "--bot-sessions", "1m x720/day", "--seconds", "150",
                                "--seed", "5", "--save-dir", save.Path().string(), "--log-level", "off",
                                "--bot-report", json.string()});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        tables[run] = r.output;
        reports[run] = ReadFile(json);
    }
    EXPECT_NE(tables[0].find("Bot report (seed 5, sessions 1m x720/day"), std::string::npos) << tables[0];
    EXPECT_NE(reports[0].find("\"buy\""), std::string::npos) << "the bot spends its cash: " << reports[0];
    EXPECT_NE(reports[0].find("\"session-end\": 2"), std::string::npos) << reports[0];
    EXPECT_EQ(tables[0], tables[1]);
    EXPECT_EQ(reports[0], reports[1]);
}

TEST(BotRunTest, TimeAwayPassesOnTheClockButNotInPlay) {
    TempDir save;
    PrepareSave(save.Path(), "0");
    const auto json = save.Path() / "report.json";
    // Ten-second sessions, 720 a day: two minutes away after each.
    const auto r =
        RunGame({"--headless", "--bot", "--bot-sessions", "10s x720/day", "--seconds", "35", "--save-dir",
                 save.Path().string(), "--log-level", "off", "--bot-report", json.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string report = ReadFile(json);
    EXPECT_NE(report.find("\"session-end\": 3"), std::string::npos) << report;
    // Three times 110 s away on top of the time played.
    EXPECT_NEAR(Field(report, "gameSeconds") - Field(report, "playedSeconds"), 330.0, 0.5) << report;
    EXPECT_NEAR(Field(report, "playedSeconds"), 35.0, 0.5) << report;
}

TEST(BotRunTest, BadBotFlagsExitTwoSayingWhy) {
    struct Bad {
        std::vector<std::string> args;
        const char* says;
    };
    const Bad bad[] = {
        {{"--bot", "--bot-sessions", "15m every day"}, "--bot-sessions: '15m every day'"},
        {{"--bot", "--bot-ads", "1.5"}, "--bot-ads: 1.5 is outside 0 to 1"},
        {{"--bot", "--script", "x.txt"}, "--script and --bot cannot play at once"},
    };
    for (const Bad& b : bad) {
        std::vector<std::string> args{"--headless", "--frames", "1"};
        args.insert(args.end(), b.args.begin(), b.args.end());
        const auto r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(b.says), std::string::npos) << r.output;
    }
}

} // namespace
