/*
 * These tests run TimeMgr on a virtual wall clock fixed to UTC and record what it announces on the
 * bus: the countdown to midnight, the daily rollover and the minutes of play. A stored day in
 * LocalSave is compared with the clock's day during Init, so tests set both before calling it.
 * After that, Frame moves clock and manager together, and the spy collects the messages in order.
 */
#include "core/TimeMgr.h"
#include "config/RefEnums.h"
#include "core/Send.h"
#include "core/Subscriptions.h"
#include "economy/FactoryMgr.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/time/WallClock.h"
#include "game/GameWiring.h"
#include "save/LocalSave.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// 2026-12-17 00:00:00 UTC.
constexpr int64_t DAY_START = 1797465600;

// Reading an argument as the wrong type throws, so these handlers also check the types the
// messages are sent with.
struct TickSpy {
    std::vector<std::string> countdowns;
    int daily = 0;
    std::vector<double> playMinutes;
    void OnSecond(MsgArgs args) { countdowns.push_back(MsgArg<std::string>(args, 0)); }
    void OnDaily(MsgArgs) { ++daily; }
    // Argument 0 is the mission type, 1 the minutes as a double, and 2 an int32_t that is 0 here.
    void OnMission(MsgArgs args) {
        EXPECT_EQ(MsgArg<MissionType>(args, 0), MissionType::PlayTime);
        EXPECT_EQ(MsgArg<int32_t>(args, 2), 0);
        playMinutes.push_back(MsgArg<double>(args, 1));
    }
    TickSpy() {
        subscriptions.Add<&TickSpy::OnSecond>(SendType::RefreshSecondTime, this);
        subscriptions.Add<&TickSpy::OnDaily>(SendType::RefreshDaily, this);
        subscriptions.Add<&TickSpy::OnMission>(SendType::MissionValueAdd, this);
    }
    Subscriptions subscriptions;
};

class TimeMgrTest : public ::testing::Test {
protected:
    TimeMgrTest() {
        // Day boundaries and formatted times depend on the time zone, so it is fixed here; tzset
        // makes the C library take up the new value.
        setenv("TZ", "UTC", 1);
        tzset();
        engine::Paths::SetSaveDir(save.Path());
        ConnectGameParts(); // the ports the boot component would wire
        // The clock takes milliseconds, hence the factor 1000. Ownership passes to WallClock
        // below, and the raw pointer is kept only to step the time.
        auto owned = std::make_unique<engine::VirtualWallClock>(DAY_START * 1000);
        clock = owned.get();
        engine::WallClock::SetCurrent(std::move(owned));
    }
    // Removes the virtual clock, so that it does not stay current after the test; the fixture's
    // raw pointer is not used past this point.
    ~TimeMgrTest() override { engine::WallClock::SetCurrent(nullptr); }
    // Steps the clock and the manager together, as the frame loop does.
    void Frame(float seconds) {
        // The clock moves first, so Update already sees the new time.
        clock->AddSeconds(seconds);
        TimeMgr::Instance().Update(seconds);
    }
    testing_support::TempDir save;
    engine::VirtualWallClock* clock = nullptr;
    TickSpy spy;
};

TEST_F(TimeMgrTest, AFirstStartCountsAsALaterDayAndNeverRollsOver) {
    TimeMgr& time = TimeMgr::Instance();
    time.Init();
    EXPECT_EQ(time.DayInterval, 1);
    for (int i = 0; i < 3; ++i)
        Frame(1.0f);
    // Moves only the clock. Even two days later the next tick shows zero and announces no new day,
    // because no day was ever stored.
    clock->AddSeconds(2 * 86400.0);
    Frame(1.0f);
    EXPECT_EQ(spy.countdowns, (std::vector<std::string>(4, "00:00:00")));
    EXPECT_EQ(spy.daily, 0);
    EXPECT_FALSE(LocalSave::HasKey(TimeMgr::LAST_DATE_TIME));
}

TEST_F(TimeMgrTest, TheCountdownReachesMidnightAndTheDayRollsOver) {
    LocalSave::SetString(TimeMgr::LAST_DATE_TIME, "12/17/2026 12:00:00 AM");
    // Still the stored day, so the interval is 0 and the countdown is live, with two seconds left.
    clock->SetUnixSeconds(DAY_START + 86400 - 2); // 23:59:58
    TimeMgr& time = TimeMgr::Instance();
    time.Init();
    ASSERT_EQ(time.DayInterval, 0);

    Frame(1.0f); // 23:59:59
    Frame(1.0f); // 00:00:00 of the 18th: the new day is detected
    Frame(1.0f); // 00:00:01
    Frame(1.0f); // 00:00:02
    // At 23:59:59 one second remains. The tick at midnight shows zero and triggers the rollover,
    // and from 00:00:01 the countdown runs towards the next midnight.
    EXPECT_EQ(spy.countdowns, (std::vector<std::string>{"00:00:01", "00:00:00", "23:59:59", "23:59:58"}));
    EXPECT_EQ(spy.daily, 1);
    EXPECT_EQ(LocalSave::GetString(TimeMgr::LAST_DATE_TIME, ""), "12/18/2026 12:00:00 AM");
}

