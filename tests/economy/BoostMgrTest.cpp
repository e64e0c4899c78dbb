/*
 * Drives BoostMgr through its calls, its messages and its saved strings, with a virtual wall clock
 * that starts at T. Frame time decides when a timer ticks, while wall clock seconds decide when it
 * ends, and Play moves both. Init has to run first in each test, since it builds the timers and
 * reads the saved times. For a restart, a child process writes the save and Init then reads it
 * here. The last fixture boots the whole game and lets the main loop do the ticking.
 */
#include "economy/BoostMgr.h"

#include "WalletTestSupport.h"
#include "config/RefBoost.h"
#include "economy/CEOMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/scene/Node.h"
#include "engine/time/WallClock.h"
#include "game/Launch.h"
#include "save/LocalSave.h"
#include "save/SaveFormat.h"

#include <cmath>
#include <limits>

using engine::LogCapture;
using engine::LogLevel;
using wallet_test::BusRecorder;
using wallet_test::EconomyTest;
using wallet_test::RunInChild;

namespace {

constexpr int64_t T = 1'797'530'000; // a Unix second in 2026
constexpr int64_t INT64_MAX_VALUE = std::numeric_limits<int64_t>::max();

class BoostMgrTest : public EconomyTest {
protected:
    BoostMgrTest() {
        auto clock = std::make_unique<engine::VirtualWallClock>(T * 1000);
        // The raw pointer is taken before ownership moves to WallClock, so that tests can go on
        // moving the clock.
        wall = clock.get();
        engine::WallClock::SetCurrent(std::move(clock));
    }
    // Puts the real clock back for whatever runs next; wall must not be used after this.
    ~BoostMgrTest() override { engine::WallClock::SetCurrent(std::make_unique<engine::SystemWallClock>()); }

    // Frames of frame time; the wall clock follows them. The boost manager ticks as in play.
    void Play(double seconds, double frame = 0.25) {
        // The small margin stops summed rounding errors from adding a frame for steps such as 0.1.
        // The default 0.25 is exact in binary, so Play(3) is 12 frames.
        for (double t = 0; t < seconds - 1e-9; t += frame) {
            engine.Frame(frame);
            // Runs after the frame, so the timers see the wall clock already moved.
            boosts.Update();
        }
    }
    // Dereferences without a null test, so Init must have built the timers.
    BoostTimer& Timer(BoostType type) { return *boosts.GetTimer(type); }

