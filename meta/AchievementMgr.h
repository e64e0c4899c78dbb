#pragma once
// Production achievements, grouped by world in the order the table first names each world. Only
// the current world's achievements count products; entering a world closes the open ones of every
// earlier world. The claimed profits of a world are the multiplier its factories produce with, so
// this manager is the factories' achievement profit source once initialised.

#include "config/RefEnums.h"
#include "core/MsgValue.h"
#include "core/Singleton.h"
#include "core/Subscriptions.h"
#include "economy/EconomyPorts.h"

#include <memory>
#include <vector>

class AchievementData;
class AchievementInfo;

class AchievementMgr : public Singleton<AchievementMgr>,
                       public AchievementProfitSource,
                       public WorldResetParticipant {
public:
    // Tests build their own managers to read a save back as a fresh start would.
    AchievementMgr();
    ~AchievementMgr() override;

    // InitDic, then InitMsg; installs this manager as the factories' profit source.
    void Init();
    void InitDic();
    // SaveGame, WorldChange, AddAchievement, in that order.
    void InitMsg();
    void Clear();
    void ClearMsg();

    float GetProfit(int worldID) override;
    void SaveData();
    // Closes the open achievements of every world below `worldID`.
    void Skip(int worldID);
    // What the achievement window lists: from the current world on, worlds below 103 together
    // with the current one.
    std::vector<AchievementData*> GetDataList() const;
    int GetCanCompleteCount() const;
    void Reset();
    void OnWorldReset() override { Reset(); }

    // Nothing when the world has no achievements.
    AchievementInfo* GetInfo(int worldID) const;
    // Worlds in the order of their first table row.
    const std::vector<std::unique_ptr<AchievementInfo>>& InfoDic() const { return infoDic; }

    void OnSaveGame(MsgArgs args);
    void OnWorldChange(MsgArgs args);
    void OnAddAchievement(MsgArgs args);

private:
    static int CurWorldID();

    std::vector<std::unique_ptr<AchievementInfo>> infoDic;
    Subscriptions m_subscriptions;
};
