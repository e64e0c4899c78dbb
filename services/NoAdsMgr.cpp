/*
 * Holds the ad-free entitlements and the daily reward counts, keeping the entitlements in memory
 * and in LocalSave together while the counts live in LocalSave alone. Grants set the flags and
 * times. CheckLimitTime then compares the end time with the clock, on a grant and on the second
 * and focus messages, and announces a change. Init must run first, since it loads the saved state
 * and fills the caps that the counting methods depend on.
 */
#include "services/NoAdsMgr.h"

#include "core/Send.h"
#include "core/TimeMgr.h"
#include "core/WindowPort.h"
#include "engine/core/Log.h"
#include "engine/time/WallClock.h"
#include "save/LocalSave.h"
#include "save/SaveFormat.h"
#include "save/StoredValue.h"
#include "services/ServiceClock.h"

#include <string>

namespace {

std::string CountKey(AdType adType) {
    // The enum's name is part of the save key, so a changed name would start that placement's
    // count from 0 again.
    return std::string(NoAdsMgr::REWARD_PLUS_KEY) + EnumName(adType);
}

} // namespace

void NoAdsMgr::Init() {
    m_isRemoveADPlus = LocalSave::GetBool(REMOVE_AD_PLUS_KEY, false);
    m_lastRemoveADTime = ReadTime(LAST_REMOVE_AD_TIME_KEY);
    m_removeADTime = ReadTime(REMOVE_AD_TIME_KEY);
    m_isRemoveADLimitDay = LocalSave::GetBool(REMOVE_AD_LIMIT_DAY_KEY, false);
    limitRewardADDic.clear();
    limitRewardADDic[AdType::FreeUpgrade] = DAILY_CAP;
    limitRewardADDic[AdType::Spin] = DAILY_CAP;

    // Must follow the filling of the caps: the reset walks limitRewardADDic and would zero nothing
    // on an empty map.
    if (TimeMgr::Instance().DayInterval > 0)
        ResetRewardPlusCount();

    m_subscriptions.Add<&NoAdsMgr::OnRefreshSecondTime>(SendType::RefreshSecondTime, this);
    m_subscriptions.Add<&NoAdsMgr::OnFocusOn>(SendType::FocusOn, this);
    m_subscriptions.Add<&NoAdsMgr::OnRefreshDaily>(SendType::RefreshDaily, this);
}

void NoAdsMgr::Clear() {
    m_subscriptions.Clear();
}

// A missing or unreadable time becomes 0, which GetLimitTime treats as long past, so damaged data
// cannot grant an ad-free period.
int64_t NoAdsMgr::ReadTime(const char* key) {
    const std::string text = LocalSave::GetString(key, "0");
    int64_t value = 0;
    if (!SaveFormat::TryParseLong(text, value)) {
        engine::Log::Error(std::string("NoAdsMgr: ") + key + " holds \"" + StoredValue::ForLog(text) +
                           "\", not a time; read as 0");
        return 0;
    }
    return StoredValue::Clamp(key, value, int64_t{0}, engine::WallClock::MAX_UNIX_SECONDS);
}

void NoAdsMgr::SetIsRemoveADPlus(bool value) {
    m_isRemoveADPlus = value;
    LocalSave::SetBool(REMOVE_AD_PLUS_KEY, value);
}

void NoAdsMgr::SetIsRemoveADLimitDay(bool value) {
    m_isRemoveADLimitDay = value;
    LocalSave::SetBool(REMOVE_AD_LIMIT_DAY_KEY, value);
}

void NoAdsMgr::SetLastRemoveADTime(int64_t value) {
    m_lastRemoveADTime = value;
    // Times are 64-bit, so they are saved as text and parsed back by ReadTime.
    LocalSave::SetString(LAST_REMOVE_AD_TIME_KEY, SaveFormat::FormatLong(value));
}

void NoAdsMgr::SetRemoveADTime(int64_t value) {
    m_removeADTime = value;
    LocalSave::SetString(REMOVE_AD_TIME_KEY, SaveFormat::FormatLong(value));
}

void NoAdsMgr::RemoveADPlus() {
    SetIsRemoveADPlus(true);
    Send::SendMsg(SendType::RemoveAd);
}

void NoAdsMgr::RemoveADLimit(int removeDay) {
    // Set before SetLimit so that the CheckLimitTime inside it sees no change and a normal grant
    // sends RemoveAd alone. With 0 days the check switches the flag off again and sends its own
    // message first.
    SetIsRemoveADLimitDay(true);
    SetLimit(removeDay);
    Send::SendMsg(SendType::RemoveAd);
}

// A new grant restarts the period from now; what was left of the last one is not added.
void NoAdsMgr::SetLimit(int removeDay) {
    const int64_t now = ServiceClock::NowUnixSeconds();
    SetLastRemoveADTime(now);
    // The day count is widened before multiplying. Seven days granted at 1,000,000 end at
    // 1,000,000 + 604,800 = 1,604,800.
    SetRemoveADTime(now + static_cast<int64_t>(removeDay) * ServiceClock::SECONDS_PER_DAY);
    CheckLimitTime();
}

int64_t NoAdsMgr::GetLimitTime() const {
    return m_removeADTime - ServiceClock::NowUnixSeconds();
}

// Sends a message on a change only, so frequent calls are cheap. Exactly 0 seconds left counts as
// ended, and the flag comes back on if the clock again reads earlier than the end time.
void NoAdsMgr::CheckLimitTime() {
    const bool active = GetLimitTime() > 0;
    if (active == m_isRemoveADLimitDay)
        return;
    SetIsRemoveADLimitDay(active);
    Send::SendMsg(SendType::RemoveADLimitDayStateChange, {active});
}

int NoAdsMgr::GetRewardPlusCount(AdType adType) const {
    return StoredValue::ReadInt(CountKey(adType), 0, 0, StoredValue::MAX_COUNT);
}

// Here 0 means the placement has no cap, not that nothing is allowed.
int NoAdsMgr::GetMaxLimitCount(AdType adType) const {
    auto it = limitRewardADDic.find(adType);
    return it == limitRewardADDic.end() ? 0 : it->second;
}

// With a cap of 15, a count of 14 gives false and 15 gives true; an uncapped placement never
// reaches its maximum.
bool NoAdsMgr::IsMaxRewardPlusCount(AdType adType) const {
    auto it = limitRewardADDic.find(adType);
    return it != limitRewardADDic.end() && GetRewardPlusCount(adType) >= it->second;
}

void NoAdsMgr::AddRewardPlusCount(AdType adType, int addCount) {
    if (!limitRewardADDic.contains(adType))
        return;
    // The sum is not held to the cap: 14 plus 3 is stored as 17, which IsMaxRewardPlusCount still
    // treats as full.
    LocalSave::SetInt(CountKey(adType), GetRewardPlusCount(adType) + addCount);
    Send::SendMsg(SendType::RewardPlusCountChange);
}

void NoAdsMgr::ResetRewardPlusCount() {
    for (const auto& [adType, cap] : limitRewardADDic)
        LocalSave::SetInt(CountKey(adType), 0);
    Send::SendMsg(SendType::RewardPlusCountChange);
}

// The counter reaches 1 on every call, so each call that gets past the entitlement test opens the offer.
void NoAdsMgr::ShowPush() {
    if (IsRemoveAllAD())
        return;
    ++m_notAdsPushCount;
    if (m_notAdsPushCount >= 1) {
        m_notAdsPushCount = 0;
        WindowPort::Current().OpenWindow("NotAdsWindow");
    }
}
