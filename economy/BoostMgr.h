#pragma once
// Boosts: the backpack of boost items, one wall-clock timer per boost kind, and the total
// multiplier (running kinds add up: x2 and x5 make x7) every payment of the factories is
// multiplied by. Also the one-minute clock of the flying reward pickup.

#include "config/RefEnums.h"
#include "core/MsgValue.h"
#include "core/Singleton.h"
#include "core/Subscriptions.h"
#include "economy/BoostInfo.h"
#include "economy/BoostTimer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BoostMgr : public Singleton<BoostMgr> {
public:
    static constexpr float MAX_SHOW_FLY_TIME = 60.0f;

    // Multiples with the seconds their kind still had at the last save, shortest first. A list
    // rather than a map: two running kinds with the same multiple are both kept.
    using UseTimeDic = std::vector<std::pair<float, int64_t>>;

    // Tests build their own managers to read a save back as a fresh start would.
    BoostMgr() = default;
    ~BoostMgr() override;

    // Builds the slots and timers, computes the total and listens for SaveGame and HideFlyReward.
    void Init();
    void InitList();
    void InitMsg();
    void Clear();
    void ClearMsg();
    // Per frame while play runs: the timers, then the pickup clock.
    void Update();

    float GetTotalMul() const;
    // Sum of the running multiples (1 when none); TotalBoostMulChange when it changed.
    void SetTotalMul();
    void AddTime(BoostType type, int64_t time);
    void AddBoost(int index, bool use, bool showTip);
    BoostInfo* GetInfo(int index);
    BoostTimer* GetTimer(BoostType _type);
    void QuitGame();
    UseTimeDic GetUseTimeDic() const;
    // "x" and the total when above 1, else empty.
    std::string GetBoostMulDes() const;
    void UpdateFlyTime();

    void OnSaveGame(MsgArgs objs);
    void OnHideFlyReward(MsgArgs objs);

    // The wall clock in whole Unix seconds (a half second rounds to even).
    static int64_t NowSeconds();

    std::vector<std::unique_ptr<BoostInfo>> infoList;
    std::vector<std::unique_ptr<BoostTimer>> timerList;
    bool IsShowFly = false;
    float TotalMul = 0.0f;
    float curShowFlyTime = 0.0f;

private:
    Subscriptions m_subscriptions;
};
