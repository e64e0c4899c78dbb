// Rewarded and interstitial flows through the ads layer and the simulated ad network.

#include "ServicesFixture.h"

#include "engine/time/Time.h"
#include "game/BootTable.h"
#include "save/LocalSave.h"
#include "services/MainThread.h"
#include "services/MyAdManager.h"
#include "services/NoAdsMgr.h"
#include "services/OstrelGames/AdManager.h"
#include "services/SDKBundle.h"

#include <thread>

using namespace services_test;
using OstrelGames::AdManager;

namespace {

// Drives the ads layer, its handler and the game's ad facade against a simulated network, with
// time moved only by Step and engine.Frame. Settings go in before Start because the layer is
// initialised there, and a test that wants the first load to fail or be slow changes the network's
// settings before Start too. Results are read from three places: callbacks, counters in LocalSave
// and recorded event ids.
class AdFlowTest : public ServicesFixture {
protected:
    AdFlowTest() {
        // The three numbers differ so that a test can tell which one applied: 30 s of hold-off on
        // a first launch, 10 s on a later one, and 20 s between two interstitials.
        SDKBundle::Settings settings;
        settings.enableOpenIntervalTime = true;
        settings.firstOpenInterstitialIntervalTime = 30.0f;
        settings.OpenInterstitialIntervalTime = 10.0f;
        settings.interstitialIntervalTime = 20.0f;
        SDKBundle::SetSettings(settings);
    }
    // The boot's part: entitlements, the ads layer (started by consent), the game's facade.
    void Start() {
        BootTable::RunOnly({"NoAdsMgr"});
        AdManager::Instance().Init();
        BootTable::RunOnly({"MyAdManager"});
        // Captures the player messages as text. The lambda writes into this fixture's vector, so
        // it may run only while the fixture is alive.
        MyAdManager::Instance().SetTipPresenter([this](const std::string& text) { tips.push_back(text); });
    }
    // Dereferences the pointer, so it needs the simulated network to be the one installed. It can
    // be used before Start.
    SimulatedAdNetwork& Network() { return *AdManager::Instance().Simulated(); }
    AdsHandler& Handler() { return AdManager::Instance().Handler(); }
    // Builds the recorded form of an event: "ad_Total_Reward_Loaded" becomes
    // "ad_aa_Total_Event:ad_Total_Reward_Loaded".
    static std::string Total(const std::string& name) { return "ad_aa_Total_Event:" + name; }

