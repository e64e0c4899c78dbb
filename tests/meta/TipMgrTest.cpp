// Gift and guide tips: their timers driven by frame time, the two-per-kind limit, the rewards,
// the guide switches and what survives a restart.

#include "TipTestSupport.h"

#include "config/RefTipGift.h"
#include "config/RefTipGuide.h"
#include "config/RefUpgrade.h"
#include "core/Subscriptions.h"
#include "economy/FactoryInfo.h"
#include "economy/FloorInfo.h"
#include "economy/Money.h"
#include "engine/core/Random.h"
#include "meta/TipGiftInfo.h"
#include "meta/TipGuideInfo.h"
#include "meta/TipMgr.h"
#include "save/LocalSave.h"
#include "support/StubWindows.h"
#include "ui/WindowMgr.h"

#include <set>

using namespace tips_test;
using engine::LogLevel;

namespace {

// A power of two, so frame times add up exactly to the whole seconds of the timers.
constexpr double DT = 0.125;

// The tips announced so far, by kind, with the game time of each.
class TipWatch {
public:
    // The tip is only pointed to, not owned, and stays the manager's; at is the watch's clock when
    // the tip was announced.
    struct Shown {
        TipInfo* tip;
        double at;
    };
    // The subscription holds this object's address, which is why copying is deleted below.
    TipWatch() { m_subscriptions.Add<&TipWatch::On>(SendType::ShowTip, this); }
    TipWatch(const TipWatch&) = delete;
    TipWatch& operator=(const TipWatch&) = delete;

    void On(MsgArgs args) { shown.push_back({MsgArg<TipInfo*>(args, 0), clock}); }
    // Returns a copy, so a list taken earlier does not grow when more tips arrive and has to be
    // fetched again.
    std::vector<Shown> Of(TipType type) const {
        std::vector<Shown> found;
        for (const Shown& s : shown)
            if (s.tip->tipType == type)
                found.push_back(s);
        return found;
    }
    // Starts from the gift tips alone, which is what makes the cast to TipGiftInfo valid.
    std::vector<Shown> Gifts(TipGiftType type) const {
        std::vector<Shown> found;
        for (const Shown& s : Of(TipType::Gift))
            if (static_cast<TipGiftInfo*>(s.tip)->GiftType() == type)
                found.push_back(s);
        return found;
    }

    std::vector<Shown> shown;
    double clock = 0.0;

private:
    // Declared last and so destroyed first: the bus lets go of this object before shown is gone.
    Subscriptions m_subscriptions;
};

// Boots the economy, initialises the tips and moves time forward only through Play, while watch
// notes each announced tip with its time. Gifts and guides are announced by the same message but
// have separate counters and timers, so the tests look at each half on its own.
class TipMgrTest : public MetaTest {
protected:
    void Start() {
        Boot();
        TipMgr::Instance().Init();
    }
    // Frames of DT while play runs, as the boot component ticks the tips.
    void Play(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 130 seconds become 1040 frames of 0.125.
        const auto frames = static_cast<long>(seconds / DT + 0.5);
        for (long i = 0; i < frames; ++i) {
            engine->Frame(DT);
            // The clock moves before Update, so a tip announced inside Update is stamped with the
            // end of its frame. The other way round, the gift due at 130 would be noted at
            // 129.875.
            watch.clock += DT;
            TipMgr::Instance().Update();
        }
    }
    TipGift& Gifts() { return TipMgr::Instance().tipGift; }
    TipGuide& Guides() { return TipMgr::Instance().tipGuide; }

