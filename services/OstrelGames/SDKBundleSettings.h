#pragma once
// The services layer's packaged settings: service keys, the interstitial hold-off and spacing, and
// the ad unit ids per platform. The values come with the build (assets/SDKBundle/Settings.json).

#include <optional>
#include <string>
#include <string_view>

namespace OstrelGames::Bundles::Internal {

struct SDKBundleSettings {
    static constexpr const char* ASSET_PATH = "SDKBundle/Settings.json";

    bool enableFPS = false;
    std::string androidGameKey;
    std::string androidSecretKey;
    std::string iosGameKey;
    std::string iosSecretKey;
    std::string socialAppId;
    std::string socialClientToken;
    bool enableOpenIntervalTime = false;
    float firstOpenInterstitialIntervalTime = 0.0f;
    float OpenInterstitialIntervalTime = 0.0f;
    float interstitialIntervalTime = 0.0f;
    bool disableVideo = false;
    std::string androidAppId;
    std::string androidRewardUnitId;
    std::string androidInterUnitId;
    std::string androidBannerUnitId;
    std::string iosAppId;
    std::string iosRewardUnitId;
    std::string iosInterUnitId;
    std::string iosBannerUnitId;
    std::string EditorIdfa;

    // Parses the record's JSON text. A field that is absent keeps its default; a field of the
    // wrong type keeps its default with a logged error. Text that is not a JSON object: nothing.
    static std::optional<SDKBundleSettings> Parse(std::string_view text, std::string_view origin);
    // The packaged record; nothing when the asset is missing or unreadable.
    static std::optional<SDKBundleSettings> Load();
};

} // namespace OstrelGames::Bundles::Internal
