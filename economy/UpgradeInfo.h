#pragma once
// One research item: a level from 0 to the row's Max, each level adding the row's Profit to one
// effect. Common items belong to one world and cost cash growing by powers of ten; Epic items
// cost diamonds growing linearly.

#include "config/RefEnums.h"

#include <string>

class RefUpgrade;

class UpgradeInfo {
public:
    // Loads the saved level ("{Index}_UpgradeLv").
    explicit UpgradeInfo(const RefUpgrade& row);

    const RefUpgrade* refUpgrade = nullptr;

    int Lv() const { return m_Lv; }
    // Saves the level.
    void Lv(int value);

    // The saved level (the level in memory when nothing is saved).
    void InitData();
    bool IsMax() const;
    float GetLvProgress() const;
    // Below Max and the matching balance (diamonds for Epic, cash for Common) covers the cost.
    bool CanUpgrade() const;
    // Diamonds for Epic, cash for Common; never negative, never infinite.
    double GetCost() const;
    // Profit x (lv, or the current level when lv is 0).
    float GetProfit(int _lv = 0) const;
    std::string GetProfitStr(int _lv = 0) const;
    // Pays the cost unless free, one level up, then ResearchRefresh. Does not test CanUpgrade.
    void Upgrade(bool isFree);
    // The row counts in every world (WorldID 0) or in the current one.
    bool IsUnLock() const;
    // 1 when unlocked here, below Max and not affordable (a free level for an ad), else 0.
    int CanFreeUpgradeCount() const;
    void ResetAll();
    void Reset();

    std::string SaveKey() const;

private:
    int m_Lv = 0;
};