    engine::VirtualWallClock* wall = nullptr;
    BoostMgr& boosts = BoostMgr::Instance();
};

TEST_F(BoostMgrTest, NothingRunningMeansTimesOneAndNoLabel) {
    // Opened before Init to catch the messages sent while the timers are built.
    BusRecorder bus{SendType::TotalBoostMulChange, SendType::BoostTime};
    boosts.Init();
    EXPECT_EQ(boosts.infoList.size(), RefBoost::cacheMap.Count());
    ASSERT_EQ(boosts.timerList.size(), 9u);
    EXPECT_EQ(boosts.timerList.front()->type, BoostType::Boost_x2);
    EXPECT_EQ(boosts.timerList.back()->type, BoostType::Boost_x1000);
    EXPECT_FLOAT_EQ(Timer(BoostType::Boost_x50).multiple, 50.0f);
    EXPECT_EQ(Timer(BoostType::Boost_x50).iconStr, "boost_x50");
    // With nothing running the total is the neutral factor 1, not an empty sum of 0.
    EXPECT_EQ(boosts.GetTotalMul(), 1.0f);
    EXPECT_EQ(boosts.GetBoostMulDes(), "");
    EXPECT_TRUE(boosts.GetUseTimeDic().empty());
    // Each timer counts once when built, running or not; then a stopped timer is silent.
    EXPECT_EQ(bus.Count(SendType::BoostTime), 9);
    Play(5);
    EXPECT_EQ(bus.Count(SendType::BoostTime), 9);
}

TEST_F(BoostMgrTest, BuyingStartsTheKindAndBuyingAgainLengthensIt) {
    boosts.Init();
    BusRecorder bus{SendType::TotalBoostMulChange, SendType::BoostBackpackChange};
    boosts.AddBoost(1, true, true); // x2 for 1,800 s, bought and used at once
    BoostTimer& x2 = Timer(BoostType::Boost_x2);
    // TotalTime is the second at which the boost ends, not a length, and LastTime is the stamp of
    // its start.
    EXPECT_EQ(x2.TotalTime(), T + 1800);
    EXPECT_EQ(x2.LastTime(), T);
    EXPECT_TRUE(x2.inUse);
    EXPECT_EQ(boosts.GetTotalMul(), 2.0f);
    EXPECT_EQ(boosts.GetBoostMulDes(), "x2");
    EXPECT_EQ(bus.Count(SendType::TotalBoostMulChange), 1);
    EXPECT_EQ(bus.Count(SendType::BoostBackpackChange), 2); // one added, one used
    EXPECT_EQ(boosts.GetInfo(1)->BoostBackpack(), 0);

    Play(100);
    boosts.AddBoost(1, true, true);
    // The 1,800 s are added to the old end. Counting from now would give T + 1900 and lose the
    // time still left.
    EXPECT_EQ(x2.TotalTime(), T + 3600); // lengthened, not restarted
    EXPECT_EQ(x2.LastTime(), T);
    EXPECT_EQ(boosts.GetTotalMul(), 2.0f);
    // The total stayed at 2, so lengthening sends no second change message.
    EXPECT_EQ(bus.Count(SendType::TotalBoostMulChange), 1);
    // Both times are in the save as soon as they change, without waiting for SaveGame.
    EXPECT_EQ(LocalSave::GetString("BoostTotalTime_Boost_x2", ""), SaveFormat::FormatLong(T + 3600));
    EXPECT_EQ(LocalSave::GetString("BoostLastTime_Boost_x2", ""), SaveFormat::FormatLong(T));
}

TEST_F(BoostMgrTest, RunningMultiplesAddUpAndAnExpiredKindDropsOutAtItsNextTick) {
    boosts.Init();
    BusRecorder bus{SendType::TotalBoostMulChange, SendType::BoostTime};
    boosts.AddTime(BoostType::Boost_x2, 10);
    boosts.AddTime(BoostType::Boost_x5, 100);
    // Multiples are added, 2 + 5 = 7, not multiplied to 10.
    EXPECT_EQ(boosts.GetTotalMul(), 7.0f);
    EXPECT_EQ(boosts.GetBoostMulDes(), "x7");
    EXPECT_EQ(bus.Count(SendType::TotalBoostMulChange), 2);

    Play(3);
    const auto& tick = bus.Last(SendType::BoostTime);
    EXPECT_EQ(MsgArg<BoostType>(tick.Args(), 0), BoostType::Boost_x5); // the later timer ticked last
    // The message carries the kind, the seconds left and the multiple, so a listener need not ask
    // the manager.
    EXPECT_EQ(MsgArg<int64_t>(tick.Args(), 1), 100 - 3);
    EXPECT_EQ(MsgArg<float>(tick.Args(), 2), 5.0f);

    Play(6.5); // 9.5 s: x2 still has half a second
    EXPECT_EQ(boosts.GetTotalMul(), 7.0f);
    Play(1.5);
    EXPECT_FALSE(Timer(BoostType::Boost_x2).inUse);
    EXPECT_EQ(boosts.GetTotalMul(), 5.0f);
    // Two starts and one end; ordinary ticks do not send this message.
    EXPECT_EQ(bus.Count(SendType::TotalBoostMulChange), 3);
    const int ticks = bus.Count(SendType::BoostTime);
    Play(3); // x2 is silent now, x5 ticks once a second
    EXPECT_EQ(bus.Count(SendType::BoostTime), ticks + 3);
}

TEST_F(BoostMgrTest, TicksFollowFrameTimeAndEndsFollowTheWallClock) {
    boosts.Init();
    boosts.AddTime(BoostType::Boost_x10, 60);
    BusRecorder bus{SendType::BoostTime, SendType::TotalBoostMulChange};
    // The wall clock jumps (the phone slept) without frames: nothing ticks yet.
    wall->AddSeconds(120);
    // The total is not worked out from the clock when asked for; it stays at 10 until a tick
    // notices the end.
    EXPECT_EQ(boosts.GetTotalMul(), 10.0f);
    EXPECT_TRUE(bus.records.empty());
    // The first second of frame time finds the kind expired.
    Play(0.75);
    EXPECT_EQ(boosts.GetTotalMul(), 10.0f);
    Play(0.25);
    EXPECT_EQ(boosts.GetTotalMul(), 1.0f);
    ASSERT_EQ(bus.Count(SendType::BoostTime), 1);
    // The tick comes at T + 121 for an end at T + 60, so the message carries a negative rest.
    // Listeners have to cope with that.
    EXPECT_LT(MsgArg<int64_t>(bus.Last(SendType::BoostTime).Args(), 1), 0);
    EXPECT_EQ(boosts.GetBoostMulDes(), "");

    // A stopped kind starts from now again, not from its old end.
    boosts.AddTime(BoostType::Boost_x10, 60);
    // The new end is T + 181. Adding to the old end would give T + 120, which has already passed.
    EXPECT_EQ(Timer(BoostType::Boost_x10).TotalTime(), boosts.NowSeconds() + 60);
    EXPECT_EQ(Timer(BoostType::Boost_x10).LastTime(), boosts.NowSeconds());
}

// A tie goes to the even second, so 1,500 and 2,500 ms both give 2. Ends and stamps are compared
// in these rounded seconds and can be half a second off the exact time.
TEST_F(BoostMgrTest, WallSecondsRoundHalvesToEven) {
    struct Case {
        int64_t millis, seconds;
    };
    const Case cases[] = {{1'499, 1}, {1'500, 2},   {2'500, 2}, {2'501, 3},
                          {3'500, 4}, {-1'500, -2}, {-499, 0}};
    for (const Case& c : cases) {
        wall->SetUnixMillis(c.millis);
        EXPECT_EQ(BoostMgr::NowSeconds(), c.seconds) << c.millis;
    }
}

TEST_F(BoostMgrTest, BackpackCountsAreSavedAndOverspendingChangesNothing) {
    boosts.Init();
    BoostInfo& x5 = *boosts.GetInfo(3); // x5 for 900 s
    x5.Add(false);
    x5.Add(false);
    EXPECT_EQ(x5.BoostBackpack(), 2);
    // The count is saved by Add itself, under a key that ends in the row number.
    EXPECT_EQ(LocalSave::GetInt("BoostBackpack_3", -1), 2);

    LogCapture log;
    BusRecorder bus{SendType::BoostBackpackChange, SendType::TotalBoostMulChange};
    // Three are asked for and two are held, so the whole request is refused; it does not use up
    // the two.
    x5.Use(3);
    EXPECT_TRUE(log.Contains("Not much boost_3"));
    EXPECT_EQ(x5.BoostBackpack(), 2);
    EXPECT_FALSE(Timer(BoostType::Boost_x5).inUse);
    x5.Use(0);
    // Subtracting -4 would raise the count from 2 to 6. Counts below 1 are refused with an error
    // before anything changes.
    x5.Use(-4); // would hand out items
    EXPECT_EQ(x5.BoostBackpack(), 2);
    EXPECT_TRUE(bus.records.empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "BoostInfo.Use"), 2u);

