// The catalogue, and every product bought through the sandbox store with each of its answers.

#include "ServicesFixture.h"

#include "core/Subscriptions.h"
#include "game/BootTable.h"
#include "services/MyIAPManager.h"
#include "services/NoAdsMgr.h"
#include "services/SandboxStore.h"

using namespace services_test;

namespace {

// Buys products through the sandbox store and checks what the player gets and which message
// reports it. Purchase starts a buy and the store's answer arrives in the next frame. MyIAPManager
// then passes diamonds to the sink or an entitlement to NoAdsMgr, and sends success only after
// that. The table of ProductRow entries serves twice: as the expected catalogue and as the list of
// things to buy.
struct ProductRow {
    const char* id;
    ProductType type;
    float price;
    const char* desc;
    const char* reward;
    int amount;
    const char* icon;
};

// The order matters, because the rows are compared with the manager's list index by index. The
// trailing spaces in some price texts are part of the expected value: desc is compared in full.
const ProductRow CATALOGUE[] = {
    {"kelbrovaiap1", ProductType::Consumable, 1.99f, "$1.99", "Diamond", 200, "diamond_13"},
    {"kelbrovaiap2", ProductType::Consumable, 4.99f, "$4.99", "Diamond", 550, "diamond_14"},
    {"kelbrovaiap3", ProductType::Consumable, 9.99f, "$9.99 ", "Diamond", 1200, "diamond_15"},
    {"kelbrovaiap4", ProductType::Consumable, 19.99f, "$19.99", "Diamond", 2500, "diamond_16"},
    {"kelbrovaiap5", ProductType::Consumable, 49.99f, "$49.99 ", "Diamond", 6000, "diamond_17"},
    {"kelbrovaiap6", ProductType::Consumable, 99.99f, "$99.99 ", "Diamond", 13000, "diamond_18"},
    {"kelbrovanoads7", ProductType::NonConsumable, 4.99f, "$4.99", "NoAds7", 1, "ads06"},
    {"kelbrovaremoveadsplus", ProductType::NonConsumable, 9.99f, "$9.99", "NoAdsPlus", 1, "ads06"},
};

class PurchaseTest : public ServicesFixture {
protected:
    // NoAdsMgr is booted as well because the two ad-free products grant their reward through it.
    // The sink takes the place of the wallet and adds up the diamonds.
    PurchaseTest() {
        BootTable::RunOnly({"NoAdsMgr", "MyIAPManager"});
        MyIAPManager::Instance().SetDiamondSink([this](double amount) { diamonds += amount; });
    }
    SandboxStore& Store() { return *MyIAPManager::Instance().Sandbox(); }
    // The store answers through the main-thread queue, drained in the next frame.
    void Buy(const std::string& id) {
        MyIAPManager::Instance().Purchase(id);
        engine.Frame(1.0 / 60.0);
    }

