#pragma once
// Time away from the game. The moment the player leaves is stored; on return the counted seconds
// (capped, a CEO can raise the cap) are announced with OfflineTimeGain, which pays every factory's
// coin store a share of its income, and a long enough absence opens the offline reward window.

#include "core/Singleton.h"

#include <cstdint>

class OfflineMgr : public Singleton<OfflineMgr> {
public:
    static constexpr const char* OFFLINE_DATE_KEY = "OfflineDate";

    void Init();
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}

    // true when the application loses focus or quits, false when it comes back (and once when
    // play starts after loading).
    void OnPause(bool pause);
    // Whether the last OnPause marked a leave.
    bool IsPaused() const { return m_paused; }

    int64_t CountOffTime() const;
    float GetOffTimeRewardMul() const;
    // Income over `time` seconds, replaying the boosts that were running when the game was left.
    double CountBoostReward(double income, int64_t time) const;

    int64_t OfflineDate() const { return m_offlineDate; }
    void SetOfflineDate(int64_t value);

    bool hasInit = false;
    int maxOffTime = 300;
    int showWindowTime = 300;
    float rewardMul = 0.1f;

private:
    friend class Singleton<OfflineMgr>;
    OfflineMgr() = default;

    int64_t m_offlineDate = 0;
    bool m_paused = false;
};
