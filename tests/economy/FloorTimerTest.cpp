// The construction timer of timed floors: start, the once-per-second check, completion, skips,
// and what a restart finds.

#include "EconomyFixture.h"

using namespace economy_test;

namespace {

// Floor 2 takes 2 table minutes (4 to build), floor 11's row (the first floor of factory 2) too.
const char* TIMED_FLOORS = "Fixture floors\n"
                           "FloorID\tFactory\tGrindRate\tUnlockTime\tFactoryType\tMachineName\tDesc\n"
                           "1\t1\t1\t2\tWood\tA\ta\n"
                           "2\t1\t2\t2\tWood\tB\tb\n"
                           "3\t1\t3\t0\tWood\tC\tc\n"
                           "4\t1\t4\t2\tWood\tD\td\n"
                           "5\t1\t6\t0\tWood\tE\te\n"
                           "6\t1\t8\t0\tWood\tF\tf\n"
                           "7\t1\t10\t4\tWood\tG\tg\n"
                           "8\t1\t13\t0\tWood\tH\th\n"
                           "9\t1\t16\t0\tWood\tI\ti\n"
                           "10\t1\t20\t6\tWood\tJ\tj\n";

// Boots with the short timers above, so that a whole construction can be played through in a few
// minutes of game time. Tests take their floors from Floor again after Restart, because Init
// builds the models anew and an older reference no longer stands for the current floor.
class FloorTimerTest : public EconomyTest {
protected:
    void SetUp() override {
        UseTable("floor", TIMED_FLOORS);
        Boot();
    }
    // The models as a fresh start builds them from the save.
    void Restart() { Factories().Init(); }
};

TEST_F(FloorTimerTest, TimedFloorIsPaidAtTheStartAndAgainAtTheFinalUnlock) {
    Wallet().Gold(100000.0);
    FloorInfo& floor = Floor(1, 2);
    ASSERT_EQ(floor.State, FloorState::Lock);
    ASSERT_FLOAT_EQ(floor.TotalUnlockTime, 4.0f);
    BusRecorder bus(
        {SendType::RefreshFloorView, SendType::CheckUnlockTimeChange, SendType::UnlockFloorSuccess});

    // The first call pays and starts the timer but returns false, since nothing is built yet. A
    // caller has to look at the state to tell this from a refusal.
    EXPECT_FALSE(floor.TryUnlock(false, false, false)); // started, not built
    EXPECT_EQ(floor.State, FloorState::WaitCutDown);
    EXPECT_EQ(floor.UnlockTime(), Now());
    EXPECT_EQ(Wallet().Gold(), 100000.0 - 8000.0);
    EXPECT_EQ(bus.Count(SendType::RefreshFloorView), 1);

    Play(60.0); // one check per second, each announcing the progress
    EXPECT_EQ(floor.State, FloorState::WaitCutDown);
    // The checks run on accumulated frame time, so the sixtieth may fall just after the minute.
    // That is why 59 is accepted too.
    EXPECT_GE(bus.Count(SendType::CheckUnlockTimeChange), 59);
    EXPECT_LE(bus.Count(SendType::CheckUnlockTimeChange), 60);
    EXPECT_NEAR(floor.GetUnlockTimeProgress(), 0.25f, 0.01f);

    // Together with the minute above this makes 241 seconds, one more than the 4 x 60 the floor
    // needs, which leaves room for the last check.
    Play(181.0);
    EXPECT_EQ(floor.State, FloorState::CompleteCutDown);
    // The start time also tells the stage: a real time while running, 0 when finished, -1 when
    // never started or reset.
    EXPECT_EQ(floor.UnlockTime(), 0);
    EXPECT_EQ(floor.Level(), 0);
    EXPECT_EQ(Wallet().Gold(), 92000.0); // finishing the timer charges nothing

    EXPECT_TRUE(floor.TryUnlock(false, false, false));
    EXPECT_EQ(floor.State, FloorState::Unlock);
    EXPECT_EQ(floor.Level(), 1);
    // The price is taken a second time: 16,000 in all for a floor priced at 8,000.
    EXPECT_EQ(Wallet().Gold(), 92000.0 - 8000.0);
    EXPECT_EQ(bus.Count(SendType::UnlockFloorSuccess), 1);
}

TEST_F(FloorTimerTest, TimerThatRanOutWhileClosedCompletesWithinASecondOfTheRestart) {
    Wallet().Gold(100000.0);
    EXPECT_FALSE(Floor(1, 2).TryUnlock(false, false, false));
    // Moves the clock without playing, so no check runs in between, as when the game is closed.
    Clock().AddSeconds(10 * 60); // closed for ten minutes
    Restart();
    FloorInfo& floor = Floor(1, 2);
    // Loading does not finish the timer, even though its 4 minutes are long over. The state
    // changes with the first check, which needs a second of play.
    EXPECT_EQ(floor.State, FloorState::WaitCutDown);
    Play(1.0);
    EXPECT_EQ(floor.State, FloorState::CompleteCutDown);
    Restart();
    EXPECT_EQ(Floor(1, 2).State, FloorState::CompleteCutDown); // a finished timer is saved as 0
}

TEST_F(FloorTimerTest, RunningTimerSurvivesARestartWithItsStartTime) {
    Wallet().Gold(100000.0);
    Floor(1, 2).TryUnlock(false, false, false);
    // Read before any time is played, so it is the moment the timer started; the reloaded floor
    // must report the same value and not the time of the restart.
    const int64_t started = Now();
    Play(30.0);
    Restart();
    FloorInfo& floor = Floor(1, 2);
    EXPECT_EQ(floor.State, FloorState::WaitCutDown);
    EXPECT_EQ(floor.UnlockTime(), started);
    EXPECT_NEAR(floor.GetUnlockTimeProgress(), 30.0f / 240.0f, 0.01f);
}

TEST_F(FloorTimerTest, FirstFloorOfAFactoryUnlocksItselfWhenItsTimerEnds) {
    // The floor costs 31 x 10^12 x 2 and is paid twice here, so the wallet has to cover 1.24 x
    // 10^14.
    Wallet().Gold(1e20);
    FactoryInfo& second = Factory(2);
    second.SetPlatformLv(1);
    FloorInfo& first = Floor(2, 1);
    EXPECT_FALSE(first.TryUnlock(false, false, false));
    EXPECT_EQ(first.State, FloorState::WaitCutDown);
    const double afterStart = Wallet().Gold();
    EXPECT_EQ(afterStart, 1e20 - first.GetUnlockCost());
    Play(241.0);
    // No second TryUnlock is made by the test: a factory's first floor goes on to Unlock by
    // itself, where other floors wait in CompleteCutDown for the player.
    EXPECT_EQ(first.State, FloorState::Unlock);
    EXPECT_EQ(first.Level(), 1);
    EXPECT_EQ(Wallet().Gold(), afterStart - first.GetUnlockCost()); // the final unlock is paid
}

TEST_F(FloorTimerTest, DiamondSkipEndsTheTimerAtOnceAndCostsTheMinutesLeft) {
    Wallet().Gold(100000.0);
    Wallet().Diamond(100.0);
    FloorInfo& floor = Floor(1, 2);
    floor.TryUnlock(false, false, false);
    Play(60.0); // 3 of 4 minutes left: 5 x 3 + 5 (within a frame of the minute)
    // Taken before the skip, since the price depends on the time left. 180 seconds are 3 minutes:
    // 5 x 3 + 5 = 20.
    const int cost = floor.GetSkipUnlockTimeCost();
    EXPECT_EQ(cost, 20);
    BusRecorder bus({SendType::FloorUpgrade, SendType::RefreshFloorView});
    EXPECT_TRUE(floor.TrySkipUnlockTime(UnLockType::Diamond));
    EXPECT_EQ(Wallet().Diamond(), 80.0);
    // The state has changed without any Play, so the skip finishes the timer itself instead of
    // leaving it to the next check.
    EXPECT_EQ(floor.State, FloorState::CompleteCutDown);
    ASSERT_EQ(bus.Count(SendType::FloorUpgrade), 1);
    const auto& upgrade = bus.Last(SendType::FloorUpgrade);
    EXPECT_EQ(upgrade.args[0].As<int32_t>(), 1);
    EXPECT_EQ(upgrade.args[1].As<int32_t>(), 2);
    EXPECT_FALSE(floor.TrySkipUnlockTime(UnLockType::Diamond)); // no timer any more
}

TEST_F(FloorTimerTest, SkipsThatCannotBePaidOrHaveNoTimerChangeNothing) {
    Wallet().Gold(100000.0);
    FloorInfo& floor = Floor(1, 2);
    EXPECT_FALSE(floor.TrySkipUnlockTime(UnLockType::AD)); // no timer yet
    floor.TryUnlock(false, false, false);
    // With the full 4 minutes left the skip costs 5 x 4 + 5 = 25, so 3 diamonds are too few. The
    // refusal must leave both the diamonds and the timer alone.
    Wallet().Diamond(3.0);
    EXPECT_FALSE(floor.TrySkipUnlockTime(UnLockType::Diamond));
    EXPECT_EQ(floor.State, FloorState::WaitCutDown);
    EXPECT_EQ(Wallet().Diamond(), 3.0);
    EXPECT_TRUE(floor.TrySkipUnlockTime(UnLockType::AD)); // paid by the ad, not here
    EXPECT_EQ(floor.State, FloorState::CompleteCutDown);
    EXPECT_EQ(Wallet().Diamond(), 3.0);
}

TEST_F(FloorTimerTest, AdSkipOnAFirstFloorBuildsItForFree) {
    Wallet().Gold(1e20);
    Factory(2).SetPlatformLv(1);
    FloorInfo& first = Floor(2, 1);
    first.TryUnlock(false, false, false);
    // Read after the start was paid, so the comparison below covers the skip alone. A timer that
    // runs out by itself charges the price again at this point.
    const double gold = Wallet().Gold();
    BusRecorder bus({SendType::FloorUnlock});
    EXPECT_TRUE(first.TrySkipUnlockTime(UnLockType::AD));
    EXPECT_EQ(first.State, FloorState::Unlock);
    EXPECT_EQ(first.Level(), 1);
    EXPECT_EQ(Wallet().Gold(), gold); // level 0 to 1 costs nothing on this path
    EXPECT_EQ(bus.Count(SendType::FloorUnlock), 1);
}

TEST_F(FloorTimerTest, ResetTimedFloorIsLockedNowAndAfterAReloadAndStartsAFreshTimer) {
    Wallet().Gold(100000.0);
    FloorInfo& floor = Floor(1, 2);
    floor.TryUnlock(false, false, false);
    // More than the 240 seconds needed, so the call below is the final unlock and returns true.
    Play(250.0);
    ASSERT_TRUE(floor.TryUnlock(false, false, false));
    floor.Reset();
    EXPECT_EQ(floor.State, FloorState::Lock);
    EXPECT_EQ(floor.Level(), 0);
    // The value has to be -1 and it has to be saved: a 0 would load as a finished timer and open a
    // locked floor after the restart.
    EXPECT_EQ(floor.UnlockTime(), -1);
    Restart();
    FloorInfo& reloaded = Floor(1, 2);
    EXPECT_EQ(reloaded.State, FloorState::Lock);
    // Moves the clock on, so a start time left over from the first construction could not pass for
    // the new one.
    Clock().AddSeconds(100);
    EXPECT_FALSE(reloaded.TryUnlock(false, false, false));
    EXPECT_EQ(reloaded.State, FloorState::WaitCutDown);
    EXPECT_EQ(reloaded.UnlockTime(), Now());
}

TEST_F(FloorTimerTest, UnreadableStartTimeLoadsAsAFinishedTimer) {
    // The key ends in floor 2 and factory 1. The text is not a number and reads as 0, which is
    // also the mark of a finished timer, so the player is not left waiting.
    LocalSave::SetString("FLOOR_UNLOCK_TIME_2_1", "soon");
    Restart();
    EXPECT_EQ(Floor(1, 2).UnlockTime(), 0);
    EXPECT_EQ(Floor(1, 2).State, FloorState::CompleteCutDown);
}

TEST_F(FloorTimerTest, ASkipWithAFractionalConstructionTimeCompletesAtOnce) {
    // Floor 7's minutes times (1 + a CEO addition) are rarely whole seconds (4 x 0.93 = 3.72
    // minutes, 223.2 s); the paid skip must still finish the timer in the same call.
    Wallet().Gold(1e20);
    FloorInfo& floor = Floor(1, 7);
    // Set by hand, along with the start and the state, because the table here yields whole
    // minutes. Start times are whole seconds, so moving one back by 223 seconds would leave 0.2
    // seconds to wait.
    floor.TotalUnlockTime = 3.72f;
    floor.SetUnlockTime(Now() - 10);
    floor.State = FloorState::WaitCutDown;
    EXPECT_TRUE(floor.TrySkipUnlockTime(UnLockType::AD));
    EXPECT_EQ(floor.State, FloorState::CompleteCutDown);
}

} // namespace
