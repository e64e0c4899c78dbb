#pragma once
// The game's one entry point for ads. A rewarded placement is asked for with its AdType and the
// action that grants the reward; the action runs once the ad was watched to the end (a tenth of a
// second after, from a routine of the frame loop), or at once while the player is ad-free.
// Interstitials are asked for between steps and never while the player is ad-free.

#include "core/Singleton.h"
#include "services/AdType.h"

#include <cstdint>
#include <functional>
#include <string>

class MyAdManager : public Singleton<MyAdManager> {
public:
    static constexpr const char* COUNT_RESET_TIP = "Please wait AD count reset!";
    static constexpr const char* NOT_READY_TIP = "Not AD Ready,Please Wait!";

    // Subscribes to the ads layer's interstitial-closed event.
    void Init();
    void Clear();
    ~MyAdManager() override { Clear(); }

    void ShowRewardAD(AdType adType, std::function<void()> done);
    void ShowInterstitialAD(std::function<void()> done = {});
    void OnInterClose();
    bool IsRewardADReady() const;
    bool IsInterADReady() const;
    bool IsInterADTimeReady() const;

    // Where the short messages go. The message window installs itself here; until then they are
    // written to the log.
    using TipPresenter = std::function<void(const std::string& text)>;
    void SetTipPresenter(TipPresenter presenter) { m_tipPresenter = std::move(presenter); }

    std::function<void()> interADDoneCallback;

private:
    friend class Singleton<MyAdManager>;
    MyAdManager() = default;
    void ShowTip(const std::string& text) const;

    TipPresenter m_tipPresenter;
    uint64_t m_interCloseToken = 0;
};
