#pragma once
// A machine slot of the platform, bound to one floor of the factory: the working machine ("Root")
// when the floor is built, the locked look ("Lock") when it can be built now, nothing otherwise;
// the machine's visual stages ("LV…" children of "Root/Machine") follow the floor's level.
// Workers, products and the unlock panel join it with the production line.

#include "core/ItemState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <vector>

class FloorInfo;
class PlatformCar;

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

    // Visual stages shown for a level: 1 to 5.
    static int StepsForLevel(int level);

    int index = 0;
    PlatformCar* platformCar = nullptr;
    FloorInfo* floorInfo = nullptr;
    ItemState State = ItemState::None;
    engine::Node* Root = nullptr;
    engine::Node* LockTR = nullptr;
    engine::Node* MachineTr = nullptr;
    std::vector<engine::Node*> showStepList;
    int curStep = -1;
    bool arrowShown = false;

private:
    void OnTap();
    bool m_found = false;
};
