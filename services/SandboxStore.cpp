/*
 * Turns each purchase call into a listener callback posted to the main-thread queue. Purchase
 * either answers directly or opens the card, which Confirm or Cancel then closes; every path ends
 * in Answer. Posted work holds a shared cell with the store's address, which the destructor nulls,
 * so work that runs late finds null and stops.
 */
#include "services/SandboxStore.h"

#include "services/MainThread.h"

#include <algorithm>

void SandboxStore::Initialize(const std::vector<IAPData>&, IPurchaseListener* listener) {
    m_listener = listener;
    MainThread::EnsurePump();
    // Copied now, so changing failInitialize before the queue drains does not alter this answer.
    const bool fail = failInitialize;
    MainThread::Post([self = m_self, fail] {
        if (!*self)
            return;
        SandboxStore& store = **self;
        store.m_initialized = !fail;
        // The flag above is set even without a listener; only the callback is skipped.
        if (!store.m_listener)
            return;
        if (fail)
            store.m_listener->OnStoreInitFailed("Store unavailable (sandbox)");
        else
            store.m_listener->OnStoreInitialized();
    });
}

SandboxOutcome SandboxStore::OutcomeFor(const std::string& productId) const {
    auto it = outcomes.find(productId);
    return it == outcomes.end() ? defaultOutcome : it->second;
}

void SandboxStore::Purchase(const IAPData& product) {
    // The open card stays as it is; the failure carries the id of the newly requested product.
    if (m_card.visible) {
        // One purchase at a time, as a real store sheet allows.
        Answer(product.id, SandboxOutcome::Failure);
        return;
    }
    if (waitForConfirm) {
        m_card = SandboxStoreCard{true, "Sandbox purchase (simulated store)", product.id, product.desc};
        return;
    }
    Answer(product.id, OutcomeFor(product.id));
}

void SandboxStore::Confirm() {
    if (!m_card.visible)
        return;
    m_card.visible = false;
    // The outcome is looked up now, not when the card opened, so an edit to outcomes in between
    // counts.
    Answer(m_card.productId, OutcomeFor(m_card.productId));
}

void SandboxStore::Cancel() {
    if (!m_card.visible)
        return;
    m_card.visible = false;
    Answer(m_card.productId, SandboxOutcome::Cancelled);
}

bool SandboxStore::CompletePending(const std::string& productId, bool paid) {
    auto it = std::find(m_pending.begin(), m_pending.end(), productId);
    if (it == m_pending.end())
        return false;
    // Removes one entry, so a product left pending twice needs two calls.
    m_pending.erase(it);
    Answer(productId, paid ? SandboxOutcome::Success : SandboxOutcome::Failure);
    return true;
}

void SandboxStore::Answer(const std::string& productId, SandboxOutcome outcome) {
    // Recorded before the listener hears of it, so CompletePending already finds the product.
    if (outcome == SandboxOutcome::Pending)
        m_pending.push_back(productId);
    MainThread::EnsurePump();
    MainThread::Post([self = m_self, productId, outcome] {
        if (!*self || !(*self)->m_listener)
            return;
        IPurchaseListener* listener = (*self)->m_listener;
        switch (outcome) {
        case SandboxOutcome::Success:
            listener->OnPurchaseSucceeded(productId);
            break;
        case SandboxOutcome::Failure:
            listener->OnPurchaseFailed(productId, FAILURE_REASON);
            break;
        case SandboxOutcome::Cancelled:
            listener->OnPurchaseFailed(productId, CANCELLED_REASON);
            break;
        case SandboxOutcome::Pending:
            listener->OnPurchasePending(productId);
            break;
        }
    });
}
