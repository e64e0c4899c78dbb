/*
 * Turns named events into colon-separated ids for the analytics service and keeps a separate
 * stream of events for the social SDK. All state sits in one static record reached through S(),
 * which has no lock, so calls must not overlap between threads. Either back end is created on
 * first use unless one was installed before. Social events sent too early are stored and replayed
 * from OnSocialInit once the SDK reports success.
 */
#include "services/OstrelGames/AnalyticsManager.h"

#include "engine/time/Time.h"
#include "services/OstrelGames/OstrelLog.h"

namespace OstrelGames::Bundles::Internal::Analytics {

namespace {

struct StoredSocialEvent {
    std::string name;
    EventProperties properties;
};

struct State {
    std::unique_ptr<IAnalyticsService> service;
    std::unique_ptr<ISocialSdk> social;
    bool socialInitRequested = false;
    std::vector<std::string> storedNames;
    std::vector<StoredSocialEvent> storedWithProperties;
};

// Built on the first call, so it can be used even while other static objects are still being
// constructed.
State& S() {
    static State state;
    return state;
}

void Send(std::string_view id) {
    IAnalyticsService& service = AnalyticsManager::Service();
    service.SendCustomEvent(id);
    OstrelLog::Log(AnalyticsManager::LOG_TAG,
                   "Sending event " + std::string(id) + std::string(service.Name()));
}

} // namespace

void AnalyticsManager::Reset() {
    S() = State{};
}

// The old service is destroyed, so references taken from Service() end here. The new one is not
// initialised until StartService is called.
void AnalyticsManager::SetService(std::unique_ptr<IAnalyticsService> service) {
    S().service = std::move(service);
}

IAnalyticsService& AnalyticsManager::Service() {
    if (!S().service)
        S().service = std::make_unique<JsonlAnalyticsService>();
    return *S().service;
}

void AnalyticsManager::SetSocialSdk(std::unique_ptr<ISocialSdk> sdk) {
    S().social = std::move(sdk);
    // The flag spoke for the old SDK; left set, it would make StartSocial return early and the new
    // one would never be initialised.
    S().socialInitRequested = false;
}

ISocialSdk& AnalyticsManager::SocialSdk() {
    if (!S().social)
        S().social = std::make_unique<SimulatedSocialSdk>();
    return *S().social;
}

void AnalyticsManager::Initialize() {
    StartSocial();
    OstrelLog::Log(LOG_TAG, "Initializing AnalyticsManager");
}

void AnalyticsManager::StartService(const SDKBundleSettings* settings) {
    Service().Initialize(settings);
    OstrelLog::Log(LOG_TAG, "Analytics service initialized" + std::string(Service().Name()));
}

std::string AnalyticsManager::EventId(std::string_view eventName, EventValues values) {
    std::string id(eventName);
    for (const MsgValue& value : values) {
        id += ':';
        id += EventValueText(value);
    }
    return id;
}

void AnalyticsManager::TrackCustomEvent(std::string_view eventName, EventValues values) {
    Send(EventId(eventName, values));
}

// "Shop" with {item: 3, ok: true} sends "Shop:item:3", "Shop:ok:True" and then "Shop". An empty
// map sends just the bare name.
void AnalyticsManager::TrackCustomEvent(std::string_view eventName, const EventProperties& eventProperties) {
    for (const auto& [key, value] : eventProperties) {
        std::string id(eventName);
        id += ':';
        id += key;
        id += ':';
        id += EventValueText(value);
        Send(id);
    }
    Send(eventName);
}

void AnalyticsManager::StartSocial() {
    ISocialSdk& sdk = SocialSdk();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    // A second start while the first is still on its way would initialise twice.
    if (S().socialInitRequested)
        return;
    // Set before Init, because an SDK that calls back at once clears it inside that call; set
    // afterwards, it would stay true.
    S().socialInitRequested = true;
    sdk.Init(&AnalyticsManager::OnSocialInit);
}

void AnalyticsManager::OnSocialInit(bool ok) {
    // Cleared on failure too, so a later StartSocial can try again. The stored events stay put
    // until a start succeeds.
    S().socialInitRequested = false;
    if (!ok) {
        OstrelLog::LogE(LOG_TAG, "Failed to Initialize the social SDK");
        return;
    }
    ISocialSdk& sdk = SocialSdk();
    sdk.ActivateApp();
    // Order is kept within each list but not between them: an event with properties stored before
    // a plain one is still sent after it.
    for (const std::string& name : S().storedNames)
        sdk.LogAppEvent(name, nullptr);
    for (const StoredSocialEvent& event : S().storedWithProperties)
        sdk.LogAppEvent(event.name, &event.properties);
    S().storedNames.clear();
    S().storedWithProperties.clear();
}

void AnalyticsManager::TrackSocialEvent(std::string_view eventName, const EventProperties* properties) {
    ISocialSdk& sdk = SocialSdk();
    if (sdk.IsInitialized()) {
        sdk.LogAppEvent(eventName, properties);
        return;
    }
    // The properties are copied, since the caller's pointer need not outlive this call.
    if (properties)
        S().storedWithProperties.push_back({std::string(eventName), *properties});
    else
        S().storedNames.emplace_back(eventName);
}

size_t AnalyticsManager::PendingSocialEventCount() {
    return S().storedNames.size() + S().storedWithProperties.size();
}

void AnalyticsManager::OnSocialScreenShown(bool shown) {
    engine::Time::SetTimeScale(shown ? 0.0f : 1.0f);
}

} // namespace OstrelGames::Bundles::Internal::Analytics
