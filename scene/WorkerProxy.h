#pragma once
// A floor's worker: a navigation agent on the platform's local mesh that waits by the line at its
// take point, lifts an item off, carries it to its machine, waits at the take-out point for the
// products and puts them back onto the line one by one, where they are paid.

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <map>
#include <vector>

namespace engine {
class Animator;
class NavAgent;
} // namespace engine
class FloorInfo;
class FloorView;
class PlatformCar;
class ProductView;

enum class WorkerState : int32_t {
    Idle = 0,
    ToTakeWood = 1,
    WaitWood = 2,
    ToPutWood = 3,
    PutWood = 4,
    ToWaitProduct = 5,
    WaitProduct = 6,
    ToPutProduct = 7,
    PutProduct = 8,
};

class WorkerProxy : public engine::Component {
public:
    static constexpr float ARRIVE_DISTANCE = 0.2f;
    // The take volume around the take point, in the line's frame: across and along the line.
    static constexpr float TAKE_HALF_ACROSS = 1.3f;
    static constexpr float TAKE_HALF_ALONG = 0.35f;

    void Init();
    void Recycle();
    void SetData(FloorView* floorView, engine::Node* spawnTr, engine::Node* takeTr, engine::Node* collectTr);
    void RefreshData();
    void Step(float dt);
    void CheckDis(WorkerState next);
    void ChangeState(WorkerState state);
    void CheckProduct();
    void AddProduct(ProductView* item);
    void SetMove(bool move, bool hasResetPos);
    void TakeWood(ProductView* item);

    WorkerState State() const { return m_state; }
    engine::NavAgent* Agent() const { return m_agent; }

    PlatformCar* platformCar = nullptr;
    FloorView* floorView = nullptr;
    FloorInfo* floorInfo = nullptr;
    WorkerState m_state = WorkerState::Idle;
    std::vector<engine::Node*> productPointList;
    std::map<int, std::vector<engine::Node*>> productPointListDic;
    std::vector<engine::Animator*> animStepList;
    engine::Animator* m_anim = nullptr;
    float curTime = 0.0f;
    float idleTime = 2.0f;
    float putTime = 0.25f;
    engine::Node* spawnTr = nullptr;
    engine::Node* takeTr = nullptr;
    engine::Node* collectTr = nullptr;
    engine::Node* targetTr = nullptr;
    std::vector<ProductView*> curWoodList;
    bool conveyerCheck = false; // the take volume listens
    int curStep = 0;
    bool inMove = true;
    int pathID = 0;
    float putDis = 0.0f;

    // Figures: rounds finished (products put back), the longest time spent walking one leg, and the
    // longest stand-still while it should be walking.
    long long cycles = 0;
    float legTime = 0.0f;
    float maxLegTime = 0.0f;
    float stuckTime = 0.0f;
    float maxStuckTime = 0.0f;
    int failedSearches = 0;
    int offWalkable = 0; // checks that found the worker off the mesh

protected:
    void Update() override;
    void OnDisable() override;

private:
    void GoTo(engine::Node* target);
    void SetAnim(const char* name, bool value);
    bool Carrying() const { return !curWoodList.empty(); }
    engine::Node* Anchor(int index) const;
    glm::vec3 InSurface(const engine::Node* node) const;
    engine::NavAgent* m_agent = nullptr;
    int m_listener = 0;
    bool m_stepping = false;
    bool m_startPending = false;
    glm::vec3 m_lastPos{0.0f};
    float m_checkTime = 0.0f;
};
