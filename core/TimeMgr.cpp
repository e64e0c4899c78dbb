#include "core/TimeMgr.h"

#include "config/RefEnums.h"
#include "core/Send.h"
#include "engine/core/Log.h"
#include "engine/time/LocalTime.h"
#include "engine/time/WallClock.h"
#include "save/LocalSave.h"
#include "save/StoredValue.h"

#include <cmath>

namespace {

int64_t NowMillis() {
    return engine::WallClock::Current().NowUnixMillis();
}

CivilTime Midnight(CivilTime t) {
    t.hour = t.minute = t.second = 0;
    return t;
}

std::string TwoDigits(int64_t value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

} // namespace

void TimeMgr::Init() {
    m_countMinute = StoredValue::ReadInt(COUNT_MINUTE_KEY, 0, 0, StoredValue::MAX_COUNT);
    const CivilTime yesterday = TimeSpanToDateTime(Midnight(LocalToday()).ToUnixSeconds() - SECONDS_PER_DAY);
    const std::string stored = LocalSave::GetString(LAST_DATE_TIME, SaveFormat::FormatDateTime(yesterday));
    if (!SaveFormat::TryParseDateTime(stored, m_lastDateTime)) {
        // A day that cannot be read is taken as yesterday, like a first start, and written anew.
        engine::Log::Error(std::string(LAST_DATE_TIME) + " does not hold a date: \"" +
                           StoredValue::ForLog(stored) + "\"; taking yesterday");
        SetLastDateTime(yesterday);
    }
    DayInterval = WholeDaysSinceLast();
    if (DayInterval < 0) {
        // The clock was set back past the stored day: today stands in for it, so the countdown
        // runs to the coming midnight instead of a day the clock has not reached.
        engine::Log::Warning(std::string(LAST_DATE_TIME) + " is " + std::to_string(-DayInterval) +
                             " days after today; the clock was set back, taking today");
        SetLastDateTime(LocalToday());
        DayInterval = 0;
    }
}

void TimeMgr::Update(float frameSeconds) {
    secondTime += frameSeconds;
    if (secondTime >= 1.0f) {
        secondTime = 0.0f;
        Send::SendMsg(SendType::RefreshSecondTime, {GetNextDayIntervalDes()});
    }
    // Minutes of play count only while something earns.
    if (s_isEarning && s_isEarning()) {
        countTime += frameSeconds;
        if (countTime >= 60.0f) {
            countTime = 0.0f;
            SetCountMinute(m_countMinute + 1);
            Send::SendMsg(SendType::MissionValueAdd, {MissionType::PlayTime, 1.0, int32_t{0}});
        }
    }
}

int64_t TimeMgr::GetTimeStamp(bool bflag) const {
    const int64_t millis = NowMillis();
    if (!bflag)
        return millis;
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(millis) / 1000.0));
}

int64_t TimeMgr::GetTimeStamp(const CivilTime& date, bool bflag) {
    const int64_t seconds = date.ToUnixSeconds();
    return bflag ? seconds : seconds * 1000;
}

CivilTime TimeMgr::TimeSpanToDateTime(int64_t span) {
    return CivilTime::FromUnixSeconds(span);
}

std::string TimeMgr::GetTimeDesc() const {
    return SaveFormat::FormatDateTime(LocalNow());
}

std::string TimeMgr::GetNextDayIntervalDes() {
    if (DayInterval >= 1)
        return "00:00:00";
    if (IsDayInterval())
        return "00:00:00";
    // Both sides in local wall time; the remaining span's days are not shown.
    const int64_t nowLocalMillis = NowMillis() + engine::LocalOffsetSeconds(NowMillis() / 1000) * 1000;
    int64_t left = ((m_lastDateTime.ToUnixSeconds() + SECONDS_PER_DAY) * 1000 - nowLocalMillis) / 1000;
    if (left < 0)
        left = 0;
    return TwoDigits(left / 3600 % 24) + ":" + TwoDigits(left / 60 % 60) + ":" + TwoDigits(left % 60);
}

bool TimeMgr::IsDayInterval() {
    DayInterval = WholeDaysSinceLast();
    if (DayInterval < 0) {
        // Set back while playing: wait for the coming midnight of the clock as it now reads.
        SetLastDateTime(LocalToday());
        DayInterval = 0;
    }
    if (DayInterval <= 0)
        return false;
    Send::SendMsg(SendType::RefreshDaily);
    SetLastDateTime(Midnight(LocalToday()));
    DayInterval = 0;
    return true;
}

void TimeMgr::SetCountMinute(int value) {
    m_countMinute = value;
    LocalSave::SetInt(COUNT_MINUTE_KEY, value);
}

void TimeMgr::SetLastDateTime(const CivilTime& value) {
    m_lastDateTime = value;
    LocalSave::SetString(LAST_DATE_TIME, SaveFormat::FormatDateTime(value));
}

CivilTime TimeMgr::LocalNow() const {
    const int64_t seconds = NowMillis() / 1000;
    return CivilTime::FromUnixSeconds(seconds + engine::LocalOffsetSeconds(seconds));
}

CivilTime TimeMgr::LocalToday() const {
    return Midnight(LocalNow());
}

int TimeMgr::WholeDaysSinceLast() const {
    const int64_t span = LocalToday().ToUnixSeconds() - m_lastDateTime.ToUnixSeconds();
    return static_cast<int>(span / SECONDS_PER_DAY); // whole days, toward zero
}
