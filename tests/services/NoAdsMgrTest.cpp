// Ad-free entitlements and the daily caps of rewarded placements.

#include "ServicesFixture.h"
#include "core/TimeMgr.h"
#include "game/BootTable.h"

#include "save/LocalSave.h"
#include "save/SaveFormat.h"
#include "services/MyAdManager.h"
#include "services/NoAdsMgr.h"
#include "support/StubWindows.h"
#include "ui/WindowMgr.h"

using namespace services_test;

namespace {

// Checks who gets rewards without watching an ad, for how long and how many a day. The fixture
// boots NoAdsMgr and MyAdManager, moves a test clock and sends the messages that make NoAdsMgr
// look at the time again; refused rewards show up in tips. Tests about a fresh start write to
// LocalSave first and call Init themselves, because Init is what reads the stored values.
constexpr int64_t DAY = 86400;

class NoAdsMgrTest : public ServicesFixture {
protected:
    // Called by each test rather than by a constructor, so that tests of the start can fill the
    // save before anything reads it.
    void InitManagers() {
        BootTable::RunOnly({"NoAdsMgr", "MyAdManager"});
        MyAdManager::Instance().SetTipPresenter([this](const std::string& text) { tips.push_back(text); });
    }
    // One tick of the clock manager's once-a-second message, a second later on the wall clock.
    void TickSecond() {
        // The clock has to move before the message goes out, because the check made on that
        // message compares the end of the entitlement with the current time.
        clock->AddSeconds(1.0);
        Send::SendMsg(SendType::RefreshSecondTime, {"00:00:00"});
    }
    // Whole seconds, the unit in which the entitlement's start and end are kept.
    int64_t Now() const { return clock->NowUnixMillis() / 1000; }

    std::vector<std::string> tips;
};

TEST_F(NoAdsMgrTest, WithThePermanentEntitlementFifteenSpinsPayAtOnceAndTheSixteenthIsRefused) {
    InitManagers();
    NoAdsMgr::Instance().RemoveADPlus();
    int granted = 0;
    for (int i = 0; i < 15; ++i) {
        // The callback counts through a reference, and the check right after it proves that no
        // frame or message is needed before the reward is paid.
        MyAdManager::Instance().ShowRewardAD(AdType::Spin, [&] { ++granted; });
        EXPECT_EQ(granted, i + 1) << "the reward is paid inside the call";
    }
    EXPECT_TRUE(tips.empty());
    EXPECT_EQ(NoAdsMgr::Instance().GetRewardPlusCount(AdType::Spin), 15);
    EXPECT_TRUE(NoAdsMgr::Instance().IsMaxRewardPlusCount(AdType::Spin));

    MyAdManager::Instance().ShowRewardAD(AdType::Spin, [&] { ++granted; });
    EXPECT_EQ(granted, 15);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], "Please wait AD count reset!");
    EXPECT_EQ(NoAdsMgr::Instance().GetRewardPlusCount(AdType::Spin), 15);
    // The other capped placement keeps its own count.
    EXPECT_FALSE(NoAdsMgr::Instance().IsMaxRewardPlusCount(AdType::FreeUpgrade));
}

TEST_F(NoAdsMgrTest, OnlySpinAndFreeUpgradeAreCappedAndNoOtherPlacementStoresACount) {
    InitManagers();
    NoAdsMgr::Instance().RemoveADLimit(7);
    // The cast walks through the placements with the values 0 to 10, so the capped pair is tested
    // against nine others.
    for (int value = 0; value <= 10; ++value) {
        const auto type = static_cast<AdType>(value);
        const bool capped = type == AdType::Spin || type == AdType::FreeUpgrade;
        // A limit of 0 means no cap, not no rewards: those placements pay all 20 requests below.
        EXPECT_EQ(NoAdsMgr::Instance().GetMaxLimitCount(type), capped ? 15 : 0) << EnumName(type);
        int granted = 0;
        for (int i = 0; i < 20; ++i)
            MyAdManager::Instance().ShowRewardAD(type, [&] { ++granted; });
        EXPECT_EQ(granted, capped ? 15 : 20) << EnumName(type);
        // The key is the prefix plus the placement's name, for example Reward_Plus_Spin, the same
        // key that the start tests fill in.
        const std::string key = std::string("Reward_Plus_") + EnumName(type);
        EXPECT_EQ(LocalSave::HasKey(key), capped) << key;
    }
    EXPECT_EQ(tips.size(), 10u) << "five refusals for each capped placement";
    for (const auto& tip : tips)
        EXPECT_EQ(tip, "Please wait AD count reset!");
}

