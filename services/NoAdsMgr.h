#pragma once
// The ad-free entitlements the purchases grant (permanent, and for a number of days), and the daily
// caps on rewarded placements. While either entitlement holds, rewarded placements pay at once and
// interstitials are never asked for.

#include "core/MsgValue.h"
#include "core/Singleton.h"
#include "core/Subscriptions.h"
#include "services/AdType.h"

#include <cstdint>
#include <functional>
#include <map>

class NoAdsMgr : public Singleton<NoAdsMgr> {
public:
    static constexpr const char* REMOVE_AD_PLUS_KEY = "REMOVE_AD_PLUS_KEY";
    static constexpr const char* LAST_REMOVE_AD_TIME_KEY = "LAST_REMOVE_AD_TIME_KEY";
    static constexpr const char* REMOVE_AD_TIME_KEY = "REMOVE_AD_TIME_KEY";
    static constexpr const char* REMOVE_AD_LIMIT_DAY_KEY = "REMOVE_AD_LIMIT_DAY_KEY";
    static constexpr const char* REWARD_PLUS_KEY = "Reward_Plus_";
    static constexpr int DAILY_CAP = 15;

    void Init();
    void Clear();

    bool IsRemoveAllAD() const { return IsRemoveADPlus() || IsRemoveADLimitDay(); }
    void RemoveADPlus();
    void RemoveADLimit(int removeDay);
    void SetLimit(int removeDay);
    // Seconds until the time-limited entitlement ends; negative once it has.
    int64_t GetLimitTime() const;
    void CheckLimitTime();

    int GetRewardPlusCount(AdType adType) const;
    int GetMaxLimitCount(AdType adType) const;
    bool IsMaxRewardPlusCount(AdType adType) const;
    void AddRewardPlusCount(AdType adType, int addCount);
    void ResetRewardPlusCount();
    // Offers the ad-free products, unless the player already has one.
    void ShowPush();

    bool IsRemoveADPlus() const { return m_isRemoveADPlus; }
    void SetIsRemoveADPlus(bool value);
    bool IsRemoveADLimitDay() const { return m_isRemoveADLimitDay; }
    void SetIsRemoveADLimitDay(bool value);
    int64_t LastRemoveADTime() const { return m_lastRemoveADTime; }
    void SetLastRemoveADTime(int64_t value);
    int64_t RemoveADTime() const { return m_removeADTime; }
    void SetRemoveADTime(int64_t value);

    std::map<AdType, int> limitRewardADDic;

private:
    friend class Singleton<NoAdsMgr>;
    NoAdsMgr() = default;

    void OnRefreshSecondTime(MsgArgs) { CheckLimitTime(); }
    void OnFocusOn(MsgArgs) { CheckLimitTime(); }
    void OnRefreshDaily(MsgArgs) { ResetRewardPlusCount(); }
    static int64_t ReadTime(const char* key);

    bool m_isRemoveADPlus = false;
    bool m_isRemoveADLimitDay = false;
    int64_t m_lastRemoveADTime = 0;
    int64_t m_removeADTime = 0;
    int m_notAdsPushCount = 0;
    Subscriptions m_subscriptions;
};
