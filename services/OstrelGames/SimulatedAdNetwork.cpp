/*
 * Plays the ad network's part with one ready flag per format and a single card for the ad on
 * screen. Load leads to FinishLoad, at once or through a delayed routine, and Show uses up the
 * ready ad and opens the card. The countdown ends in FinishCountdown, which pays the reward and
 * may close the card. Each outcome goes to the listener given to Initialize, often before the call
 * that caused it has returned.
 */
#include "services/OstrelGames/SimulatedAdNetwork.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace OstrelGames::Bundles::Internal {

// Routines share this pointer cell instead of holding the object, so one that wakes after
// destruction finds null and stops.
SimulatedAdNetwork::SimulatedAdNetwork() : m_self(std::make_shared<SimulatedAdNetwork*>(this)) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    *m_self = nullptr;
}

void SimulatedAdNetwork::Initialize(const std::string&, IAdNetworkListener* listener) {
    m_listener = listener;
    if (m_listener)
        m_listener->OnSdkInitialized();
}

void SimulatedAdNetwork::Load(AdFormat format, const std::string&) {
    const int i = Index(format);
    // Counted before the check below, so requests ignored during a running load are included.
    ++m_loadRequests[i];
    if (m_loading[i])
        return;
    m_loading[i] = true;
    if (settings.loadDelaySeconds <= 0.0)
        FinishLoad(format);
    else
        engine::RoutineScheduler::Current().Start(LoadAfter(m_self, format, settings.loadDelaySeconds),
                                                  "SimulatedAdNetwork.Load");
}

engine::Routine SimulatedAdNetwork::LoadAfter(std::shared_ptr<SimulatedAdNetwork*> self, AdFormat format,
                                              double seconds) {
    co_await engine::WaitRealSeconds{seconds};
    if (*self)
        (*self)->FinishLoad(format);
}

void SimulatedAdNetwork::FinishLoad(AdFormat format) {
    const int i = Index(format);
    // Cleared before the listener is told, so a Load made from its callback is not ignored as
    // already running.
    m_loading[i] = false;
    if (settings.failLoads != 0) {
        // Only positive counts go down: 2 fails two loads and then stops at 0, while -1 never
        // changes.
        if (settings.failLoads > 0)
            --settings.failLoads;
        if (m_listener)
            m_listener->OnAdLoadFailed(format, "No fill (simulated)");
        return;
    }
    m_ready[i] = true;
    if (m_listener)
        m_listener->OnAdLoaded(format);
}

bool SimulatedAdNetwork::IsReady(AdFormat format) const {
    return m_ready[Index(format)];
}

void SimulatedAdNetwork::Show(AdFormat format, const std::string&, const std::string& placement) {
    const int i = Index(format);
    // A refusal because another card is open returns before the ready flag is cleared, so the
    // loaded ad is kept.
    if (!m_ready[i] || m_card.visible) {
        if (m_listener)
            m_listener->OnAdDisplayFailed(format, m_card.visible ? "Another ad is showing" : "Ad not ready");
        return;
    }
    // The ad is spent even if the display then fails; another Load is needed before the next Show.
    m_ready[i] = false;
    if (settings.failShows != 0) {
        if (settings.failShows > 0)
            --settings.failShows;
        if (m_listener)
            m_listener->OnAdDisplayFailed(format, "Display failed (simulated)");
        return;
    }
    m_card = SimulatedAdCard{};
    m_card.visible = true;
    m_card.format = format;
    m_card.label = format == AdFormat::Rewarded ? "Simulated rewarded ad" : "Simulated interstitial ad";
    m_card.placement = placement;
    m_card.secondsLeft = settings.showSeconds > 0.0 ? settings.showSeconds : 0.0;
    if (m_listener)
        m_listener->OnAdDisplayed(format);
    if (m_card.secondsLeft <= 0.0)
        FinishCountdown();
    else
        engine::RoutineScheduler::Current().Start(Countdown(m_self), "SimulatedAdNetwork.Countdown");
}

engine::Routine SimulatedAdNetwork::Countdown(std::shared_ptr<SimulatedAdNetwork*> self) {
    while (*self && (*self)->m_card.visible && (*self)->m_card.secondsLeft > 0.0) {
        co_await engine::NextFrame{};
        // The network may have been destroyed or the card closed while the routine was suspended,
        // so both are tested again before the card is touched.
        if (!*self || !(*self)->m_card.visible)
            co_return;
        SimulatedAdCard& card = (*self)->m_card;
        card.secondsLeft -= engine::Time::UnscaledDeltaTime();
        if (card.secondsLeft <= 0.0) {
            card.secondsLeft = 0.0;
            (*self)->FinishCountdown();
            co_return;
        }
    }
}

void SimulatedAdNetwork::FinishCountdown() {
    // The flag limits the reward to one per card, and paying before CloseCard lets the listener
    // hear of the reward before the ad is hidden.
    if (m_card.format == AdFormat::Rewarded && !m_card.rewardEarned) {
        m_card.rewardEarned = true;
        if (m_listener)
            m_listener->OnRewardEarned();
    }
    if (!settings.waitForClose)
        CloseCard();
}

void SimulatedAdNetwork::CloseCard() {
    // A repeated close does nothing, so OnAdHidden is sent once per card.
    if (!m_card.visible)
        return;
    m_card.visible = false;
    if (m_listener)
        m_listener->OnAdHidden(m_card.format);
}

} // namespace OstrelGames::Bundles::Internal
