/*
 * Decides which factory scene is on screen and passes game messages on to it. Init creates or
 * keeps the views, then subscribes the handlers; Clear undoes both in the reverse order. A change
 * of factory goes through CreateView, which reuses an instance of the same parity or builds one,
 * and the result becomes currentFactoryView, the view that most handlers forward to. Three pieces
 * of state guard the flow: lastFactoryInfo stops the same factory from being set up twice,
 * inChange blocks a switch during a switch, and m_waitingForNewWorld freezes the view after a
 * world reset.
 */
#include "scene/FactoryViewMgr.h"

#include "config/RefMap.h"
#include "core/ObjectPool.h"
#include "core/Send.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "engine/core/Log.h"
#include "engine/render/FrameRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

#include "scene/CameraCtrl.h"
#include "scene/FactoryView.h"
#include "scene/FloorView.h"
#include "scene/GroundView.h"
#include "scene/LineSummary.h"
#include "scene/PlatformCar.h"
#include "scene/TruckView.h"
#include "scene/WorldLook.h"
#include <cstdio>

#include <utility>

using engine::Node;

namespace {

// Tells the run's forest figures when the run ends.
class SceneSummary : public engine::Component {
protected:
    void OnApplicationQuit() override { FactoryViewMgr::Instance().LogSummary(); }
};

} // namespace

// One row per message and its handler, expanded by InitMsg into subscriptions. Several messages
// may share a handler, as GoldChange and DiamondChange do, and a new row needs a handler that
// takes MsgArgs.
#define FF_VIEW_MESSAGES(X)                                                                                  \
    X(HidePortal, OnHidePortal)                                                                              \
    X(PreFactory, OnPreFactory)                                                                              \
    X(NextFactory, OnNextFactory)                                                                            \
    X(ShowPortal, OnShowPortal)                                                                              \
    X(WorldChange, OnWorldChange)                                                                            \
    X(FactoryChange, OnFactoryChange)                                                                        \
    X(NewWorld, OnNewWorld)                                                                                  \
    X(WorldReset, OnWorldReset)                                                                              \
    X(GoldChange, OnRefreshUI)                                                                               \
    X(DiamondChange, OnRefreshUI)                                                                            \
    X(RefreshFloorView, OnRefreshFloorView)                                                                  \
    X(FloorUnlock, OnFloorUnlock)                                                                            \
    X(UnlockAllView, OnUnlockAllView)                                                                        \
    X(FloorUpgrade, OnFloorUpgrade)                                                                          \
    X(FloorPrestigeUpgrade, OnFloorPrestigeUpgrade)                                                          \
    X(SpeedBoostOpen, OnSpeedBoostOpen)                                                                      \
    X(CheckUnlockTimeChange, OnCheckUnlockTimeChange)                                                        \
    X(FactoryCoinChange, OnFactoryCoinChange)                                                                \
    X(FactoryCoinCollect, OnFactoryCoinCollect)                                                              \
    X(RefreshAllFloorGain, OnRefreshAllFloorGain)                                                            \
    X(ShowNewFloor, OnShowNewFloor)                                                                          \
    X(CtrlPlatform, OnCtrlPlatform)                                                                          \
    X(CtrlDragPlatform, OnCtrlDragPlatform)                                                                  \
    X(PlatformUpgrade, OnPlatformUpgrade)                                                                    \
    X(HarvesterUpgrade, OnPlatformUpgrade)

FactoryViewMgr::FactoryViewMgr() = default;
FactoryViewMgr::~FactoryViewMgr() = default;

void FactoryViewMgr::Init() {
    // The node doubles as a mark on the scene: finding it means Init already ran here, so the
    // existing views are kept and no second summary component is added.
    if (!engine::Scene::Current().Find("FactoryViewMgr")) {
        DropViews(); // a fresh scene: the views of one that is gone point at nodes gone with it
        Node::Create("FactoryViewMgr")->AddComponent<SceneSummary>();
    }
    InitFactory();
    InitMsg();
}

// Before the scene goes: no message reaches views whose nodes are about to be destroyed.
void FactoryViewMgr::Clear() {
    ClearMsg();
    DropViews();
}

void FactoryViewMgr::DropViews() {
    // This is a plain pointer into factoryViewDic, which owns the views, so it is reset together
    // with the map.
    currentFactoryView = nullptr;
    // Forgotten as well, or CreateView would take the same factory in the next scene for one
    // already shown and build nothing.
    lastFactoryInfo = nullptr;
    m_waitingForNewWorld = false;
    factoryViewDic.clear();
    portalDic.clear();
}

