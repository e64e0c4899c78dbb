#pragma once
// The ads layer's engine room: keeps one rewarded and one interstitial ad loaded (retrying with a
// growing back-off), runs the rewarded and interstitial flows, spaces interstitials, counts the ads
// seen and records the ad events. Network callbacks arrive on any thread and are handled on the
// main thread.

#include "engine/routine/Routine.h"
#include "services/OstrelGames/AdNetwork.h"
#include "services/ServiceEvent.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace OstrelGames::Bundles::Internal {

class AdsHandler final : public IAdNetworkListener {
public:
    static constexpr const char* PLAYER_AD_COUNT = "PLAYER_AD_COUNT";
    static constexpr const char* PLAYER_INTERSTITIAL_AD_COUNT = "PLAYER_INTERSTITIAL_AD_COUNT";
    static constexpr const char* AD_IS_FIRST_OPEN = "AD_IS_FIRST_OPEN";
    static constexpr const char* REMOVE_NO_KEY = "REMOVE_NO_KEY";
    static constexpr const char* TOTAL_EVENT = "ad_aa_Total_Event";
    static constexpr double EVENT_THROTTLE_SECONDS = 5.0;
    static constexpr double REWARD_DONE_DELAY = 0.1;
    // Each request holds the next one back by this long.
    static constexpr double REQUEST_SPACING = 1.0;
    // The back-off stops doubling here, so an ad comes back within a minute of the network's return.
    static constexpr double MAX_BACKOFF = 64.0;

    // Raised on the main thread when an interstitial has closed.
    static ServiceEvent<>& OnInterCloseEvent();

    // Starts the network; ads begin to load once it is up. Reads the launch flag and the hold-off.
    void Init(IAdNetwork* network);
    bool IsInitialized() const { return m_network != nullptr; }
    // Once per frame with the real frame time: timers, and the loads whose wait is over.
    void Tick(double unscaledSeconds);

    void ShowRewardAD(const std::string& adName, std::function<void()> done, std::function<void()> failed);
    void ShowInterstitialAD();
    bool IsRewardADReady() const { return m_slots[0].loaded; }
    bool IsInterstitialADReady() const { return m_slots[1].loaded; }
    // Hold-off over, spacing since the last full-screen ad over, and not removed.
    bool IsInterstitialTimeReady() const;
    bool IsRemoveAds() const { return m_removeAds; }
    double HoldOffSeconds() const { return m_holdOff; }
    double SecondsSinceLastInterstitial() const { return m_sinceLastInter; }
    // A rewarded ad counts as an interstitial for spacing.
    void ResetInterTimer() { m_sinceLastInter = 0.0; }

    // The back-offs added after each failed load of the format, in order (reset by a success).
    const std::vector<double>& Backoffs(AdFormat format) const { return m_slots[Index(format)].backoffs; }
    double RetryTimer(AdFormat format) const { return m_slots[Index(format)].retryTimer; }

    // IAdNetworkListener: safe from any thread.
    void OnSdkInitialized() override;
    void OnAdLoaded(AdFormat format) override;
    void OnAdLoadFailed(AdFormat format, std::string error) override;
    void OnAdDisplayed(AdFormat format) override;
    void OnAdDisplayFailed(AdFormat format, std::string error) override;
    void OnRewardEarned() override;
    void OnAdHidden(AdFormat format) override;

private:
    struct LoadSlot {
        bool wanted = false;
        bool loading = false;
        bool loaded = false;
        int failures = 0;
        double retryTimer = 0.0;
        std::vector<double> backoffs;
    };
    static int Index(AdFormat format) { return format == AdFormat::Rewarded ? 0 : 1; }
    void RequestLoad(AdFormat format);
    void HandleLoaded(AdFormat format);
    void HandleLoadFailed(AdFormat format, const std::string& error);
    void HandleDisplayFailed(AdFormat format, const std::string& error);
    void HandleRewardEarned();
    void HandleHidden(AdFormat format);
    void Record(const std::string& name);
    void RecordThrottled(const std::string& name);
    void CountMilestone(const char* kind, int count);
    static engine::Routine RunDoneLater(std::function<void()> done);

    IAdNetwork* m_network = nullptr;
    bool m_sdkReady = false;
    LoadSlot m_slots[2];
    std::string m_rewardName;
    std::string m_shownRewardName; // the placement of the ad on screen, for its failure events
    std::function<void()> m_rewardDone;
    std::function<void()> m_rewardFailed;
    bool m_removeAds = false;
    double m_holdOff = 0.0;
    double m_sinceStart = 0.0;
    double m_sinceLastInter = 1e12; // no full-screen ad yet
    std::map<std::string, double> m_lastRecorded;
};

} // namespace OstrelGames::Bundles::Internal