    x5.Use(2);
    EXPECT_EQ(x5.BoostBackpack(), 0);
    // Two items of 900 s are used in one call and give a single end at T + 1800.
    EXPECT_EQ(Timer(BoostType::Boost_x5).TotalTime(), T + 1800);
    EXPECT_EQ(boosts.GetTotalMul(), 5.0f);

    boosts.AddBoost(42, true, true); // no such row: ignored
    EXPECT_TRUE(log.Contains(LogLevel::Error, "42"));
    // The second argument decides between using the item at once and keeping it in the backpack.
    boosts.AddBoost(4, false, true); // bought for later
    EXPECT_EQ(boosts.GetInfo(4)->BoostBackpack(), 1);
    EXPECT_FALSE(Timer(BoostType::Boost_x10).inUse);
}

TEST_F(BoostMgrTest, SaveGameStampsEveryClockAndTheRemainingTimesAreListedShortestFirst) {
    boosts.Init();
    boosts.AddTime(BoostType::Boost_x5, 250);
    boosts.AddTime(BoostType::Boost_x2, 100);
    Play(20);
    // SaveGame writes the current second into LastTime of every timer, stopped ones included. The
    // remaining time is the end minus this stamp: 250 - 20 = 230 for x5 and 100 - 20 = 80 for x2.
    Send::SendMsg(SendType::SaveGame);
    const int64_t now = BoostMgr::NowSeconds();
    EXPECT_EQ(now, T + 20);
    for (const auto& timer : boosts.timerList)
        EXPECT_EQ(LocalSave::GetString(timer->LastTimeKey(), ""), SaveFormat::FormatLong(now));
    const auto dic = boosts.GetUseTimeDic();
    ASSERT_EQ(dic.size(), 2u);
    // Sorted by time left, not by multiple or by the order of starting.
    EXPECT_EQ(dic[0], (std::pair<float, int64_t>{2.0f, 80}));
    EXPECT_EQ(dic[1], (std::pair<float, int64_t>{5.0f, 230}));
    EXPECT_EQ(Timer(BoostType::Boost_x2).GetChange(), 80);
    EXPECT_EQ(Timer(BoostType::Boost_x10).GetChange(), 0); // stopped: its end lies before the stamp

    // Two running kinds of the same multiple are both listed (the offline payout adds them up).
    Timer(BoostType::Boost_x4).multiple = 2.0f;
    boosts.AddTime(BoostType::Boost_x4, 50);
    // QuitGame stamps the clocks as well. The list must hold pairs and not be keyed by multiple,
    // or one of the two x2 entries would be lost.
    boosts.QuitGame();
    const auto same = boosts.GetUseTimeDic();
    ASSERT_EQ(same.size(), 3u);
    EXPECT_EQ(same[0], (std::pair<float, int64_t>{2.0f, 50}));
    EXPECT_EQ(same[1], (std::pair<float, int64_t>{2.0f, 80}));
}

