// Play-minute events: both events on the install day up to minute 50, the thousand-minute event
// alone afterwards and on later days, nothing past minute 300.

#include "ServicesFixture.h"

#include "save/LocalSave.h"
#include "save/SaveFormat.h"
#include "services/OstrelGames/OstrelSDKTime.h"

using namespace services_test;

namespace {

// Plays minutes by running long frames and checks which minute events are reported. OstrelSDKTime
// keeps the minute count, the first day and the day count in LocalSave, so a test prepares a
// returning player by writing those keys before AddClock. Frames supply the play time, while the
// test clock decides which day it is, and the two are moved separately. MinuteIds picks the
// reported events of one kind and Range builds the list expected for them.
constexpr int64_t DAY = 86400;

class SDKTimeTest : public ServicesFixture {
protected:
    // The frame of zero length runs the component's Start without adding any play time.
    OstrelSDKTime* AddClock() {
        auto* sdkTime = engine::Node::Create("OstrelSDKBundle")->AddComponent<OstrelSDKTime>();
        engine.Frame(0.0); // Start
        return sdkTime;
    }
    // One frame of a minute of play.
    void PlayMinute() { engine.Frame(60.0); }
    // The name is matched from the first character and with its colon, so asking for "minutes"
    // does not also return "minutes_thousand:1".
    std::vector<std::string> MinuteIds(const char* event) const {
        std::vector<std::string> ids;
        for (const auto& id : analytics->ids)
            if (id.rfind(std::string(event) + ":", 0) == 0)
                ids.push_back(id);
        return ids;
    }
    // Both ends are included: 0 to 50 gives 51 ids.
    static std::vector<std::string> Range(const char* event, int from, int to) {
        std::vector<std::string> ids;
        for (int m = from; m <= to; ++m)
            ids.push_back(std::string(event) + ":" + std::to_string(m));
        return ids;
    }
};

TEST_F(SDKTimeTest, AnInstallDayReportsBothEventsToMinuteFiftyAndStopsAtThreeHundred) {
    OstrelSDKTime* sdkTime = AddClock();
    EXPECT_EQ(sdkTime->CountMinutes(), 0);
    EXPECT_EQ(sdkTime->CountDayKey(), 0);
    // The first day is stored as its midnight, so days are counted by date and not by hours since
    // the first start.
    EXPECT_EQ(LocalSave::GetString("OstrelSDK_FIRST_TIME_KEY", ""), "3/10/2026 12:00:00 AM");
    // Twenty minutes more than the limit, to show that the count itself stops at 300 and not just
    // the events.
    for (int i = 0; i < 320; ++i)
        PlayMinute();
    EXPECT_EQ(sdkTime->CountMinutes(), 300);
    EXPECT_EQ(LocalSave::GetInt("OstrelSDK_COUNT_MINUTE_KEY", -1), 300);
    EXPECT_EQ(MinuteIds("minutes_thousand"), Range("minutes_thousand", 0, 300));
    EXPECT_EQ(MinuteIds("minutes"), Range("minutes", 0, 50));
}

TEST_F(SDKTimeTest, AMinuteNeedsSixtySecondsOfPlayAndALongFrameCountsOnce) {
    OstrelSDKTime* sdkTime = AddClock();
    // Drops the events for minute 0 that the start has already reported.
    analytics->ids.clear();
    for (int i = 0; i < 59; ++i)
        engine.Frame(1.0);
    EXPECT_EQ(sdkTime->CountMinutes(), 0);
    engine.Frame(1.0);
    EXPECT_EQ(sdkTime->CountMinutes(), 1);
    // Ten minutes in a single frame raise the count by one only, from 1 to 2.
    engine.Frame(600.0);
    EXPECT_EQ(sdkTime->CountMinutes(), 2);
    EXPECT_EQ(analytics->ids, (std::vector<std::string>{"minutes_thousand:1", "minutes:1",
                                                        "minutes_thousand:2", "minutes:2"}));
}

TEST_F(SDKTimeTest, ALaterDayReportsOnlyTheThousandMinuteEvent) {
    // Minute 20 is below the limit of 50, so only the later day can be what holds back the
    // "minutes" event.
    LocalSave::SetInt("OstrelSDK_COUNT_MINUTE_KEY", 20);
    const int64_t yesterday = START_UNIX / DAY * DAY - DAY;
    LocalSave::SetString("OstrelSDK_FIRST_TIME_KEY",
                         SaveFormat::FormatDateTime(CivilTime::FromUnixSeconds(yesterday)));
    OstrelSDKTime* sdkTime = AddClock();
    EXPECT_EQ(sdkTime->CountDayKey(), 1);
    EXPECT_EQ(LocalSave::GetInt("OstrelSDK_COUNT_DAY_KEY", 0), 1);
    EXPECT_TRUE(analytics->ids.empty()) << "a later start reports nothing until a minute is played";
    for (int i = 0; i < 3; ++i)
        PlayMinute();
    EXPECT_EQ(MinuteIds("minutes_thousand"), Range("minutes_thousand", 21, 23));
    EXPECT_TRUE(MinuteIds("minutes").empty());
}

TEST_F(SDKTimeTest, PlayingPastMidnightOfTheInstallDayEndsTheMinutesEvent) {
    clock->SetUnixSeconds(START_UNIX / DAY * DAY + DAY - 90); // 23:58:30
    AddClock();
    PlayMinute();
    EXPECT_EQ(analytics->ids.back(), "minutes:1");
    // Two minutes after 23:58:30 is past midnight, so the next minute of play ends on the
    // following day. That minute, the second, is still reported under day 0; the new day is
    // noticed after it, and from minute 3 on "minutes" is silent.
    clock->AddSeconds(120);
    PlayMinute();
    PlayMinute();
    EXPECT_EQ(MinuteIds("minutes"), Range("minutes", 0, 2))
        << "day 0 still at minute 2, found day 1 after it";
    PlayMinute();
    EXPECT_EQ(MinuteIds("minutes_thousand").back(), "minutes_thousand:4");
    EXPECT_EQ(MinuteIds("minutes").size(), 3u);
}

TEST_F(SDKTimeTest, AnUnreadableFirstDayIsLoggedAndTakenAsToday) {
    LocalSave::SetInt("OstrelSDK_COUNT_MINUTE_KEY", 5);
    LocalSave::SetString("OstrelSDK_FIRST_TIME_KEY", "not a date");
    OstrelSDKTime* sdkTime = AddClock();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OstrelSDK_FIRST_TIME_KEY"));
    EXPECT_EQ(sdkTime->CountDayKey(), 0);
    PlayMinute();
    // "minutes:6" appears because the unreadable date was replaced by today, which keeps the day
    // count at 0.
    EXPECT_EQ(analytics->ids, (std::vector<std::string>{"minutes_thousand:6", "minutes:6"}));
}

// A clock set back before the stored first day (or a damaged counter) never gives a negative
// day count: the first day is today at the earliest.
TEST_F(SDKTimeTest, AClockSetBackBeforeTheFirstDayCountsNoNegativeDays) {
    struct Case {
        const char* name;
        int64_t firstDayOffsetDays; // from today
        int storedDays;
    };
    // The first two cases put the first day in the future, where a plain subtraction would give -3
    // and -36525. The third has a correct date and a bad counter, which must not survive the start
    // either.
    const Case cases[] = {{"first day three days ahead", 3, 0},
                          {"first day a century ahead", 36525, 0},
                          {"a negative stored counter", 0, -5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalSave::SetInt("OstrelSDK_COUNT_MINUTE_KEY", 5);
        LocalSave::SetInt("OstrelSDK_COUNT_DAY_KEY", c.storedDays);
        const int64_t first = START_UNIX / DAY * DAY + c.firstDayOffsetDays * DAY;
        LocalSave::SetString("OstrelSDK_FIRST_TIME_KEY",
                             SaveFormat::FormatDateTime(CivilTime::FromUnixSeconds(first)));
        OstrelSDKTime* sdkTime = AddClock();
        EXPECT_GE(sdkTime->CountDayKey(), 0);
        EXPECT_GE(LocalSave::GetInt("OstrelSDK_COUNT_DAY_KEY", 0), 0);
        // Removes this case's component and runs a frame before the next case writes its keys and
        // adds its own.
        sdkTime->GetNode()->Destroy();
        engine.Frame(0.0);
    }
}

} // namespace
