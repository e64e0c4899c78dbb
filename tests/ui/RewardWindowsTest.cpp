// The reward and offer windows in the booted game, driven by taps: the floor prestige from the
// machine window, the flying bonus's kinds, the portal's markers, the rating prompt, the purchase
// wait window, the simulated ad's card and the sandbox store's card.

#include "GameUiFixture.h"
#include "core/LanguageMgr.h"
#include "core/ToolMgr.h"
#include "economy/BoostMgr.h"
#include "economy/CurrencyType.h"
#include "meta/RateMgr.h"
#include "services/MyAdManager.h"
#include "services/MyIAPManager.h"
#include "services/NoAdsMgr.h"
#include "services/OstrelGames/AdManager.h"
#include "services/RateUtils.h"
#include "services/SandboxStore.h"
#include "support/BusRecorder.h"
#include "ui/FlyRewardWindow.h"
#include "ui/IAPWaitWindow.h"
#include "ui/MachineUpgradeWindow.h"
#include "ui/NewWorldWindow.h"
#include "ui/OfflineWindow.h"
#include "ui/ResetFloorWindow.h"
#include "ui/ServiceCardWindows.h"

using namespace ui_game;
using OstrelGames::Bundles::Internal::SimulatedAdNetwork;

namespace {

class RewardWindowsTest : public GameUiFixture {
public:
    // Dereferences the pointer held by ServiceCards, so it may be used only once the fixture has
    // booted the game.
    static SimulatedAdNetwork& Network() { return *ServiceCards::AdNetwork(); }
    static SandboxStore& Store() { return *ServiceCards::Store(); }
    static bool IsOpen(const char* name) { return WindowMgr::Instance().IsOpen(name); }
};

// Covers the reset twice: first through the machine window and the ad, then by opening the reset
// window directly for a floor that already has a prestige level.
TEST_F(RewardWindowsTest, AFullyUpgradedFloorIsPrestigedFromTheMachineWindowForAnAd) {
    FloorInfo* floor = Floor(1);
    // Sets the level directly to the factory's maximum instead of buying each upgrade.
    floor->SetLevel(Factory()->MaxFloorLevel());
    MachineUpgradeWindow::OpenWindow(1);
    Frames(30);
    Tap("MachineUpgradeWindow/Root/BG/Upgrade/upgrade/btnReset");
    Frames(30);
    ASSERT_TRUE(IsOpen("ResetFloorWindow"));
    EXPECT_EQ(Shown("ResetFloorWindow/Root/BG/txtCurStage"), "Stage 0 - MAX");
    EXPECT_EQ(Shown("ResetFloorWindow/Root/BG/BG/txtNextStage"), "Stage 1");
    // The multiple grows fourfold a stage: ×4 for stage 1 and 4 * 4 = ×16 for stage 2, as shown
    // further down.
    EXPECT_EQ(Shown("ResetFloorWindow/Root/BG/BG/txtGain"), "Income ×4");
    // Created after the window has opened, so it counts only messages sent from here on.
    testing_support::BusRecorder bus({SendType::GoldChange});
    Tap("ResetFloorWindow/Root/BG/Buttons/btnAD");
    Frames(20); // the ad's reward arrives a tenth of a second after it ends
    EXPECT_EQ(floor->PrestigeLv(), 1);
    // The reset costs the floor its upgrades but leaves it built at level 1.
    EXPECT_EQ(floor->Level(), 1);
    EXPECT_FALSE(IsOpen("ResetFloorWindow"));
    EXPECT_GE(bus.Count(SendType::GoldChange), 1);

    // A floor reset once before is offered the stage after, with its income multiple against a
    // floor never reset.
    FloorInfo* second = Floor(2);
    second->SetPrestigeLv(1);
    ResetFloorWindow::ShowFor(second);
    Frames(30);
    ASSERT_TRUE(IsOpen("ResetFloorWindow"));
    EXPECT_EQ(Shown("ResetFloorWindow/Root/BG/txtCurStage"), "Stage 1 - MAX");
    EXPECT_EQ(Shown("ResetFloorWindow/Root/BG/BG/txtNextStage"), "Stage 2");
    EXPECT_EQ(Shown("ResetFloorWindow/Root/BG/BG/txtGain"), "Income ×16");
}

// Opens the same window once for each kind of bonus, so this also checks that nothing shown for
// one kind is left over for the next.
TEST_F(RewardWindowsTest, EachFlyingBonusShowsOnlyItsButtonAndClosingLosesIt) {
    struct Case {
        FlyRewardType type;
        const char* button;
        const char* title;
    };
    const Case cases[] = {{FlyRewardType::Coin, "btnCollect", "Free Cash"},
                          {FlyRewardType::AutoCollect, "btnAutoCollect", "Auto Collect"},
                          {FlyRewardType::Boost, "btnBoost", "Boost"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        FlyRewardWindow::OpenWindow(c.type, 1234.0);
        Frames(30);
        // Compares each button's visibility with whether it is this case's own, so a missing
        // button and an extra one both fail.
        for (const char* button : {"btnCollect", "btnAutoCollect", "btnBoost"})
            EXPECT_EQ(Active(std::string("FlyRewardWindow/Root/BG/") + button),
                      std::string(button) == c.button)
                << button;
        EXPECT_EQ(Shown("FlyRewardWindow/Root/BG/title"), c.title);
        // The amount belongs to the cash bonus alone; the other kinds show the second text in its
        // place, though they too are opened with 1234.
        EXPECT_EQ(Active("FlyRewardWindow/Root/BG/BG/txtCount"), c.type == FlyRewardType::Coin);
        EXPECT_EQ(Active("FlyRewardWindow/Root/BG/Text (1)"), c.type != FlyRewardType::Coin);
        // Taken just before closing and compared exactly, so nothing else may pay cash during the
        // 30 frames that follow.
        const double cash = Cash();
        const bool boosted = FactoryMgr::Instance().BoostOpen;
        Tap("FlyRewardWindow/Root/BG/btnClose");
        Frames(30);
        EXPECT_FALSE(IsOpen("FlyRewardWindow"));
        EXPECT_EQ(Cash(), cash) << "closed: the bonus is lost";
        EXPECT_EQ(FactoryMgr::Instance().BoostOpen, boosted);
    }
}

TEST_F(RewardWindowsTest, TheBoostBonusStartsTheSpeedBoostForAnAd) {
    // The boost has to be off beforehand, or the check after the ad would prove nothing.
    ASSERT_FALSE(FactoryMgr::Instance().BoostOpen);
    FlyRewardWindow::OpenWindow(FlyRewardType::Boost, 0.0);
    Frames(30);
    Tap("FlyRewardWindow/Root/BG/btnBoost");
    // Leaves time for the ad's reward, which comes shortly after the ad ends.
    Frames(20);
    EXPECT_TRUE(FactoryMgr::Instance().BoostOpen);
    EXPECT_FALSE(IsOpen("FlyRewardWindow"));
}

// Two ads are started from one offline window. The first is closed with 3 left on the countdown
// and pays nothing; the second runs down to 0 and pays twice the plain amount when its card is
// closed.
TEST_F(RewardWindowsTest, AnAdWatchedAfterTheWindowClosedPaysNothing) {
    // An interactive ad: the card waits for its close.
    Network().settings = {0.0, 5.0, true, 0, 0};
    OfflineWindow::OpenWindow(1000);
    Frames(30);
    ASSERT_TRUE(IsOpen("OfflineWindow"));
    const double cash = Cash();
    Tap("OfflineWindow/Root/BG/btnAD");
    // Only two frames, so that the countdown still reads its full 5 seconds.
    Frames(2);
    ASSERT_TRUE(IsOpen("SimulatedAdWindow"));
    // The countdown runs on the card, which says it is a simulation.
    EXPECT_EQ(Shown("SimulatedAdWindow/Root/BG/badge/txtLabel"), "Simulated rewarded ad");
    EXPECT_EQ(Shown("SimulatedAdWindow/Root/BG/txtCountdown"), "5");
    // At 60 frames a second, 2 + 130 frames are 2.2 s, which leaves 2.8 s of the 5; the card
    // rounds that up to 3.
    Frames(130);
    EXPECT_EQ(Shown("SimulatedAdWindow/Root/BG/txtCountdown"), "3");
    // Closed early: no reward, and the offline window still offers its payouts.
    Tap("SimulatedAdWindow/Root/BG/btnClose");
    Frames(30);
    EXPECT_FALSE(IsOpen("SimulatedAdWindow"));
    EXPECT_EQ(Cash(), cash);
    EXPECT_TRUE(IsOpen("OfflineWindow"));
    // Watched to the end and closed: the doubled payout.
    const double plain = OfflineWindow::Instance()->reward;
    Tap("OfflineWindow/Root/BG/btnAD");
    // Six seconds, one more than the ad lasts, so the countdown has surely reached 0.
    Frames(6 * 60);
    EXPECT_EQ(Shown("SimulatedAdWindow/Root/BG/txtCountdown"), "0");
    Tap("SimulatedAdWindow/Root/BG/btnClose");
    Frames(30);
    // Measured from the cash before the first ad, so it also shows that the two ads together paid
    // only once.
    EXPECT_DOUBLE_EQ(Cash(), cash + 2.0 * plain);
    EXPECT_FALSE(IsOpen("OfflineWindow"));
}

TEST_F(RewardWindowsTest, TheOfflinePayoutShowsItsAmountAndFliesTwentyCoinsToTheCashCounter) {
    // Read before the window opens, as the expected amounts are worked out from it: income per
    // second times the 1000 seconds passed to OpenWindow.
    const double income = FactoryMgr::Instance().FactoriesPerSecondIncome;
    ASSERT_GT(income, 0.0);
    OfflineWindow::OpenWindow(1000);
    Frames(30);
    EXPECT_EQ(Shown("OfflineWindow/Root/BG/missionsBg/txtCount"), ToolMgr::ACNum(income * 1000.0, false, 3));
    // The price in diamonds of the larger payout, the same 50 that the offline scripts see
    // deducted.
    EXPECT_EQ(Shown("OfflineWindow/Root/BG/btnDiamond/txtCount"), "50");
    const double cash = Cash();
    testing_support::BusRecorder bus({SendType::ShowFlyCoin});
    // Closing the window is itself what collects the plain amount; nothing is forfeited.
    Tap("OfflineWindow/Root/BG/btnClose");
    Frames(30);
    EXPECT_DOUBLE_EQ(Cash(), cash + income * 1000.0);
    ASSERT_EQ(bus.Count(SendType::ShowFlyCoin), 1);
    const auto& fly = bus.Entries().front();
    // The message's arguments are read by position and type: the currency comes first and the
    // number of coins third.
    EXPECT_EQ(MsgArg<CurrencyType>(fly.Args(), 0), CurrencyType::Cash);
    EXPECT_EQ(MsgArg<int>(fly.Args(), 2), 20);
    EXPECT_FALSE(IsOpen("OfflineWindow"));
}

// Neither zero nor a negative number of seconds may open the window, as there would be nothing to
// pay out.
TEST_F(RewardWindowsTest, NoIncomeOpensNoOfflineWindow) {
    OfflineWindow::OpenWindow(0);
    OfflineWindow::OpenWindow(-50);
    Frames(2);
    EXPECT_FALSE(IsOpen("OfflineWindow"));
}

TEST_F(RewardWindowsTest, ThePortalShowsOneMarkerPerFactoryAndTicksTheCompleteOnes) {
    const int n = FactoryMgr::Instance().GetPointCount();
    // With a single factory, one marker per factory could not be told from one marker in all.
    ASSERT_GT(n, 1);
    Open("NewWorldWindow");
    NewWorldWindow* window = NewWorldWindow::Instance();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->pointList.size(), static_cast<size_t>(n));
    int ticks = 0;
    for (const auto& point : window->pointList) {
        EXPECT_TRUE(point->ItemGO->ActiveSelf());
        // Counts the ticks so that they can be checked against the number of complete factories;
        // which marker carries a tick is not checked.
        ticks += point->imgYes->ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(ticks, FactoryMgr::Instance().GetCompleteFactoryCount());
    EXPECT_TRUE(Active("NewWorldWindow/Root/TopBG/btnEnter/unactive"));
    // Looks only for the number of factories inside the text, so the wording around it may change.
    EXPECT_NE(Shown("NewWorldWindow/Root/TopBG/Text").find(std::to_string(n)), std::string::npos);
    const int world = FactoryMgr::Instance().CurWorldID();
    // Taps the greyed button anyway: the world must stay the same and the window open.
    Tap("NewWorldWindow/Root/TopBG/btnEnter");
    Frames(30);
    EXPECT_EQ(FactoryMgr::Instance().CurWorldID(), world) << "greyed: the enter button is inert";
    EXPECT_TRUE(IsOpen("NewWorldWindow"));
    // Reopened: the markers are reused, not made again.
    Tap("NewWorldWindow/Root/TopBG/btnClose");
    Frames(30);
    Open("NewWorldWindow");
    // A second set of markers would make this 2 * n. The pointer taken earlier is used again, so
    // the window object has to outlive its closing.
    EXPECT_EQ(window->pointList.size(), static_cast<size_t>(n));
}

TEST_F(RewardWindowsTest, TheRatingPromptHandsOverToTheStoreOnYesOnly) {
    // The checks work with the difference from this count, so they do not depend on calls made
    // before the test.
    const int before = RateUtils::ShowCount();
    RateMgr::Instance().ShowRateWindow(1, 15);
    Frames(30);
    ASSERT_TRUE(IsOpen("RateWindow"));
    Tap("RateWindow/Root/BG/btnNo");
    Frames(30);
    EXPECT_FALSE(IsOpen("RateWindow"));
    EXPECT_EQ(RateUtils::ShowCount(), before);
    // Asked for again after a No, the prompt still appears; a refusal does not silence it here.
    RateMgr::Instance().ShowRateWindow(1, 15);
    Frames(30);
    Tap("RateWindow/Root/BG/btnYes");
    Frames(30);
    EXPECT_EQ(RateUtils::ShowCount(), before + 1);
}

TEST_F(RewardWindowsTest, TheSandboxCardAnswersWithTheTappedOutcome) {
    const IAPData* limited = MyIAPManager::Instance().FindByRewardType("NoAds7");
    ASSERT_NE(limited, nullptr);
    struct Case {
        const char* button;
        const char* shown;
        bool granted;
    };
    // The successful purchase has to come last: its grant stays in force, so in a later case
    // IsRemoveADLimitDay would still be true where false is expected.
    const Case cases[] = {{"btnCancel", "Purchase failed", false},
                          {"btnFail", "Purchase failed", false},
                          {"btnPending",
                           "Transaction submitted and waiting for processing, rewards will be received in "
                           "a few minutes after payment.",
                           false},
                          {"btnBuy", "Purchase successful", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The wait window goes up before the purchase starts, so that it is there to show the
        // answer. No callback is needed here.
        IAPWaitWindow::ShowWindow({});
        MyIAPManager::Instance().Purchase(limited->id);
        Frames(30);
        ASSERT_TRUE(IsOpen("SandboxStoreWindow"));
        EXPECT_EQ(Shown("SandboxStoreWindow/Root/BG/txtPrice"), limited->desc);
        EXPECT_EQ(Shown("SandboxStoreWindow/Root/BG/txtProduct"), "No ads for 7 days");
        EXPECT_EQ(Shown("IAPWaitWindow/BG/txtDesc"), "Please wait...");
        // While the store's card is waiting for a tap, the wait window offers no way out; its
        // button appears with the answer.
        EXPECT_FALSE(Active("IAPWaitWindow/BG/btnClose"));
        Tap(std::string("SandboxStoreWindow/Root/BG/") + c.button);
        Frames(30);
        EXPECT_FALSE(IsOpen("SandboxStoreWindow"));
        EXPECT_EQ(Shown("IAPWaitWindow/BG/txtDesc"), c.shown);
        EXPECT_EQ(Shown("IAPWaitWindow/BG/btnClose/Text"), "Confirm");
        // Only Buy may grant the seven days; a pending payment counts as not granted yet.
        EXPECT_EQ(NoAdsMgr::Instance().IsRemoveADLimitDay(), c.granted);
        Tap("IAPWaitWindow/BG/btnClose");
        Frames(30);
        EXPECT_FALSE(IsOpen("IAPWaitWindow"));
    }
    EXPECT_TRUE(Store().outcomes.empty()) << "a button's outcome holds for its own answer only";
}

TEST_F(RewardWindowsTest, TheSandboxCardNamesTheProductInThePlayersLanguage) {
    struct Case {
        const char* rewardType;
        int language;
        const char* shown;
    };
    const Case cases[] = {{"Diamond", 10, "200 Diamonds"},
                          {"Diamond", 40, "200 钻石"},
                          {"NoAdsPlus", 10, "No ads forever"},
                          {"NoAdsPlus", 40, "永久无广告"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rewardType) + " in " + std::to_string(c.language));
        // Switched before the purchase, so the card is filled in the chosen language. Language 10
        // gives the English texts and 40 the Chinese ones.
        LanguageMgr::Instance().SwitchLanguage(c.language);
        const IAPData* product = MyIAPManager::Instance().FindByRewardType(c.rewardType);
        ASSERT_NE(product, nullptr);
        MyIAPManager::Instance().Purchase(product->id);
        Frames(30);
        ASSERT_TRUE(IsOpen("SandboxStoreWindow"));
        EXPECT_EQ(Shown("SandboxStoreWindow/Root/BG/txtProduct"), c.shown);
        // Cancelling closes the card without a purchase, so the next case can open its own.
        Tap("SandboxStoreWindow/Root/BG/btnCancel");
        Frames(30);
        EXPECT_FALSE(IsOpen("SandboxStoreWindow"));
    }
}

TEST_F(RewardWindowsTest, AStoreThatNeverAnswersGetsACloseButtonAfterFiveSeconds) {
    // Both start at the opposite of what is expected, so the test passes only if the callback ran
    // and was given false.
    bool called = false, success = true;
    IAPWaitWindow::ShowWindow([&](bool ok) {
        called = true;
        success = ok;
    });
    // An unknown product id stands for a store that gives no answer.
    MyIAPManager::Instance().Purchase("no-such-product");
    // Four seconds, still short of the limit; with the 100 frames below it comes to 340 frames,
    // about 5.7 s, which leaves room for the opening animation.
    Frames(4 * 60);
    EXPECT_FALSE(Active("IAPWaitWindow/BG/btnClose"));
    Frames(100); // five seconds from the end of the opening animation
    ASSERT_TRUE(Active("IAPWaitWindow/BG/btnClose"));
    EXPECT_EQ(Shown("IAPWaitWindow/BG/btnClose/Text"), "Close");
    // Giving up the wait is reported to the caller as a failed purchase.
    Tap("IAPWaitWindow/BG/btnClose");
    EXPECT_TRUE(called);
    EXPECT_FALSE(success);
}

TEST_F(RewardWindowsTest, TheAdsLayersNoticesUseTheirOwnMessageWindow) {
    NoAdsMgr& caps = NoAdsMgr::Instance();
    // Adds the whole limit in one step, which puts the count exactly at the cap.
    caps.AddRewardPlusCount(AdType::Spin, caps.GetMaxLimitCount(AdType::Spin));
    ASSERT_TRUE(caps.IsMaxRewardPlusCount(AdType::Spin));
    // The callback is the reward, so merely being called fails the test.
    MyAdManager::Instance().ShowRewardAD(AdType::Spin, [] { FAIL() << "capped: no reward"; });
    Frames(10);
    EXPECT_TRUE(IsOpen("OstrelMsgTipWindow"));
    // Two message windows exist; the notice must come up in the ads layer's own and not in the
    // game's.
    EXPECT_FALSE(IsOpen("MsgTipWindow"));
    EXPECT_EQ(Shown("OstrelMsgTipWindow/Root/imgBG/txtTitle"), "Please wait AD count reset!");
}

} // namespace
