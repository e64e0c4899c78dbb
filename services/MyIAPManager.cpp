/*
 * Turns a fixed product table into the list a store sells from, and turns the store's answers into
 * rewards and bus messages. A purchase is looked up in that list and passed to the store. The
 * answer brings back just the id, which is looked up again before the reward is granted, and one
 * message then reports the outcome. The list must be built before a purchase can find anything,
 * and the connected flag keeps a store from being initialized twice.
 */
#include "services/MyIAPManager.h"

#include "economy/CurrencyMgr.h"

#include "core/Send.h"
#include "engine/core/Log.h"
#include "services/NoAdsMgr.h"
#include "services/SandboxStore.h"

namespace {

struct CatalogueRow {
    const char* suffix;
    ProductType type;
    float price;
    const char* priceText;
    // Parsed by ParseIAPRewardType at grant time; a text it doesn't recognise makes a paid
    // purchase end as failed.
    const char* reward;
    // The grant reads this for diamonds alone; the ad-free rows carry 1 and their length is set in
    // the grant itself.
    int amount;
    const char* icon;
    const char* name;
};

// Three price texts end in a blank; they are shown as they are.
constexpr CatalogueRow CATALOGUE[] = {
    {"iap1", ProductType::Consumable, 1.99f, "$1.99", "Diamond", 200, "diamond_13", "{0} Diamonds"},
    {"iap2", ProductType::Consumable, 4.99f, "$4.99", "Diamond", 550, "diamond_14", "{0} Diamonds"},
    {"iap3", ProductType::Consumable, 9.99f, "$9.99 ", "Diamond", 1200, "diamond_15", "{0} Diamonds"},
    {"iap4", ProductType::Consumable, 19.99f, "$19.99", "Diamond", 2500, "diamond_16", "{0} Diamonds"},
    {"iap5", ProductType::Consumable, 49.99f, "$49.99 ", "Diamond", 6000, "diamond_17", "{0} Diamonds"},
    {"iap6", ProductType::Consumable, 99.99f, "$99.99 ", "Diamond", 13000, "diamond_18", "{0} Diamonds"},
    {"noads7", ProductType::NonConsumable, 4.99f, "$4.99", "NoAds7", 1, "ads06", "No ads for 7 days"},
    {"removeadsplus", ProductType::NonConsumable, 9.99f, "$9.99", "NoAdsPlus", 1, "ads06", "No ads forever"},
};

} // namespace

void MyIAPManager::InitData() {
    // Clearing first lets this run repeatedly without duplicate rows, but it invalidates pointers
    // obtained earlier from FindProduct or FindByRewardType.
    IAPList.clear();
    for (const CatalogueRow& row : CATALOGUE)
        IAPList.push_back(IAPData{std::string(ID_PREFIX) + row.suffix, row.type, row.price, row.priceText,
                                  row.reward, row.amount, row.icon, row.name});
}

void MyIAPManager::InitIAP() {
    InitData();
    if (m_storeConnected)
        return;
    // Set before Initialize, so a call that comes back here while the store is starting doesn't
    // start it again.
    m_storeConnected = true;
    Store().Initialize(IAPList, this);
}

// Matches the full id, prefix included: "kelbrovaiap1" is found, "iap1" is not. The result points
// into IAPList and lasts until the list is rebuilt.
const IAPData* MyIAPManager::FindProduct(std::string_view productID) const {
    for (const IAPData& data : IAPList)
        if (data.id == productID)
            return &data;
    return nullptr;
}

// Returns the first row in table order, so "Diamond", shared by six rows, gives the 200 pack.
const IAPData* MyIAPManager::FindByRewardType(std::string_view rewardType) const {
    for (const IAPData& data : IAPList)
        if (data.rewardType == rewardType)
            return &data;
    return nullptr;
}