    TipWatch watch;
};

// --- gifts -----------------------------------------------------------------------------------------

TEST_F(TipMgrTest, TheFirstCashGiftComesAfter130SecondsAndTheFirstChestAfter180) {
    Start();
    // Stops one frame short, at 129.875 seconds, so the next frame is the one that must bring the
    // gift.
    Play(130.0 - DT);
    EXPECT_TRUE(watch.Of(TipType::Gift).empty());
    Play(DT);
    auto gifts = watch.Of(TipType::Gift);
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(static_cast<TipGiftInfo*>(gifts[0].tip)->GiftType(), TipGiftType::Cash);
    EXPECT_EQ(Gifts().curShowCount, 1);
    EXPECT_FALSE(Gifts().firstGift);

    // The chest timer has run beside the cash timer since the start, so only 50 of its 180 seconds
    // are left.
    Play(50.0 - DT);
    EXPECT_TRUE(watch.Gifts(TipGiftType::GoldProduct).empty());
    Play(DT);
    ASSERT_EQ(watch.Gifts(TipGiftType::GoldProduct).size(), 1u);
    EXPECT_DOUBLE_EQ(watch.Gifts(TipGiftType::GoldProduct)[0].at, 180.0);
    EXPECT_EQ(Gifts().curShowCount, 2);
}

TEST_F(TipMgrTest, WithTwoGiftsOnScreenNeitherTimerRunsAndClosingOneRestartsThemFromZero) {
    Start();
    Play(180.0); // cash at 130, chest at 180: the column's gift half is full
    ASSERT_EQ(Gifts().curShowCount, 2);
    const size_t before = watch.Of(TipType::Gift).size();
    Play(1200.0);
    EXPECT_EQ(watch.Of(TipType::Gift).size(), before);
    // Both timers stand at zero while the column is full and save up nothing, or a gift would
    // appear as soon as one closes.
    EXPECT_EQ(Gifts().curTime, 0.0f);
    EXPECT_EQ(Gifts().curGoldTime, 0.0f);

    // The chest is sold: the next chest comes a full 180 seconds later.
    watch.Gifts(TipGiftType::GoldProduct)[0].tip->Recycle();
    EXPECT_EQ(Gifts().curShowCount, 1);
    const double closedAt = watch.clock;
    Play(180.0);
    const auto chests = watch.Gifts(TipGiftType::GoldProduct);
    ASSERT_EQ(chests.size(), 2u);
    EXPECT_DOUBLE_EQ(chests[1].at - closedAt, 180.0);
}

TEST_F(TipMgrTest, NeverMoreThanTwoGiftsEvenWhenTheTimersMeet) {
    // The cash gift fills the column in the frame in which an almost instant chest timer is due too.
    Start();
    // Timers are set by hand so that both come due in the same frame. The long chest time keeps it
    // from firing during the first 4.875 seconds, and the 0.05 set later is shorter than a single
    // frame.
    Gifts().giftTime = 5.0f;
    Gifts().goldTime = 1000.0f;
    // Takes one of the two places without announcing a tip, so just one place is left for the two
    // timers.
    Gifts().ChangeShowCount(1);
    Play(5.0 - DT);
    Gifts().goldTime = 0.05f;
    Play(DT);
    // The cash gift takes the last place and the chest has to give way. The count is 2 although
    // only one tip was announced, because the other place was taken by hand.
    EXPECT_EQ(Gifts().curShowCount, 2);
    ASSERT_EQ(watch.Of(TipType::Gift).size(), 1u);
    EXPECT_EQ(static_cast<TipGiftInfo*>(watch.Of(TipType::Gift)[0].tip)->GiftType(), TipGiftType::Cash);
}

TEST_F(TipMgrTest, LaterCashGiftsComeWithProbabilityOneHalf) {
    Start();
    engine::Random::Shared().Seed(2024);
    // The first cash gift is certain, so it is marked as already given in order to measure the
    // later ones.
    Gifts().firstGift = false;
    constexpr int TRIES = 4000;
    for (int i = 0; i < TRIES; ++i) {
        Gifts().RandomTip();
        // Closing the gift at once frees its place, so every try starts with an empty column and a
        // full one never blocks a draw.
        if (Gifts().curShowCount > 0)
            Gifts().GetGiftTip(TipGiftType::Cash)->Recycle();
    }
    const auto cash = watch.Gifts(TipGiftType::Cash).size();
    // With 4000 tries the standard deviation is about 0.008, so 0.03 leaves almost four
    // deviations.
    EXPECT_NEAR(static_cast<double>(cash) / TRIES, 0.5, 0.03);
    EXPECT_EQ(Gifts().curShowCount, 0);
}

TEST_F(TipMgrTest, TreasureResearchShortensTheChestTimerFiftySecondsPerUnit) {
    Start();
    // Treasure Hunter of world 100 at its top level: 5 x 0.2 = one unit of profit.
    for (const auto& item : UpgradeMgr::Instance().upgradeDic[UpgradeType::Common])
        if (item->refUpgrade->ProfitType == ProfitType::GoldProduct && item->refUpgrade->WorldID == 100)
            item->Lv(5);
    ASSERT_FLOAT_EQ(UpgradeMgr::Instance().GetProfit(ProfitType::GoldProduct), 1.0f);
    Play(180.0);
    ASSERT_EQ(watch.Gifts(TipGiftType::GoldProduct).size(), 1u);
    // The first chest still came at 180; the research takes effect on the timer set for the next
    // one, 180 - 50 x 1 = 130.
    EXPECT_FLOAT_EQ(Gifts().goldTime, 130.0f);
    // Both gifts have to be looked after here, because no timer runs while the column is full. The
    // next chest is then due 130 seconds on, at 310.
    watch.Gifts(TipGiftType::GoldProduct)[0].tip->Recycle();
    watch.Gifts(TipGiftType::Cash)[0].tip->Recycle();
    Play(130.0);
    const auto chests = watch.Gifts(TipGiftType::GoldProduct);
    ASSERT_EQ(chests.size(), 2u);
    EXPECT_DOUBLE_EQ(chests[1].at, 310.0);
}

TEST_F(TipMgrTest, AChestTimerResearchWouldPushBelowTenSecondsStaysAtTen) {
    // A single research with a profit of 50 per level, far above the usual, so that one level
    // already drives the timer below zero.
    UseTable("upgrade",
             "Research\n"
             "Index\tWorldID\tUpgradeType\tName\tIcon\tDesc\tBaseCost\tProfit\tProfitType\tMax\tGrindRate\n"
             "1\t0\tEpic\tLuck\tx\tx\t10\t50\tGoldProduct\t5\t5\n");
    Start();
    UpgradeMgr::Instance().upgradeDic[UpgradeType::Epic][0]->Lv(1); // 50 units: 180 - 2500 s
    // Called directly to work the timer out anew without waiting for a chest.
    Gifts().RandomGold();
    EXPECT_FLOAT_EQ(Gifts().goldTime, TipGift::MIN_GOLD_TIME);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "chest timer of -2320 s kept at 10 s"));
}

