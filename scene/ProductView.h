#pragma once
// One item of the production line: wood from the forest (model 0) or a floor's product (model =
// the floor view's index). It rides a line path by distance, hops between the line, the workers,
// the machines, the station and the truck, and goes back to the pool when it is done.

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>

class PlatformCar;

class ProductView : public engine::Component {
public:
    static constexpr float HOP_TIME = 0.3f;
    static constexpr float TURN_TIME = 0.25f;
    static constexpr float TRUCK_FLY_TIME = 1.0f;

    void Init(PlatformCar* platform, int modelID, double price, bool isGold);
    void Recycle();
    void Use(int pathID, float dis);
    // One frame on the line: advance, place, and hand over to the station at the end.
    void m_Update();
    // A short hop in the parent's frame to pos + offset × index; isTake lifts it off the line.
    void LocalMoveTo(const glm::vec3& pos, const glm::vec3& eul, float index, std::function<void()> callback,
                     bool isTake);
    void LocalMoveToTruck(engine::Node* slot);

    bool Hopping() const { return flyTw.IsActive(); }

    PlatformCar* platform = nullptr;
    double price = 0.0;
    bool isGold = false;
    engine::Node* normalWood = nullptr;
    engine::Node* goldWood = nullptr;
    float curDis = 0.0f;
    int modelID = 0;
    int pathID = 0;
    glm::vec3 offset{0.0f, 0.4f, 0.0f};
    engine::TweenHandle flyTw;
    engine::TweenHandle rotTw;
    float progress = 0.0f;

private:
    bool m_found = false;
};
