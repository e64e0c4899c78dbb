/*
 * Owns the ad network and drives the handler that uses it: Init passes the network over, and
 * Update feeds it time each frame.
 */
#include "services/OstrelGames/AdManager.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace OstrelGames {

using Bundles::Internal::IAdNetwork;
using Bundles::Internal::SimulatedAdNetwork;

void AdManager::Init() {
    if (m_handler.IsInitialized())
        return;
    m_handler.Init(&Network());
}

void AdManager::ShowRewardAD(const std::string& adName, std::function<void()> done,
                             std::function<void()> failed) {
    m_handler.ShowRewardAD(adName, std::move(done), std::move(failed));
}

void AdManager::SetNetwork(std::unique_ptr<IAdNetwork> network) {
    // The handler keeps a raw pointer to the network, so replacing it now would leave that pointer
    // dangling.
    if (m_handler.IsInitialized()) {
        engine::Log::Error("AdManager.SetNetwork: the ad network is already running; kept");
        return;
    }
    m_network = std::move(network);
}

IAdNetwork& AdManager::Network() {
    if (!m_network)
        m_network = std::make_unique<SimulatedAdNetwork>();
    return *m_network;
}

SimulatedAdNetwork* AdManager::Simulated() {
    return dynamic_cast<SimulatedAdNetwork*>(&Network());
}

void AdManager::Update() {
    // Unscaled time keeps retries and interstitial intervals running while the game is paused.
    m_handler.Tick(engine::Time::UnscaledDeltaTime());
}

} // namespace OstrelGames