TEST_F(BoostMgrTest, ABoostStillRunningAtTheLastSaveRunsOnAfterARestart) {
    // The child has its own singletons, so the save is all that reaches this process, as in a real
    // restart.
    const int code = RunInChild([] {
        BoostMgr& b = BoostMgr::Instance();
        b.Init();
        b.AddBoost(1, true, true); // x2 until T + 1800
        b.GetInfo(5)->Add(false);
        // The lambda captures nothing and so fetches the clock from WallClock. The cast holds
        // because the fixture's constructor installed a virtual one.
        auto* clock = static_cast<engine::VirtualWallClock*>(&engine::WallClock::Current());
        clock->AddSeconds(100);
        Send::SendMsg(SendType::SaveGame); // focus lost at T + 100
        // Writes the values out before the child ends; without it there would be nothing to read
        // back.
        LocalSave::SaveAll();
        return 0;
    });
    ASSERT_EQ(code, 0);
    wall->SetUnixSeconds(T + 500);
    boosts.Init();
    BoostTimer& x2 = Timer(BoostType::Boost_x2);
    EXPECT_TRUE(x2.inUse);
    EXPECT_EQ(x2.TotalTime(), T + 1800);
    // Init must leave the old stamp in place, since the time away is worked out from it.
    EXPECT_EQ(x2.LastTime(), T + 100);
    // Seconds left from now: the end at T + 1800 minus the restart at T + 500.
    EXPECT_EQ(x2.OffsetTime, 1300);
    EXPECT_EQ(boosts.GetTotalMul(), 2.0f);
    EXPECT_EQ(boosts.GetInfo(5)->BoostBackpack(), 1);
    // Counted from the stamp, 1800 - 100 = 1700, so it includes the 400 s during which the game
    // was closed.
    EXPECT_EQ(boosts.GetUseTimeDic(), (BoostMgr::UseTimeDic{{2.0f, 1700}}));
}

