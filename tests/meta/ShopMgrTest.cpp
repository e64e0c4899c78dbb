// The diamond shop: the offers by kind, affordability, purchases of time warps and boosts with
// their effects on cash, diamonds and boost timers, the shop's messages and what survives a restart.

#include "TipTestSupport.h"

#include "config/RefShop.h"
#include "core/ToolMgr.h"
#include "economy/BoostTimer.h"
#include "economy/Money.h"
#include "meta/ShopMgr.h"
#include "save/LocalSave.h"

#include <cmath>

using namespace tips_test;
using engine::LogLevel;

namespace {

// Rows appended to this header keep its column order. Param is the price, or the task's id for a
// Task offer; Value is seconds of income for a TimeWarp and a boost row for a Boost. So "1,
// Diamond, TimeWarp, 30, 3600" sells one hour of income for 30 diamonds.
const char* SHOP_HEADER = "Shop\nItemId\tUnLockType\tItemType\tParam\tValue\tDesc\n";

// Start boots the economy, initialises the shop and collects the texts shown to the player in
// tips. Tests that need their own shop table or a prepared save put it in place before Start, then
// set the wallet and the income by hand so that each price and payout can be worked out exactly.
class ShopMgrTest : public MetaTest {
protected:
    void Start() {
        Boot();
        ShopMgr::Instance().Init();
        ShopMgr::Instance().SetTipPresenter([this](const std::string& text) { tips.push_back(text); });
    }
    ShopMgr& Shop() { return ShopMgr::Instance(); }
    CurrencyMgr& Wallet() { return CurrencyMgr::Instance(); }
    // Reduces the offers to their ids and keeps their order, so one comparison checks both content
    // and sequence.
    static std::vector<int> Ids(const std::vector<ShopItemInfo*>& list) {
        std::vector<int> ids;
        for (const ShopItemInfo* info : list)
            ids.push_back(info->refShop->ItemId);
        return ids;
    }

    std::vector<std::string> tips;
};

TEST_F(ShopMgrTest, OffersAreListedByKindInTableOrder) {
    Start();
    EXPECT_EQ(Ids(Shop().GetTypeList(ItemType::TimeWarp)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Ids(Shop().GetTypeList(ItemType::Boost)), (std::vector<int>{11, 12, 13, 14, 15, 16}));
    ASSERT_NE(Shop().GetItemInfo(13), nullptr);
    EXPECT_EQ(Shop().GetItemInfo(13)->refShop->Value, 3);
    // The ids jump from 4 to 11, and an id in the gap gives null rather than a neighbouring offer.
    EXPECT_EQ(Shop().GetItemInfo(5), nullptr);
    for (ShopItemInfo* info : Shop().GetTypeList(ItemType::Boost))
        EXPECT_EQ(info->itemState, ShopItemState::Lock);
}

TEST_F(ShopMgrTest, AKindTheTableLacksGivesAnEmptyList) {
    UseTable("shop", std::string(SHOP_HEADER) + "1\tDiamond\tTimeWarp\t30\t3600\t1 Hour\n");
    Start();
    EXPECT_TRUE(Shop().GetTypeList(ItemType::Boost).empty());
    EXPECT_EQ(Shop().GetTypeList(ItemType::TimeWarp).size(), 1u);
}

TEST_F(ShopMgrTest, ATimeWarpTakesItsDiamondsAndPaysTheIncomeOfItsSecondsEachTime) {
    Start();
    // Created after Start, so it counts only messages sent by the purchases below.
    MessageLog bus({SendType::UnLockItemSuccess});
    Wallet().Diamond(100.0);
    const double gold = Wallet().Gold();
    // The income is set by hand: 50 a second for the offer's 3600 seconds makes 180000, shown as
    // 180.00K.
    FactoryMgr::Instance().FactoriesPerSecondIncome = 50.0;
    ShopItemInfo* hour = Shop().GetItemInfo(1);
    ASSERT_TRUE(hour->CanUnLock());
    hour->UnLock();
    EXPECT_EQ(Wallet().Diamond(), 70.0);
    EXPECT_EQ(Wallet().Gold(), gold + 180000.0);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], "Get 180.00K Cash!");
    ASSERT_EQ(bus.Count(SendType::UnLockItemSuccess), 1);
    // The message carries the offer's state, which is still Lock after the purchase because a time
    // warp is used up at once and not owned.
    EXPECT_EQ(MsgArg<ShopItemState>(bus.records[0].Args(), 0), ShopItemState::Lock);

