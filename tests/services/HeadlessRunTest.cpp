// The built game, run headless: the services layer starts with it and its events leave the process
// as JSON lines in the save folder.

#include "support/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using testing_support::RunGame;
using testing_support::TempDir;

namespace {

// Plays the built game twice on one save folder and checks what each run leaves behind: the exit
// code, the printed output and the event file. ReadAnalytics turns each JSON line into a Line, and
// Ids keeps just the names, so the order of events can be compared as a plain list. The second run
// needs the first one's folder, because it appends to the same file and continues the stored
// minute count.
struct Line {
    std::string id;
    int64_t time;
    std::string session;
};

std::vector<Line> ReadAnalytics(const std::filesystem::path& dir) {
    std::vector<Line> lines;
    std::ifstream in(dir / "analytics.jsonl");
    std::string text;
    while (std::getline(in, text)) {
        // With no callback and exceptions off, a broken line comes back as a discarded value. The
        // test then fails with that line's text and still reads the rest.
        const auto json = nlohmann::json::parse(text, nullptr, false);
        EXPECT_FALSE(json.is_discarded()) << text;
        if (json.is_discarded())
            continue;
        lines.push_back({json.at("id").get<std::string>(), json.at("time").get<int64_t>(),
                         json.at("session").get<std::string>()});
    }
    return lines;
}

// A non-zero start skips the lines of an earlier run, since the file grows from run to run.
std::vector<std::string> Ids(const std::vector<Line>& lines, size_t from = 0) {
    std::vector<std::string> ids;
    for (size_t i = from; i < lines.size(); ++i)
        ids.push_back(lines[i].id);
    return ids;
}

TEST(ServicesHeadlessRunTest, AHeadlessRunLeavesItsEventsInOrderAsJsonLines) {
    TempDir save;
    // 125 seconds pass the marks at 60 and 120 but not the one at 180, so minutes 1 and 2 are
    // expected and minute 3 is not.
    const std::vector<std::string> args{"--headless", "--seconds",  "125",
                                        "--dt",       "0.25",       "--clock-start",
                                        "1773144000", "--save-dir", save.Path().string()};
    const auto first = RunGame(args);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.output.find("[error]"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find(" SDKBundle/GDPR: Initializing Ads"), std::string::npos);

    const auto lines = ReadAnalytics(save.Path());
    EXPECT_EQ(Ids(lines), (std::vector<std::string>{
                              "minutes_thousand:0", "minutes:0", "ad_aa_Total_Event:ad_Total_Reward_Request",
                              "ad_aa_Total_Event:ad_Total_Reward_Loaded", "minutes_thousand:1", "minutes:1",
                              "minutes_thousand:2", "minutes:2"}));
    // Stops the test here, since front() and back() below may not be called on an empty vector.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().time, 1773144000);
    // The last event belongs to minute 2, which needs 120 seconds of play.
    EXPECT_GE(lines.back().time, 1773144000 + 120);
    for (const Line& line : lines)
        EXPECT_EQ(line.session, lines.front().session);

    // A second run appends under a new session and goes on counting.
    const auto second = RunGame({"--headless", "--seconds", "61", "--dt", "0.25", "--clock-start",
                                 "1773150000", "--save-dir", save.Path().string()});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const auto all = ReadAnalytics(save.Path());
    ASSERT_GT(all.size(), lines.size());
    // 61 seconds complete one minute, and the stored count of 2 makes it minute 3. Minute 0 does
    // not come again.
    EXPECT_EQ(Ids(all, lines.size()), (std::vector<std::string>{"ad_aa_Total_Event:ad_Total_Reward_Request",
                                                                "ad_aa_Total_Event:ad_Total_Reward_Loaded",
                                                                "minutes_thousand:3", "minutes:3"}));
    EXPECT_NE(all.back().session, lines.front().session);
}

} // namespace