TEST_F(BoostMgrTest, ABoostThatExpiredWhileClosedIsOffAfterARestart) {
    const int code = RunInChild([] {
        BoostMgr& b = BoostMgr::Instance();
        b.Init();
        b.AddTime(BoostType::Boost_x2, 600);
        Send::SendMsg(SendType::SaveGame);
        LocalSave::SaveAll();
        return 0;
    });
    ASSERT_EQ(code, 0);
    // The boost ended at T + 600, long before this start.
    wall->SetUnixSeconds(T + 4000);
    BusRecorder bus{SendType::BoostTime, SendType::TotalBoostMulChange};
    boosts.Init();
    EXPECT_FALSE(Timer(BoostType::Boost_x2).inUse);
    EXPECT_EQ(boosts.GetTotalMul(), 1.0f);
    EXPECT_EQ(bus.Count(SendType::BoostTime), 9); // each timer once, when built
    // A timer that was already over at Init stays silent and announces no end later on.
    Play(10);
    EXPECT_EQ(bus.Count(SendType::BoostTime), 9);
    // The payout still replays the 600 s the boost had left at the save.
    EXPECT_EQ(boosts.GetUseTimeDic(), (BoostMgr::UseTimeDic{{2.0f, 600}}));
}

TEST_F(BoostMgrTest, CorruptSavedTimesReadAsNotRunning) {
    LocalSave::SetString("BoostTotalTime_Boost_x2", "soon");
    LocalSave::SetString("BoostLastTime_Boost_x2", "");
    LogCapture log;
    boosts.Init();
    EXPECT_FALSE(Timer(BoostType::Boost_x2).inUse);
    // The unreadable end falls back to 0, which lies far before now, so the timer counts as
    // stopped. Each of the two bad strings logs its own error.
    EXPECT_EQ(Timer(BoostType::Boost_x2).TotalTime(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "BoostTimer"), 2u);
}

TEST_F(BoostMgrTest, HugeDurationsSaturateInsteadOfWrapping) {
    boosts.Init();
    BoostInfo& x1000 = *boosts.GetInfo(9); // 120 s per item
    // Sets the count directly, as adding items one by one would take far too long.
    x1000.BoostBackpack(std::numeric_limits<int>::max());
    x1000.Use(std::numeric_limits<int>::max()); // 120 x 2^31: past the int range
    // Seconds per item times count is about 2.6e11, so the product has to be formed in 64 bits.
    EXPECT_EQ(Timer(BoostType::Boost_x1000).TotalTime(), T + int64_t{120} * std::numeric_limits<int>::max());
    boosts.AddTime(BoostType::Boost_x1000, INT64_MAX_VALUE);
    // The second call adds to an end that is already at the limit. A wrapped sum would be negative
    // and switch the boost off.
    boosts.AddTime(BoostType::Boost_x1000, INT64_MAX_VALUE);
    EXPECT_EQ(Timer(BoostType::Boost_x1000).TotalTime(), INT64_MAX_VALUE);
    EXPECT_TRUE(Timer(BoostType::Boost_x1000).inUse);
    Play(2);
    EXPECT_TRUE(Timer(BoostType::Boost_x1000).inUse);
    // The limit minus the current second is still positive, so ticking does not end the boost.
    EXPECT_GT(Timer(BoostType::Boost_x1000).OffsetTime, 0);

    // Every kind at once: the largest total the table allows is still an ordinary number.
    for (const auto& timer : boosts.timerList)
        boosts.AddTime(timer->type, 60);
    // The sum is 1691. Whole numbers of this size are exact in a float, so an exact comparison is
    // fine.
    EXPECT_EQ(boosts.GetTotalMul(), 2.0f + 4 + 5 + 10 + 20 + 50 + 100 + 500 + 1000);
    EXPECT_EQ(boosts.GetBoostMulDes(), "x1691");
}

