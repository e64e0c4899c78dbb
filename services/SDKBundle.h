#pragma once
// The services layer's static facade: custom events for analytics, app events for the social
// network, and the packaged settings the ads layer reads.

#include "services/OstrelGames/EventTypes.h"
#include "services/OstrelGames/SDKBundleSettings.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

class SDKBundle {
public:
    static constexpr const char* Version = "1.3.4";
    static constexpr int maxEventCount = 4;

    using Settings = OstrelGames::Bundles::Internal::SDKBundleSettings;
    using EventValues = OstrelGames::Bundles::Internal::EventValues;
    using EventProperties = OstrelGames::Bundles::Internal::EventProperties;

    // More than maxEventCount values is logged as an error; the event is sent unchanged.
    static void TrackCustomEvent(std::string_view eventName, EventValues values);
    static void TrackCustomEvent(std::string_view eventName, std::initializer_list<MsgValue> values) {
        TrackCustomEvent(eventName, EventValues(values.begin(), values.size()));
    }
    static void TrackCustomEvent(std::string_view eventName, const EventProperties& eventProperties);
    // To the social network (queued until its SDK is up) and to the second analytics SDK, which
    // takes nothing on this platform.
    static void TrackEvent(std::string_view eventName, const EventProperties* properties = nullptr);

    // The packaged settings, loaded on first use; null when the record is missing.
    static const Settings* GetSettings();
    // Replaces the record (tests; a build with other values). Nothing: back to the packaged one.
    static void SetSettings(std::optional<Settings> settings);

    static bool IsEnableOpenIntervalTime();
    static float GetFirstOpenInterIntervalTime();
    static float GetOpenInterIntervalTime();
    static float GetInterIntervalTime();
    static bool IsDisableVideo();
    // The ids of the platform the game runs on (Android ids on every desktop).
    static std::string GetAppID();
    static std::string GetRewardUnitID();
    static std::string GetInterUnitID();
    static std::string GetBannerUnitID();
};
