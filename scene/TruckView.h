#pragma once
// The truck that shows a collection: it drives up behind the platform, takes every item stacked on
// the station into its bed one by one, drives away and lets the items go. It moves no money.

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"
#include "scene/PutProduct.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <vector>

class PlatformCar;
class ProductView;

enum class TruckState : int32_t { Idle = 0, ToPlatform = 1, CollectProduct = 2, Return = 3 };

class TruckView : public engine::Component {
public:
    static constexpr float START_DISTANCE = 30.0f;
    static constexpr float DOCK_DISTANCE = 2.5f;
    static constexpr float SMOOTH_TIME = 0.3f;
    static constexpr float MAX_SPEED = 20.0f;
    static constexpr float LOAD_INTERVAL = 0.1f;
    static constexpr float RETURN_TIME = 5.0f;

    void Init();
    void SetPlatform(PlatformCar* platform);
    void ClearData();
    void Step(float dt);

    // The three points of the drive away from position p facing f with right r, for platform step g.
    static std::vector<glm::vec3> ReturnPath(const glm::vec3& p, const glm::vec3& f, const glm::vec3& r,
                                             int g);

    TruckState State() const { return m_state; }

    bool InUse = false;
    PlatformCar* platformCar = nullptr;
    TruckState m_state = TruckState::Idle;
    engine::Node* woodTarget = nullptr;
    engine::TweenHandle returnTw;
    std::map<int, PutProduct> productListDic;
    std::vector<int> productCountList;
    std::vector<int> showProductList;
    std::vector<ProductView*> productList;
    glm::vec3 velocity{0.0f};
    engine::RoutineHandle codProduct;

    // Figures: runs started and items loaded.
    static inline long long s_runs = 0;
    static inline long long s_loaded = 0;

protected:
    void Update() override;

private:
    engine::Routine Loading();
    void Park();
    void ResetBed();
    void Restack();
};
