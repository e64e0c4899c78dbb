#pragma once
// All thirty factories, the one the player looks at and the world it belongs to. Drives the
// factories of the current world every frame, runs the two reward windows (speed boost and
// auto-collect), keeps the total income per second and moves the player between factories and
// worlds. A world is a row of the world table: a consecutive range of factory numbers.

#include "core/MsgValue.h"
#include "core/Singleton.h"
#include "core/Subscriptions.h"

#include <map>
#include <memory>

class FactoryInfo;
class RefMap;
class RefWorld;

class FactoryMgr : public Singleton<FactoryMgr> {
public:
    static constexpr float MAX_BOOST_TIME = 300.0f;
    static constexpr float MAX_COLLECT_TIME = 600.0f;
    static constexpr int MAX_FACTORY_COUNT = 30;
    static constexpr const char* CURRENT_FACTORY_ID_KEY = "CURRENT_FACTORY_ID_KEY";
    static constexpr const char* CUR_WORLD_ID_KEY = "CUR_WORLD_ID_KEY";
    static constexpr const char* SHOW_NEXT_WORLD = "SHOW_NEXT_WORLD";

    void Init();
    void InitMsg();
    void Clear();
    void ClearMsg();
    void Update();
    void Reset();

    int CurFactoryID() const { return m_curFactoryID; }
    void SetCurFactoryID(int value);
    int CurWorldID() const { return m_curWorldID; }
    void SetCurWorldID(int value);
    bool ShowNextWorld() const { return m_showNextWorld; }
    void SetShowNextWorld(bool value);

    FactoryInfo* GetCurrentFactory() const { return GetFactoryInfoFromID(m_curFactoryID); }
    FactoryInfo* GetFactoryInfoFromID(int factoryID) const;
    bool IsCurrentChooseFactory(int factoryID) const { return factoryID == m_curFactoryID; }
    int GetNextFactoryID(bool isNext) const;
    FactoryInfo* GetNextFactory(bool isNext) const;
    int GetUnlockFloorCount() const;
    int GetPointCount() const;
    bool IsFactoryInfoComplete(int index) const;
    bool IsFactoryInfoFinish(int index) const;
    bool IsLastFloorCanUnlock() const;
    bool HasIncome() const { return FactoriesPerSecondIncome > 0.0; }
    void RefreshTotalPerSecondIncome();
    void RefreshProfit();
    void TotalCollect();

    const RefMap* GetMapFromID(int id) const;
    const RefMap* GetCurrentMap() const { return GetMapFromID(m_curFactoryID); }
    int GetWorldID(int factoryID) const;
    int GetPortalID() const;
    bool IsShowNextWorld() const;
    bool IsShowPreWorld() const;
    bool IsShowPortalWorld() const;
    bool IsCanPortal() const;
    void EnterNextWorld();
    void EnterResetWorld();

    // The portal between worlds, for the main screen and the portal window. The answers change only
    // when a floor is first built (UnlockFloorSuccess), on WorldChange and with a world reset.

    // Factories of the current world with every floor built (the portal window's ticks).
    int GetCompleteFactoryCount() const;
    // Every factory of the current world has every floor built.
    bool IsWorldComplete() const;
    // The portal control belongs on screen: a next world exists and the current world's last
    // factory has every floor built. In the last world never: completing it resets the game.
    bool IsPortalAvailable() const;
    // The portal window's enter button works: a next world exists and the whole world is complete.
    bool CanEnterNextWorld() const;
    // The enter button: HidePortal (the scene leaves the portal), then EnterNextWorld. False, and
    // nothing changes, unless CanEnterNextWorld.
    bool TryEnterNextWorld();
    bool CheckAllComplete();
    void WorldLvUp();

    int GetCollectTime() const;
    int GetBoostTime() const;
    float GetBoostSpeedMul() const { return BoostOpen ? BoostMul : 1.0f; }

    void UnlockAll();
    void UnlockAllAndMax();

    const std::map<int, std::unique_ptr<FactoryInfo>>& FactoryDic() const { return factoryDic; }

    // Bus handlers.
    void OnSaveGame(MsgArgs args);
    void OnOpenBoost(MsgArgs args);
    void OnCEOUpgrade(MsgArgs args);
    void OnUpgradeRefresh(MsgArgs args);
    void OnOfflineTimeGain(MsgArgs args);
    void OnOpenAutoCollect(MsgArgs args);
    void OnTrySetTotalSecondIncome(MsgArgs args);
    void OnAchievementProfitChange(MsgArgs args);

    bool InPortal = false;
    float BoostMul = 3.0f;
    bool BoostOpen = false;
    bool AutoCollect = false;
    const ::RefWorld* RefWorld = nullptr;
    double FactoriesPerSecondIncome = 0.0;
    float collectTime = 0.0f;
    float lastCollectTime = 0.0f;
    float offsetCollectTime = 1.0f;
    float boostTime = 0.0f;
    int maxWorldID = 0;
    float extraAutoTime = 0.0f;
    float extraBoostTime = 0.0f;

private:
    friend class Singleton<FactoryMgr>;
    FactoryMgr();
    ~FactoryMgr() override;

    void BuildFactories();
    bool IsInCurrentWorld(int factoryID) const;
    void UpdateBoost(float deltaTime);
    void UpdateAutoCollect(float deltaTime);

    std::map<int, std::unique_ptr<FactoryInfo>> factoryDic;
    int m_curFactoryID = 1;
    int m_curWorldID = 100;
    bool m_showNextWorld = false;
    Subscriptions m_subscriptions;
};
