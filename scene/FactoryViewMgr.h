#pragma once
// Owns the factory scene instances (one per factory parity, reused), decides which one is on
// screen, switches factories and worlds, shows the world portal, and routes the scene's messages
// to the current factory's platform.

#include "core/MsgValue.h"
#include "core/Singleton.h"
#include "core/Subscriptions.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class FactoryInfo;
class FactoryView;

class FactoryViewMgr : public Singleton<FactoryViewMgr> {
public:
    static constexpr const char* DEFAULT_MAP = "Factory_1_1";

    void Init();
    void Clear();
    void InitMsg();
    void ClearMsg();
    void Update();

    void InitFactory();
    FactoryView* CreateView(FactoryInfo* factoryInfo, int factoryID, bool isShowAnim, bool isRight,
                            std::function<void()> action);
    void NextFactor(bool isNext);
    void EnterFirstWorld();
    void ShowPortal();
    void SetPortal(const std::string& nameKey);
    void RefreshUI();

    // The light, sky and fog of the world on screen.
    engine::RenderSettings GetRenderSettings() const;
    // Logs the run's forest figures (the end of a run).
    void LogSummary() const;

    std::map<std::string, engine::NodeRef> portalDic;
    std::map<int, std::unique_ptr<FactoryView>> factoryViewDic;
    FactoryView* currentFactoryView = nullptr;
    FactoryInfo* lastFactoryInfo = nullptr;
    bool inChange = false;
    // Between a world reset and the game-clear button: the old factory shows, standing still.
    bool m_waitingForNewWorld = false;

private:
    void DropViews();
    friend class Singleton<FactoryViewMgr>;
    FactoryViewMgr();
    ~FactoryViewMgr() override;

    void LeavePortal();
    void SwitchTo(FactoryInfo* info, bool isNext);
    void AttachCamera();

    void OnHidePortal(MsgArgs);
    void OnPreFactory(MsgArgs);
    void OnNextFactory(MsgArgs);
    void OnShowPortal(MsgArgs);
    void OnWorldChange(MsgArgs);
    void OnFactoryChange(MsgArgs);
    void OnNewWorld(MsgArgs);
    void OnWorldReset(MsgArgs);
    void OnRefreshUI(MsgArgs);
    void OnRefreshFloorView(MsgArgs);
    void OnFloorUnlock(MsgArgs);
    void OnUnlockAllView(MsgArgs);
    void OnFloorUpgrade(MsgArgs args);
    void OnFloorPrestigeUpgrade(MsgArgs);
    void OnSpeedBoostOpen(MsgArgs);
    void OnCheckUnlockTimeChange(MsgArgs);
    void OnFactoryCoinChange(MsgArgs);
    void OnFactoryCoinCollect(MsgArgs);
    void OnRefreshAllFloorGain(MsgArgs);
    void OnShowNewFloor(MsgArgs args);
    void OnCtrlPlatform(MsgArgs args);
    void OnCtrlDragPlatform(MsgArgs args);
    void OnPlatformUpgrade(MsgArgs);

    Subscriptions m_subscriptions;
};
