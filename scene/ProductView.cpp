/*
 * Moves one pooled item in two ways: m_Update advances it by distance along a path, while the two
 * hop methods run tweens. Both write the local position, so an item must be off the platform's
 * line list while it hops. Init comes first, because m_Update uses the platform unchecked, then
 * Use sets the path and the starting distance.
 */
#include "scene/ProductView.h"

#include "core/ObjectPool.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "scene/PlatformCar.h"
#include "scene/PutProduct.h"

#include <array>

void ProductView::Init(PlatformCar* platform_, int modelID_, double price_, bool isGold_) {
    // A pooled item passes here on each reuse, so a flag keeps the search to once, even for models
    // without wood parts.
    if (!m_found) {
        m_found = true;
        normalWood = GetNode()->Find("normalWood");
        goldWood = GetNode()->Find("goldWood");
    }
    platform = platform_;
    modelID = modelID_;
    price = price_;
    isGold = isGold_;
    // Carried items stack by their own height, the same step the station uses for the model.
    offset = glm::vec3(0.0f, ProductOffsetY(modelID), 0.0f);
    if (normalWood)
        normalWood->SetActive(!isGold);
    if (goldWood)
        goldWood->SetActive(isGold);
}

void ProductView::Use(int pathID_, float dis) {
    curDis = dis;
    pathID = pathID_;
    GetNode()->SetLocalEulerAngles(pathID != 0 ? glm::vec3(0.0f, 90.0f, 0.0f) : glm::vec3(0.0f));
    GetNode()->SetActive(true);
}

void ProductView::m_Update() {
    curDis += engine::Time::DeltaTime() * platform->productSpeed;
    const PointData& point = platform->GetPoint(pathID, curDis, progress);
    GetNode()->SetLocalPosition(point.pos);
    if (progress >= 1.0f) {
        curDis = 0.0f;
        platform->AddToStation(modelID, this);
    }
}

void ProductView::LocalMoveTo(const glm::vec3& pos, const glm::vec3& eul, float index,
                              std::function<void()> callback, bool isTake) {
    // With a step of 0.4 and index 2 the item lands 0.8 above pos. A take first rises three steps
    // higher, to 2.0.
    const glm::vec3 b = pos + offset * index;
    glm::vec3 first = b + glm::vec3(0.0f, 0.1f, 0.0f);
    if (isTake) {
        if (platform)
            platform->RemoveProduct(this);
        first = b + offset * 3.0f;
    }
    rotTw.Kill();
    rotTw = engine::Tweens::LocalRotate(GetNode(), eul, TURN_TIME);
    flyTw.Kill();
    const std::array<glm::vec3, 2> waypoints = {first, b};
    flyTw = engine::Tweens::LocalPath(GetNode(), waypoints, HOP_TIME);
    flyTw.SetEase(engine::Ease::Linear);
    if (callback)
        flyTw.OnComplete(std::move(callback));
}

void ProductView::LocalMoveToTruck(engine::Node* slot) {
    GetNode()->SetParent(slot->Parent(), true);
    rotTw.Kill();
    rotTw = engine::Tweens::LocalRotate(GetNode(), slot->LocalEulerAngles(), TURN_TIME);
    flyTw.Kill();
    const glm::vec3 s = slot->LocalPosition();
    const std::array<glm::vec3, 3> waypoints = {s + glm::vec3(0.0f, 1.5f, 0.0f),
                                                s + glm::vec3(0.0f, 0.5f, 0.0f), s};
    flyTw = engine::Tweens::LocalPath(GetNode(), waypoints, TRUCK_FLY_TIME);
    flyTw.SetEase(engine::Ease::Linear);
}

void ProductView::Recycle() {
    // A tween left running would move the pooled node under its next user and could still fire its
    // landing callback.
    flyTw.Kill();
    rotTw.Kill();
    ObjectPool::Instance().Recycle(GetNode(), true);
}
