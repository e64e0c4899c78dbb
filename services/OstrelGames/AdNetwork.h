#pragma once
// The ad network SDK under the ads layer, as the layer uses it. A real SDK calls its listener from
// threads of its own, so a listener must not touch the game directly (AdsHandler posts every call
// to the main thread).

#include <string>

namespace OstrelGames::Bundles::Internal {

enum class AdFormat { Rewarded, Interstitial };

class IAdNetworkListener {
public:
    virtual ~IAdNetworkListener() = default;
    virtual void OnSdkInitialized() = 0;
    virtual void OnAdLoaded(AdFormat format) = 0;
    virtual void OnAdLoadFailed(AdFormat format, std::string error) = 0;
    virtual void OnAdDisplayed(AdFormat format) = 0;
    virtual void OnAdDisplayFailed(AdFormat format, std::string error) = 0;
    virtual void OnRewardEarned() = 0;
    virtual void OnAdHidden(AdFormat format) = 0;
};

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;
    virtual void Initialize(const std::string& appId, IAdNetworkListener* listener) = 0;
    virtual void Load(AdFormat format, const std::string& unitId) = 0;
    virtual bool IsReady(AdFormat format) const = 0;
    virtual void Show(AdFormat format, const std::string& unitId, const std::string& placement) = 0;
    // iOS: the app is paused while an ad covers it.
    virtual void SetPauseAppWhileShowing(bool pause) { (void)pause; }
};

inline const char* AdFormatName(AdFormat format) {
    return format == AdFormat::Rewarded ? "Reward" : "Interstitial";
}

} // namespace OstrelGames::Bundles::Internal
