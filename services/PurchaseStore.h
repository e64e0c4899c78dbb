#pragma once
// The app store behind the purchases. A real store (billing service) answers on threads of its
// own and may answer a purchase much later (a pending payment); every answer goes to the listener,
// on the main thread.

#include "services/IAPData.h"

#include <string>
#include <vector>

class IPurchaseListener {
public:
    virtual ~IPurchaseListener() = default;
    virtual void OnStoreInitialized() = 0;
    virtual void OnStoreInitFailed(const std::string& error) = 0;
    virtual void OnPurchaseSucceeded(const std::string& productId) = 0;
    virtual void OnPurchaseFailed(const std::string& productId, const std::string& reason) = 0;
    virtual void OnPurchasePending(const std::string& productId) = 0;
};

class IPurchaseStore {
public:
    virtual ~IPurchaseStore() = default;
    virtual void Initialize(const std::vector<IAPData>& catalogue, IPurchaseListener* listener) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Purchase(const IAPData& product) = 0;
};
