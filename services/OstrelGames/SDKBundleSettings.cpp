/*
 * Turns the packaged JSON text into a settings record. Load fetches the text and passes it to
 * Parse together with the asset's full path, which serves as the prefix of the error lines. Parse
 * starts from a default record and reads each field on its own, so one bad field does not cost the
 * others. Only missing text or a root that is not an object yields no record.
 */
#include "services/OstrelGames/SDKBundleSettings.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace OstrelGames::Bundles::Internal {

namespace {

using nlohmann::json;

// Copies one field if it is present and has the type of T. The check comes before get, which would
// throw on a mismatch. A number 30 for a float field becomes 30.0f, while the quoted "30" is
// logged and the default stays. Types other than bool and float are checked as strings, so a field
// of a new type needs its own branch.
template <class T> void Read(const json& object, const char* name, T& field, std::string_view origin) {
    auto it = object.find(name);
    if (it == object.end())
        return;
    bool ok = false;
    if constexpr (std::is_same_v<T, bool>)
        ok = it->is_boolean();
    else if constexpr (std::is_same_v<T, float>)
        ok = it->is_number();
    else
        ok = it->is_string();
    if (!ok) {
        engine::Log::Error(std::string(origin) + ": field " + name + " has the wrong type; default kept");
        return;
    }
    field = it->get<T>();
}

} // namespace

std::optional<SDKBundleSettings> SDKBundleSettings::Parse(std::string_view text, std::string_view origin) {
    // The last argument turns exceptions off; broken text comes back as a discarded value, tested
    // next.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Error(std::string(origin) + ": not a JSON object");
        return std::nullopt;
    }
    SDKBundleSettings s;
    Read(root, "enableFPS", s.enableFPS, origin);
    Read(root, "androidGameKey", s.androidGameKey, origin);
    Read(root, "androidSecretKey", s.androidSecretKey, origin);
    Read(root, "iosGameKey", s.iosGameKey, origin);
    Read(root, "iosSecretKey", s.iosSecretKey, origin);
    Read(root, "socialAppId", s.socialAppId, origin);
    Read(root, "socialClientToken", s.socialClientToken, origin);
    Read(root, "enableOpenIntervalTime", s.enableOpenIntervalTime, origin);
    Read(root, "firstOpenInterstitialIntervalTime", s.firstOpenInterstitialIntervalTime, origin);
    // Key lookup is case-sensitive, so the capital O has to match the JSON.
    Read(root, "OpenInterstitialIntervalTime", s.OpenInterstitialIntervalTime, origin);
    Read(root, "interstitialIntervalTime", s.interstitialIntervalTime, origin);
    Read(root, "disableVideo", s.disableVideo, origin);
    Read(root, "androidAppId", s.androidAppId, origin);
    Read(root, "androidRewardUnitId", s.androidRewardUnitId, origin);
    Read(root, "androidInterUnitId", s.androidInterUnitId, origin);
    Read(root, "androidBannerUnitId", s.androidBannerUnitId, origin);
    Read(root, "iosAppId", s.iosAppId, origin);
    Read(root, "iosRewardUnitId", s.iosRewardUnitId, origin);
    Read(root, "iosInterUnitId", s.iosInterUnitId, origin);
    Read(root, "iosBannerUnitId", s.iosBannerUnitId, origin);
    Read(root, "EditorIdfa", s.EditorIdfa, origin);
    return s;
}

std::optional<SDKBundleSettings> SDKBundleSettings::Load() {
    auto text = engine::AssetStore::ReadText(ASSET_PATH);
    if (!text)
        return std::nullopt;
    return Parse(*text, engine::AssetStore::FullPath(ASSET_PATH).string());
}

} // namespace OstrelGames::Bundles::Internal