void FactoryViewMgr::InitMsg() {
    // Emptied first so that a second Init does not leave each handler subscribed twice.
    m_subscriptions.Clear();
// The row for HidePortal, for example, becomes
// Add<&FactoryViewMgr::OnHidePortal>(SendType::HidePortal, this).
#define FF_SUBSCRIBE(kind, method) m_subscriptions.Add<&FactoryViewMgr::method>(SendType::kind, this);
    FF_VIEW_MESSAGES(FF_SUBSCRIBE)
#undef FF_SUBSCRIBE
}

void FactoryViewMgr::ClearMsg() {
    m_subscriptions.Clear();
}

void FactoryViewMgr::Update() {
    // While the reset factory waits for the new world, neither its platform nor its gold-tree
    // timer advances.
    if (currentFactoryView && !m_waitingForNewWorld)
        currentFactoryView->Update();
}

void FactoryViewMgr::InitFactory() {
    FactoryMgr& factories = FactoryMgr::Instance();
    FactoryInfo* info = factories.GetCurrentFactory();
    if (!info)
        return;
    FactoryView* previous = currentFactoryView;
    // Null also means that this factory was the last one set up; the current view then stays as it
    // is, which makes repeated FactoryChange messages harmless.
    if (FactoryView* view = CreateView(info, factories.CurFactoryID(), false, false, nullptr)) {
        // A factory of the other parity shows the other instance: the one shown until now goes.
        if (previous && previous != view && previous->State == ItemState::InUse)
            previous->ClearData();
        currentFactoryView = view;
        // The camera goes with the view on screen, also after a world change shows the other instance.
        AttachCamera();
    }
}

// Returns the view now showing factoryInfo, or null when there is nothing to set up or the scene
// cannot be built. The caller has to make the result current; this method only records
// lastFactoryInfo. With isShowAnim false, the action has run by the time this returns.
FactoryView* FactoryViewMgr::CreateView(FactoryInfo* factoryInfo, int factoryID, bool isShowAnim,
                                        bool isRight, std::function<void()> action) {
    if (!factoryInfo || factoryInfo == lastFactoryInfo)
        return nullptr;
    lastFactoryInfo = factoryInfo;
    // Odd factories use map 1 and even ones map 2, so neighbouring factories such as 3 and 4 have
    // separate instances.
    const RefMap* map = FactoryMgr::Instance().GetMapFromID(factoryID % 2 != 0 ? 1 : 2);
    FactoryView* view = nullptr;
    for (auto& [id, candidate] : factoryViewDic)
        if (candidate->factoryInfo && candidate->factoryInfo->FactoryID % 2 == factoryID % 2) {
            view = candidate.get();
            break;
        }
    if (!view) {
        const std::string name = map && !map->MapName.empty() ? map->MapName : DEFAULT_MAP;
        Node* instance = ObjectPool::Instance().Get("Factory", name, nullptr, true);
        if (!instance) {
            engine::Log::Error("FactoryViewMgr: the factory scene 'Prefab/Factory/" + name +
                               "' could not be built; factory " + std::to_string(factoryInfo->FactoryID) +
                               " is not shown");
            return nullptr;
        }
        auto owned = std::make_unique<FactoryView>(instance);
        view = owned.get();
        // The key is the factory the instance was first built for and does not follow later ones:
        // after the reuse above, the view under key 1 may be showing factory 3. Look a view up by
        // its factoryInfo, not by this key.
        factoryViewDic[factoryInfo->FactoryID] = std::move(owned);
    }
    view->SetData(factoryInfo, isShowAnim, isRight, std::move(action));
    engine::FrameRenderer::AfterLoad(); // a new view's meshes, or a reused one's new props
    return view;
}

// The rig rides on the platform on screen. At boot it does not exist yet: its own Init attaches it.
void FactoryViewMgr::AttachCamera() {
    if (currentFactoryView && currentFactoryView->PlatformTR && CameraCtrl::HasInstance())
        CameraCtrl::Instance().SetCameraTarget(*currentFactoryView->PlatformTR);
}

