#pragma once
// Turns the layer's named events into custom events of the analytics service, and keeps the
// social-network adapter: events for the social SDK wait in memory until it is up.
//   with values:  one event "name:v1:v2"
//   with a map:   one event "name:key:value" per entry in order, then one event "name"

#include "services/OstrelGames/AnalyticsService.h"
#include "services/OstrelGames/EventTypes.h"
#include "services/OstrelGames/SocialSdk.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OstrelGames::Bundles::Internal::Analytics {

class AnalyticsManager {
public:
    static constexpr const char* LOG_TAG = "OstrelGamesAnalytics";

    // Starts the social adapter.
    static void Initialize();
    // Initialises the analytics service (after consent has been asked for).
    static void StartService(const SDKBundleSettings* settings);

    static void TrackCustomEvent(std::string_view eventName, EventValues values);
    static void TrackCustomEvent(std::string_view eventName, const EventProperties& eventProperties);
    static std::string EventId(std::string_view eventName, EventValues values);

    // Social adapter: starts the SDK, or marks the app activated when it is already up.
    static void StartSocial();
    static void TrackSocialEvent(std::string_view eventName, const EventProperties* properties = nullptr);
    // While the social SDK's own screen covers the game, game time stands still.
    static void OnSocialScreenShown(bool shown);
    static size_t PendingSocialEventCount();
    // No service, no social SDK and nothing stored, as before Initialize (a test process between tests).
    static void Reset();

    // The services behind the layer. Replacing one (tests, another platform) drops the old one.
    static void SetService(std::unique_ptr<IAnalyticsService> service);
    static IAnalyticsService& Service();
    static void SetSocialSdk(std::unique_ptr<ISocialSdk> sdk);
    static ISocialSdk& SocialSdk();

private:
    static void OnSocialInit(bool ok);
};

} // namespace OstrelGames::Bundles::Internal::Analytics
