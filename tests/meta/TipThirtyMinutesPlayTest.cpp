// Thirty minutes of headless play through the boot component with the shipped tables: the factory
// is paid and collected every second and floor 1 bought up, and the player opens every tip five
// seconds after it appears. The tips must come on their timers, never more than two of a kind on
// screen, and the wallet must report every cash change to the missions.

#include "TipTestSupport.h"

#include "core/BattleMgr.h"
#include "core/Subscriptions.h"
#include "economy/FactoryInfo.h"
#include "economy/FloorInfo.h"
#include "engine/core/Random.h"
#include "game/Launch.h"
#include "meta/TipGiftInfo.h"
#include "meta/TipGuideInfo.h"
#include "meta/TipMgr.h"
#include "ui/WindowMgr.h"

#include <algorithm>
#include <cmath>
#include <deque>

using namespace tips_test;

namespace {

constexpr double DT = 0.125; // adds up exactly to the timers' whole seconds
constexpr double PLAY_SECONDS = 1800.0;
constexpr double OPEN_DELAY = 5.0;

struct Shown {
    TipInfo* tip;
    double at;
};

class Player {
public:
    Player() { m_subscriptions.Add<&Player::OnShowTip>(SendType::ShowTip, this); }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void OnShowTip(MsgArgs args) {
        TipInfo* tip = MsgArg<TipInfo*>(args, 0);
        shown.push_back({tip, clock});
        pending.push_back({tip, clock});
        int& onScreen = tip->tipType == TipType::Gift ? giftsOnScreen : guidesOnScreen;
        ++onScreen;
        maxGifts = std::max(maxGifts, giftsOnScreen);
        maxGuides = std::max(maxGuides, guidesOnScreen);
    }

    // Opens the tips that have been on screen long enough, as the tip column and its windows do.
    void OpenDueTips() {
        while (!pending.empty() && clock - pending.front().at >= OPEN_DELAY) {
            TipInfo* tip = pending.front().tip;
            pending.pop_front();
            if (tip->tipType == TipType::Gift) {
                auto* gift = static_cast<TipGiftInfo*>(tip);
                const double reward = gift->GetRewardCount();
                rewards.push_back(reward);
                if (gift->GiftType() == TipGiftType::GoldProduct)
                    gift->Sell(reward);
                else
                    gift->CollectReward(reward, 1.0f);
                --giftsOnScreen;
            } else {
                auto* guide = static_cast<TipGuideInfo*>(tip);
                guide->Click();
                guide->OpenTargetWindow();
                if (!guide->GetTargetWindow().empty())
                    WindowMgr::Instance().CloseWindow(guide->GetTargetWindow());
                --guidesOnScreen;
            }
            tip->Recycle();
        }
    }

    std::vector<Shown> Gifts(TipGiftType type) const {
        std::vector<Shown> found;
        for (const Shown& s : shown)
            if (s.tip->tipType == TipType::Gift && static_cast<TipGiftInfo*>(s.tip)->GiftType() == type)
                found.push_back(s);
        return found;
    }
    std::vector<Shown> Guides() const {
        std::vector<Shown> found;
        for (const Shown& s : shown)
            if (s.tip->tipType == TipType::Guide)
                found.push_back(s);
        return found;
    }

