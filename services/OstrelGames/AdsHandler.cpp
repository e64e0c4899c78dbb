/*
 * Keeps one rewarded and one interstitial ad loaded, shows them on request and records what
 * happens. Requests to load merely mark a slot; Tick is the one place that calls the network's
 * Load, once the slot's timer has run out. The network's answers are posted to the main thread,
 * where the Handle methods update the slots, run the caller's callbacks and ask for the next ad.
 * Slots, timers and callbacks therefore need no lock, provided the other methods are called from
 * the main thread too.
 */
#include "services/OstrelGames/AdsHandler.h"

#include "engine/time/Time.h"
#include "save/LocalSave.h"
#include "save/StoredValue.h"
#include "services/MainThread.h"
#include "services/OstrelGames/AdManager.h"
#include "services/OstrelGames/OstrelCoDelegator.h"
#include "services/OstrelGames/OstrelLog.h"
#include "services/SDKBundle.h"

#include <algorithm>
#include <cmath>

namespace OstrelGames::Bundles::Internal {

namespace {

constexpr const char* TAG = "AdsHandler";

bool IsMilestone(int count) {
    // Exact matches, so a count that rises by one reports each milestone once, and nothing after
    // 20.
    return count == 1 || count == 5 || count == 10 || count == 15 || count == 20;
}

// The handler that is live when posted work runs; none once the ads layer is gone.
AdsHandler* LiveHandler() {
    return AdManager::HasInstance() ? &AdManager::Instance().Handler() : nullptr;
}

} // namespace

ServiceEvent<>& AdsHandler::OnInterCloseEvent() {
    // One event for the whole process, created on first use, so listeners can subscribe before a
    // handler exists.
    static ServiceEvent<> event;
    return event;
}

void AdsHandler::Init(IAdNetwork* network) {
    if (m_network || !network)
        return;
    m_network = network;
    // This flag holds back interstitials only; rewarded ads still show.
    m_removeAds = LocalSave::GetInt(REMOVE_NO_KEY, -1) == 1;
    // A missing key reads as 1, and 0 is written straight away, so just one launch gets the
    // first-open interval.
    const bool firstOpen = LocalSave::GetInt(AD_IS_FIRST_OPEN, 1) == 1;
    LocalSave::SetInt(AD_IS_FIRST_OPEN, 0);
    m_holdOff = 0.0;
    if (SDKBundle::IsEnableOpenIntervalTime())
        m_holdOff =
            firstOpen ? SDKBundle::GetFirstOpenInterIntervalTime() : SDKBundle::GetOpenInterIntervalTime();
    m_sinceStart = 0.0;
    // The pump has to exist before Initialize, because the network may post its first answer at
    // once.
    MainThread::EnsurePump();
    m_network->SetPauseAppWhileShowing(true);
    m_network->Initialize(SDKBundle::GetAppID(), this);
}

void AdsHandler::Tick(double unscaledSeconds) {
    if (!m_network)
        return;
    m_sinceStart += unscaledSeconds;
    m_sinceLastInter += unscaledSeconds;
    for (AdFormat format : {AdFormat::Rewarded, AdFormat::Interstitial}) {
        LoadSlot& slot = m_slots[Index(format)];
        slot.retryTimer = std::max(0.0, slot.retryTimer - unscaledSeconds);
        if (!m_sdkReady || !slot.wanted || slot.loading || slot.retryTimer > 0.0)
            continue;
        slot.wanted = false;
        slot.loading = true;
        // Spacing is charged when the request leaves, so even an immediate failure with no
        // back-off cannot cause a request every frame.
        slot.retryTimer += REQUEST_SPACING;
        if (format == AdFormat::Rewarded) {
            Record("ad_Total_Reward_Request");
            m_network->Load(format, SDKBundle::GetRewardUnitID());
        } else {
            m_network->Load(format, SDKBundle::GetInterUnitID());
        }
    }
}

void AdsHandler::RequestLoad(AdFormat format) {
    LoadSlot& slot = m_slots[Index(format)];
    // Repeated calls collapse into one request, and a slot that is loaded or loading is left
    // alone.
    if (!slot.loaded && !slot.loading)
        slot.wanted = true;
}

bool AdsHandler::IsInterstitialTimeReady() const {
    // Two waits apply: one from the start of the session, one from the last interstitial or
    // finished reward.
    return m_sinceStart >= m_holdOff && m_sinceLastInter >= SDKBundle::GetInterIntervalTime() && !m_removeAds;
}

void AdsHandler::ShowRewardAD(const std::string& adName, std::function<void()> done,
                              std::function<void()> failed) {
    RecordThrottled("ad_" + adName + "_Reward_BtnClick");
    // Without a ready ad neither callback is called; failed is kept for an ad that was chosen but
    // could not be displayed.
    if (!m_network || !IsRewardADReady()) {
        RecordThrottled("ad_" + adName + "_Reward_Not_Load");
        RecordThrottled("ad_Total_Reward_Not_Load");
        return;
    }
    m_rewardName = adName;
    // A second copy, because m_rewardName is cleared when the reward is earned while later events
    // still need the name.
    m_shownRewardName = adName;
    m_rewardDone = std::move(done);
    m_rewardFailed = std::move(failed);
    Record("ad_" + adName + "_Reward_Showed");
    SDKBundle::TrackCustomEvent("ad_aa_Reward_Showed", {"ad_" + adName + "_Reward_Showed"});
    // If this stayed true, the RequestLoad after the ad closes would do nothing and no new ad
    // would be fetched.
    m_slots[0].loaded = false;
    m_network->Show(AdFormat::Rewarded, SDKBundle::GetRewardUnitID(), adName);
}

void AdsHandler::ShowInterstitialAD() {
    // Checked before readiness, so a call inside the waiting time isn't recorded as a missing ad.
    if (!m_network || !IsInterstitialTimeReady())
        return;
    if (!IsInterstitialADReady()) {
        RecordThrottled("ad_Total_Interstitial_Not_Load");
        return;
    }
    m_slots[1].loaded = false;
    const int count = StoredValue::ReadInt(PLAYER_INTERSTITIAL_AD_COUNT, 0, 0, StoredValue::MAX_COUNT) + 1;
    LocalSave::SetInt(PLAYER_INTERSTITIAL_AD_COUNT, count);
    CountMilestone("Interstitial", count);
    ResetInterTimer();
    m_network->Show(AdFormat::Interstitial, SDKBundle::GetInterUnitID(), "");
}

// --- network callbacks, posted to the main thread ---

void AdsHandler::OnSdkInitialized() {
    // The task looks the handler up when it runs and captures no this, since the handler may be
    // destroyed in between.
    MainThread::Post([] {
        if (AdsHandler* h = LiveHandler()) {
            h->m_sdkReady = true;
            OstrelLog::Log(TAG, "Ad network initialized");
            h->RequestLoad(AdFormat::Rewarded);
            h->RequestLoad(AdFormat::Interstitial);
        }
    });
}
void AdsHandler::OnAdLoaded(AdFormat format) {
    MainThread::Post([format] {
        if (AdsHandler* h = LiveHandler())
            h->HandleLoaded(format);
    });
}
void AdsHandler::OnAdLoadFailed(AdFormat format, std::string error) {
    MainThread::Post([format, error = std::move(error)] {
        if (AdsHandler* h = LiveHandler())
            h->HandleLoadFailed(format, error);
    });
}
void AdsHandler::OnAdDisplayed(AdFormat) {}
void AdsHandler::OnAdDisplayFailed(AdFormat format, std::string error) {
    MainThread::Post([format, error = std::move(error)] {
        if (AdsHandler* h = LiveHandler())
            h->HandleDisplayFailed(format, error);
    });
}
void AdsHandler::OnRewardEarned() {
    MainThread::Post([] {
        if (AdsHandler* h = LiveHandler())
            h->HandleRewardEarned();
    });
}
void AdsHandler::OnAdHidden(AdFormat format) {
    MainThread::Post([format] {
        if (AdsHandler* h = LiveHandler())
            h->HandleHidden(format);
    });
}

// --- main thread ---

void AdsHandler::HandleLoaded(AdFormat format) {
    LoadSlot& slot = m_slots[Index(format)];
    slot.loading = false;
    slot.loaded = true;
    // A later failure starts a new series, with no back-off the first time.
    slot.failures = 0;
    slot.backoffs.clear();
    if (format == AdFormat::Rewarded)
        Record("ad_Total_Reward_Loaded");
}

// Back-off after the n-th failure in a row: 0, 1, 2, 4, 8 ... seconds (2^(n-2), whole seconds).
void AdsHandler::HandleLoadFailed(AdFormat format, const std::string& error) {
    LoadSlot& slot = m_slots[Index(format)];
    slot.loading = false;
    slot.loaded = false;
    // The first failure is a separate case because the formula would give 2^-1, half a second. On
    // the fourth, failures is still 3, so the result is 2^2 = 4 seconds, limited by MAX_BACKOFF.
    const double backoff =
        slot.failures == 0 ? 0.0 : std::min(MAX_BACKOFF, std::ldexp(1.0, std::min(slot.failures - 1, 30)));
    ++slot.failures;
    // Added to whatever spacing is left: with 2 seconds remaining and a back-off of 4, the retry
    // waits 6.
    slot.retryTimer += backoff;
    slot.backoffs.push_back(backoff);
    slot.wanted = true;
    Record(format == AdFormat::Rewarded ? "ad_Total_Reward_LoadFailed" : "ad_Total_Interstitial_LoadFailed");
    OstrelLog::LogW(TAG, std::string(AdFormatName(format)) + " ad failed to load (" + error +
                             "); retry after " + std::to_string(static_cast<int>(slot.retryTimer)) + " s");
}

void AdsHandler::HandleDisplayFailed(AdFormat format, const std::string& error) {
    OstrelLog::LogW(TAG, std::string(AdFormatName(format)) + " ad failed to show: " + error);
    if (format == AdFormat::Rewarded) {
        Record("ad_" + m_shownRewardName + "_Reward_FailedShow");
        Record("ad_Total_Reward_FailedShow");
        m_rewardDone = nullptr;
        // Moved out and cleared before the call, so a callback that shows another ad doesn't have
        // its new callbacks wiped afterwards.
        auto failed = std::move(m_rewardFailed);
        m_rewardFailed = nullptr;
        if (failed)
            failed();
    }
    RequestLoad(format);
}

void AdsHandler::HandleRewardEarned() {
    const int count = StoredValue::ReadInt(PLAYER_AD_COUNT, 0, 0, StoredValue::MAX_COUNT) + 1;
    LocalSave::SetInt(PLAYER_AD_COUNT, count);
    Record("ad_" + m_shownRewardName + "_Reward_Done");
    Record("ad_Total_Reward_Done");
    CountMilestone("Reward", count);
    m_rewardName.clear();
    // Taking the action out means a repeated reward event for the same ad has nothing left to run.
    // Clearing the failure callback as well ensures that one ad never triggers both.
    auto done = std::move(m_rewardDone);
    m_rewardDone = nullptr;
    m_rewardFailed = nullptr;
    OstrelCoDelegator::Coroutine(RunDoneLater(std::move(done)), "AdsHandler.RewardDone");
}

// The action is taken by value so the suspended routine owns it; a reference would be dangling
// after the wait.
engine::Routine AdsHandler::RunDoneLater(std::function<void()> done) {
    co_await engine::WaitRealSeconds{REWARD_DONE_DELAY};
    if (done)
        done();
    // Restarting the interval here keeps an interstitial from following directly on a rewarded ad.
    if (AdsHandler* h = LiveHandler())
        h->ResetInterTimer();
}

void AdsHandler::HandleHidden(AdFormat format) {
    // Closing a rewarded ad pays nothing; HandleRewardEarned alone does that.
    if (format == AdFormat::Interstitial)
        OnInterCloseEvent().Raise();
    RequestLoad(format);
}

void AdsHandler::Record(const std::string& name) {
    SDKBundle::TrackCustomEvent(TOTAL_EVENT, {name});
}

void AdsHandler::RecordThrottled(const std::string& name) {
    const double now = engine::Time::UnscaledTime();
    auto it = m_lastRecorded.find(name);
    // Suppressed calls leave the stored time unchanged, so steady tapping still records once per
    // window instead of being silenced for good. Each name has its own window.
    if (it != m_lastRecorded.end() && now - it->second < EVENT_THROTTLE_SECONDS)
        return;
    m_lastRecorded[name] = now;
    Record(name);
}

void AdsHandler::CountMilestone(const char* kind, int count) {
    if (!IsMilestone(count))
        return;
    // The fifth reward gives "ad_Reward_Count_5".
    SDKBundle::TrackEvent("ad_" + std::string(kind) + "_Count_" + std::to_string(count));
}

} // namespace OstrelGames::Bundles::Internal
