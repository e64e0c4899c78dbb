// Event ids, the analytics and social stand-ins, and the services layer's log.

#include "ServicesFixture.h"

#include "engine/time/Time.h"
#include "services/MainThread.h"
#include "services/MyEventManager.h"
#include "services/OstrelGames/OstrelLog.h"

#include <fstream>
#include <nlohmann/json.hpp>

using namespace services_test;
using Analytics::AnalyticsManager;
using engine::LogLevel;

namespace {

// Parses each line as a JSON document of its own. A file that can't be opened gives an empty list,
// while a malformed or blank line throws and so fails the test that called it.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

using AnalyticsTest = ServicesFixture;

TEST_F(AnalyticsTest, TheGamesEventsCarryTheirValuesInTheId) {
    MyEventManager::Instance().TrackCustomEvent("PrestigeUp", {5, 2});
    MyEventManager::Instance().TrackCustomEvent("production", {101, 13});
    MyEventManager::Instance().TrackCustomEvent("FactoryUnlock", {int64_t{7}});
    // The id is the event name followed by each value, joined with colons; a 64-bit value is
    // written just like a plain int.
    EXPECT_EQ(analytics->ids,
              (std::vector<std::string>{"PrestigeUp:5:2", "production:101:13", "FactoryUnlock:7"}));
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, " SDKBundle/OstrelGamesAnalytics: Sending event PrestigeUp:5:2"));
}

TEST_F(AnalyticsTest, AMapEventSendsOneEventPerEntryInOrderThenItsName) {
    MyEventManager::Instance().TrackCustomEvent(
        "shop", SDKBundle::EventProperties{{"item", "boost_x2"}, {"price", 250}});
    // Each entry becomes name:key:value, and the bare name goes last, so two entries make three
    // events.
    EXPECT_EQ(analytics->ids, (std::vector<std::string>{"shop:item:boost_x2", "shop:price:250", "shop"}));
}

TEST_F(AnalyticsTest, ValuesAreWrittenInTheInvariantForms) {
    // One value for each form: a float must print as 0.1 and not as its widened double, a large
    // double takes an upper-case exponent with a sign, a bool is capitalised, and spaces in text
    // are kept.
    const std::vector<MsgValue> values{2.5, 1e20, true, 0.1f, std::string("a b"), -3};
    EXPECT_EQ(AnalyticsManager::EventId("v", values), "v:2.5:1E+20:True:0.1:a b:-3");
    // With no values there is no trailing colon.
    EXPECT_EQ(AnalyticsManager::EventId("bare", {}), "bare");
}

TEST_F(AnalyticsTest, MoreThanFourValuesIsAnErrorButTheEventStillGoesOut) {
    // Four is the largest count accepted without complaint, so it must log nothing. The fifth
    // value below triggers the error, yet all five values still reach the id.
    SDKBundle::TrackCustomEvent("four", {1, 2, 3, 4});
    EXPECT_FALSE(log.Contains(LogLevel::Error, "events count"));
    SDKBundle::TrackCustomEvent("five", {1, 2, 3, 4, 5});
    EXPECT_EQ(log.Count(LogLevel::Error,
                        " SDKBundle/Event Error: More than  4 events count, please use other methods!"),
              1u);
    EXPECT_EQ(analytics->ids.back(), "five:1:2:3:4:5");
}

TEST_F(AnalyticsTest, TheLayersLogWritesOnlyWhatItsLevelAdmits) {
    // WARNING admits warnings and errors but not plain lines. Initialize can be called again at
    // any point, and the new level applies from the next line on.
    OstrelLog::Initialize(OstrelLogLevel::WARNING);
    OstrelLog::Log("T", "debug line");
    OstrelLog::LogW("T", "warning line");
    OstrelLog::LogE("T", "error line");
    EXPECT_FALSE(log.Contains("debug line"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, " SDKBundle/T: warning line"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, " SDKBundle/T: error line"));
    OstrelLog::Initialize(OstrelLogLevel::ERROR);
    OstrelLog::LogW("T", "second warning");
    EXPECT_FALSE(log.Contains("second warning"));
    OstrelLog::Initialize(OstrelLogLevel::DEBUG);
    OstrelLog::Log("T", "now shown");
    // The layer's plain Log lines reach the engine's log at Info level.
    EXPECT_TRUE(log.Contains(LogLevel::Info, " SDKBundle/T: now shown"));
}

TEST_F(AnalyticsTest, TheJsonLinesServiceKeepsEarlyEventsAndWritesEachAsALine) {
    auto owned = std::make_unique<JsonlAnalyticsService>();
    // Ownership moves to the manager on the next line, so this pointer is valid only while the
    // manager keeps the service.
    JsonlAnalyticsService* service = owned.get();
    AnalyticsManager::SetService(std::move(owned));
    MyEventManager::Instance().TrackCustomEvent("early", {1});
    const auto file = saveDir.Path() / "analytics.jsonl";
    EXPECT_FALSE(std::filesystem::exists(file)) << "held until the service is initialised";
    // Starting the service writes out the held event, so "early" comes before anything tracked
    // later.
    AnalyticsManager::StartService(nullptr);
    // Moved only after the start, so the first line carries the starting time and the second a
    // time 30 s later.
    clock->AddSeconds(30);
    MyEventManager::Instance().TrackCustomEvent("PrestigeUp", {5, 2});
    EXPECT_TRUE(service->IsInitialized());

    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["id"], "early:1");
    EXPECT_EQ(lines[0]["time"], START_UNIX);
    EXPECT_EQ(lines[1]["id"], "PrestigeUp:5:2");
    EXPECT_EQ(lines[1]["time"], START_UNIX + 30);
    EXPECT_TRUE(lines[0]["session"].is_string());
    // Events held before the start and those sent after it belong to the same session.
    EXPECT_EQ(lines[0]["session"], lines[1]["session"]);
}

