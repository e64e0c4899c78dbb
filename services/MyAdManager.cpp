/*
 * Stands between the game and the ads layer. A rewarded ad first passes the day's cap, then is
 * either granted at once to players without ads or shown, and both ways run the same reward
 * function. An interstitial's callback waits in interADDoneCallback until the close event, which
 * reaches it only between Init and Clear.
 */
#include "services/MyAdManager.h"

#include "engine/core/Log.h"
#include "services/NoAdsMgr.h"
#include "services/OstrelGames/AdManager.h"

using OstrelGames::AdManager;
using OstrelGames::Bundles::Internal::AdsHandler;

void MyAdManager::Init() {
    // A second Init keeps the first subscription, so one close is not handled twice.
    if (m_interCloseToken != 0)
        return;
    m_interCloseToken = AdsHandler::OnInterCloseEvent().Subscribe([this] { OnInterClose(); });
}

void MyAdManager::Clear() {
    if (m_interCloseToken != 0)
        AdsHandler::OnInterCloseEvent().Unsubscribe(m_interCloseToken);
    m_interCloseToken = 0;
}

void MyAdManager::ShowRewardAD(AdType adType, std::function<void()> done) {
    NoAdsMgr& noAds = NoAdsMgr::Instance();
    if (noAds.IsMaxRewardPlusCount(adType)) {
        ShowTip(COUNT_RESET_TIP);
        return;
    }
    // The reward counts towards the day's cap however it was earned.
    auto reward = [adType, done = std::move(done)] {
        NoAdsMgr::Instance().AddRewardPlusCount(adType, 1);
        if (done)
            done();
    };
    if (noAds.IsRemoveADPlus() || noAds.IsRemoveADLimitDay()) {
        reward();
        return;
    }
    // The tip does not end the call; the request still goes to AdManager.
    if (!IsRewardADReady())
        ShowTip(NOT_READY_TIP);
    AdManager::Instance().ShowRewardAD(EnumName(adType), std::move(reward), {});
}

void MyAdManager::ShowInterstitialAD(std::function<void()> done) {
    const NoAdsMgr& noAds = NoAdsMgr::Instance();
    if (noAds.IsRemoveADPlus() || noAds.IsRemoveADLimitDay())
        return;
    // Stored before the ad is shown, so it is in place when the close event comes.
    interADDoneCallback = std::move(done);
    AdManager::Instance().ShowInterstitialAD();
}

void MyAdManager::OnInterClose() {
    // Taken out before it runs, so a callback that shows another interstitial can store its own
    // without losing it here.
    auto done = std::move(interADDoneCallback);
    interADDoneCallback = nullptr;
    if (done)
        done();
}

bool MyAdManager::IsRewardADReady() const {
    return AdManager::HasInstance() && AdManager::Instance().IsRewardADReady();
}

bool MyAdManager::IsInterADReady() const {
    return AdManager::HasInstance() && AdManager::Instance().IsInterstitialADReady();
}

bool MyAdManager::IsInterADTimeReady() const {
    return AdManager::HasInstance() && AdManager::Instance().IsInterstitialADReady();
}

void MyAdManager::ShowTip(const std::string& text) const {
    if (m_tipPresenter)
        m_tipPresenter(text);
    else
        engine::Log::Info("MsgTip: " + text);
}