TEST_F(BoostMgrTest, TheFlyingPickupAppearsAMinuteAfterTheLastOneWasHidden) {
    boosts.Init();
    BusRecorder bus{SendType::ShowFlyReward};
    // One frame short of a minute; the next 0.25 s completes it.
    Play(59.75);
    EXPECT_EQ(bus.Count(SendType::ShowFlyReward), 0);
    Play(0.25);
    EXPECT_EQ(bus.Count(SendType::ShowFlyReward), 1);
    EXPECT_TRUE(boosts.IsShowFly);
    EXPECT_TRUE(bus.Last(SendType::ShowFlyReward).args.empty());
    Play(180); // never while one is shown
    EXPECT_EQ(bus.Count(SendType::ShowFlyReward), 1);
    // The minute starts again here. The 180 s during which the pickup was shown do not count
    // towards it.
    Send::SendMsg(SendType::HideFlyReward);
    EXPECT_FALSE(boosts.IsShowFly);
    Play(59.75);
    EXPECT_EQ(bus.Count(SendType::ShowFlyReward), 1);
    Play(0.25);
    EXPECT_EQ(bus.Count(SendType::ShowFlyReward), 2);
}

// The whole boot, which loads the tables itself (so nothing may load them before it).
class BoostBootTest : public ::testing::Test {
protected:
    BoostBootTest() {
        // Set before the first frame, because the boot reads the save and the tables from these
        // folders.
        engine::Paths::SetSaveDir(saveDir.Path());
        engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
        engine::WallClock::SetCurrent(std::make_unique<engine::VirtualWallClock>(T * 1000));
    }
    ~BoostBootTest() override { engine::WallClock::SetCurrent(std::make_unique<engine::SystemWallClock>()); }
    BoostTimer& Timer(BoostType type) { return *BoostMgr::Instance().GetTimer(type); }

    // Declared before engine and so destroyed after it; the folder still exists while the engine
    // shuts down.
    testing_support::TempDir saveDir;
    engine::Engine engine;
};

// In the running game the boot starts the boosts and the main loop ticks them during play.
TEST_F(BoostBootTest, TheBootStartsTheBoostsAndPlayTicksThem) {
    engine::Node::Create("Launch")->AddComponent<Launch>();
    // One frame has to be enough for the whole boot, as the managers are read right after it.
    engine.Frame(0.25);
    // The wallet, CEOs and research are up before the boosts, as the factory models need them.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 200.0);
    EXPECT_EQ(CEOMgr::Instance().infoList.size(), 8u);
    EXPECT_EQ(UpgradeMgr::Instance().GetTypeList(UpgradeType::Common).size(), 8u);
    ASSERT_EQ(BoostMgr::Instance().timerList.size(), 9u);
    // Runs out within the 16 frames of 0.25 s below, which make 4 s. No test code calls Update
    // here, so the drop back to 1 shows that the main loop does.
    BoostMgr::Instance().AddTime(BoostType::Boost_x20, 2);
    EXPECT_EQ(BoostMgr::Instance().GetTotalMul(), 20.0f);
    for (int i = 0; i < 16; ++i)
        engine.Frame(0.25);
    EXPECT_EQ(BoostMgr::Instance().GetTotalMul(), 1.0f);
    BusRecorder bus{SendType::SaveGame};
    engine.NotifyFocus(false); // losing focus saves the clocks
    EXPECT_EQ(bus.Count(SendType::SaveGame), 1);
    // This kind was never started, yet its clock is stamped too.
    EXPECT_EQ(Timer(BoostType::Boost_x2).LastTime(), BoostMgr::NowSeconds());
}

} // namespace