    std::vector<std::string> tips;
};

TEST_F(AdFlowTest, ARewardedAdPaysATenthOfASecondAfterTheRewardAndNeverInsideTheCall) {
    Start();
    Step(0.1);
    ASSERT_TRUE(MyAdManager::Instance().IsRewardADReady());
    EXPECT_EQ(CountId(Total("ad_Total_Reward_Request")), 1u);
    EXPECT_EQ(CountId(Total("ad_Total_Reward_Loaded")), 1u);

    int granted = 0;
    double grantedAt = -1.0;
    // The callback notes the time as well as the count, so the delay between reward and grant can
    // be measured below.
    MyAdManager::Instance().ShowRewardAD(AdType::Spin, [&] {
        ++granted;
        grantedAt = engine::Time::UnscaledTime();
    });
    // No frame has run since the show, so a grant here would mean the callback ran inside
    // ShowRewardAD.
    EXPECT_EQ(granted, 0);
    EXPECT_TRUE(tips.empty());
    EXPECT_EQ(CountId(Total("ad_Spin_Reward_BtnClick")), 1u);
    EXPECT_EQ(CountId(Total("ad_Spin_Reward_Showed")), 1u);
    EXPECT_EQ(CountId("ad_aa_Reward_Showed:ad_Spin_Reward_Showed"), 1u);

    // The reward event reaches the layer in the next frame; the grant follows 0.1 s later.
    engine.Frame(1.0 / 60.0);
    // The delay is measured from this frame, in which the reward arrived, and not from the show.
    const double rewardAt = engine::Time::UnscaledTime();
    EXPECT_EQ(LocalSave::GetInt("PLAYER_AD_COUNT", 0), 1);
    EXPECT_EQ(CountId(Total("ad_Spin_Reward_Done")), 1u);
    EXPECT_EQ(CountId(Total("ad_Total_Reward_Done")), 1u);
    EXPECT_EQ(granted, 0);
    // 0.08 s is still short of the 0.1 s delay; the next step brings the total to 0.13 s and past
    // it.
    Step(0.08);
    EXPECT_EQ(granted, 0);
    Step(0.05);
    ASSERT_EQ(granted, 1);
    // Callbacks run on frame boundaries, so the grant can come up to one 1/60 s frame late; the
    // tiny extra term absorbs rounding.
    EXPECT_NEAR(grantedAt - rewardAt, 0.1, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(NoAdsMgr::Instance().GetRewardPlusCount(AdType::Spin), 1);
    // A rewarded ad counts as an interstitial for spacing.
    EXPECT_LT(Handler().SecondsSinceLastInterstitial(), 0.1);
    // The first rewarded ad is a milestone for the social network.
    ASSERT_EQ(social->events.size(), 1u);
    EXPECT_EQ(social->events[0], "ad_Reward_Count_1");
    // And the next ad is loading again.
    Step(1.5);
    EXPECT_TRUE(MyAdManager::Instance().IsRewardADReady());
}

TEST_F(AdFlowTest, WhenLoadsFailThePlayerIsToldToWaitAndNothingIsGranted) {
    // With -1 the loads go on failing until the setting is changed. It is set before Start so that
    // the very first request fails too.
    AdManager::Instance().Simulated()->settings.failLoads = -1;
    Start();
    Step(0.5);
    EXPECT_FALSE(MyAdManager::Instance().IsRewardADReady());
    int granted = 0;
    MyAdManager::Instance().ShowRewardAD(AdType::Offline, [&] { ++granted; });
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], "Not AD Ready,Please Wait!");
    EXPECT_EQ(CountId(Total("ad_Offline_Reward_Not_Load")), 1u);
    EXPECT_EQ(CountId(Total("ad_Total_Reward_Not_Load")), 1u);
    // Not-loaded events are recorded at most once per 5 seconds.
    MyAdManager::Instance().ShowRewardAD(AdType::Offline, [&] { ++granted; });
    // The second press came with no time passed, so the count stays at 1. After 5.1 s the window
    // is over and the third press is recorded.
    EXPECT_EQ(CountId(Total("ad_Offline_Reward_Not_Load")), 1u);
    Step(5.1);
    MyAdManager::Instance().ShowRewardAD(AdType::Offline, [&] { ++granted; });
    EXPECT_EQ(CountId(Total("ad_Offline_Reward_Not_Load")), 2u);
    Step(2.0);
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(LocalSave::GetInt("PLAYER_AD_COUNT", 0), 0);
    // A loose lower bound: with the retry gaps of 1, 2 and 3 s, requests fall at about 0, 1, 3 and
    // 6 s of the 7.6 s run.
    EXPECT_GE(CountId(Total("ad_Total_Reward_LoadFailed")), 2u);
}

TEST_F(AdFlowTest, AFailedShowRunsTheFailedActionAndLoadsAgain) {
    Start();
    Step(0.1);
    // Set once an ad is loaded, so the load succeeds and the show is what fails.
    Network().settings.failShows = 1;
    int done = 0;
    int failed = 0;
    // Goes to AdManager directly because this call takes a separate action for a failed show.
    // Exactly one of the two actions may run.
    AdManager::Instance().ShowRewardAD(
        "TipGift", [&] { ++done; }, [&] { ++failed; });
    Step(0.2);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(CountId(Total("ad_TipGift_Reward_FailedShow")), 1u);
    EXPECT_EQ(CountId(Total("ad_Total_Reward_FailedShow")), 1u);
    // Long enough for the one-second hold between requests, after which a fresh ad must have
    // replaced the one that failed.
    Step(1.5);
    EXPECT_TRUE(AdManager::Instance().IsRewardADReady());
}

TEST_F(AdFlowTest, FailedLoadsBackOffZeroOneTwoFourEightSeconds) {
    AdManager::Instance().Simulated()->settings.failLoads = -1;
    Start();
    // Each request also holds the next back by a second.
    std::vector<double> requestTimes;
    int seen = 0;
    // 40 simulated seconds leave ample room: the sixth request is due about 20 s after the first
    // (1 + 2 + 3 + 5 + 9).
    for (int frame = 0; frame < 60 * 40; ++frame) {
        engine.Frame(1.0 / 60.0);
        // The count is cumulative, so a rise marks a new request, timed to the frame in which it
        // is seen.
        const int requests = Network().LoadRequests(AdFormat::Rewarded);
        if (requests > seen) {
            seen = requests;
            requestTimes.push_back(engine::Time::UnscaledTime());
        }
        // True on each frame until the sixth request, which only repeats the same assignment. The
        // fifth request still counts as a failure; the change takes effect on the sixth.
        if (seen == 5)
            Network().settings.failLoads = 0; // the network is back
    }
    ASSERT_EQ(requestTimes.size(), 6u) << "five failures, then a load that succeeds";
    // Each gap is the back-off plus the one-second hold: 0+1, 1+1, 2+1, 4+1 and 8+1.
    const double expectedGaps[] = {1, 2, 3, 5, 9};
    for (size_t i = 1; i < requestTimes.size(); ++i)
        EXPECT_NEAR(requestTimes[i] - requestTimes[i - 1], expectedGaps[i - 1], 2.0 / 60.0) << "gap " << i;
    EXPECT_TRUE(AdManager::Instance().IsRewardADReady());
    EXPECT_TRUE(Handler().Backoffs(AdFormat::Rewarded).empty()) << "a success resets the back-off";
    EXPECT_EQ(CountId(Total("ad_Total_Reward_LoadFailed")), 5u);
    EXPECT_EQ(CountId(Total("ad_Total_Reward_Request")), 6u);
}

