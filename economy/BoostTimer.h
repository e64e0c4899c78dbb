#pragma once
// The wall-clock timer of one boost kind. TotalTime is the Unix second at which the kind stops, so
// it keeps running while the game is closed; LastTime is when it was last saved or started, which
// the offline payout uses to replay the boost.

#include "config/RefEnums.h"

#include <cstdint>
#include <string>

class BoostMgr;

class BoostTimer {
public:
    static constexpr const char* TOTAL_TIME_KEY_PREFIX = "BoostTotalTime_";
    static constexpr const char* LAST_TIME_KEY_PREFIX = "BoostLastTime_";

    // Takes multiple and icon from the first boost row of the kind, loads both times, counts.
    BoostTimer(BoostMgr& owner, BoostType _type);

    BoostType type;
    std::string iconStr;
    // Seconds left at the last count.
    int64_t OffsetTime = 0;
    float multiple = 1.0f;
    float curTime = 0.0f;
    float refreshTime = 1.0f;
    bool inUse = false;

    int64_t TotalTime() const { return m_totalTime; }
    void TotalTime(int64_t value);
    int64_t LastTime() const { return m_lastTime; }
    void LastTime(int64_t value);

    // Per frame while running: counts once a second of frame time.
    void Update();
    // Lengthens a running kind; a stopped kind starts now.
    void AddTime(int64_t addTime);
    // Running or expired at this wall-clock second; sends BoostTime [type, seconds left, multiple].
    void CountTime();
    // Marks the save moment.
    void QuitGame();
    // Seconds the kind still had at the last save, or 0.
    int64_t GetChange() const;

    std::string TotalTimeKey() const;
    std::string LastTimeKey() const;

private:
    BoostMgr* m_owner;
    int64_t m_totalTime = 0;
    int64_t m_lastTime = 0;
};
