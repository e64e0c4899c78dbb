#pragma once
// The desktop stand-in for the ad network: ads load after a delay, and a shown ad is a full-screen
// card labelled as a simulated ad, with a countdown and a close button. A rewarded ad pays only when
// its countdown has run out; closing it earlier forfeits the reward. Loads and shows can be made to
// fail, so the retry back-off and the "not ready" path run for real.
//
// The default timings are instant (headless runs and tests): an ad loads at once, and a shown ad
// earns its reward and closes at once. A screen that draws the card switches to Interactive().
// The card's state is what a UI binds to: Card() and CloseCard().

#include "engine/routine/Routine.h"
#include "services/OstrelGames/AdNetwork.h"

#include <memory>
#include <string>

namespace OstrelGames::Bundles::Internal {

struct SimulatedAdCard {
    bool visible = false;
    AdFormat format = AdFormat::Interstitial;
    std::string label;     // "Simulated rewarded ad" / "Simulated interstitial ad"
    std::string placement; // the rewarded placement's name
    double secondsLeft = 0.0;
    bool rewardEarned = false;
    // Whether the close button is there; it is from the start, and closing early forfeits the reward.
    bool closable = true;
};

class SimulatedAdNetwork final : public IAdNetwork {
public:
    struct Settings {
        double loadDelaySeconds = 0.0;
        double showSeconds = 0.0;
        // When set, the card stays after its countdown until CloseCard; otherwise it closes itself.
        bool waitForClose = false;
        // Loads (shows) that fail from now on, counted down by each failure; -1 fails every one.
        int failLoads = 0;
        int failShows = 0;
    };
    static Settings Instant() { return {}; }
    static Settings Interactive() { return {1.5, 5.0, true, 0, 0}; }

    SimulatedAdNetwork();
    ~SimulatedAdNetwork() override;

    void Initialize(const std::string& appId, IAdNetworkListener* listener) override;
    void Load(AdFormat format, const std::string& unitId) override;
    bool IsReady(AdFormat format) const override;
    void Show(AdFormat format, const std::string& unitId, const std::string& placement) override;

    Settings settings;
    const SimulatedAdCard& Card() const { return m_card; }
    void CloseCard();
    int LoadRequests(AdFormat format) const { return m_loadRequests[Index(format)]; }

private:
    static int Index(AdFormat format) { return format == AdFormat::Rewarded ? 0 : 1; }
    void FinishLoad(AdFormat format);
    void FinishCountdown();
    static engine::Routine LoadAfter(std::shared_ptr<SimulatedAdNetwork*> self, AdFormat format,
                                     double seconds);
    static engine::Routine Countdown(std::shared_ptr<SimulatedAdNetwork*> self);

    IAdNetworkListener* m_listener = nullptr;
    bool m_loading[2] = {false, false};
    bool m_ready[2] = {false, false};
    int m_loadRequests[2] = {0, 0};
    SimulatedAdCard m_card;
    // Routines hold this; it reads null once the network is gone.
    std::shared_ptr<SimulatedAdNetwork*> m_self;
};

} // namespace OstrelGames::Bundles::Internal
