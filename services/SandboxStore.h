#pragma once
// The desktop stand-in for the app store: a local sandbox that answers each purchase with the
// outcome set for it (success unless told otherwise): success, failure, cancelled by the player, or
// pending, a payment that completes later (CompletePending). With waitForConfirm it shows a
// confirmation card labelled as a sandbox purchase and answers when the player confirms or cancels;
// otherwise it answers at once. Answers reach the game in the next drain of the main-thread queue.

#include "services/PurchaseStore.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

enum class SandboxOutcome { Success, Failure, Cancelled, Pending };

struct SandboxStoreCard {
    bool visible = false;
    std::string label; // "Sandbox purchase (simulated store)"
    std::string productId;
    std::string priceText;
};

class SandboxStore final : public IPurchaseStore {
public:
    static constexpr const char* CANCELLED_REASON = "UserCancelled";
    static constexpr const char* FAILURE_REASON = "PaymentDeclined";

    void Initialize(const std::vector<IAPData>& catalogue, IPurchaseListener* listener) override;
    bool IsInitialized() const override { return m_initialized; }
    void Purchase(const IAPData& product) override;

    // The outcome for every product without one of its own.
    SandboxOutcome defaultOutcome = SandboxOutcome::Success;
    std::map<std::string, SandboxOutcome> outcomes;
    bool waitForConfirm = false;
    bool failInitialize = false;

    const SandboxStoreCard& Card() const { return m_card; }
    // The card's buttons: confirm answers with the product's outcome, cancel as cancelled.
    void Confirm();
    void Cancel();
    // A pending payment clears (or bounces); nothing when the product has none pending.
    bool CompletePending(const std::string& productId, bool paid);
    const std::vector<std::string>& PendingProducts() const { return m_pending; }

private:
    void Answer(const std::string& productId, SandboxOutcome outcome);
    SandboxOutcome OutcomeFor(const std::string& productId) const;

    IPurchaseListener* m_listener = nullptr;
    bool m_initialized = false;
    SandboxStoreCard m_card;
    std::vector<std::string> m_pending;
    // Answers still queued when the store goes away are dropped.
    std::shared_ptr<SandboxStore*> m_self = std::make_shared<SandboxStore*>(this);

public:
    ~SandboxStore() override { *m_self = nullptr; }
};