    // Bought again at once: the second amount uses the income of that moment.
    FactoryMgr::Instance().FactoriesPerSecondIncome = 2.0;
    ASSERT_TRUE(hour->CanUnLock());
    // 2 a second for 3600 seconds adds 7200, and another 30 diamonds leave 40 of the original 100.
    hour->UnLock();
    EXPECT_EQ(Wallet().Diamond(), 40.0);
    EXPECT_EQ(Wallet().Gold(), gold + 180000.0 + 7200.0);
    EXPECT_EQ(tips[1], "Get 7.20K Cash!");
    EXPECT_EQ(hour->itemState, ShopItemState::Lock); // offers are bought again and again
}

TEST_F(ShopMgrTest, WithoutIncomeATimeWarpIsRefusedBeforeItsPriceIsTaken) {
    Start();
    MessageLog bus({SendType::UnLockItemSuccess, SendType::GoldChange});
    // Exactly the price of offer 1, so the refusal below comes from the missing income and not
    // from a lack of diamonds.
    Wallet().Diamond(30.0);
    const double gold = Wallet().Gold();
    ASSERT_EQ(FactoryMgr::Instance().FactoriesPerSecondIncome, 0.0); // nothing built yet
    EXPECT_FALSE(Shop().OnItemClick(1));
    EXPECT_EQ(Wallet().Diamond(), 30.0);
    EXPECT_EQ(Wallet().Gold(), gold);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips.back(), "Not possible now");
    // Neither a purchase nor a change of cash was announced, so the refusal came before any
    // payment.
    EXPECT_EQ(bus.records.size(), 0u);
}

TEST_F(ShopMgrTest, ALateGameTimeWarpPaysTheLargestAmountInsteadOfNothing) {
    // The save has to be written before Start, which boots the economy from it.
    WriteLateGameSave(5);
    Start();
    const double income = FactoryMgr::Instance().FactoriesPerSecondIncome;
    ASSERT_GT(income, 1e305);
    // 1e305 times 3600 is 3.6e308, beyond the largest double of about 1.8e308, so the plain
    // product is infinite. The payout must stop at Money::MAX instead.
    ASSERT_TRUE(std::isinf(income * 3600.0)); // what an hour of it comes to unchecked
    Wallet().Diamond(30.0);
    EXPECT_TRUE(Shop().OnItemClick(1));
    EXPECT_EQ(Wallet().Diamond(), 0.0);
    EXPECT_EQ(Wallet().Gold(), Money::MAX);
    ASSERT_EQ(tips.size(), 1u);
    // The expected text is built with the same number formatting, so it follows Money::MAX if that
    // limit changes.
    EXPECT_EQ(tips[0], "Get " + ToolMgr::ACNum(Money::MAX, false, 3) + " Cash!");
    EXPECT_NE(tips[0], "Get 0 Cash!");
}

TEST_F(ShopMgrTest, ABoostStartsItsTimerAndASecondOneLengthensIt) {
    Start();
    Wallet().Diamond(100.0);
    BoostMgr& boosts = BoostMgr::Instance();
    // The same timer object is watched through both purchases; a second boost of a kind lengthens
    // it and does not add another.
    BoostTimer* x2 = boosts.GetTimer(BoostType::Boost_x2);
    ASSERT_NE(x2, nullptr);
    ASSERT_FALSE(x2->inUse);
    ShopItemInfo* doubler = Shop().GetItemInfo(11); // 20 diamonds, boost row 1: x2 for 1800 s
    ASSERT_TRUE(doubler->CanUnLock());
    doubler->UnLock();
    EXPECT_EQ(Wallet().Diamond(), 80.0);
    EXPECT_TRUE(x2->inUse);
    EXPECT_EQ(x2->TotalTime(), Now() + 1800);
    EXPECT_FLOAT_EQ(boosts.GetTotalMul(), 2.0f);
    EXPECT_EQ(boosts.GetInfo(1)->BoostBackpack(), 0); // the item was used at once
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], "Get Double Boost!");

    Clock().AddSeconds(600);
    doubler->UnLock();
    EXPECT_EQ(Wallet().Diamond(), 60.0);
    // 1200 seconds were left after the 600 that passed, and the new 1800 are added to them, so the
    // boost ends 3600 seconds after the start. Starting over from the present would have ended it
    // at 2400.
    EXPECT_EQ(x2->TotalTime(), START_SECONDS + 3600);
    // Two boosts of one kind do not multiply: the factor stays 2 and only the time grows.
    EXPECT_FLOAT_EQ(boosts.GetTotalMul(), 2.0f);

    // Another kind adds its multiple.
    Shop().GetItemInfo(13)->UnLock(); // x5
    // Multiples of different kinds are summed, 2 + 5 = 7, and not multiplied to 10.
    EXPECT_FLOAT_EQ(boosts.GetTotalMul(), 7.0f);
    EXPECT_EQ(Wallet().Diamond(), 20.0);
}