void FactoryViewMgr::SwitchTo(FactoryInfo* info, bool isNext) {
    inChange = true;
    // Hidden before CreateView because both factories may share one instance, as 3 and 1 do.
    // Hiding it afterwards would clear the view just filled.
    if (currentFactoryView)
        currentFactoryView->HideFactoryView(false, isNext);
    // No slide is asked for, so the callback releases inChange inside this call, before
    // currentFactoryView is updated below.
    FactoryView* view = CreateView(info, info->FactoryID, false, isNext, [this] { inChange = false; });
    if (!view)
        return;
    currentFactoryView = view;
    // The current factory moves on only once its view exists; when none could be made, the old ID
    // stays.
    FactoryMgr::Instance().SetCurFactoryID(info->FactoryID);
    AttachCamera();
}

void FactoryViewMgr::NextFactor(bool isNext) {
    if (inChange)
        return;
    // In the portal either direction just closes it and brings back the factory that was on
    // screen, without moving on to another.
    if (FactoryMgr::Instance().InPortal) {
        LeavePortal();
        return;
    }
    FactoryInfo* info = FactoryMgr::Instance().GetNextFactory(isNext);
    // An ID of 0 counts as no factory, the same as null.
    if (!info || info->FactoryID == 0)
        return;
    SwitchTo(info, isNext);
}

void FactoryViewMgr::EnterFirstWorld() {
    FactoryInfo* info = FactoryMgr::Instance().GetFactoryInfoFromID(1);
    if (!info)
        return;
    // Already on screen (a reset at the start of play while factory 1 showed): switching to it
    // would hide it and find no other view to show.
    if (currentFactoryView && currentFactoryView->factoryInfo == info &&
        currentFactoryView->State == ItemState::InUse) {
        // The ID is still set, because the current factory may differ from the one on screen even
        // though no switch is needed.
        FactoryMgr::Instance().SetCurFactoryID(info->FactoryID);
        return;
    }
    SwitchTo(info, false);
}

void FactoryViewMgr::ShowPortal() {
    FactoryMgr& factories = FactoryMgr::Instance();
    // Set before the message goes out, so that its receivers already find the portal open. This
    // class receives it too, but with the factory unchanged InitFactory leaves the view alone.
    factories.InPortal = true;
    SetPortal("Portal_" + std::to_string(factories.GetPortalID()));
    Send::SendMsg(SendType::FactoryChange);
    // The new-world window opens here once the window framework has it.
}

void FactoryViewMgr::LeavePortal() {
    FactoryMgr::Instance().InPortal = false;
    // An empty key matches no portal and so hides them all.
    SetPortal({});
    Send::SendMsg(SendType::FactoryChange);
}

// Shows the portal named by nameKey and hides the others. Each portal is fetched on first use and
// kept under its key, so coming back to it only switches it on again.
void FactoryViewMgr::SetPortal(const std::string& nameKey) {
    if (!nameKey.empty() && !portalDic.contains(nameKey))
        if (Node* portal = ObjectPool::Instance().Get("Portal", nameKey, nullptr, true))
            portalDic[nameKey] = portal->Ref();
    // The map holds references, not plain pointers; a portal whose node is gone yields null and is
    // skipped.
    for (auto& [key, ref] : portalDic)
        if (Node* portal = ref.Get()) {
            portal->SetActive(!nameKey.empty() && key == nameKey);
            // In front of the platform on screen.
            if (key == nameKey && currentFactoryView && currentFactoryView->PlatformTR) {
                Node* platform = currentFactoryView->PlatformTR;
                // Placed 30 units along the platform's forward direction and turned the same way.
                // This is worked out at the moment of showing, so the portal does not follow a
                // platform that moves on.
                portal->SetPosition(platform->Position() + platform->Forward() * 30.0f);
                portal->SetRotation(platform->Rotation());
            }
        }
}

void FactoryViewMgr::RefreshUI() {
    if (currentFactoryView && currentFactoryView->platformCar)
        currentFactoryView->platformCar->RefreshUI();
}

engine::RenderSettings FactoryViewMgr::GetRenderSettings() const {
    // Before the first view the factories may not exist yet: the default light until then.
    return currentFactoryView ? WorldLooks::Current().Settings() : engine::RenderSettings{};
}