    double clock = 0.0;
    std::vector<Shown> shown;
    std::deque<Shown> pending;
    std::vector<double> rewards;
    int giftsOnScreen = 0;
    int guidesOnScreen = 0;
    int maxGifts = 0;
    int maxGuides = 0;

private:
    Subscriptions m_subscriptions;
};

class TipThirtyMinutesPlayTest : public MetaTest {};

TEST_F(TipThirtyMinutesPlayTest, TipsComeOnTheirTimersAndTheWalletReportsToTheMissions) {
    engine::Paths::SetAssetsDir(FF_ASSETS_DIR);
    engine::Random::Shared().Seed(2026);
    Player player;
    MessageLog bus({SendType::MissionValueAdd, SendType::ShowTip});
    engine::Node::Create("Launch")->AddComponent<Launch>();
    // The clock moves first: tips shown during a frame are stamped with its end.
    player.clock += DT;
    engine->Frame(DT); // the boot, and the first frame of play
    ASSERT_EQ(BattleMgr::Instance().state, BattleState::Game);
    ASSERT_EQ(TipMgr::Instance().tipGift.infoList.size(), 2u);

    FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    ASSERT_NE(factory, nullptr);
    if (!factory->IsUnlock()) {
        ASSERT_TRUE(factory->TryUnlockFactory());
    }
    FloorInfo* floor = factory->GetFloorInfoFromIndex(0);
    if (floor->Level() == 0) {
        ASSERT_TRUE(floor->TryUnlock(false, false, false));
    }

    int collects = 0;
    int purchases = 0;
    double nextSecond = 1.0;
    while (player.clock < PLAY_SECONDS) {
        player.clock += DT;
        engine->Frame(DT);
        if (player.clock >= nextSecond) {
            nextSecond += 1.0;
            factory->AddCoin(factory->FloorsPerSecondIncome);
            factory->CollectCoin();
            ++collects;
            if (floor->CanUpgrade() && floor->TryUpgrade())
                ++purchases;
        }
        player.OpenDueTips();
    }
    ASSERT_DOUBLE_EQ(player.clock, PLAY_SECONDS);

    // The first cash gift after 130 s and always cash; later ones every 120 s with a coin toss.
    const auto cash = player.Gifts(TipGiftType::Cash);
    ASSERT_FALSE(cash.empty());
    EXPECT_DOUBLE_EQ(cash[0].at, 130.0);
    for (size_t i = 1; i < cash.size(); ++i) {
        const double since = cash[i].at - 130.0;
        EXPECT_DOUBLE_EQ(std::fmod(since, 120.0), 0.0) << "cash gift at " << cash[i].at;
    }
    EXPECT_LE(cash.size(), 14u); // 130, 250, ..., 1690
    EXPECT_GE(cash.size(), 3u);
    // A chest every 180 s: the column never filled, so its timer never restarted.
    const auto chests = player.Gifts(TipGiftType::GoldProduct);
    ASSERT_EQ(chests.size(), 10u);
    for (size_t i = 0; i < chests.size(); ++i)
        EXPECT_DOUBLE_EQ(chests[i].at, 180.0 * static_cast<double>(i + 1));
    // Guides every 120 s while some guide may be offered, never the same one twice in a row.
    const auto guides = player.Guides();
    EXPECT_GE(guides.size(), 6u);
    EXPECT_LE(guides.size(), 15u);
    for (size_t i = 0; i < guides.size(); ++i) {
        EXPECT_DOUBLE_EQ(std::fmod(guides[i].at, 120.0), 0.0) << "guide at " << guides[i].at;
        if (i > 0) {
            EXPECT_NE(guides[i].tip, guides[i - 1].tip) << "guide at " << guides[i].at;
        }
    }
    EXPECT_EQ(bus.Count(SendType::ShowTip), static_cast<int>(player.shown.size()));
    EXPECT_LE(player.maxGifts, 2);
    EXPECT_LE(player.maxGuides, 2);

    // Every cash change reached the missions: collects and gifts as Earn, purchases as Spend.
    int earn = 0;
    int spend = 0;
    std::vector<double> earned;
    for (const auto* record : bus.All(SendType::MissionValueAdd)) {
        const MissionType type = MsgArg<MissionType>(record->Args(), 0);
        if (type != MissionType::Earn && type != MissionType::Spend)
            continue; // floors report their own progress
        const double amount = MsgArg<double>(record->Args(), 1);
        EXPECT_EQ(MsgArg<int32_t>(record->Args(), 2), 0);
        EXPECT_GE(amount, 0.0);
        if (type == MissionType::Earn) {
            ++earn;
            earned.push_back(amount);
        } else if (type == MissionType::Spend) {
            ++spend;
        }
    }
    EXPECT_GT(collects, 1700);
    EXPECT_GE(earn, collects);
    EXPECT_GE(spend, purchases);
    EXPECT_GT(purchases, 5);
    ASSERT_FALSE(player.rewards.empty());
    for (double reward : player.rewards) {
        EXPECT_GT(reward, 0.0);
        EXPECT_NE(std::find(earned.begin(), earned.end(), reward), earned.end()) << "gift of " << reward;
    }
    std::printf(
        "30 min: %zu cash gifts, %zu chests, %zu guides, %d Earn and %d Spend reports, %d purchases\n",
        cash.size(), chests.size(), guides.size(), earn, spend, purchases);
}

} // namespace