TEST_F(ShopMgrTest, NotEnoughDiamondsTakesAndGrantsNothing) {
    Start();
    // One diamond short of offer 11's price of 20, and also too few for the 30 of offer 1.
    Wallet().Diamond(19.0);
    const double gold = Wallet().Gold();
    EXPECT_FALSE(Shop().GetItemInfo(11)->CanUnLock());
    // A click answers the player with a tip, while TryUnLockItem below reports its refusals in the
    // log.
    EXPECT_FALSE(Shop().OnItemClick(11));
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], "Not much diamonds");
    Shop().TryUnLockItem(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Condition is Fail:1"));
    Shop().TryUnLockItem(77);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "iteminfo is null:77"));
    EXPECT_EQ(Wallet().Diamond(), 19.0);
    EXPECT_EQ(Wallet().Gold(), gold);
    EXPECT_FALSE(BoostMgr::Instance().GetTimer(BoostType::Boost_x2)->inUse);
}

TEST_F(ShopMgrTest, PriceKindsDecideAffordability) {
    // One offer for each price kind, alike in what they sell, so that only the price decides the
    // result. The Task row's 4 is a task id, which is why the expected error names 4.
    UseTable("shop", std::string(SHOP_HEADER) + "1\tNone\tTimeWarp\t0\t60\tfree\n" +
                         "2\tGold\tTimeWarp\t500\t60\tcash\n" + "3\tTask\tTimeWarp\t4\t60\ttask\n" +
                         "4\tAD\tTimeWarp\t0\t60\tad\n" + "5\tDiamond\tTimeWarp\t10\t60\tdiamond\n");
    Start();
    // Exactly the price of offer 2: having just enough counts as affordable, and 499 further down
    // does not. The 9 diamonds are one short of offer 5.
    Wallet().Gold(500.0);
    Wallet().Diamond(9.0);
    struct Case {
        int id;
        bool affordable;
        const char* error;
    };
    for (const Case& c :
         {Case{1, true, nullptr}, Case{2, true, nullptr}, Case{3, false, "taskinfo is null:4"},
          Case{4, false, "not define type:AD"}, Case{5, false, nullptr}}) {
        // Clearing the log keeps an error from an earlier row from satisfying the check for this
        // one.
        log.Clear();
        EXPECT_EQ(Shop().GetItemInfo(c.id)->CanUnLock(), c.affordable) << c.id;
        if (c.error) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.id;
        }
    }
    Wallet().Gold(499.0);
    EXPECT_FALSE(Shop().GetItemInfo(2)->CanUnLock());
    // Clicking an offer priced by ad shows nothing.
    EXPECT_FALSE(Shop().OnItemClick(4));
    EXPECT_TRUE(tips.empty());
}

TEST_F(ShopMgrTest, ACashPricedOfferTakesItsCash) {
    UseTable("shop", std::string(SHOP_HEADER) + "2\tGold\tTimeWarp\t500\t60\tcash\n");
    Start();
    Wallet().Gold(800.0);
    FactoryMgr::Instance().FactoriesPerSecondIncome = 1.0;
    ASSERT_TRUE(Shop().OnItemClick(2));
    // The price of 500 is taken, and 60 seconds at an income of 1 are paid back.
    EXPECT_EQ(Wallet().Gold(), 800.0 - 500.0 + 60.0);
}

TEST_F(ShopMgrTest, ABoostOfferNamingNoBoostRowTakesNothing) {
    // The offer points to boost row 42, which does not exist.
    UseTable("shop", std::string(SHOP_HEADER) + "11\tDiamond\tBoost\t20\t42\tGhost\n");
    Start();
    Wallet().Diamond(50.0);
    MessageLog bus({SendType::UnLockItemSuccess});
    // The row is looked up before the price is taken, so the 50 diamonds stay and no success is
    // announced.
    Shop().TryUnLockItem(11);
    EXPECT_EQ(Wallet().Diamond(), 50.0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "BoostInfo is null!"));
    EXPECT_EQ(bus.Count(SendType::UnLockItemSuccess), 0);
    EXPECT_TRUE(tips.empty());
}

