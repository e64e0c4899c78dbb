#pragma once
// The harvester platform: it drives forward without end, its blades fell the trees they touch, its
// body knocks trees over, and it carries the floor machines. Speed follows the platform step, the
// harvester level, steering, the speed boost and the number of trees being cut.

#include "engine/core/Random.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenHandle.h"
#include "scene/PointData.h"
#include "scene/PutProduct.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <vector>

namespace engine {
class Animator;
class Collider;
class ParticleEffect;
} // namespace engine
class FactoryCollectUI;
class FactoryInfo;
class FactoryView;
class FxEarnProxy;
class LinePathProxy;
class ProductView;
class FloorInfo;
class FloorView;
class PlatformUI;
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
    PlatformCar();
    ~PlatformCar() override;
    static constexpr float DEFAULT_MOVE_SPEED = 1.5f;
    static constexpr float GOLD_MOVE_SPEED = 0.3f;
    static constexpr float GOLD_WOOD_INTERVAL = 0.5f;
    // The control room's tap box in its own frame: the room stands 3.3 high on a 3.2 square roof.
    static constexpr glm::vec3 CTRL_ROOM_TAP_CENTER{0.0f, 1.65f, 0.0f};
    static constexpr glm::vec3 CTRL_ROOM_TAP_SIZE{3.2f, 3.3f, 3.2f};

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

    // ---- production line and station (PlatformCarLine.cpp) ----
    ProductView* GetProduct(bool isGold);
    const PointData& GetPoint(int pathID, float distance, float& progress);
    void AddLineProduct(ProductView* item, int pathID, float dis);
    void RemoveProduct(ProductView* item);
    void AddToStation(int productID, ProductView* item);
    void AddPacketItem(ProductView* item);
    ProductView* GetPacketProduct();
    void ShowEarn(double gain, bool isGold, const glm::vec3& position);
    void HideEarn(FxEarnProxy* pop);
    // Price × 2 for gold into the factory's coin store, whose AddCoin applies the boost multiplier.
    void Pay(double price, bool isGold);
    int StationCount(int layer) const;
    size_t StationTotal() const;

    bool GoldRoutineRunning() const { return codProduct.IsRunning(); }

    FactoryView* factoryView = nullptr;
    FactoryInfo* factoryInfo = nullptr;
    std::map<int, FloorView*> floorViewDic;
    std::vector<FloorView*> floorViewList;
    std::vector<engine::Node*> harvesterList;
    std::vector<engine::ParticleEffect*> harvesterPsList;
    std::vector<TreeView*> curTreeList;
    // Counts the clears: a tree still falling when the platform was cleared (a factory switch, the
    // world reset) brings no wood, which would be priced for the factory shown before.
    uint32_t m_clears = 0;
    float moveSpeed = DEFAULT_MOVE_SPEED;
    float slowMul = 2.0f;
    engine::Node* PlatformTR = nullptr;
    engine::Node* m_center = nullptr;
    engine::Node* CtrlRoom = nullptr;
    PlatformUI* platformUI = nullptr; // absent when the template has no "FactoryUI"
    engine::Animator* wheelAnim = nullptr;
    bool inCtrl = false;
    float angularSpeed = 5.0f;
    engine::RoutineHandle codProduct;
    int curHarvesterStep = 0;
    int curHarvesterLv = 0;

    engine::Node* lineProduct = nullptr;
    std::vector<LinePathProxy*> pathList;
    float productSpeed = 2.0f;
    int lineID = 0;
    std::vector<ProductView*> inUseProductList;
    PointData curPoint;
    engine::Node* productParent = nullptr;
    std::map<int, PutProduct> packetListDic;
    std::vector<int> productCountList;
    std::map<int, std::vector<ProductView*>> productListDic;
    std::vector<int> showProductList;
    engine::TweenHandle shakeTw;
    bool InCollect = false;
    std::vector<engine::Node*> coinList;
    std::vector<FxEarnProxy*> earnProxyList;
    // Where a pop stands is for the eye only: its own stream, so how many coins popped does not
    // move the game's draws (gifts, rewards) that follow.
    engine::Random popJitter{0x9e3779b9};
    engine::Node* collectPoint = nullptr;
    std::unique_ptr<FactoryCollectUI> factoryCollectUI;

    // Figures of the line: payments made and what they put into the coin store (boost included),
    // items stacked on the station, items that found no room there.
    static inline long long s_payments = 0;
    static inline double s_paid = 0.0;
    static inline long long s_stationItems = 0;
    static inline long long s_stationDropped = 0;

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
    void InitLine();
    void UpdateLine();
    void ClearLine();
    void SortStation();
    engine::Routine GoldWood();
    PlatformSpeedInput SpeedInput() const;
    bool m_initialised = false;
    std::vector<ProductView*> m_landing; // put back by a worker, hopping onto the line
};
