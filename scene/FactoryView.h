#pragma once
// One factory scene instance: finds its named children, creates the ground and the platform,
// rebuilds the workers' navigation graph from the active platform step layout, runs the gold-tree
// timer and slides in and out when factories switch.

#include "core/ItemState.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace engine {
class NavSurface;
}
class FactoryInfo;
class GroundView;
class PlatformCar;
class TruckView;

class FactoryView {
public:
    static constexpr float SPAWN_GOLD_TREE_TIME = 120.0f;

    explicit FactoryView(engine::Node* instance);
    ~FactoryView();
    FactoryView(const FactoryView&) = delete;
    FactoryView& operator=(const FactoryView&) = delete;

    void SetData(FactoryInfo* info, bool showAnim, bool isRight, std::function<void()> action);
    void ClearData();
    void InitPlatformCar();
    void SetAstarPath();
    void Update();
    void CollectWood();
    void Show(bool anim, bool right, std::function<void()> action);
    void HideFactoryView(bool anim, bool right);

    engine::Node* ItemGO = nullptr;
    engine::Node* Trans = nullptr;
    FactoryInfo* factoryInfo = nullptr; // `FactoryInfo` of the view; named apart from the type
    ItemState State = ItemState::None;
    std::unique_ptr<GroundView> groundView;
    PlatformCar* platformCar = nullptr;
    engine::Node* GroundTR = nullptr;
    engine::Node* PlatformTR = nullptr;
    engine::Node* TruckTR = nullptr;
    float offsetPosX = 25.0f;
    float moveChangetime = 0.25f;
    engine::TweenHandle moveTW;
    bool InShowGoldTree = false;
    float curGoldTreeTime = 0.0f;
    float SpawnGoldTreeTime = SPAWN_GOLD_TREE_TIME;
    std::vector<engine::Node*> platformGroundList;
    std::map<int, std::vector<engine::Node*>> machineDicList;
    TruckView* truckView = nullptr;
    int curStep = 0;
    int CurPlatformStep = 0;

    // How many times the navigation graph was rebuilt (tests).
    int NavigationBuilds() const { return m_navBuilds; }
    // The workers' walk surface, on the platform node; null when the template has none.
    engine::NavSurface* WalkSurface() const { return m_walkSurface; }

private:
    void MoveWalkGraphOntoPlatform(engine::Node& check);
    engine::NavSurface* m_walkSurface = nullptr;
    void RebuildNavigation();
    void RestartWorkersNextFrame();
    engine::TweenHandle m_delayedRebuild;
    int m_navBuilds = 0;
};
