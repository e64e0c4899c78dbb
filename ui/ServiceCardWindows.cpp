/*
 * Draws the cards of the simulated ad network and the sandbox store, and carries the player's taps
 * back to them. ServiceCards compares each card's visible flag with its window every frame and
 * opens or closes the window when they differ. The ad window reads its card again on each update,
 * the store window only on opening. Button handlers answer the service first and close the window
 * after.
 */
#include "ui/ServiceCardWindows.h"

#include "core/Util.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "services/MyIAPManager.h"
#include "services/OstrelGames/AdManager.h"
#include "services/SandboxStore.h"
#include "ui/UiUtil.h"

#include <cmath>
#include <string>

using OstrelGames::Bundles::Internal::SimulatedAdNetwork;

// ---- the simulated ad ----

void SimulatedAdWindow::InitCtrl() {
    engine::Node* root = GetNode();
    txtLabel = ui::Control<engine::Text>(root, "Root/BG/badge/txtLabel");
    txtCountdown = ui::Control<engine::Text>(root, "Root/BG/txtCountdown");
    txtState = ui::Control<engine::Text>(root, "Root/BG/txtState");
    ui::OnClick(root, "Root/BG/btnClose", [this] { OnCloseClick(); });
}

void SimulatedAdWindow::Refresh() {
    SimulatedAdNetwork* network = ServiceCards::AdNetwork();
    if (!network)
        return;
    const auto& card = network->Card();
    Util::SetText(txtLabel, card.label.empty() ? std::string("Simulated rewarded ad") : card.label);
    // Rounded up and never below zero: 4.2 seconds left shows 5, and 0 appears only when the time
    // has run out.
    const int seconds = static_cast<int>(std::ceil(std::max(card.secondsLeft, 0.0)));
    // The label is rewritten only when the number changes. The field starts at -1, which the
    // clamped count can't be, so the first draw always writes.
    if (seconds != m_shownSeconds) {
        m_shownSeconds = seconds;
        ui::SetPlainText(txtCountdown, std::to_string(seconds));
    }
    if (card.format == OstrelGames::Bundles::Internal::AdFormat::Rewarded)
        Util::SetText(txtState,
                      card.rewardEarned ? "Reward earned: close the ad" : "Watch to the end for the reward");
    else
        Util::SetText(txtState, "Close the ad to go on");
}

void SimulatedAdWindow::OnCloseClick() {
    // The network is told before the window closes: if the card stayed visible,
    // ServiceCards::Update would open the window again.
    if (SimulatedAdNetwork* network = ServiceCards::AdNetwork())
        network->CloseCard();
    CloseWindow();
}

// ---- the sandbox store ----

void SandboxStoreWindow::InitCtrl() {
    engine::Node* root = GetNode();
    ui::OnClick(root, "Root/BG/btnBuy", [this] { Answer(SandboxOutcome::Success); });
    ui::OnClick(root, "Root/BG/btnCancel", [this] { Answer(SandboxOutcome::Cancelled); });
    ui::OnClick(root, "Root/BG/btnFail", [this] { Answer(SandboxOutcome::Failure); });
    ui::OnClick(root, "Root/BG/btnPending", [this] { Answer(SandboxOutcome::Pending); });
}

void SandboxStoreWindow::OnPreOpen() {
    SandboxStore* store = ServiceCards::Store();
    if (!store)
        return;
    const SandboxStoreCard& card = store->Card();
    engine::Node* root = GetNode();
    Util::SetText(ui::Control<engine::Text>(root, "Root/BG/txtLabel"), card.label);
    // The player's name of the product; an id outside the catalogue is shown as it is.
    engine::Text* txtProduct = ui::Control<engine::Text>(root, "Root/BG/txtProduct");
    const IAPData* product = MyIAPManager::Instance().FindProduct(card.productId);
    // A name with a placeholder takes the reward amount: "{0} Gems" with a rewardNum of 80 reads
    // "80 Gems". Other names go through SetText without arguments.
    if (product && !product->name.empty() && product->name.find("{0}") != std::string::npos)
        Util::SetTextFormat(txtProduct, product->name, {product->rewardNum});
    else if (product && !product->name.empty())
        Util::SetText(txtProduct, product->name);
    else
        ui::SetPlainText(txtProduct, card.productId);
    ui::SetPlainText(ui::Control<engine::Text>(root, "Root/BG/txtPrice"), card.priceText);
}

