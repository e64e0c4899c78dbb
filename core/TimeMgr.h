#pragma once
// The game's clock: Unix timestamps for every timer that survives restarts, the once-a-second tick
// with the countdown to the next calendar day, the day rollover and the minutes played.

#include "core/Singleton.h"
#include "save/SaveFormat.h"

#include <cstdint>
#include <string>

class TimeMgr : public Singleton<TimeMgr> {
public:
    const std::string COUNT_MINUTE_KEY = "CountMinute";
    static constexpr const char* LAST_DATE_TIME = "LAST_DATE_TIME";
    static constexpr int64_t SECONDS_PER_DAY = 86400;

    void Init();
    void Clear() {}
    // Once per frame with the frame's duration in seconds.
    void Update(float frameSeconds);

    // Now since 1970-01-01 00:00:00 UTC: whole seconds when bflag, else milliseconds (halves to even).
    int64_t GetTimeStamp(bool bflag) const;
    // The same for a given date-time, taken as it is.
    static int64_t GetTimeStamp(const CivilTime& date, bool bflag);
    static CivilTime TimeSpanToDateTime(int64_t span);
    // The local date-time now, in the "en-US" general form.
    std::string GetTimeDesc() const;
    // "hh:mm:ss" until the next calendar day; "00:00:00" once a rollover is due.
    std::string GetNextDayIntervalDes();
    // Detects a change of calendar day; sends RefreshDaily and stores the new day when there is one.
    bool IsDayInterval();

    int CountMinute() const { return m_countMinute; }
    void SetCountMinute(int value);
    const CivilTime& LastDateTime() const { return m_lastDateTime; }
    void SetLastDateTime(const CivilTime& value);
    int DayInterval = 0;
    // Whether anything earns right now (the factories' income is not zero); minutes of play count
    // only then. Wired at boot by the owner of the factories; unset, nothing earns.
    using EarningProbe = bool (*)();
    static void SetEarningProbe(EarningProbe probe) { s_isEarning = probe; }

    float secondTime = 1.0f; // the first update ticks at once
    float countTime = 0.0f;

private:
    CivilTime LocalNow() const;
    CivilTime LocalToday() const;
    int WholeDaysSinceLast() const;

    int m_countMinute = 0;
    CivilTime m_lastDateTime;
    static inline EarningProbe s_isEarning = nullptr;
};