    double diamonds = 0;
    // Members are built before the constructor's body runs, so these counters are already
    // listening while the managers boot.
    MessageCounter success{SendType::PurchaseSuccess};
    MessageCounter fail{SendType::PurchaseFail};
    MessageCounter pending{SendType::PurchasePending};
    MessageCounter removeAd{SendType::RemoveAd};
};

TEST_F(PurchaseTest, TheCatalogueHoldsTheEightProductsInOrder) {
    const auto& list = MyIAPManager::Instance().GetIAPList();
    // Stops on a different length, since the loop below uses the same index for both lists.
    ASSERT_EQ(list.size(), std::size(CATALOGUE));
    for (size_t i = 0; i < list.size(); ++i) {
        const ProductRow& row = CATALOGUE[i];
        EXPECT_EQ(list[i].id, row.id);
        EXPECT_EQ(list[i].productType, row.type) << row.id;
        EXPECT_FLOAT_EQ(list[i].defaultPrice, row.price) << row.id;
        EXPECT_EQ(list[i].desc, row.desc) << row.id;
        EXPECT_EQ(list[i].rewardType, row.reward) << row.id;
        EXPECT_EQ(list[i].rewardNum, row.amount) << row.id;
        EXPECT_EQ(list[i].iconStr, row.icon) << row.id;
    }
    // Rebuilding does not duplicate.
    MyIAPManager::Instance().InitData();
    EXPECT_EQ(MyIAPManager::Instance().GetIAPList().size(), 8u);
}

TEST_F(PurchaseTest, EveryProductBoughtGrantsItsRewardThenReportsSuccess) {
    double expectedDiamonds = 0;
    for (const ProductRow& row : CATALOGUE) {
        // Comparing with the count from before the buy shows that each product reports success
        // exactly once.
        const int before = success.count;
        Buy(row.id);
        ASSERT_EQ(success.count, before + 1) << row.id;
        EXPECT_EQ(MsgArg<std::string>(success.last, 0), row.id);
        if (std::string(row.reward) == "Diamond")
            expectedDiamonds += row.amount;
        // Checked after every product, so a reward of the wrong size is caught at its own row. The
        // total reaches 23450 after the sixth product and must stay there for the two ad-free
        // ones.
        EXPECT_DOUBLE_EQ(diamonds, expectedDiamonds) << row.id;
    }
    EXPECT_EQ(fail.count, 0);
    EXPECT_DOUBLE_EQ(diamonds, 200 + 550 + 1200 + 2500 + 6000 + 13000);
    EXPECT_TRUE(NoAdsMgr::Instance().IsRemoveADPlus());
    EXPECT_TRUE(NoAdsMgr::Instance().IsRemoveADLimitDay());
    EXPECT_EQ(NoAdsMgr::Instance().GetLimitTime(), 7 * 86400);
    // One message for each of the two ad-free products; the diamond packs send none.
    EXPECT_EQ(removeAd.count, 2);
}

TEST_F(PurchaseTest, TheRemoveAdsPlusProductMakesThePlayerAdFreeBeforeSuccessIsReported) {
    bool adFreeAtSuccess = false;
    // Looks at the entitlement while the success message is being delivered. A check after Buy
    // returns could not tell which of the two came first.
    struct Probe {
        bool* seen;
        void On(MsgArgs) { *seen = NoAdsMgr::Instance().IsRemoveADPlus(); }
    } probe{&adFreeAtSuccess};
    // Declared after probe, so it is destroyed before the object its subscription points to.
    Subscriptions subscriptions;
    subscriptions.Add<&Probe::On>(SendType::PurchaseSuccess, &probe);
    Buy("kelbrovaremoveadsplus");
    EXPECT_TRUE(adFreeAtSuccess);
    EXPECT_EQ(removeAd.count, 1);
}

// One way a purchase can end without payment, with the messages it must and must not cause.
struct OutcomeCase {
    const char* name;
    SandboxOutcome outcome;
    const char* failReason; // null: no failure
    bool pending;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes over the booted managers and counters of PurchaseTest and adds the outcome as a parameter.
class PurchaseOutcomeTest : public PurchaseTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(PurchaseOutcomeTest, AnUnpaidPurchaseOfAnyProductGrantsNothing) {
    const OutcomeCase& c = GetParam();
    // Set once for the whole store, so all eight products get the same answer.
    Store().defaultOutcome = c.outcome;
    for (const ProductRow& row : CATALOGUE)
        Buy(row.id);
    EXPECT_EQ(success.count, 0);
    EXPECT_DOUBLE_EQ(diamonds, 0);
    EXPECT_FALSE(NoAdsMgr::Instance().IsRemoveAllAD());
    EXPECT_EQ(removeAd.count, 0);
    // Eight is one failure per product. A pending payment is not a failure and gives none.
    EXPECT_EQ(fail.count, c.failReason ? 8 : 0);
    // The guard is needed because a string may not be compared with a null pointer, which is what
    // the pending case holds.
    if (c.failReason) {
        EXPECT_EQ(MsgArg<std::string>(fail.last, 0), c.failReason);
    }
    EXPECT_EQ(pending.count, c.pending ? 8 : 0);
    if (c.pending) {
        EXPECT_TRUE(pending.last.empty()) << "PurchasePending carries no arguments";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, PurchaseOutcomeTest,
    ::testing::Values(OutcomeCase{"Failed", SandboxOutcome::Failure, "PaymentDeclined", false},
                      OutcomeCase{"Cancelled", SandboxOutcome::Cancelled, "UserCancelled", false},
                      OutcomeCase{"Pending", SandboxOutcome::Pending, nullptr, true}),
    [](const ::testing::TestParamInfo<OutcomeCase>& p) { return std::string(p.param.name); });

TEST_F(PurchaseTest, APendingPaymentGrantsWhenItClearsAndNotIfItBounces) {
    // Outcomes set by product id leave the other products alone. One diamond pack and one ad-free
    // product are held back, so both kinds of reward are covered.
    Store().outcomes["kelbrovaiap4"] = SandboxOutcome::Pending;
    Store().outcomes["kelbrovanoads7"] = SandboxOutcome::Pending;
    Buy("kelbrovaiap4");
    Buy("kelbrovanoads7");
    EXPECT_EQ(pending.count, 2);
    EXPECT_DOUBLE_EQ(diamonds, 0);
    ASSERT_EQ(Store().PendingProducts().size(), 2u);

    // The second argument says whether the payment cleared. As with a direct purchase, the reward
    // and the message come with the next frame, not inside this call.
    EXPECT_TRUE(Store().CompletePending("kelbrovaiap4", true));
    engine.Frame(1.0 / 60.0);
    EXPECT_DOUBLE_EQ(diamonds, 2500);
    EXPECT_EQ(success.count, 1);
    EXPECT_FALSE(Store().CompletePending("kelbrovaiap4", true)) << "settled once";

    // A bounced payment is settled too, so the call returns true, but it ends in a failure message
    // and no entitlement.
    EXPECT_TRUE(Store().CompletePending("kelbrovanoads7", false));
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(fail.count, 1);
    EXPECT_FALSE(NoAdsMgr::Instance().IsRemoveADLimitDay());
}

TEST_F(PurchaseTest, TheConfirmationCardAnswersOnlyWhenThePlayerDoes) {
    Store().waitForConfirm = true;
    Buy("kelbrovaiap3");
    // A reference, so the later look at card.visible sees the store's current card and not a copy
    // from this moment.
    const SandboxStoreCard& card = Store().Card();
    ASSERT_TRUE(card.visible);
    EXPECT_EQ(card.productId, "kelbrovaiap3");
    EXPECT_EQ(card.priceText, "$9.99 ");
    EXPECT_NE(card.label.find("Sandbox"), std::string::npos);
    // One more frame shows that the open card is not answered by the passing of time.
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(success.count + fail.count + pending.count, 0);

    Store().Confirm();
    engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(card.visible);
    EXPECT_EQ(success.count, 1);
    EXPECT_DOUBLE_EQ(diamonds, 1200);

    Buy("kelbrovaiap3");
    // Cancelling on the card gives the same reason as the Cancelled outcome, and the diamonds stay
    // at the 1200 of the first purchase.
    Store().Cancel();
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(fail.count, 1);
    EXPECT_EQ(MsgArg<std::string>(fail.last, 0), "UserCancelled");
    EXPECT_DOUBLE_EQ(diamonds, 1200);
}

TEST_F(PurchaseTest, AnIdOutsideTheCatalogueSendsNothing) {
    Buy("kelbrovaiap9");
    // An empty id is treated like an unknown one: no message of the three kinds.
    Buy("");
    EXPECT_EQ(success.count + fail.count + pending.count, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no product kelbrovaiap9"), 1u);
}

TEST_F(PurchaseTest, ARewardThatCannotBeGrantedIsReportedAsAFailure) {
    // Added straight to the list, so Purchase finds the products and the store takes the payment.
    // The trouble starts only when the reward is granted, as "Gems" and "None" are no rewards the
    // manager can give.
    MyIAPManager::Instance().IAPList.push_back(
        IAPData{"kelbrovagems", ProductType::Consumable, 2.99f, "$2.99", "Gems", 10, "diamond_13"});
    MyIAPManager::Instance().IAPList.push_back(
        IAPData{"kelbrovanothing", ProductType::Consumable, 0.99f, "$0.99", "None", 1, "diamond_13"});
    Buy("kelbrovagems");
    Buy("kelbrovanothing");
    EXPECT_EQ(success.count, 0);
    EXPECT_EQ(fail.count, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "names no reward (\"Gems\")"), 1u);

    // Diamonds with no wallet to take them are not a success either.
    MyIAPManager::Instance().SetDiamondSink(nullptr);
    // A product that sold in the other tests now fails, since the missing sink alone makes the
    // grant impossible.
    Buy("kelbrovaiap1");
    EXPECT_EQ(success.count, 0);
    EXPECT_EQ(fail.count, 3);
}

TEST_F(PurchaseTest, ConnectingTheStoreRefreshesTheShopOnceItIsUp) {
    MessageCounter refresh(SendType::RefreshPurchView);
    MyIAPManager::Instance().InitIAP();
    // The store's connection is answered through a frame as well, so nothing may be refreshed
    // inside InitIAP.
    EXPECT_EQ(refresh.count, 0);
    engine.Frame(1.0 / 60.0);
    EXPECT_EQ(refresh.count, 1);
    EXPECT_TRUE(Store().IsInitialized());
    EXPECT_EQ(MyIAPManager::Instance().GetIAPList().size(), 8u);
}

} // namespace