TEST_F(TimeMgrTest, OneTickPerLongFrameAndTheFirstUpdateTicksAtOnce) {
    TimeMgr::Instance().Init();
    Frame(0.01f);
    EXPECT_EQ(spy.countdowns.size(), 1u);
    // Five seconds give one tick, and the surplus is dropped: the half second that follows does
    // not complete another.
    Frame(5.0f);
    EXPECT_EQ(spy.countdowns.size(), 2u);
    Frame(0.5f);
    EXPECT_EQ(spy.countdowns.size(), 2u);
}

TEST_F(TimeMgrTest, PlayMinutesCountOnlyWhileSomethingEarns) {
    TimeMgr& time = TimeMgr::Instance();
    time.Init();
    // More than two minutes pass without income. None of it may be credited later, or the 125
    // earning seconds below would give more than 2.
    for (int i = 0; i < 130; ++i)
        Frame(1.0f);
    EXPECT_EQ(time.CountMinute(), 0);

    FactoryMgr::Instance().FactoriesPerSecondIncome = 5.0;
    for (int i = 0; i < 125; ++i)
        Frame(1.0f);
    EXPECT_EQ(time.CountMinute(), 2);
    Frame(90.0f); // a long frame is one minute, not one and a half
    EXPECT_EQ(time.CountMinute(), 3);
    EXPECT_EQ(spy.playMinutes, (std::vector<double>{1.0, 1.0, 1.0}));
    EXPECT_EQ(LocalSave::GetInt(time.COUNT_MINUTE_KEY, -1), 3);
}

TEST_F(TimeMgrTest, AnUnreadableStoredDayIsTakenAsYesterdayAndRewritten) {
    // Text that cannot be parsed is logged once and replaced by the day before the clock's 17th,
    // which gives an interval of 1.
    LocalSave::SetString(TimeMgr::LAST_DATE_TIME, "not a date");
    engine::LogCapture log;
    TimeMgr& time = TimeMgr::Instance();
    time.Init();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "LAST_DATE_TIME"), 1u);
    EXPECT_EQ(time.DayInterval, 1);
    EXPECT_EQ(LocalSave::GetString(TimeMgr::LAST_DATE_TIME, ""), "12/16/2026 12:00:00 AM");
}

TEST_F(TimeMgrTest, TimestampsInSecondsAndMilliseconds) {
    TimeMgr& time = TimeMgr::Instance();
    // Seconds are rounded, with halves going to the even number: 1500 and 2500 both give 2, while
    // 2501 gives 3. A remainder of 499 rounds down.
    struct Case {
        int64_t millis;
        int64_t seconds;
    } cases[] = {{1500, 2}, {2500, 2}, {2501, 3}, {DAY_START * 1000 + 499, DAY_START}};
    for (const Case& c : cases) {
        clock->SetUnixMillis(c.millis);
        EXPECT_EQ(time.GetTimeStamp(false), c.millis);
        EXPECT_EQ(time.GetTimeStamp(true), c.seconds) << c.millis;
    }
    EXPECT_EQ(TimeMgr::GetTimeStamp(TimeMgr::TimeSpanToDateTime(DAY_START), true), DAY_START);
    // 18:05:09 in 24-hour time; the description uses a 12-hour clock and no leading zero on the
    // hour.
    clock->SetUnixSeconds(DAY_START + 18 * 3600 + 5 * 60 + 9);
    EXPECT_EQ(time.GetTimeDesc(), "12/17/2026 6:05:09 PM");
}

// A stored day after today (the clock was set back) gives no negative day count: today is taken
// as the stored day, so the countdown runs to the real midnight and the rollover comes.
TEST_F(TimeMgrTest, AClockSetBackBeforeTheStoredDayCountsNoNegativeDays) {
    // A small and a very large gap must behave alike. At noon the countdown is 12 hours, measured
    // to today's midnight and not to the stored day.
    for (int64_t daysAhead : {3, 36500}) {
        SCOPED_TRACE(daysAhead);
        LocalSave::SetString("LAST_DATE_TIME", SaveFormat::FormatDateTime(CivilTime::FromUnixSeconds(
                                                   DAY_START + daysAhead * 86400)));
        clock->SetUnixSeconds(DAY_START + 12 * 3600);
        TimeMgr::Instance().Init();
        EXPECT_EQ(TimeMgr::Instance().DayInterval, 0);
        EXPECT_EQ(LocalSave::GetString("LAST_DATE_TIME", ""), "12/17/2026 12:00:00 AM");
        EXPECT_EQ(TimeMgr::Instance().GetNextDayIntervalDes(), "12:00:00");
    }
}

// A stored minute counter out of range is brought back: never below 0, and one more minute can
// always be counted.
TEST_F(TimeMgrTest, AStoredMinuteCounterOutOfRangeIsBroughtBack) {
    engine::LogCapture log;
    // One value below the range and the largest int, which would overflow on the next minute. Each
    // is corrected with one warning, hence the 2 below.
    for (int stored : {-7, 2147483647}) {
        LocalSave::SetInt("CountMinute", stored);
        TimeMgr::Instance().Init();
        EXPECT_GE(TimeMgr::Instance().CountMinute(), 0);
        EXPECT_LT(TimeMgr::Instance().CountMinute(), 2147483647);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "CountMinute"), 2u);
}

} // namespace
