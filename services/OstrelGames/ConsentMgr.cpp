/*
 * Connects consent gathering to the start of the ads layer. Init starts ads at once when the
 * stored status allows it, then Gather refreshes that status through callbacks that end in Finish.
 * Finish logs the outcome and calls StartAds, which does nothing if the present ads layer is
 * already running.
 */
#include "services/OstrelGames/ConsentMgr.h"

#include "services/OstrelGames/AdManager.h"
#include "services/OstrelGames/OstrelLog.h"
#include "services/ServiceClock.h"

namespace OstrelGames::Bundles::Internal::GDPR {

// Creates the default service on first use, which is why m_service is mutable.
IConsentService& ConsentMgr::Service() const {
    if (!m_service)
        m_service = std::make_unique<SimulatedConsentService>();
    return *m_service;
}

bool ConsentMgr::CanRequestAds() const {
    const ConsentStatus status = Service().Status();
    return status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired;
}

void ConsentMgr::Init() {
    // Set before either path below can start ads.
    OstrelGames::AdManager::Instance().Network().SetPauseAppWhileShowing(true);
    if (CanRequestAds())
        StartAds();
    Gather();
}

void ConsentMgr::Gather() {
    if (ServiceClock::TodayUnixSeconds() < GATE_DATE_UNIX) {
        StartAds();
        return;
    }
    // The callbacks hold a bare this, so the manager must outlive a request still in flight.
    Service().RequestInfoUpdate([this](std::optional<std::string> error) {
        if (error) {
            Finish(error);
            return;
        }
        const ConsentStatus status = Service().Status();
        if (status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired) {
            Finish(std::nullopt);
            return;
        }
        Service().LoadAndShowFormIfRequired(
            [this](std::optional<std::string> formError) { Finish(formError); });
    });
}

void ConsentMgr::Finish(const std::optional<std::string>& error) {
    if (error)
        OstrelLog::LogE(TAG, "Failed to gather consent with error: " + *error);
    OstrelLog::Log(TAG, std::string("Consent status: ") + ConsentStatusName(Service().Status()));
    StartAds();
}

void ConsentMgr::StartAds() {
    // Once per ads layer: a process that builds a new scene (a test's next game) has a new layer to start.
    if (_isInitialized && OstrelGames::AdManager::HasInstance() &&
        OstrelGames::AdManager::Instance().IsInitialized())
        return;
    // The test above asks whether the optional holds a value, not whether that value is true.
    _isInitialized = true;
    OstrelGames::AdManager::Instance().Init();
    OstrelLog::Log(TAG, "Initializing Ads");
}

} // namespace OstrelGames::Bundles::Internal::GDPR