// Writes the run's totals to the log. The felling and wood counters are static in PlatformCar and
// are printed even without a view, while the ground figures come from the current view and read 0
// when there is none.
void FactoryViewMgr::LogSummary() const {
    std::string tiles = "0", trees = "0", planted = "0", maxTiles = "0", minTiles = "0", maxTrees = "0";
    if (currentFactoryView && currentFactoryView->groundView) {
        const GroundView& ground = *currentFactoryView->groundView;
        tiles = std::to_string(ground.activeGrounds.size());
        trees = std::to_string(ground.LiveTreeCount());
        planted = std::to_string(ground.GoldTreesPlanted());
        maxTiles = std::to_string(ground.MaxTiles());
        // SIZE_MAX marks a minimum that was never recorded; the present tile count is printed
        // instead of that huge number.
        minTiles =
            ground.MinTilesAfterEntry() == SIZE_MAX ? tiles : std::to_string(ground.MinTilesAfterEntry());
        maxTrees = std::to_string(ground.MaxLiveTrees());
    }
    std::string position = "none";
    if (currentFactoryView && currentFactoryView->PlatformTR) {
        const glm::vec3 p = currentFactoryView->PlatformTR->Position();
        char text[96];
        // Three decimals per axis, as in "(1.500, 0.000, -2.250)"; snprintf cuts off anything
        // longer than the buffer.
        std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", static_cast<double>(p.x),
                      static_cast<double>(p.y), static_cast<double>(p.z));
        position = text;
    }
    engine::Log::Info("Factory scene: felled trees " + std::to_string(PlatformCar::s_treesFelled) +
                      ", gold trees felled " + std::to_string(PlatformCar::s_goldTreesFelled) +
                      ", gold trees planted " + planted + ", knocked over " +
                      std::to_string(PlatformCar::s_treesKnocked) + ", wood items " +
                      std::to_string(PlatformCar::s_woodItems) + " (gold " +
                      std::to_string(PlatformCar::s_goldWoodItems) + "), platform at " + position);
    engine::Log::Info("Factory scene: tiles " + tiles + " (after tile entries " + minTiles + " to " +
                      maxTiles + "), live trees " + trees + " (at most " + maxTrees + ")");
    LogLineSummary(currentFactoryView, engine::Time::GameTime());
}

// ---- messages ----------------------------------------------------------------------------------