TEST_F(NoAdsMgrTest, TheSevenDayEntitlementRestartsFromTheSecondGrant) {
    InitManagers();
    // Created after the boot, so it counts only what the two grants send.
    MessageCounter removeAd(SendType::RemoveAd);
    const int64_t first = Now();
    NoAdsMgr::Instance().RemoveADLimit(7);
    EXPECT_TRUE(NoAdsMgr::Instance().IsRemoveADLimitDay());
    EXPECT_EQ(NoAdsMgr::Instance().RemoveADTime(), first + 7 * DAY);
    EXPECT_EQ(LocalSave::GetString("REMOVE_AD_TIME_KEY", ""), SaveFormat::FormatLong(first + 7 * DAY));

    // The second grant comes three days into the first. A restart ends it on day 10 counted from
    // the first grant, while adding the four days left would end it on day 14.
    clock->AddSeconds(3.0 * DAY);
    const int64_t second = Now();
    NoAdsMgr::Instance().RemoveADLimit(7);
    EXPECT_EQ(removeAd.count, 2);
    EXPECT_EQ(NoAdsMgr::Instance().LastRemoveADTime(), second);
    EXPECT_EQ(LocalSave::GetString("LAST_REMOVE_AD_TIME_KEY", ""), SaveFormat::FormatLong(second));
    // Restarted, not extended: what was left of the first grant (4 days) is not added.
    EXPECT_EQ(NoAdsMgr::Instance().RemoveADTime(), second + 7 * DAY);
    EXPECT_EQ(NoAdsMgr::Instance().GetLimitTime(), 7 * DAY);
}

TEST_F(NoAdsMgrTest, TheSevenDayEntitlementEndsWithinASecondOfItsEndAndSaysSoOnce) {
    InitManagers();
    MessageCounter stateChange(SendType::RemoveADLimitDayStateChange);
    NoAdsMgr::Instance().RemoveADLimit(7);
    const int64_t end = NoAdsMgr::Instance().RemoveADTime();
    EXPECT_EQ(stateChange.count, 0) << "granting sets the flag itself; the check finds nothing to change";

    // Ten ticks from five seconds before the end reach five seconds past it. The fifth tick lands
    // on the end itself and the sixth one second later; either may switch the entitlement off.
    clock->SetUnixSeconds(end - 5);
    int64_t endedAt = 0;
    for (int i = 0; i < 10; ++i) {
        TickSecond();
        // The check for zero keeps the first moment at which the flag was seen off; later ticks
        // leave it alone.
        if (!NoAdsMgr::Instance().IsRemoveADLimitDay() && endedAt == 0)
            endedAt = Now();
    }
    ASSERT_NE(endedAt, 0);
    EXPECT_GE(endedAt, end);
    EXPECT_LE(endedAt, end + 1);
    ASSERT_EQ(stateChange.count, 1);
    EXPECT_FALSE(MsgArg<bool>(stateChange.last, 0));
    // The default is true, so a missing key would fail here: the false must really have been
    // stored.
    EXPECT_FALSE(LocalSave::GetBool("REMOVE_AD_LIMIT_DAY_KEY", true));
    EXPECT_FALSE(NoAdsMgr::Instance().IsRemoveAllAD());
}

TEST_F(NoAdsMgrTest, RegainingFocusAfterTheEndTurnsTheEntitlementOff) {
    InitManagers();
    NoAdsMgr::Instance().RemoveADLimit(7);
    clock->AddSeconds(8.0 * DAY);
    // Moving the clock alone changes nothing. The flag stays set until a message causes a check,
    // here the one for regained focus.
    EXPECT_TRUE(NoAdsMgr::Instance().IsRemoveADLimitDay());
    Send::SendMsg(SendType::FocusOn);
    EXPECT_FALSE(NoAdsMgr::Instance().IsRemoveADLimitDay());
}

TEST_F(NoAdsMgrTest, TheDayRolloverResetsTheCappedCounts) {
    InitManagers();
    NoAdsMgr::Instance().RemoveADPlus();
    for (int i = 0; i < 15; ++i)
        MyAdManager::Instance().ShowRewardAD(AdType::Spin, [] {});
    MyAdManager::Instance().ShowRewardAD(AdType::FreeUpgrade, [] {});
    // Created after the rewards are spent, so the single message it expects comes from the reset,
    // one for both placements together.
    MessageCounter countChange(SendType::RewardPlusCountChange);
    Send::SendMsg(SendType::RefreshDaily);
    EXPECT_EQ(countChange.count, 1);
    EXPECT_EQ(NoAdsMgr::Instance().GetRewardPlusCount(AdType::Spin), 0);
    EXPECT_EQ(NoAdsMgr::Instance().GetRewardPlusCount(AdType::FreeUpgrade), 0);
    int granted = 0;
    MyAdManager::Instance().ShowRewardAD(AdType::Spin, [&] { ++granted; });
    EXPECT_EQ(granted, 1);
}

// One start of the game: how old the stored date is and whether the saved counts must be dropped.
struct StartCase {
    const char* name;
    int64_t lastDayOffset; // days before today; -1: nothing stored
    bool reset;
};

