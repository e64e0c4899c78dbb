#pragma once
// A machine slot of the platform, bound to one floor of the factory: the working machine ("Root")
// when the floor is built, the locked look ("Lock") when it can be built now, nothing otherwise;
// the machine's visual stages ("LV…" children of "Root/Machine") follow the floor's level.
// A working machine has a worker that feeds it wood from the line; each fed item becomes one
// product per product slot, handed to the worker once both the machine and the worker are ready.

#include "core/ItemState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class BoxCollider;
} // namespace engine
class FloorInfo;
class FloorUI;
class PlatformCar;
class ProductView;
class WorkerProxy;

class FloorView : public engine::Component {
public:
    void Init(int index);
    void SetData(PlatformCar* platform, FloorInfo* floor);
    void RefreshUnlock();
    void ClearData();
    void ShowArrow(bool show);
    void GotoTarget(bool isForce, bool ignoreUI);
    void Upgrade();
    void RefreshAnimSpeed();
    void Refresh();
    void RefreshUI();
    void RefreshIncome() {}
    void CreateWorker();
    void StartWork(bool isGold);
    void AnimEvent();
    void Product();

    // The world-space unlock panel is attached here by whoever builds it.
    void SetFloorUI(FloorUI* ui) { floorUI = ui; }

    // Visual stages shown for a level: 1 to 5.
    static int StepsForLevel(int level);

    int index = 0;
    PlatformCar* platformCar = nullptr;
    FloorInfo* floorInfo = nullptr;
    ItemState State = ItemState::None;
    engine::Node* Root = nullptr;
    engine::Node* LockTR = nullptr;
    engine::Node* MachineTr = nullptr;
    engine::Node* m_center = nullptr;
    engine::Node* spawnTr = nullptr;
    engine::Node* takeTr = nullptr;
    engine::Node* collectTr = nullptr;
    engine::BoxCollider* clickBox = nullptr;
    engine::Animator* animMachine = nullptr;
    engine::Node* ProcessingTR = nullptr;
    std::vector<engine::Node*> productTRList;
    std::vector<engine::Node*> showStepList;
    FloorUI* floorUI = nullptr; // on "Lock/lock"
    WorkerProxy* worker = nullptr;
    int curStep = -1;
    bool isGold = false;
    bool ProcessOver = false;
    std::vector<ProductView*> productList;
    bool arrowShown = false;

    // Machine runs finished (products made) since the view was bound.
    long long machineRuns = 0;

protected:
    void Update() override;

private:
    void OnTap();
    // The finished products go to the worker one every HAND_OVER_STEP seconds, the first at once;
    // a step after the last one the worker heads for the line. Driven by Update rather than a
    // routine, so a machine run starts nothing on the heap.
    static constexpr float HAND_OVER_STEP = 0.1f;
    void HandOverStep();
    bool m_handingOver = false;
    size_t m_handed = 0;
    float m_handTimer = 0.0f;
    bool m_found = false;
};
