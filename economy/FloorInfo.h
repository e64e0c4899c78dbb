#pragma once
// One floor of a factory: a machine with a worker. The model holds the level (0 = not built, 1 to
// 25), the construction timer and the prestige level, caches the numbers the scene reads every
// frame (value of one cycle, cycle time) and prices every step. It announces its changes on the
// bus; it never calls a view.
//
// Numbers follow the game's balance exactly: a few terms are single precision, products are taken
// left to right, and every amount stays finite (economy/Money.h).

#include "config/RefEnums.h"
#include "economy/FloorState.h"

#include <cstdint>
#include <string>
#include <string_view>

class FactoryInfo;
class RefFloor;

class FloorInfo {
public:
    static constexpr float BASE_SPEED = 0.55f;
    static constexpr int BASE_DATA_MUL = 10;
    static constexpr int BASE_GAIN = 10;
    static constexpr int DISTANCE = 10;
    static constexpr int BASE_LEVEL_GAIN = 7;
    static constexpr int STEP_MUL = 5;
    static constexpr int INCOME_BOOST_MUL = 3;
    static constexpr int INCOME_NORMAL_MUL = 1;
    static constexpr int MAX_FLOOR_COUNT = 10;
    static constexpr float REFRESH_TIME = 1.0f;
    static constexpr int NEW_BALANCE_MUL = 3;
    static constexpr int LAST_STEP_Level = 15;

    static constexpr const char* FLOOR_LEVEL = "FLOOR_LEVEL";
    static constexpr const char* FLOOR_UNLOCK_TIME = "FLOOR_UNLOCK_TIME";
    static constexpr const char* FLOOR_PRESTIGE_LEVEL = "FLOOR_PRESTIGE_LEVEL";

    FloorInfo(::FactoryInfo& _factoryInfo, const ::RefFloor& _refFloor);
    FloorInfo(const FloorInfo&) = delete;
    FloorInfo& operator=(const FloorInfo&) = delete;

    // Persisted properties; the setters write through.
    int Level() const { return m_level; }
    void SetLevel(int value);
    int64_t UnlockTime() const { return m_unlockTime; }
    void SetUnlockTime(int64_t value);
    int PrestigeLv() const { return m_prestigeLv; }
    void SetPrestigeLv(int value);

    // Once per frame; only a running construction timer does work, once per second.
    void Update(float speedMul);
    void CutDown(float mul, float targetTime, void (FloorInfo::*action)());

    // The machine's speed with the efficiency research; reads only.
    float GetSpeed() const;
    // productTime from the machine's speed at the current level (RefreshData calls it).
    void RefreshProductTime();
    double GetGain() const;
    double GetPerSecondIncome() const;
    float GetUnlockTime() const;
    float GetUnlockTimeProgress() const;
    double GetPrestigeProfit(int _lv) const;
    float GetStepProgress() const;
    int GetShowStep() const;
    int GetFloorIndex() const { return (FloorID - 1) % MAX_FLOOR_COUNT; }
    int GetFloorID() const { return FloorID; }
    int GetFactoryID() const;

    bool IsLock() const;
    bool IsMax() const;
    bool IsFreeCost() const { return FloorID == 1; }
    bool IsFreeFloor() const { return FloorID % MAX_FLOOR_COUNT == 1; }
    bool IsPrestigeMax() const { return m_prestigeLv >= FloorID; }
    bool CanUnlock() const;
    bool CanUpgrade() const;
    bool CanSkipUnlockTime() const;

    double GetUnlockCost() const;
    double GetUpgradeCost() const;
    // The cost of the next `levels` levels together (fewer when the maximum comes first).
    double GetUpgradeCostFor(int levels) const;
    // How many levels in a row `cash` pays for, from the current one.
    int GetAffordableLevels(double cash) const;
    // The price of going up from `level`.
    double GetUpgradeCostAt(int level) const;
    int GetSkipUnlockTimeCost() const;

    bool TryUnlock(bool skipTime, bool _isAdUnlock, bool isFree);
    bool TrySkipUnlockTime(UnLockType unLockType);
    bool TryUpgrade();
    void UpgradeSuccess();
    void PrestigeUpgrade();
    void CheckUnlockTimeProgress();
    void RefreshProfit();
    void RefreshData();
    void Reset();
    void SetStepLevel() { CurStepLevel = m_level % STEP_MUL + 1; }
    std::string GetSaveKey(std::string_view key) const;
    // Debug: the top level and every prestige, without messages.
    void CheatMax();

    const ::RefFloor& RefFloor;
    ::FactoryInfo& FactoryInfo;
    const int FloorID;
    int CurStepLevel = 1;
    FloorState State = FloorState::Lock;
    ::FactoryType FactoryType{};
    float TotalUnlockTime = 0.0f; // minutes
    bool IsAdUnlock = false;
    double gain = 0.0;
    float productTime = 0.0f; // seconds of one production cycle
    float minuteToSecond = 60.0f;
    int baseCost = 10;
    int baseCostMul = 2;
    float curTime = 0.0f;
    double CurPrestigeProfit = 1.0;
    float ConveyorSpeedMul = 1.0f;
    float productPriceMul = 1.0f;
    float efficiencyMul = 1.0f;
    float revenueMul = 1.0f;

private:
    float MachineSpeed() const; // the level's table speed, or the base speed when it is unusable

    // Holds back the completion check of a purchase until its cost is paid.
    class PurchaseScope {
    public:
        explicit PurchaseScope(FloorInfo& floor);
        ~PurchaseScope();
        PurchaseScope(const PurchaseScope&) = delete;
        PurchaseScope& operator=(const PurchaseScope&) = delete;

    private:
        FloorInfo& m_floor;
    };

    bool IsCurrentFactory() const;

    int m_purchaseDepth = 0;
    bool m_completionPending = false;

    int m_level = 0;
    int64_t m_unlockTime = -1;
    int m_prestigeLv = 0;
};