TEST_F(AnalyticsTest, TheJsonLinesFileIsMovedAsideAtItsSizeLimit) {
    auto owned = std::make_unique<JsonlAnalyticsService>();
    // Small enough that twenty events overflow it. It is set before the service is handed over and
    // writes anything.
    owned->Log().SetSizeLimit(400);
    AnalyticsManager::SetService(std::move(owned));
    AnalyticsManager::StartService(nullptr);
    for (int i = 0; i < 20; ++i)
        MyEventManager::Instance().TrackCustomEvent("tick", {i});
    const auto file = saveDir.Path() / "analytics.jsonl";
    const auto aside = saveDir.Path() / "analytics.jsonl.1";
    ASSERT_TRUE(std::filesystem::exists(aside));
    // The limit holds for both files, so the move happens before a line would take the current
    // file past it.
    EXPECT_LE(std::filesystem::file_size(file), 400u);
    EXPECT_LE(std::filesystem::file_size(aside), 400u);
    const auto current = ReadLines(file);
    const auto older = ReadLines(aside);
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(older.empty());
    // The newest events are in the current file, in order, and the two files continue each other.
    EXPECT_EQ(current.back()["id"], "tick:19");
    // Ids look like "tick:12", so the number starts at index 5.
    const std::string firstCurrent = current.front()["id"];
    const std::string lastOlder = older.back()["id"];
    // If the older file ends with tick:k, the current one must begin with tick:k+1: nothing is
    // lost or written twice at the move. Events from before the older file's first line are not
    // checked.
    EXPECT_EQ(std::stoi(firstCurrent.substr(5)), std::stoi(lastOlder.substr(5)) + 1);
}

TEST_F(AnalyticsTest, SocialEventsWaitForTheSdkAndGoOutPlainNamesFirst) {
    auto owned = std::make_unique<RecordingSocial>();
    RecordingSocial* sdk = owned.get();
    AnalyticsManager::SetSocialSdk(std::move(owned));
    AnalyticsManager::Initialize();
    AnalyticsManager::StartSocial(); // coming back from a pause while the SDK is still starting
    // Initialize has already begun the SDK's start, and a second call while it is pending must not
    // begin another.
    EXPECT_EQ(sdk->initCalls, 1);

    SDKBundle::TrackEvent("ad_Reward_Count_1");
    // Queued between two plain events on purpose, so that the order of delivery differs from the
    // order of tracking.
    const SDKBundle::EventProperties props{{"level", 3}};
    SDKBundle::TrackEvent("level_up", &props);
    SDKBundle::TrackEvent("ad_Reward_Count_5");
    EXPECT_TRUE(sdk->events.empty());
    EXPECT_EQ(AnalyticsManager::PendingSocialEventCount(), 3u);

    // Stands for the SDK's answer. Success activates the app once and then empties the queue,
    // events without properties first and those with properties after them.
    sdk->Complete(true);
    EXPECT_EQ(sdk->activations, 1);
    EXPECT_EQ(sdk->events,
              (std::vector<std::string>{"ad_Reward_Count_1", "ad_Reward_Count_5", "level_up level=3"}));
    EXPECT_EQ(AnalyticsManager::PendingSocialEventCount(), 0u);
    SDKBundle::TrackEvent("ad_Reward_Count_10");
    EXPECT_EQ(sdk->events.back(), "ad_Reward_Count_10") << "sent at once once the SDK is up";
    // With the SDK already up, the same call reports another activation, as on a return from a
    // pause.
    AnalyticsManager::StartSocial();
    EXPECT_EQ(sdk->activations, 2);
}

TEST_F(AnalyticsTest, AFailedSocialStartIsLoggedAndKeepsTheEvents) {
    auto owned = std::make_unique<RecordingSocial>();
    RecordingSocial* sdk = owned.get();
    AnalyticsManager::SetSocialSdk(std::move(owned));
    AnalyticsManager::StartSocial();
    SDKBundle::TrackEvent("ad_Reward_Count_1");
    // A failed start must not drop the queue, because a later attempt may still deliver it.
    sdk->Complete(false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "social SDK"));
    EXPECT_EQ(AnalyticsManager::PendingSocialEventCount(), 1u);
    // Unlike a call made while the start is pending, a call after a failure tries again.
    AnalyticsManager::StartSocial();
    EXPECT_EQ(sdk->initCalls, 2);
}

TEST_F(AnalyticsTest, TheSimulatedSocialSdkComesUpInTheNextFrameAndWritesItsEvents) {
    AnalyticsManager::SetSocialSdk(std::make_unique<SimulatedSocialSdk>());
    AnalyticsManager::Initialize();
    SDKBundle::TrackEvent("ad_Interstitial_Count_1");
    // Tracked while the SDK is still down, the event has to wait in the queue. The frame below
    // brings the SDK up and sends it to the file.
    EXPECT_FALSE(AnalyticsManager::SocialSdk().IsInitialized());
    engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(AnalyticsManager::SocialSdk().IsInitialized());
    const auto lines = ReadLines(saveDir.Path() / "social.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "ad_Interstitial_Count_1");
}

TEST_F(AnalyticsTest, TheSocialScreenStopsGameTimeWhileItCoversTheGame) {
    AnalyticsManager::OnSocialScreenShown(true);
    // A time scale of 0 freezes scaled game time while the screen covers the game; hiding the
    // screen sets it back to 1.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    AnalyticsManager::OnSocialScreenShown(false);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

} // namespace
