// The built game played by the bot: its report, the same under one seed, and its flags.

#include "BotSupport.h"
#include "engine/platform/PrefStore.h"
#include "support/TestSupport.h"

#include <SDL_image.h>

#include <gtest/gtest.h>

using bot_testing::PrepareSave;
using bot_testing::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;

namespace {

// The first number after "name": in the report.
double Field(const std::string& report, const std::string& name) {
    // The quotes and colon keep a longer name that contains this one from matching. The 4 added
    // below skips two quotes, the colon and the space: for "gameSeconds" the number starts 11 + 4
    // = 15 characters on.
    const size_t at = report.find("\"" + name + "\": ");
    // A missing name gives -1.0, which no time in the report can be mistaken for. The conversion
    // stops at the first character that is not part of the number, so the rest of the report may
    // follow.
    return at == std::string::npos ? -1.0 : std::stod(report.substr(at + name.size() + 4));
}

TEST(BotRunTest, OneSeedOneReport) {
    std::string reports[2];
    std::string tables[2];
    for (int run = 0; run < 2; ++run) {
        // Each run gets a folder of its own, since the second would otherwise start from what the
        // first saved.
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
    // The 150 s are time played: two full sessions of 60 s end and the third is cut off halfway.
    EXPECT_NE(reports[0].find("\"session-end\": 2"), std::string::npos) << reports[0];
    // The texts are compared whole, so a wall-clock time or a folder name printed in either would
    // break this.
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
    // Sessions start 86,400 / 720 = 120 s apart, so 10 s of play leave 110 s away. In 35 s played
    // three sessions end and a fourth is five seconds in, hence 3 x 110 = 330 s between the two
    // clocks below.
    EXPECT_NE(report.find("\"session-end\": 3"), std::string::npos) << report;
    // Three times 110 s away on top of the time played.
    EXPECT_NEAR(Field(report, "gameSeconds") - Field(report, "playedSeconds"), 330.0, 0.5) << report;
    EXPECT_NEAR(Field(report, "playedSeconds"), 35.0, 0.5) << report;
}

TEST(BotRunTest, AScriptPlaysFirstThenTheBotTakesOverUnlessItQuitsOrFails) {
    struct Case {
        const char* name;
        const char* script;
        int exitCode;
        bool botPlays;
    };
    const Case cases[] = {
        {"finished", "waitfor MainWindow/Root/Bottom/BtnCollect\nwait 1\n", 0, true},
        {"quit", "waitfor MainWindow/Root/Bottom/BtnCollect\nquit\n", 0, false},
        {"failed", "waitfor MainWindow/Root/Bottom/BtnCollect\ntap MainWindow/Root/NoSuchButton\n", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir save;
        PrepareSave(save.Path(), "5000");
        const auto script = save.Path() / "opening.txt";
        // The unnamed stream closes the file at the end of the statement, before the game opens
        // it.
        std::ofstream(script) << c.script;
        const auto json = save.Path() / "report.json";
        const auto r =
            RunGame({"--headless", "--script", script.string(), "--bot", "--seconds", "60", "--save-dir",
                     save.Path().string(), "--log-level", "off", "--bot-report", json.string()});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        // The report is read in all three cases, as a script that quits or fails still leaves one.
        // Field gives -1.0 for a missing value, so the 0.0 expected there also shows that the
        // report was written.
        const std::string report = ReadFile(json);
        // The bot's time starts when the script is done: the opening second is not its play.
        if (c.botPlays) {
            EXPECT_NE(report.find("\"buy\""), std::string::npos) << report;
            EXPECT_GT(Field(report, "playedSeconds"), 55.0) << report;
            // The script's "wait 1" comes out of the 60 s, so the bot has about 59 at the most.
            EXPECT_LT(Field(report, "playedSeconds"), 59.5) << report;
        } else {
            EXPECT_EQ(Field(report, "playedSeconds"), 0.0) << report;
        }
    }
}

// Windowed, the bot plays the drawn game: its first look opens a window to buy in (research, from
// the HUD), and the last frame shows that window's cream panel where the forest was.
TEST(BotRunTest, WindowedTheBotTapsTheDrawnGame) {
    TempDir save;
    PrepareSave(save.Path(), "5000");
    const auto shot = save.Path() / "last.png";
    // The offscreen driver of SDL lets the game draw real frames with no display, so this run goes
    // without --headless.
    const auto r = RunGame({"--bot", "--seconds", "1.5", "--seed", "1", "--save-dir", save.Path().string(),
                            "--log-level", "warning", "--screenshot", shot.string()},
                           {"SDL_VIDEODRIVER=offscreen"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("open=1"), std::string::npos) << r.output;
    SDL_Surface* image = IMG_Load(shot.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    // Converted so that the bytes are red, green and blue in that order. A row is pitch bytes long
    // and a pixel 4, which gives the offset for x 40, y 500.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* p =
        static_cast<const uint8_t*>(rgba->pixels) + 500 * rgba->pitch + 40 * 4; // x 40, y 500 from the top
    EXPECT_GT(p[0], 220) << "red " << int(p[0]);
    EXPECT_GT(p[1], 210) << "green " << int(p[1]);
    EXPECT_GT(p[2], 180) << "blue " << int(p[2]);
    SDL_FreeSurface(rgba);
    // The conversion made a second surface, so both have to be freed.
    SDL_FreeSurface(image);
}

// What waits behind the badges is claimed, and diamonds go to the CEOs.
TEST(BotRunTest, ReachedAchievementsAndMissionsAreClaimedAndDiamondsHireAndLevelCEOs) {
    TempDir save;
    PrepareSave(save.Path(), "1000");
    {
        // The block ends this store's life before the game opens the same database, and the
        // checked Flush makes sure that its values are there to be read.
        engine::PrefStore store;
        ASSERT_TRUE(store.Open(save.Path() / "prefs.sqlite3"));
        store.SetInt("AchievementCurValue_1", 100); // "Ship 100 items" reached
        store.SetString("UnlockFactory", "1");      // the first machine counted for the first mission
        // Replaces the "0" that PrepareSave wrote, so this has to come after it.
        store.SetString("Diamond", "50");
        ASSERT_TRUE(store.Flush());
    }
    const auto r = RunGame({"--headless", "--bot", "--seconds", "60", "--seed", "2", "--save-dir",
                            save.Path().string(), "--log-level", "off"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Opened once the game has ended, so it reads what the run left behind. The -1 defaults below
    // tell a missing state from a stored one.
    engine::PrefStore store;
    ASSERT_TRUE(store.Open(save.Path() / "prefs.sqlite3"));
    EXPECT_EQ(store.GetInt("AchievementState_1", -1), 3) << "claimed";
    EXPECT_EQ(store.GetInt("MissionState_1", -1), 2) << "collected";
    EXPECT_GE(store.GetInt("CEOLv_1", 0), 2) << "hired for free, then levelled with diamonds";
    EXPECT_LT(std::stod(store.GetString("Diamond", "-1")), 55.0)
        << "the diamonds, the mission's five too, spent";
}

TEST(BotRunTest, BadBotFlagsExitTwoSayingWhy) {
    struct Bad {
        std::vector<std::string> args;
        const char* says;
    };
    const Bad bad[] = {
        {{"--bot", "--bot-sessions", "15m every day"}, "--bot-sessions: '15m every day'"},
        {{"--bot", "--bot-ads", "1.5"}, "--bot-ads: 1.5 is outside 0 to 1"},
    };
    for (const Bad& b : bad) {
        // One headless frame: if a bad flag were accepted, the game would still end at once and
        // the exit code would show it.
        std::vector<std::string> args{"--headless", "--frames", "1"};
        args.insert(args.end(), b.args.begin(), b.args.end());
        const auto r = RunGame(args);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        // The message has to name the flag and repeat the value given, not just fail.
        EXPECT_NE(r.output.find(b.says), std::string::npos) << r.output;
    }
}

} // namespace