TEST_F(ShopMgrTest, TheBusBuysByItemIdAndGrantsTaskOffersOnTheirTask) {
    // Offers 7 and 8 are tied to tasks 3 and 4 through Param, and their differing seconds, 10 and
    // 20, show which of them was granted.
    UseTable("shop", std::string(SHOP_HEADER) + "1\tDiamond\tTimeWarp\t30\t100\t1 Hour\n" +
                         "7\tTask\tTimeWarp\t3\t10\tquest\n" + "8\tTask\tTimeWarp\t4\t20\tquest\n");
    Start();
    FactoryMgr::Instance().FactoriesPerSecondIncome = 1.0;
    Wallet().Diamond(40.0);
    const double gold = Wallet().Gold();
    // The id is sent as an int32_t because the handler checks the argument's type; the text "1"
    // sent later is rejected.
    Send::SendMsg(SendType::TryUnLockItem, {int32_t{1}});
    EXPECT_EQ(Wallet().Diamond(), 10.0);
    EXPECT_EQ(Wallet().Gold(), gold + 100.0);

    // Finishing task 4 grants offer 8 alone: 20 seconds at an income of 1 bring the total to 120,
    // and no diamonds are taken.
    Send::SendMsg(SendType::TaskComplete, {int32_t{4}});
    EXPECT_EQ(Wallet().Gold(), gold + 120.0);
    EXPECT_EQ(Wallet().Diamond(), 10.0);

    // A malformed message is logged and changes nothing.
    Send::SendMsg(SendType::TryUnLockItem, {"1"});
    Send::SendMsg(SendType::TaskComplete);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ShopMgr.OnUnLockItem"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ShopMgr.OnTaskComplete"));
    EXPECT_EQ(Wallet().Gold(), gold + 120.0);

    Shop().Clear();
    Send::SendMsg(SendType::TryUnLockItem, {int32_t{1}});
    EXPECT_EQ(Wallet().Diamond(), 10.0);
}

TEST_F(ShopMgrTest, TheItemInUseIsStoredAndAnnounced) {
    Start();
    MessageLog bus({SendType::UseItemChange});
    // One call both stores the id under UseItemID and announces it on the bus.
    Shop().UseItemId(12);
    ASSERT_EQ(bus.Count(SendType::UseItemChange), 1);
    EXPECT_EQ(MsgArg<int32_t>(bus.records[0].Args(), 0), 12);
    EXPECT_EQ(LocalSave::GetInt("UseItemID", 0), 12);
    ShopItemInfo* info = Shop().GetItemInfo(12);
    // The state is read after Refresh, which brings it in line with the item now in use.
    info->Refresh();
    EXPECT_EQ(info->itemState, ShopItemState::InUse);
}

TEST_F(ShopMgrTest, PurchasesAndTheShopsKeysSurviveARestart) {
    PrepareAssets();
    // The purchases run in a child process, so its singletons vanish with it and this process sees
    // only what reached the save.
    const int code = RunInChild([this] {
        LoadTables();
        InitEconomy();
        ShopMgr::Instance().Init();
        CurrencyMgr::Instance().Diamond(300.0);
        CurrencyMgr::Instance().Gold(1000.0);
        FactoryMgr::Instance().FactoriesPerSecondIncome = 10.0;
        // Together the two purchases leave 300 - 100 - 70 = 130 diamonds, and the warp adds 10 x
        // 14400 = 144000 to the 1000 cash.
        ShopMgr::Instance().TryUnLockItem(2);  // 100 diamonds, 14400 s of income
        ShopMgr::Instance().TryUnLockItem(14); // 70 diamonds, x10 for 900 s
        ShopMgr::Instance().UseItemId(3);
        // Written straight to the save, so offer 4 counts as owned without a purchase and should
        // load as CanUse.
        LocalSave::SetBool("UnLockItemId4", true);
        // SaveGame goes out before SaveAll, so values stored in answer to the message are part of
        // what is saved.
        Send::SendMsg(SendType::SaveGame);
        LocalSave::SaveAll();
        return 0;
    });
    ASSERT_EQ(code, 0);
    LoadTables();
    EXPECT_EQ(LocalSave::GetInt("UseItemID", 0), 3);
    // New objects are used instead of the singletons, so their values can only come from the save.
    CurrencyMgr wallet;
    wallet.Init();
    EXPECT_EQ(wallet.Diamond(), 130.0);
    EXPECT_EQ(wallet.Gold(), 1000.0 + 144000.0);
    BoostMgr boosts;
    boosts.Init();
    ASSERT_NE(boosts.GetTimer(BoostType::Boost_x10), nullptr);
    // The end of the boost is stored as a point in time, so it still lies 900 seconds after the
    // purchase.
    EXPECT_EQ(boosts.GetTimer(BoostType::Boost_x10)->TotalTime(), START_SECONDS + 900);
    EXPECT_FLOAT_EQ(boosts.GetTotalMul(), 10.0f);

    InitEconomy();
    ShopMgr fresh;
    fresh.Init();
    EXPECT_EQ(fresh.UseItemId(), 3);
    // The three states follow from the stored keys: offer 3 is the one in use, offer 4 is unlocked
    // but idle, and offer 1, though it may be bought again and again, has neither key.
    EXPECT_EQ(fresh.GetItemInfo(3)->itemState, ShopItemState::InUse);
    EXPECT_EQ(fresh.GetItemInfo(4)->itemState, ShopItemState::CanUse);
    EXPECT_EQ(fresh.GetItemInfo(1)->itemState, ShopItemState::Lock);
}

} // namespace
