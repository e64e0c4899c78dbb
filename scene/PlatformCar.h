#pragma once
// The harvester platform: it drives forward without end, its blades fell the trees they touch, its
// body knocks trees over, and it carries the floor machines. Speed follows the platform step, the
// harvester level, steering, the speed boost and the number of trees being cut.

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <map>
#include <vector>

namespace engine {
class Animator;
class Collider;
class ParticleEffect;
} // namespace engine
class FactoryInfo;
class FactoryView;
class FloorInfo;
class FloorView;
class TreeView;

// The inputs of the speed model.
struct PlatformSpeedInput {
    int platformStep = 1;
    int harvesterStep = 1;
    int harvesterLevel = 0;
    bool steering = false;
    bool boost = false;
    int treesCut = 0;
};
struct PlatformSpeed {
    float moveSpeed = 0.0f;
    float slowMul = 0.0f;
};
PlatformSpeed ComputePlatformSpeed(const PlatformSpeedInput& input);

class PlatformCar : public engine::Component {
public:
    static constexpr float DEFAULT_MOVE_SPEED = 1.5f;
    static constexpr float GOLD_MOVE_SPEED = 0.3f;
    static constexpr float GOLD_WOOD_INTERVAL = 0.5f;

    void Init();
    void SetData(FactoryView* view);
    void ClearData();
    void Recycle();
    void OnUpdate();

    void Ctrl(bool isDown);
    void CtrlDir(float horizontalInput);

    void OnFellTreeStart(engine::Collider& other, engine::Node* node);
    void OnFellTreeOver(engine::Collider& other, engine::Node* node);
    void OnFellDown(engine::Collider& other, engine::Node* node);

    void RefreshHarvesterData();
    void RefreshSpeed();
    void RefreshUnlock();
    void RefreshFloor();
    void RefreshUI();
    void RefreshFloorUnlock();
    void RefreshCollectCoin();
    void RefreshAllFloorIncome();

    void CreateFloorView(bool IsInit);
    FloorView* GetFloorViewWithID(int floorID) const;
    FloorView* GetFloorViewWithInfo(const FloorInfo* floor) const;
    void SetAllWorkerMove(bool isMove, bool hasResetPos);
    void Upgrade();
    void GoTarget(int index);
    void RefreshFloorArrow(int index);
    void GotoTarget(bool isForce, bool ignoreUI);

    // The production line's entry point: one wood item from a felled tree (gold: from a gold tree).
    void ProductItem(bool isGold);

    bool GoldRoutineRunning() const { return codProduct.IsRunning(); }

    FactoryView* factoryView = nullptr;
    FactoryInfo* factoryInfo = nullptr;
    std::map<int, FloorView*> floorViewDic;
    std::vector<FloorView*> floorViewList;
    std::vector<engine::Node*> harvesterList;
    std::vector<engine::ParticleEffect*> harvesterPsList;
    std::vector<TreeView*> curTreeList;
    float moveSpeed = DEFAULT_MOVE_SPEED;
    float slowMul = 2.0f;
    engine::Node* PlatformTR = nullptr;
    engine::Node* m_center = nullptr;
    engine::Node* CtrlRoom = nullptr;
    engine::Animator* wheelAnim = nullptr;
    bool inCtrl = false;
    float angularSpeed = 5.0f;
    engine::RoutineHandle codProduct;
    int curHarvesterStep = 0;
    int curHarvesterLv = 0;

    // Figures of the run: trees felled by the blades, knocked over by the body, wood items made.
    static inline long long s_treesFelled = 0;
    static inline long long s_treesKnocked = 0;
    static inline long long s_goldTreesFelled = 0;
    static inline long long s_woodItems = 0;
    static inline long long s_goldWoodItems = 0;

private:
    void SetMoveSpeed(float speed);
    void StopGoldRoutine();
    void RouteTrigger(engine::Node* node, bool blades);
    FloorView* FreeViewWithIndex(int index) const;
    engine::Routine GoldWood();
    PlatformSpeedInput SpeedInput() const;
    bool m_initialised = false;
};
