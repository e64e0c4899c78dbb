#pragma once
// The publisher's ads layer as the game sees it: one process-wide component that starts the ad
// network, keeps ads loaded and shows them. The network is the simulated one unless another is
// installed before Init.

#include "core/SingletonMonoBehavior.h"
#include "services/OstrelGames/AdsHandler.h"
#include "services/OstrelGames/SimulatedAdNetwork.h"

#include <functional>
#include <memory>
#include <string>

namespace OstrelGames {

class AdManager : public SingletonMonoBehavior<AdManager> {
public:
    // Starts the network SDK and begins loading ads; later calls do nothing.
    void Init();
    bool IsInitialized() const { return m_handler.IsInitialized(); }

    void ShowRewardAD(const std::string& adName, std::function<void()> done,
                      std::function<void()> failed = {});
    void ShowInterstitialAD() { m_handler.ShowInterstitialAD(); }
    bool IsRewardADReady() const { return m_handler.IsRewardADReady(); }
    bool IsInterstitialADReady() const { return m_handler.IsInterstitialADReady(); }

    Bundles::Internal::AdsHandler& Handler() { return m_handler; }
    // Installs the network to use; only before Init.
    void SetNetwork(std::unique_ptr<Bundles::Internal::IAdNetwork> network);
    Bundles::Internal::IAdNetwork& Network();
    // The simulated network when that is the one in use (its card is what a screen draws), else null.
    Bundles::Internal::SimulatedAdNetwork* Simulated();

protected:
    void Update() override;

private:
    Bundles::Internal::AdsHandler m_handler;
    std::unique_ptr<Bundles::Internal::IAdNetwork> m_network;
};

} // namespace OstrelGames