TEST_F(TipMgrTest, ClosingAWindowTwiceDoesNotMakeRoomForAThirdGift) {
    Start();
    Play(180.0);
    ASSERT_EQ(Gifts().curShowCount, 2);
    TipInfo* cash = watch.Gifts(TipGiftType::Cash)[0].tip;
    // Each call lowers the count, 2 to 1 and then 0. The third would make it -1, which is logged
    // and held at 0.
    cash->Recycle();
    cash->Recycle();
    cash->Recycle();
    EXPECT_EQ(Gifts().curShowCount, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "count fell to -1"));
}

TEST_F(TipMgrTest, GiftRewardsAreTenToTwentyNineSecondsOfIncomeTimesTheKindsFactor) {
    Start();
    engine::Random::Shared().Seed(99);
    FactoryMgr::Instance().FactoriesPerSecondIncome = 100.0;
    struct Case {
        TipGiftType type;
        double mul;
        const char* icon;
    };
    for (const Case& c :
         {Case{TipGiftType::Cash, 0.3, "chest_16"}, Case{TipGiftType::GoldProduct, 3.0, "treasure"}}) {
        const TipGiftInfo* gift = Gifts().GetGiftTip(c.type);
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->GetIconStr(true, 0), c.icon);
        EXPECT_EQ(gift->GetIconStr(false, 7), c.icon);
        std::set<int> seconds;
        for (int i = 0; i < 2000; ++i) {
            // A reward is income x seconds x factor. At an income of 100, ten seconds make 300 for
            // the cash gift and 29 seconds make 8700 for the chest.
            const double reward = gift->GetRewardCount();
            // Dividing by income and factor leaves the seconds that were drawn, which must be a
            // whole number.
            const double k = reward / (100.0 * c.mul);
            ASSERT_NEAR(k, std::round(k), 1e-9) << reward;
            seconds.insert(static_cast<int>(std::lround(k)));
        }
        EXPECT_EQ(*seconds.begin(), 10);
        EXPECT_EQ(*seconds.rbegin(), 29);
        // All 20 values from 10 to 29 turned up, so both ends belong to the range. With 2000
        // draws, missing one of them is practically impossible.
        EXPECT_EQ(seconds.size(), 20u);
    }
    FactoryMgr::Instance().FactoriesPerSecondIncome = 0.0;
    EXPECT_EQ(Gifts().GetGiftTip(TipGiftType::Cash)->GetRewardCount(), 0.0);
    EXPECT_EQ(Gifts().GetGiftTip(TipGiftType::GoldProduct)->GetRewardCount(), 0.0);
}