void FactoryViewMgr::OnHidePortal(MsgArgs) {
    if (FactoryMgr::Instance().InPortal)
        LeavePortal();
}
void FactoryViewMgr::OnPreFactory(MsgArgs) {
    NextFactor(false);
}
void FactoryViewMgr::OnNextFactory(MsgArgs) {
    NextFactor(true);
}
void FactoryViewMgr::OnShowPortal(MsgArgs) {
    ShowPortal();
}
void FactoryViewMgr::OnWorldChange(MsgArgs) {
    SetPortal({});
    // Every instance is put to rest, not just the visible one. Their State is then None, so
    // InitFactory does not clear the previous view a second time.
    for (auto& [id, view] : factoryViewDic)
        view->ClearData();
    InitFactory();
}
void FactoryViewMgr::OnFactoryChange(MsgArgs) {
    InitFactory();
}
void FactoryViewMgr::OnNewWorld(MsgArgs) {
    // Lifted before the switch, so updates resume even when EnterFirstWorld finds factory 1
    // already on screen and returns early.
    m_waitingForNewWorld = false;
    EnterFirstWorld();
}
void FactoryViewMgr::OnWorldReset(MsgArgs) {
    // The factory on screen stays until the game-clear button moves on, shown as the reset left it:
    // its lines, machines and truck emptied, its floors back to unbuilt, and standing still. Left
    // driving, its harvester would go on selling wood at the last factory's price into a store the
    // reset has just emptied, a fortune waiting when the player comes back to it.
    if (!currentFactoryView || currentFactoryView->State != ItemState::InUse)
        return;
    // This is what keeps the platform standing: Update skips the view until NewWorld arrives or
    // the views are dropped.
    m_waitingForNewWorld = true;
    if (currentFactoryView->truckView)
        currentFactoryView->truckView->ClearData();
    if (PlatformCar* platform = currentFactoryView->platformCar) {
        // Cleared and then bound to the same view again, so the platform is set up from the
        // factory's data as it is after the reset.
        platform->ClearData();
        platform->SetData(currentFactoryView);
    }
    // Reads the floor levels again: a floor back at level 0 has its machine node switched off
    // before the graph is rebuilt.
    currentFactoryView->SetAstarPath();
    RefreshUI();
}
void FactoryViewMgr::OnRefreshUI(MsgArgs) {
    RefreshUI();
}
void FactoryViewMgr::OnRefreshFloorView(MsgArgs) {
    RefreshUI();
    if (currentFactoryView && currentFactoryView->platformCar)
        currentFactoryView->platformCar->RefreshFloorUnlock();
}
void FactoryViewMgr::OnFloorUnlock(MsgArgs) {
    if (!currentFactoryView)
        return;
    // Comes before the floor views: the new floor's machine node is switched on and the walk graph
    // rebuilt by the time the platform creates the view.
    currentFactoryView->SetAstarPath();
    if (currentFactoryView->platformCar)
        currentFactoryView->platformCar->CreateFloorView(false);
}
void FactoryViewMgr::OnUnlockAllView(MsgArgs) {
    if (!currentFactoryView)
        return;
    // The same order as for a single floor, with a refresh of the floors at the end.
    currentFactoryView->SetAstarPath();
    if (PlatformCar* platform = currentFactoryView->platformCar) {
        platform->CreateFloorView(false);
        platform->RefreshFloor();
    }
}
void FactoryViewMgr::OnFloorUpgrade(MsgArgs args) {
    if (!currentFactoryView || !currentFactoryView->platformCar)
        return;
    PlatformCar* platform = currentFactoryView->platformCar;
    try {
        // The floor ID is the second argument, at index 1. A floor without a view is skipped, and
        // a missing or mistyped argument is logged; in both cases the floors are still refreshed
        // below.
        if (FloorView* view = platform->GetFloorViewWithID(MsgArg<int32_t>(args, 1)))
            view->Upgrade();
    } catch (const MsgArgError& e) {
        engine::Log::Error(std::string("FactoryViewMgr: FloorUpgrade without a floor id: ") + e.what());
    }
    platform->RefreshFloor();
}
void FactoryViewMgr::OnFloorPrestigeUpgrade(MsgArgs) {
    if (currentFactoryView && currentFactoryView->platformCar)
        currentFactoryView->platformCar->RefreshFloor();
}
void FactoryViewMgr::OnSpeedBoostOpen(MsgArgs) {
    if (currentFactoryView && currentFactoryView->platformCar)
        currentFactoryView->platformCar->RefreshSpeed();
}
void FactoryViewMgr::OnCheckUnlockTimeChange(MsgArgs) {
    if (currentFactoryView && currentFactoryView->platformCar)
        currentFactoryView->platformCar->RefreshUnlock();
}
void FactoryViewMgr::OnFactoryCoinChange(MsgArgs) {
    if (currentFactoryView && currentFactoryView->platformCar)
        currentFactoryView->platformCar->RefreshCollectCoin();
}
void FactoryViewMgr::OnFactoryCoinCollect(MsgArgs) {
    // Needs no platform check: CollectWood brings the truck out and gives it a platform only if
    // there is one.
    if (currentFactoryView)
        currentFactoryView->CollectWood();
}
void FactoryViewMgr::OnRefreshAllFloorGain(MsgArgs) {
    if (currentFactoryView && currentFactoryView->platformCar)
        currentFactoryView->platformCar->RefreshAllFloorIncome();
}
void FactoryViewMgr::OnShowNewFloor(MsgArgs) {
    // The new-floor window belongs to the window framework, which opens it on this message too.
}
void FactoryViewMgr::OnCtrlPlatform(MsgArgs args) {
    if (!currentFactoryView || !currentFactoryView->platformCar)
        return;
    try {
        // The bool is read from the first argument, and a message without it is logged and changes
        // nothing on the platform.
        currentFactoryView->platformCar->Ctrl(MsgArg<bool>(args, 0));
    } catch (const MsgArgError& e) {
        engine::Log::Error(std::string("FactoryViewMgr: CtrlPlatform without a bool: ") + e.what());
    }
}
void FactoryViewMgr::OnCtrlDragPlatform(MsgArgs args) {
    if (!currentFactoryView || !currentFactoryView->platformCar)
        return;
    try {
        currentFactoryView->platformCar->CtrlDir(MsgArg<float>(args, 0));
    } catch (const MsgArgError& e) {
        engine::Log::Error(std::string("FactoryViewMgr: CtrlDragPlatform without a float: ") + e.what());
    }
}
void FactoryViewMgr::OnPlatformUpgrade(MsgArgs) {
    if (!currentFactoryView)
        return;
    // May replace the platform when the step has changed, so platformCar is read again afterwards,
    // not kept from before. A HarvesterUpgrade that leaves the step alone keeps the platform and
    // only gives it its data again.
    currentFactoryView->InitPlatformCar();
    if (currentFactoryView->platformCar)
        currentFactoryView->platformCar->Upgrade();
}