TEST_F(AdFlowTest, TheBackOffSequenceDoublesAndStopsGrowingAtAMinute) {
    AdManager::Instance().Simulated()->settings.failLoads = -1;
    Start();
    // Quarter-second frames keep the long run cheap. The ninth failure comes after about 135 s,
    // the sum of the gaps 1, 2, 3, 5, 9, 17, 33 and 65.
    Step(400.0, 0.25);
    const auto& backoffs = Handler().Backoffs(AdFormat::Interstitial);
    ASSERT_GE(backoffs.size(), 9u);
    // The doubling stops with the first value past a minute: 32 still becomes 64, but 64 stays 64.
    const double expected[] = {0, 1, 2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(backoffs[i], expected[i]) << "failure " << i + 1;
    // One back-off is stored for each recorded failure, so the two counts must agree.
    EXPECT_EQ(CountId(Total("ad_Total_Interstitial_LoadFailed")), backoffs.size());
}

TEST_F(AdFlowTest, InterstitialsWaitForTheHoldOffAndKeepTheirSpacing) {
    Start();
    int closed = 0;
    Step(1.0);
    ASSERT_TRUE(MyAdManager::Instance().IsInterADReady());
    EXPECT_DOUBLE_EQ(Handler().HoldOffSeconds(), 30.0) << "first launch";
    // An ad is loaded but only 1 s of the 30 s hold-off has passed. The request is dropped, and
    // its callback must not run as if an ad had closed.
    MyAdManager::Instance().ShowInterstitialAD([&] { ++closed; });
    Step(0.5);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(LocalSave::GetInt("PLAYER_INTERSTITIAL_AD_COUNT", 0), 0);

    // Brings the time since the start to 30.5 s, just past the hold-off.
    Step(29.0);
    MyAdManager::Instance().ShowInterstitialAD([&] { ++closed; });
    Step(0.1);
    EXPECT_EQ(closed, 1) << "hold-off over: shown and closed";
    EXPECT_EQ(LocalSave::GetInt("PLAYER_INTERSTITIAL_AD_COUNT", 0), 1);
    EXPECT_EQ(social->events.back(), "ad_Interstitial_Count_1");

    // Only about 10 s after the last ad. The same wait repeated further down takes it to about
    // 20.2 s, just past the spacing.
    Step(10.0);
    MyAdManager::Instance().ShowInterstitialAD([&] { ++closed; });
    Step(0.1);
    EXPECT_EQ(closed, 1) << "inside the 20 s spacing";
    Step(10.0);
    MyAdManager::Instance().ShowInterstitialAD([&] { ++closed; });
    Step(0.1);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(LocalSave::GetInt("PLAYER_INTERSTITIAL_AD_COUNT", 0), 2);
}

TEST_F(AdFlowTest, ALaterLaunchUsesTheShorterHoldOffAndTheRemovalFlagStopsInterstitials) {
    // Both keys are stored before Start, so the layer comes up as it would on a later launch with
    // interstitials removed.
    LocalSave::SetInt("AD_IS_FIRST_OPEN", 0);
    LocalSave::SetInt("REMOVE_NO_KEY", 1);
    Start();
    EXPECT_DOUBLE_EQ(Handler().HoldOffSeconds(), 10.0);
    // 60 s is beyond both the 10 s hold-off and the 20 s spacing, so only the removal flag can
    // still hold interstitials back.
    Step(60.0, 0.25);
    EXPECT_FALSE(Handler().IsInterstitialTimeReady());
    MyAdManager::Instance().ShowInterstitialAD();
    Step(0.5);
    EXPECT_EQ(LocalSave::GetInt("PLAYER_INTERSTITIAL_AD_COUNT", 0), 0);
}

TEST_F(AdFlowTest, AdFreePlayersNeverAskForInterstitials) {
    Start();
    NoAdsMgr::Instance().RemoveADPlus();
    // Past the 30 s hold-off, so time is not what stops the ad.
    Step(40.0, 0.25);
    int closed = 0;
    MyAdManager::Instance().ShowInterstitialAD([&] { ++closed; });
    Step(0.5);
    EXPECT_EQ(closed, 0);
    // The callback must not be left stored either, because the next interstitial to close would
    // then run it.
    EXPECT_FALSE(MyAdManager::Instance().interADDoneCallback);
    EXPECT_EQ(LocalSave::GetInt("PLAYER_INTERSTITIAL_AD_COUNT", 0), 0);
}

TEST_F(AdFlowTest, AdCountMilestonesGoToTheSocialNetwork) {
    Start();
    // Starting from 3, the loop takes the count through 4, 5 and 6, and only 5 is a milestone.
    LocalSave::SetInt("PLAYER_AD_COUNT", 3);
    std::vector<std::string> expected;
    for (int watched = 4; watched <= 6; ++watched) {
        // Gives the next ad time to load, since each show uses one up.
        Step(1.5);
        ASSERT_TRUE(AdManager::Instance().IsRewardADReady());
        AdManager::Instance().ShowRewardAD("fly_coin", [] {});
        Step(0.2);
    }
    EXPECT_EQ(LocalSave::GetInt("PLAYER_AD_COUNT", 0), 6);
    ASSERT_EQ(social->events.size(), 1u);
    EXPECT_EQ(social->events[0], "ad_Reward_Count_5");
}

TEST_F(AdFlowTest, TheCardCountsDownAndClosingEarlyForfeitsTheReward) {
    Network().settings = SimulatedAdNetwork::Interactive();
    // Readiness is checked on both sides of this delay, at 0.4 s and at 0.7 s.
    Network().settings.loadDelaySeconds = 0.5;
    Start();
    Step(0.4);
    EXPECT_FALSE(AdManager::Instance().IsRewardADReady()) << "still loading";
    Step(0.3);
    ASSERT_TRUE(AdManager::Instance().IsRewardADReady());

    int granted = 0;
    MyAdManager::Instance().ShowRewardAD(AdType::fly_boost, [&] { ++granted; });
    // Held by reference, so the later checks see the card's current state, including the second
    // ad's.
    const SimulatedAdCard& card = Network().Card();
    ASSERT_TRUE(card.visible);
    EXPECT_EQ(card.label, "Simulated rewarded ad");
    EXPECT_EQ(card.placement, "fly_boost");
    EXPECT_DOUBLE_EQ(card.secondsLeft, 5.0);
    Step(2.0);
    EXPECT_NEAR(card.secondsLeft, 3.0, 0.05);
    Network().CloseCard();
    // Ten times the grant delay, so a reward that was merely late would show up here.
    Step(1.0);
    EXPECT_FALSE(card.visible);
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(LocalSave::GetInt("PLAYER_AD_COUNT", 0), 0);

    // Watched to the end: the reward comes when the countdown ends; the card waits for its close.
    Step(2.0);
    ASSERT_TRUE(AdManager::Instance().IsRewardADReady());
    MyAdManager::Instance().ShowRewardAD(AdType::fly_boost, [&] { ++granted; });
    // Covers the 5 s countdown and the 0.1 s grant delay, with a margin for whole frames.
    Step(5.3);
    // One in total: the ad closed early added nothing, even later.
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(card.visible);
    EXPECT_TRUE(card.rewardEarned);
    Network().CloseCard();
    EXPECT_FALSE(card.visible);
}

TEST_F(AdFlowTest, NetworkCallbacksFromAnotherThreadAreHandledOnTheMainThread) {
    Start();
    Step(0.1);
    ASSERT_TRUE(AdManager::Instance().IsRewardADReady());
    int closed = 0;
    // Set directly in place of showing an ad, because only the handling of the close event matters
    // here.
    MyAdManager::Instance().interADDoneCallback = [&] { ++closed; };
    const auto mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    AdsHandler::OnInterCloseEvent().Subscribe([&] { ranOn = std::this_thread::get_id(); });
    std::thread sdkThread([this] { Handler().OnAdHidden(AdFormat::Interstitial); });
    // Joining first makes the checks below deterministic: the callback has been queued, and no
    // other thread touches the counter.
    sdkThread.join();
    EXPECT_EQ(closed, 0) << "nothing runs on the SDK's thread";
    EXPECT_EQ(MainThread::PendingCount(), 1u);
    // The queued work runs during the frame, on the thread that drives the engine.
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ranOn, mainThread);
    // The callback serves one close only and is cleared once it has run.
    EXPECT_FALSE(MyAdManager::Instance().interADDoneCallback);
}

} // namespace