// Passes the tapped button's outcome to the store and closes the window. With no store, or no card
// showing, there is nothing to answer and it only closes.
void SandboxStoreWindow::Answer(SandboxOutcome outcome) {
    SandboxStore* store = ServiceCards::Store();
    if (store && store->Card().visible) {
        if (outcome == SandboxOutcome::Cancelled) {
            store->Cancel();
        } else {
            // The button's outcome holds for this answer only: the next purchase asks again.
            const std::string product = store->Card().productId;
            // The product's existing outcome is looked up before it is overwritten, so that it can
            // be put back after the answer.
            const auto previous = store->outcomes.find(product);
            const bool had = previous != store->outcomes.end();
            // Copied out, since the iterator's entry is about to be overwritten. Success only
            // fills the variable when there was no entry; it is never written back then.
            const SandboxOutcome kept = had ? previous->second : SandboxOutcome::Success;
            // Confirm takes no argument, so the chosen outcome reaches the store through this map
            // and has to be in place before the call.
            store->outcomes[product] = outcome;
            store->Confirm();
            // An earlier entry gets its old value back; without one the key is erased, so the map
            // ends as it began for this product.
            if (had)
                store->outcomes[product] = kept;
            else
                store->outcomes.erase(product);
        }
    }
    CloseWindow();
}

// Going back counts as a cancel, so the store gets an answer instead of keeping an open card.
void SandboxStoreWindow::OnBack() {
    Answer(SandboxOutcome::Cancelled);
}

// ---- the watcher ----

SimulatedAdNetwork* ServiceCards::AdNetwork() {
    // HasInstance is asked first, so before the ad manager exists this returns null and the
    // callers treat it as no network.
    return OstrelGames::AdManager::HasInstance() ? OstrelGames::AdManager::Instance().Simulated() : nullptr;
}

SandboxStore* ServiceCards::Store() {
    return MyIAPManager::Instance().Sandbox();
}

void ServiceCards::Start() {
    // The flag must be set before this runs. Without a player the network's settings stay
    // untouched.
    if (playerAtScreen)
        if (SimulatedAdNetwork* network = AdNetwork())
            network->settings = SimulatedAdNetwork::Interactive();
    // A purchase only ever starts from a player's tap, so the store always asks on its card; the
    // answer does not depend on time, so headless scripts tap it like a player.
    if (SandboxStore* store = Store())
        store->waitForConfirm = true;
}

void ServiceCards::Update() {
    WindowMgr& windows = WindowMgr::Instance();
    const SimulatedAdNetwork* network = AdNetwork();
    const bool adShown = network && network->Card().visible;
    // Acts only on a difference, so a window already in the right state is not opened or closed
    // again each frame. A card that its service hides by itself takes its window down here.
    if (adShown != windows.IsOpen(SimulatedAdWindow::Name())) {
        if (adShown)
            windows.OpenWindow<SimulatedAdWindow>();
        else
            windows.CloseWindow<SimulatedAdWindow>();
    }
    // The store's card is handled apart from the ad's, so one frame can change both windows.
    const SandboxStore* store = Store();
    const bool storeShown = store && store->Card().visible;
    if (storeShown != windows.IsOpen(SandboxStoreWindow::Name())) {
        if (storeShown)
            windows.OpenWindow<SandboxStoreWindow>();
        else
            windows.CloseWindow<SandboxStoreWindow>();
    }
}
