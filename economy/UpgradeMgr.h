#pragma once
// Research: every item of the research table, by category, and the one question the economy asks
// of it, how much research currently adds to an effect (GetProfit).

#include "config/RefEnums.h"
#include "core/Singleton.h"
#include "economy/UpgradeInfo.h"

#include <map>
#include <memory>
#include <vector>

class UpgradeMgr : public Singleton<UpgradeMgr> {
public:
    // The world whose research counts. It belongs to the factory manager, which sets the source
    // at its start; until then the saved current world is read (written through on every change).
    using CurWorldSource = int (*)();
    static void SetCurWorldSource(CurWorldSource source);
    static int CurWorldID();
    static constexpr const char* CUR_WORLD_ID_KEY = "CUR_WORLD_ID_KEY";
    static constexpr int DEFAULT_WORLD_ID = 100;

    // Tests build their own managers to read a save back as a fresh start would.
    UpgradeMgr() = default;

    // Builds the lists from the research table, in table order.
    void Init();
    void InitDic();
    void Clear() {}
    void InitMsg() {}
    void ClearMsg() {}

    // Sum of Profit x Lv over the items of this world and of every world (single precision).
    float GetProfit(ProfitType type) const;
    // Epic: all Epic items. Common: the Common items of exactly the current world.
    std::vector<UpgradeInfo*> GetTypeList(UpgradeType type) const;
    // Items of this world (or every world) that can be upgraded now.
    int GetCanUpgradeCount() const;
    // World reset: every level back to 0 (saved).
    void Reset();
    // Every level reloaded from the save.
    void ResetAll();

    std::map<UpgradeType, std::vector<std::unique_ptr<UpgradeInfo>>> upgradeDic;

private:
    static inline CurWorldSource s_curWorldSource = nullptr;
};
