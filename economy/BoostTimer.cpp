/*
 * Keeps the expiry of one boost kind as a Unix second, saves it beside a second time mark, and has
 * its manager sum the multipliers again when the kind is extended or runs out. Construction loads
 * both times and counts once; after that Update counts about once a second of frame time while the
 * kind runs. GetChange compares the two stored times and not the clock, so its answer stays put
 * until AddTime or QuitGame moves one of them.
 */
#include "economy/BoostTimer.h"

#include "config/RefBoost.h"
#include "core/Send.h"
#include "economy/BoostMgr.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"
#include "save/LocalSave.h"
#include "save/SaveFormat.h"
#include "save/StoredValue.h"

#include <limits>

namespace {

// A saved time: text that does not parse is logged and read as 0 (the kind not running).
int64_t LoadSeconds(const std::string& key) {
    const std::string text = LocalSave::GetString(key, "0");
    int64_t value = 0;
    if (SaveFormat::TryParseLong(text, value))
        return StoredValue::Clamp(key, value, int64_t{0}, engine::WallClock::MAX_UNIX_SECONDS);
    engine::Log::Error("BoostTimer: saved " + key + " \"" + StoredValue::ForLog(text) +
                       "\" is not a number, reading 0");
    return 0;
}

// Signed overflow is undefined, so it is detected first. It needs both operands to have the same
// sign, which is why the sign of b alone picks the limit.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

} // namespace

BoostTimer::BoostTimer(BoostMgr& owner, BoostType _type) : type(_type), m_owner(&owner) {
    for (const RefBoost& row : RefBoost::cacheMap) {
        if (row.BoostType == type) {
            multiple = row.Multiple;
            iconStr = row.IconStr;
            break;
        }
    }
    m_totalTime = LoadSeconds(TotalTimeKey());
    m_lastTime = LoadSeconds(LastTimeKey());
    CountTime();
}

std::string BoostTimer::TotalTimeKey() const {
    return TOTAL_TIME_KEY_PREFIX + std::string(EnumName(type));
}

std::string BoostTimer::LastTimeKey() const {
    return LAST_TIME_KEY_PREFIX + std::string(EnumName(type));
}

void BoostTimer::TotalTime(int64_t value) {
    m_totalTime = value;
    LocalSave::SetString(TotalTimeKey(), SaveFormat::FormatLong(m_totalTime));
}

void BoostTimer::LastTime(int64_t value) {
    m_lastTime = value;
    LocalSave::SetString(LastTimeKey(), SaveFormat::FormatLong(m_lastTime));
}

void BoostTimer::Update() {
    if (!inUse)
        return;
    curTime += engine::Time::DeltaTime();
    if (curTime >= refreshTime) {
        // The excess over refreshTime is dropped. The seconds left do not drift, because they come
        // from the wall clock.
        curTime = 0.0f;
        CountTime();
    }
}

void BoostTimer::AddTime(int64_t addTime) {
    const int64_t now = BoostMgr::NowSeconds();
    // An expired kind restarts from now: expiry 100, now 500 and 60 added give 560, not 160.
    if (now >= m_totalTime) {
        TotalTime(now);
        LastTime(now);
    }
    TotalTime(SaturatingAdd(m_totalTime, addTime));
    inUse = true;
    m_owner->SetTotalMul();
}

void BoostTimer::CountTime() {
    const int64_t now = BoostMgr::NowSeconds();
    if (now >= m_totalTime) {
        if (inUse) {
            inUse = false;
            m_owner->SetTotalMul();
        }
    } else {
        // The manager is not told here, so a kind found running during construction counts in the
        // total only once the manager sums its timers.
        inUse = true;
    }
    // Zero or negative once expired: expiry 100 at second 130 sends -30.
    OffsetTime = m_totalTime - now;
    Send::SendMsg(SendType::BoostTime, {type, OffsetTime, multiple});
}

void BoostTimer::QuitGame() {
    LastTime(BoostMgr::NowSeconds());
}

int64_t BoostTimer::GetChange() const {
    // Without a mark the difference would be the whole Unix time of the expiry.
    if (m_lastTime == 0)
        return 0;
    const int64_t change = m_totalTime - m_lastTime;
    return change > 0 ? change : 0;
}