TEST_F(TipMgrTest, ALateGameGiftSaturatesAndAGiftOfNothingAsksForNoAd) {
    WriteLateGameSave(7); // a chest then comes to at least 7e307
    Start();
    CurrencyMgr& wallet = CurrencyMgr::Instance();
    NoAdsMgr::Instance().RemoveADPlus(); // the ad's reward is paid at once
    const TipGiftInfo* chest = Gifts().GetGiftTip(TipGiftType::GoldProduct);
    // The amount is random on each call, so it is drawn once and handed to CollectWithAd; a second
    // call could give a different one.
    const double reward = chest->GetRewardCount();
    ASSERT_GT(reward, 1e305);
    ASSERT_TRUE(std::isinf(reward * 10.0)); // the tenfold gift, unchecked
    int done = 0;
    // The tenfold amount, at least 7e308, is past the range of a double, so the payment is capped
    // and the wallet ends at Money::MAX.
    chest->CollectWithAd(reward, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(wallet.Gold(), Money::MAX);

    const double gold = wallet.Gold();
    // A gift of nothing is dropped before the callback: done stays at 1. The wallet is already
    // full, so done is the check that tells here.
    chest->CollectWithAd(0.0, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(wallet.Gold(), gold);
}

TEST_F(TipMgrTest, CollectingPlainOrWithTheAdAndSellingTheChestPayTheWallet) {
    Start();
    CurrencyMgr& wallet = CurrencyMgr::Instance();
    const double start = wallet.Gold();
    const TipGiftInfo* cash = Gifts().GetGiftTip(TipGiftType::Cash);
    // The second argument is the factor, so 1 pays the plain amount.
    cash->CollectReward(120.0, 1.0f);
    EXPECT_EQ(wallet.Gold(), start + 120.0);

    // Ad-free: the ad's reward is paid at once, ten times over.
    NoAdsMgr::Instance().RemoveADPlus();
    int done = 0;
    cash->CollectWithAd(120.0, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(wallet.Gold(), start + 120.0 + 1200.0);

    // A sale pays the amount it is given, with no tenfold even though ads are removed.
    Gifts().GetGiftTip(TipGiftType::GoldProduct)->Sell(5000.0);
    EXPECT_EQ(wallet.Gold(), start + 120.0 + 1200.0 + 5000.0);
}

// --- guides ----------------------------------------------------------------------------------------

const char* GUIDE_HEADER = "Guides\nIndex\tTipGuideType\tIconStr\tDesc\tTipGuildShowType\tTime\n";

TEST_F(TipMgrTest, FarmGuidesNeverExistAndTheOthersStartCoolingDown) {
    Start();
    // One row of the shipped table is of the Farm kind and gets no guide, so positions in infoList
    // can differ from positions in the table.
    EXPECT_EQ(Guides().infoList.size(), RefTipGuide::cacheMap.Count() - 1);
    for (size_t i = 0; i < Guides().infoList.size(); ++i) {
        const TipGuideInfo* guide = Guides().Guide(i);
        EXPECT_NE(guide->GuideType(), TipGuideType::Farm);
        EXPECT_FALSE(guide->canUse);
        // curTime starts at the row's full cool-down, and canUse stays false until it has run out.
        EXPECT_EQ(guide->curTime, guide->refTipGuide->Time);
        EXPECT_TRUE(guide->IsShow());
        EXPECT_EQ(guide->ShowCount(), 0);
    }
}

TEST_F(TipMgrTest, GuidesAlternateUntilEachWasOpenedTwiceThenNeverReturn) {
    // Cool-downs of one second are long over at each offer, so the 120 seconds between offers
    // alone set the pace.
    UseTable("tipguide", std::string(GUIDE_HEADER) + "1\tAchievement\tga\tA\tRandom\t1\n" +
                             "2\tMission\tgm\tM\tRandom\t1\n");
    Start();
    std::vector<int> offered;
    for (int round = 0; round < 4; ++round) {
        const size_t before = watch.Of(TipType::Guide).size();
        Play(120.0);
        const auto guides = watch.Of(TipType::Guide);
        ASSERT_EQ(guides.size(), before + 1) << "round " << round;
        // Offers come at 120, 240, 360 and 480 seconds; closing each guide at once keeps a place
        // free, so the timer never rests.
        EXPECT_DOUBLE_EQ(guides.back().at, 120.0 * (round + 1));
        TipInfo* tip = guides.back().tip;
        offered.push_back(static_cast<TipGuideInfo*>(tip)->refTipGuide->Index);
        // The player opens it and closes its window.
        tip->Click();
        tip->Recycle();
    }
    ASSERT_EQ(offered.size(), 4u);
    // The guide offered last is passed over, so two guides must take turns.
    for (size_t i = 1; i < offered.size(); ++i)
        EXPECT_NE(offered[i], offered[i - 1]);
    EXPECT_EQ(Guides().Guide(0)->ShowCount(), 2);
    EXPECT_EQ(Guides().Guide(1)->ShowCount(), 2);
    // Both guides have used up their two openings, and ten more offer times pass without a tip.
    EXPECT_FALSE(Guides().IsCanShow());
    Play(1200.0);
    EXPECT_EQ(watch.Of(TipType::Guide).size(), 4u);
}

TEST_F(TipMgrTest, AtMostTwoGuidesAreOnScreenAndTheCoolDownRestsMeanwhile) {
    UseTable("tipguide", std::string(GUIDE_HEADER) + "1\tAchievement\tga\tA\tRandom\t1\n" +
                             "2\tMission\tgm\tM\tRandom\t1\n" + "3\tShop\tgs\tS\tRandom\t1\n");
    Start();
    // Long enough for two offers, at 120 and 240 seconds, and neither is closed.
    Play(240.0);
    ASSERT_EQ(watch.Of(TipType::Guide).size(), 2u);
    EXPECT_EQ(Guides().curShowCount, 2);
    Play(600.0);
    EXPECT_EQ(watch.Of(TipType::Guide).size(), 2u);
    // The offer timer is held at zero while two guides are open, so the third needs a full 120
    // seconds after one closes.
    EXPECT_EQ(Guides().curRandomTime, 0.0f);
    // One is opened and closed: the third comes 120 seconds later.
    TipInfo* first = watch.Of(TipType::Guide)[0].tip;
    first->Click();
    first->Recycle();
    Play(120.0);
    const auto guides = watch.Of(TipType::Guide);
    ASSERT_EQ(guides.size(), 3u);
    // Collects the addresses of the tips, so a size of 3 shows that no guide was offered twice.
    std::set<TipInfo*> distinct;
    for (const auto& g : guides)
        distinct.insert(g.tip);
    EXPECT_EQ(distinct.size(), 3u);
}

TEST_F(TipMgrTest, AGuideIsOfferedOnlyOnceItsCoolDownHasRunOut) {
    // Guide 1 needs 300 seconds and guide 2 none, so offer times at 120, 240 and 360 fall on both
    // sides of the long cool-down.
    UseTable("tipguide", std::string(GUIDE_HEADER) + "1\tMission\tgm\tM\tRandom\t300\n" +
                             "2\tAchievement\tga\tA\tRandom\t0\n");
    Start();
    Play(120.0);
    // The guide without a cool-down is usable at once; the other one is still cooling down.
    ASSERT_EQ(watch.Of(TipType::Guide).size(), 1u);
    EXPECT_EQ(static_cast<TipGuideInfo*>(watch.Of(TipType::Guide)[0].tip)->refTipGuide->Index, 2);
    // At 240 seconds nobody qualifies: guide 1 has 60 seconds to go and guide 2 was the last one
    // offered. The offer is simply left out.
    Play(120.0);
    EXPECT_EQ(watch.Of(TipType::Guide).size(), 1u); // the usable one was last
    Play(120.0);
    ASSERT_EQ(watch.Of(TipType::Guide).size(), 2u); // 360 s: the long cool-down is over
    EXPECT_EQ(static_cast<TipGuideInfo*>(watch.Of(TipType::Guide)[1].tip)->refTipGuide->Index, 1);
}

TEST_F(TipMgrTest, TheUpgradeGuideWaitsForSomethingToUpgradeInTheCurrentFactory) {
    UseTable("tipguide", std::string(GUIDE_HEADER) + "1\tUpgrade\tgu\tU\tSigle\t1\n");
    Start();
    FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    ASSERT_NE(factory, nullptr);
    // Every floor at the top level: nothing to upgrade.
    for (const auto& floor : factory->FloorDic())
        floor->SetLevel(FactoryInfo::MAX_FLOOR_LEVEL);
    ASSERT_EQ(factory->GetCanUpgradeCount(), 0);
    // Five offer times pass, so it is the lack of an upgrade that holds the guide back and not its
    // one-second cool-down.
    Play(600.0);
    EXPECT_TRUE(watch.Of(TipType::Guide).empty());

    // A low floor alone is not enough; the cash set next makes its upgrade affordable, and the
    // count of possible upgrades rises above zero.
    factory->GetFloorInfoFromIndex(0)->SetLevel(3);
    CurrencyMgr::Instance().Gold(1e12);
    ASSERT_GT(factory->GetCanUpgradeCount(), 0);
    Play(120.0);
    EXPECT_EQ(watch.Of(TipType::Guide).size(), 1u);
}

TEST_F(TipMgrTest, TheGuideWindowsButtonLeadsToItsFeaturesWindow) {
    UseTable("tipguide", std::string(GUIDE_HEADER) + "1\tResearch\tgr\tR\tRandom\t1\n" +
                             "2\tSpin\tgsp\tS\tRandom\t1\n" + "3\tShop\tgsh\tS\tRandom\t1\n" +
                             "4\tMission\tgm\tM\tRandom\t1\n" + "5\tGoldItem\tgg\tG\tRandom\t1\n");
    Start();
    testing_support::StubWindows({"UpgradeWindow", "SpinWindow", "ShopWindow"});
    struct Case {
        size_t guide;
        const char* button;
        const char* window;
    };
    // The first number is the position in the guide list, which starts at 0, so case 0 is table
    // row 1. Mission and GoldItem have no window to lead to, and their button reads OK.
    for (const Case& c : {Case{0, "GO", "UpgradeWindow"}, Case{1, "GO", "SpinWindow"},
                          Case{2, "GO", "ShopWindow"}, Case{3, "OK", ""}, Case{4, "OK", ""}}) {
        const TipGuideInfo* guide = Guides().Guide(c.guide);
        EXPECT_EQ(guide->GetBtnText(), c.button) << c.guide;
        EXPECT_EQ(guide->GetTargetWindow(), c.window) << c.guide;
        // The first argument chooses between one icon shared by all guides and the icon named in
        // the guide's own row.
        EXPECT_EQ(guide->GetIconStr(true, 1), "tip!03");
        EXPECT_EQ(guide->GetIconStr(false, 1), guide->refTipGuide->IconStr);
        const size_t open = WindowMgr::Instance().OpenWindowNames().size();
        guide->OpenTargetWindow();
        if (*c.window) {
            EXPECT_TRUE(WindowMgr::Instance().IsOpen(c.window));
        } else {
            // A guide without a target opens nothing, so the number of open windows stays as it
            // was before the call.
            EXPECT_EQ(WindowMgr::Instance().OpenWindowNames().size(), open);
        }
    }
}

TEST_F(TipMgrTest, TheFirstOpeningAsksForAResetWhichWaitsUntilNoGuideIsLeft) {
    UseTable("tipguide", std::string(GUIDE_HEADER) + "1\tAchievement\tga\tA\tRandom\t1\n" +
                             "2\tMission\tgm\tM\tRandom\t1\n");
    Start();
    MessageLog bus({SendType::TryResetTipGuide});
    TipGuideInfo* a = Guides().Guide(0);
    TipGuideInfo* b = Guides().Guide(1);
    // The first opening switches the guide off and sends the request, but the request has no
    // effect while another guide can still be offered.
    a->Click();
    EXPECT_EQ(bus.Count(SendType::TryResetTipGuide), 1);
    EXPECT_FALSE(a->IsShow()); // b may still be offered: no reset yet
    // Now no guide is left, so this request goes through: both are switched on again, and a is
    // usable at once without another cool-down.
    b->Click();
    EXPECT_EQ(bus.Count(SendType::TryResetTipGuide), 2);
    EXPECT_TRUE(a->IsShow());
    EXPECT_TRUE(b->IsShow());
    EXPECT_TRUE(a->canUse);
    a->Click(); // the second opening asks for nothing
    EXPECT_EQ(bus.Count(SendType::TryResetTipGuide), 2);
    // a has been opened twice and is finished for good, while b has one opening left and can still
    // take part in a reset.
    EXPECT_FALSE(a->IsCanReset());
    EXPECT_TRUE(b->IsCanReset());
}

// --- restarts --------------------------------------------------------------------------------------

TEST_F(TipMgrTest, GuideSwitchesSurviveARestartButTimersStartAgain) {
    PrepareAssets();
    // Runs in a child process so that no guide state stays in memory here; the checks below can
    // only be met from the save.
    const int code = RunInChild([this] {
        LoadTables();
        InitEconomy();
        TipMgr::Instance().Init();
        TipGuide& guides = TipMgr::Instance().tipGuide;
        guides.Guide(0)->Click(); // row 1: opened once
        guides.Guide(2)->Click(); // row 3: opened twice
        // Sets the count directly, as if the guide had been opened a second time, without sending
        // anything through a click.
        guides.Guide(2)->ShowCount(2);
        LocalSave::SaveAll();
        return 0;
    });
    ASSERT_EQ(code, 0);
    LoadTables();
    // The fallback values differ from the expected ones, so a key that was never written fails the
    // check.
    EXPECT_EQ(LocalSave::GetInt("TIP_GUIDE_KEY_1", -1), 1);
    EXPECT_FALSE(LocalSave::GetBool("SHOW_TIP_GUIDE_KEY_1", true));
    EXPECT_EQ(LocalSave::GetInt("TIP_GUIDE_KEY_3", -1), 2);

    InitEconomy();
    // A separate manager, set up after the tables and the economy, reads the guide switches from
    // the save.
    TipMgr fresh;
    fresh.Init();
    EXPECT_EQ(fresh.tipGuide.Guide(0)->ShowCount(), 1);
    EXPECT_FALSE(fresh.tipGuide.Guide(0)->IsShow());
    EXPECT_EQ(fresh.tipGuide.Guide(2)->ShowCount(), 2);
    // Two stored openings still rule out a reset after the restart.
    EXPECT_FALSE(fresh.tipGuide.Guide(2)->IsCanReset());
    EXPECT_EQ(fresh.tipGuide.Guide(1)->ShowCount(), 0);
    EXPECT_TRUE(fresh.tipGuide.Guide(1)->IsShow());
    // Timers are not saved: the cash gift waits its full 130 seconds again and counts as the first
    // one, and the guide's cool-down starts over.
    EXPECT_FLOAT_EQ(fresh.tipGift.giftTime, 130.0f);
    EXPECT_TRUE(fresh.tipGift.firstGift);
    EXPECT_EQ(fresh.tipGuide.Guide(1)->curTime, fresh.tipGuide.Guide(1)->refTipGuide->Time);
}

TEST_F(TipMgrTest, ACorruptShowCountReadsAsNeverOpened) {
    PrepareAssets();
    // The bad value is written by a child process before Start, so it reaches the game as an
    // ordinary save would.
    ASSERT_EQ(RunInChild([] {
                  LocalSave::SetInt("TIP_GUIDE_KEY_2", -7);
                  LocalSave::SaveAll();
                  return 0;
              }),
              0);
    Start();
    // Guide(1) is table row 2, whose key ends in 2. A negative count is taken as 0, so the guide
    // keeps its usual two openings and not more.
    EXPECT_EQ(Guides().Guide(1)->ShowCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "stored show count -7 of guide 2 read as 0"));
}

} // namespace
