/*
 * Passes events on to the analytics manager and answers questions about the settings from one
 * cached record. GetSettings fills the cache on first use, and SetSettings replaces or empties it.
 * The value getters go through OrDefaults, so they give an answer even without a record, whereas
 * GetSettings itself returns null and leaves that case to its caller.
 */
#include "services/SDKBundle.h"

#include "services/OstrelGames/AnalyticsManager.h"
#include "services/OstrelGames/OstrelLog.h"

using OstrelGames::Bundles::Internal::OstrelLog;
using OstrelGames::Bundles::Internal::Analytics::AnalyticsManager;

namespace {

// Loaded with an empty value means that reading was tried and found nothing, which differs from
// not having tried yet.
struct SettingsSlot {
    bool loaded = false;
    std::optional<SDKBundle::Settings> value;
};

// A function-local static is built on first call, so the slot is ready even for a caller that runs
// during static initialization.
SettingsSlot& Slot() {
    static SettingsSlot slot;
    return slot;
}

// Without a record the getters return the struct's own defaults: false, 0 seconds and empty ids.
const SDKBundle::Settings& OrDefaults() {
    static const SDKBundle::Settings defaults;
    const auto* settings = SDKBundle::GetSettings();
    return settings ? *settings : defaults;
}

} // namespace

void SDKBundle::TrackCustomEvent(std::string_view eventName, EventValues values) {
    if (values.size() > static_cast<size_t>(maxEventCount))
        OstrelLog::LogE("Event Error", "More than  " + std::to_string(maxEventCount) +
                                           " events count, please use other methods!");
    AnalyticsManager::TrackCustomEvent(eventName, values);
}

void SDKBundle::TrackCustomEvent(std::string_view eventName, const EventProperties& eventProperties) {
    AnalyticsManager::TrackCustomEvent(eventName, eventProperties);
}

void SDKBundle::TrackEvent(std::string_view eventName, const EventProperties* properties) {
    AnalyticsManager::TrackSocialEvent(eventName, properties);
}

const SDKBundle::Settings* SDKBundle::GetSettings() {
    SettingsSlot& slot = Slot();
    if (!slot.loaded) {
        // Set before the attempt and whatever its result, so a missing record is not read again on
        // every call.
        slot.loaded = true;
        slot.value = Settings::Load();
    }
    // The pointer leads into the slot, so it should not be kept across a SetSettings call, which
    // can replace or remove the record.
    return slot.value ? &*slot.value : nullptr;
}

void SDKBundle::SetSettings(std::optional<Settings> settings) {
    SettingsSlot& slot = Slot();
    // Passing nothing clears the flag, and the next GetSettings reads the packaged record again.
    slot.loaded = settings.has_value();
    slot.value = std::move(settings);
}

bool SDKBundle::IsEnableOpenIntervalTime() {
    return OrDefaults().enableOpenIntervalTime;
}
float SDKBundle::GetFirstOpenInterIntervalTime() {
    return OrDefaults().firstOpenInterstitialIntervalTime;
}
float SDKBundle::GetOpenInterIntervalTime() {
    return OrDefaults().OpenInterstitialIntervalTime;
}
float SDKBundle::GetInterIntervalTime() {
    return OrDefaults().interstitialIntervalTime;
}
bool SDKBundle::IsDisableVideo() {
    return OrDefaults().disableVideo;
}

#if defined(__APPLE__)
// The platform is chosen at compile time; a new id getter needs a definition in both branches.
std::string SDKBundle::GetAppID() {
    return OrDefaults().iosAppId;
}
std::string SDKBundle::GetRewardUnitID() {
    return OrDefaults().iosRewardUnitId;
}
std::string SDKBundle::GetInterUnitID() {
    return OrDefaults().iosInterUnitId;
}
std::string SDKBundle::GetBannerUnitID() {
    return OrDefaults().iosBannerUnitId;
}
#else
std::string SDKBundle::GetAppID() {
    return OrDefaults().androidAppId;
}
std::string SDKBundle::GetRewardUnitID() {
    return OrDefaults().androidRewardUnitId;
}
std::string SDKBundle::GetInterUnitID() {
    return OrDefaults().androidInterUnitId;
}
std::string SDKBundle::GetBannerUnitID() {
    return OrDefaults().androidBannerUnitId;
}
#endif
