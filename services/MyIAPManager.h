#pragma once
// The store catalogue and the purchases. A purchase asks the store; the store's answer comes back
// through the callback operations below, which grant the reward and report the outcome on the bus
// (PurchaseSuccess, PurchaseFail, PurchasePending). A success whose reward cannot be granted is
// reported as a failure.
//
// Diamonds go to the wallet (tests may install another sink with SetDiamondSink); without a sink a diamond
// pack cannot be granted, and its purchase is reported as failed.

#include "core/Singleton.h"
#include "services/IAPData.h"
#include "services/PurchaseStore.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SandboxStore;

class MyIAPManager : public Singleton<MyIAPManager>, private IPurchaseListener {
public:
    static constexpr const char* ID_PREFIX = "kelbrova";

    void Init() { InitData(); }
    // Builds the catalogue and connects the store.
    void InitIAP();
    void InitData();
    const std::vector<IAPData>& GetIAPList() const { return IAPList; }
    const IAPData* FindProduct(std::string_view productID) const;
    const IAPData* FindByRewardType(std::string_view rewardType) const;

    // Asks the store for the product; an id that is not in the catalogue does nothing.
    void Purchase(const std::string& productID);

    // Grants the product's reward; false (and nothing granted) when it names no reward that can be.
    bool OnPurchaseRewardUserEvent(const IAPData& data);
    void OnPurchaseSuccessEvent(const std::string& id);
    void OnPurchaseFailedEvent(const std::string& reason);
    void OnPurchasePendingEvent(const std::string& id);
    void OnPurchaseRestoreResultEvent(bool ok);
    void OnPurchaseInitSuccess();
    void OnPurchaseInitFail(int count, const std::string& error);
    void InitEvent() {}
    void CheckInit() {}
    void CheckIAPInit() {}
    void OnPurchaseStateChangeEvent() {}
    void RestorePurchase() {}

    // The store to ask; the sandbox store unless another is installed.
    void SetStore(std::unique_ptr<IPurchaseStore> store);
    IPurchaseStore& Store();
    // The sandbox store when that is the one in use (its card is what a screen draws), else null.
    SandboxStore* Sandbox();

    using DiamondSink = std::function<void(double amount)>;
    void SetDiamondSink(DiamondSink sink) { m_diamondSink = std::move(sink); }

    std::vector<IAPData> IAPList;

private:
    friend class Singleton<MyIAPManager>;
    MyIAPManager();

    void OnStoreInitialized() override { OnPurchaseInitSuccess(); }
    void OnStoreInitFailed(const std::string& error) override { OnPurchaseInitFail(0, error); }
    void OnPurchaseSucceeded(const std::string& productId) override;
    void OnPurchaseFailed(const std::string& productId, const std::string& reason) override;
    void OnPurchasePending(const std::string& productId) override { OnPurchasePendingEvent(productId); }

    std::unique_ptr<IPurchaseStore> m_store;
    bool m_storeConnected = false;
    DiamondSink m_diamondSink;
};
