// Time away: the counted seconds, the coin-store share with the boosts replayed, and the window.

#include "EconomyFixture.h"

#include "economy/EconomyPorts.h"

using namespace economy_test;

namespace {

class WindowSpy final : public OfflineWindowOpener {
public:
    std::vector<int64_t> opened;
    void OpenWindow(int64_t offTime) override { opened.push_back(offTime); }
};

class OfflineMgrTest : public EconomyTest {
protected:
    void SetUp() override {
        Boot();
        OfflineWindowOpener::Set(&window);
    }
    void TearDown() override { OfflineWindowOpener::Set(nullptr); }
    void GiveIncome(double perSecond) {
        Factory(1).FloorsPerSecondIncome = perSecond;
        Factories().RefreshTotalPerSecondIncome();
    }
    void Away(int64_t seconds) {
        OfflineMgr::Instance().OnPause(true);
        Clock().AddSeconds(static_cast<double>(seconds));
        OfflineMgr::Instance().OnPause(false);
    }
    WindowSpy window;
};

TEST_F(OfflineMgrTest, TwoHoursAwayCountFiveMinutesAndPayATenthIntoTheStore) {
    GiveIncome(1000.0);
    BusRecorder bus({SendType::OfflineTimeGain});
    Away(2 * 3600);
    ASSERT_EQ(bus.Count(SendType::OfflineTimeGain), 1);
    EXPECT_EQ(bus.Last(SendType::OfflineTimeGain).args[0].As<int64_t>(), 300);
    EXPECT_EQ(Factory(1).Coin(), 30000.0);
    EXPECT_EQ(Wallet().Gold(), 200.0); // the store, not the wallet
    ASSERT_EQ(window.opened, std::vector<int64_t>{300});
    // What the window offers: the full income of the counted time.
    EXPECT_EQ(300 * Factories().FactoriesPerSecondIncome, 300000.0);
    EXPECT_EQ(OfflineMgr::Instance().OfflineDate(), Now());
}

TEST_F(OfflineMgrTest, ShortAbsencePaysItsShareWithoutAWindow) {
    GiveIncome(1000.0);
    Away(200);
    EXPECT_EQ(Factory(1).Coin(), 20000.0);
    EXPECT_TRUE(window.opened.empty());
}

TEST_F(OfflineMgrTest, BoostsStillRunningAtTheLastSaveAreReplayedInSegments) {
    const int64_t left = Now();
    BoostMgr& boosts = BoostMgr::Instance();
    BoostTimer* x2 = boosts.GetTimer(BoostType::Boost_x2);
    BoostTimer* x5 = boosts.GetTimer(BoostType::Boost_x5);
    ASSERT_NE(x2, nullptr);
    ASSERT_NE(x5, nullptr);
    x2->TotalTime(left + 100);
    x2->LastTime(left);
    x5->TotalTime(left + 250);
    x5->LastTime(left);
    // 100 s x (2 + 5) x 10 = 7,000, then 200 s x 5 x 10 = 10,000.
    EXPECT_EQ(OfflineMgr::Instance().CountBoostReward(10.0, 300), 17000.0);
    EXPECT_EQ(OfflineMgr::Instance().CountBoostReward(10.0, 50), 50 * 7 * 10.0);
    // Segments follow one another whole: x5's 250 s come after x2's 100 s, and what is left past
    // them pays the plain rate: 7,000 + 250 x 5 x 10 + 50 x 10.
    EXPECT_EQ(OfflineMgr::Instance().CountBoostReward(10.0, 400), 7000.0 + 12500.0 + 500.0);
}

TEST_F(OfflineMgrTest, WithoutBoostsTheRewardIsTimeTimesIncome) {
    EXPECT_EQ(OfflineMgr::Instance().CountBoostReward(12.5, 300), 3750.0);
}

TEST_F(OfflineMgrTest, AwayTimeCeoRaisesTheCapByTenMinutesPerPoint) {
    CEOMgr& ceos = CEOMgr::Instance();
    ceos.infoList.front()->Lv(1); // the first CEO carries AwayTime +10
    ceos.RefreshAddition();
    ASSERT_FLOAT_EQ(ceos.GetTypeAddition(CEOSkillType::AwayTime), 10.0f);
    OfflineMgr::Instance().OnPause(true);
    Clock().AddSeconds(7200);
    EXPECT_EQ(OfflineMgr::Instance().CountOffTime(), 900);
    // Its AwayProfit bonus (none on this CEO) keeps the share at a tenth.
    EXPECT_FLOAT_EQ(OfflineMgr::Instance().GetOffTimeRewardMul(), 0.1f);
}

TEST_F(OfflineMgrTest, FirstStartAndABackwardsClockPayNothing) {
    GiveIncome(1000.0);
    OfflineMgr::Instance().OnPause(false); // never left before
    EXPECT_EQ(Factory(1).Coin(), 0.0);
    OfflineMgr::Instance().OnPause(true);
    Clock().AddSeconds(-3600);
    OfflineMgr::Instance().OnPause(false);
    EXPECT_EQ(Factory(1).Coin(), 0.0);
    EXPECT_TRUE(window.opened.empty());
}

TEST_F(OfflineMgrTest, TheDateIsSavedAndReadBack) {
    OfflineMgr::Instance().OnPause(true);
    EXPECT_EQ(LocalSave::GetString("OfflineDate", ""), std::to_string(Now()));
    Clock().AddSeconds(120);
    OfflineMgr::Instance().Init(); // as a fresh start reads it
    EXPECT_EQ(OfflineMgr::Instance().CountOffTime(), 120);
}

// Time away is never negative and never overflows, whatever the clock or the stored date says.
TEST_F(OfflineMgrTest, TimeAwayIsNeverNegativeWhateverTheClockOrTheStoredDate) {
    GiveIncome(1000.0);
    BusRecorder bus({SendType::OfflineTimeGain});
    // The clock set back by three days while away.
    OfflineMgr::Instance().OnPause(true);
    Clock().AddSeconds(-3.0 * 86400);
    EXPECT_EQ(OfflineMgr::Instance().CountOffTime(), 0);
    OfflineMgr::Instance().OnPause(false);
    ASSERT_EQ(bus.Count(SendType::OfflineTimeGain), 1);
    EXPECT_EQ(bus.Last(SendType::OfflineTimeGain).args[0].As<int64_t>(), 0);

    // Stored dates no clock can reach, read at start-up.
    struct Case {
        const char* stored;
        int64_t counted;
    };
    const Case cases[] = {
        {"9223372036854775807", 0}, {"-9223372036854775808", 0}, {"-1", 0}, {"253402300799", 0}, {"1", 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        LocalSave::SetString("OfflineDate", c.stored);
        OfflineMgr::Instance().Init();
        EXPECT_EQ(OfflineMgr::Instance().CountOffTime(), c.counted);
    }

    // The clock run past the end of what it can hold reads as its last second.
    LocalSave::SetString("OfflineDate", std::to_string(Now()));
    OfflineMgr::Instance().Init();
    Clock().AddSeconds(1e18);
    EXPECT_EQ(Now(), engine::WallClock::MAX_UNIX_SECONDS);
    EXPECT_EQ(OfflineMgr::Instance().CountOffTime(), 300);
}

} // namespace