void MyIAPManager::Purchase(const std::string& productID) {
    // The lookup precedes the connection, so with an empty catalogue even a valid id ends in the
    // warning and the store is never asked.
    const IAPData* product = FindProduct(productID);
    if (!product) {
        engine::Log::Warning("MyIAPManager.Purchase: no product " + productID);
        return;
    }
    // The store answers this manager; a purchase before InitIAP connects it first.
    if (!m_storeConnected) {
        m_storeConnected = true;
        Store().Initialize(IAPList, this);
    }
    Store().Purchase(*product);
}

// Diamonds go to the wallet unless a test installs its own sink.
MyIAPManager::MyIAPManager()
    : m_diamondSink([](double amount) { CurrencyMgr::Instance().AddDiamond(amount); }) {}

bool MyIAPManager::OnPurchaseRewardUserEvent(const IAPData& data) {
    const auto reward = ParseIAPRewardType(data.rewardType);
    // Text that doesn't parse is folded into None, so it shares the error path below and grants
    // nothing.
    switch (reward.value_or(IAPRewardType::None)) {
    case IAPRewardType::Diamond:
        if (!m_diamondSink) {
            engine::Log::Error("MyIAPManager: no wallet to take the diamonds of " + data.id);
            return false;
        }
        m_diamondSink(static_cast<double>(data.rewardNum));
        return true;
    case IAPRewardType::NoAdsPlus:
        NoAdsMgr::Instance().RemoveADPlus();
        return true;
    case IAPRewardType::NoAds7:
        NoAdsMgr::Instance().RemoveADLimit(7);
        return true;
    case IAPRewardType::None:
        break;
    }
    engine::Log::Error("MyIAPManager: product " + data.id + " names no reward (\"" + data.rewardType + "\")");
    return false;
}

void MyIAPManager::OnPurchaseSucceeded(const std::string& productId) {
    const IAPData* product = FindProduct(productId);
    if (!product) {
        OnPurchaseFailedEvent("Unknown product " + productId);
        return;
    }
    // The reward is granted before the message goes out, so listeners to PurchaseSuccess already
    // find it applied.
    if (OnPurchaseRewardUserEvent(*product))
        OnPurchaseSuccessEvent(productId);
    else
        OnPurchaseFailedEvent("Reward not granted for " + productId);
}

void MyIAPManager::OnPurchaseFailed(const std::string& productId, const std::string& reason) {
    engine::Log::Info("MyIAPManager: purchase of " + productId + " failed: " + reason);
    OnPurchaseFailedEvent(reason);
}

void MyIAPManager::OnPurchaseSuccessEvent(const std::string& id) {
    Send::SendMsg(SendType::PurchaseSuccess, {id});
}

// Store refusals, unknown products and ungranted rewards all end here; listeners get the reason
// but no product id.
void MyIAPManager::OnPurchaseFailedEvent(const std::string& reason) {
    Send::SendMsg(SendType::PurchaseFail, {reason});
}

// Grants nothing; the reward waits until the store reports success.
void MyIAPManager::OnPurchasePendingEvent(const std::string&) {
    Send::SendMsg(SendType::PurchasePending);
}

void MyIAPManager::OnPurchaseRestoreResultEvent(bool ok) {
    Send::SendMsg(SendType::PurchaseRestoreResult, {ok});
}

void MyIAPManager::OnPurchaseInitSuccess() {
    Send::SendMsg(SendType::RefreshPurchView);
}

void MyIAPManager::OnPurchaseInitFail(int, const std::string& error) {
    engine::Log::Warning("MyIAPManager: store did not start: " + error);
}

void MyIAPManager::SetStore(std::unique_ptr<IPurchaseStore> store) {
    m_store = std::move(store);
    // The next InitIAP or Purchase will then initialize the new store with the catalogue.
    m_storeConnected = false;
}

IPurchaseStore& MyIAPManager::Store() {
    if (!m_store)
        m_store = std::make_unique<SandboxStore>();
    return *m_store;
}

SandboxStore* MyIAPManager::Sandbox() {
    // Goes through Store(), so asking before a store is installed creates the sandbox one.
    return dynamic_cast<SandboxStore*>(&Store());
}