// GoogleTest finds this overload through the argument's type and prints the case's name instead of
// its raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class NoAdsMgrStartTest : public NoAdsMgrTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(NoAdsMgrStartTest, CountsStartFromZeroOnALaterDayOnly) {
    const StartCase& c = GetParam();
    // The two counts differ and neither is zero, so mixed-up keys show, and a zero afterwards can
    // only come from the reset.
    LocalSave::SetInt("Reward_Plus_Spin", 7);
    LocalSave::SetInt("Reward_Plus_FreeUpgrade", 3);
    if (c.lastDayOffset >= 0) {
        // Integer division cuts the time down to midnight UTC. Taking off whole days then gives a
        // date exactly 0, 1 or 7 days back.
        const int64_t today = START_UNIX / DAY * DAY;
        LocalSave::SetString("LAST_DATE_TIME", SaveFormat::FormatDateTime(CivilTime::FromUnixSeconds(
                                                   today - c.lastDayOffset * DAY)));
    }
    TimeMgr::Instance().Init(); // counts the days since the stored one, as the boot does first
    NoAdsMgr::Instance().Init();
    EXPECT_EQ(NoAdsMgr::Instance().GetRewardPlusCount(AdType::Spin), c.reset ? 0 : 7);
    EXPECT_EQ(NoAdsMgr::Instance().GetRewardPlusCount(AdType::FreeUpgrade), c.reset ? 0 : 3);
}

INSTANTIATE_TEST_SUITE_P(Days, NoAdsMgrStartTest,
                         ::testing::Values(StartCase{"SameDay", 0, false}, StartCase{"NextDay", 1, true},
                                           StartCase{"WeekLater", 7, true},
                                           StartCase{"FirstStart", -1, true}),
                         [](const ::testing::TestParamInfo<StartCase>& p) {
                             // The name becomes part of the test's own name, where GoogleTest
                             // accepts no spaces or punctuation, hence the case names written as
                             // one word.
                             return std::string(p.param.name);
                         });

TEST_F(NoAdsMgrTest, TheClockManagersDayCountDecidesTheStartReset) {
    LocalSave::SetInt("Reward_Plus_Spin", 4);
    // Sets the day count directly, with no stored date and no TimeMgr Init. The spins stay at 4,
    // so NoAdsMgr goes by this number and does not work out the days itself.
    TimeMgr::Instance().DayInterval = 0;
    NoAdsMgr::Instance().Init();
    EXPECT_EQ(NoAdsMgr::Instance().GetRewardPlusCount(AdType::Spin), 4);
}

TEST_F(NoAdsMgrTest, StoredEntitlementsAreReadBackAndMalformedTimesCountAsZero) {
    LocalSave::SetInt("REMOVE_AD_PLUS_KEY", 2); // only 1 is true
    LocalSave::SetInt("REMOVE_AD_LIMIT_DAY_KEY", 1);
    // Neither text is a time. "12x" begins with digits but is still rejected as a whole, giving 0
    // and not 12, and each of the two logs its own error.
    LocalSave::SetString("REMOVE_AD_TIME_KEY", "soon");
    LocalSave::SetString("LAST_REMOVE_AD_TIME_KEY", "12x");
    NoAdsMgr::Instance().Init();
    EXPECT_FALSE(NoAdsMgr::Instance().IsRemoveADPlus());
    EXPECT_EQ(NoAdsMgr::Instance().RemoveADTime(), 0);
    EXPECT_EQ(NoAdsMgr::Instance().LastRemoveADTime(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "not a time"), 2u);
    // The stored flag holds until the first check, which finds the period long over.
    EXPECT_TRUE(NoAdsMgr::Instance().IsRemoveADLimitDay());
    // An end time of 0 lies far in the past, so the first tick clears the flag.
    Send::SendMsg(SendType::RefreshSecondTime, {"00:00:00"});
    EXPECT_FALSE(NoAdsMgr::Instance().IsRemoveADLimitDay());

    LocalSave::SetInt("REMOVE_AD_PLUS_KEY", 1);
    NoAdsMgr::Instance().Init();
    EXPECT_TRUE(NoAdsMgr::Instance().IsRemoveADPlus());
}

TEST_F(NoAdsMgrTest, TheOfferOpensOnlyForAPlayerWhoStillSeesAds) {
    InitManagers();
    testing_support::StubWindows({"NotAdsWindow"});
    NoAdsMgr::Instance().ShowPush();
    EXPECT_TRUE(WindowMgr::Instance().IsOpen("NotAdsWindow"));
    // Without closing it, the window from the first ShowPush would still be open and the last
    // check would fail.
    WindowMgr::Instance().CloseWindow("NotAdsWindow");
    NoAdsMgr::Instance().RemoveADPlus();
    NoAdsMgr::Instance().ShowPush();
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("NotAdsWindow"));
}

} // namespace
