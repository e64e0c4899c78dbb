/*
 * Drives one truck run: SetPlatform parks the truck behind the dock, Step steers it there, Loading
 * takes products from the platform one by one, and a path tween carries the truck off. m_state
 * decides who moves it: Step while approaching and loading, the tween afterwards. InUse stays true
 * until the tween completes or ClearData aborts the run, so runs do not overlap.
 */
#include "scene/TruckView.h"

#include "core/CoDelegator.h"
#include "economy/FactoryInfo.h"
#include "engine/anim/Animator.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "scene/PlatformCar.h"
#include "scene/ProductView.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

using engine::Node;

void TruckView::Init() {
    woodTarget = GetNode()->Find("wood");
    productListDic.clear();
    productCountList.clear();
    if (!woodTarget)
        return;
    // The child order is the model number: Loading looks layers up by it.
    for (size_t k = 0; k < woodTarget->ChildCount(); ++k) {
        Node* layerNode = woodTarget->Child(k);
        if (!layerNode)
            continue;
        PutProduct& layer = productListDic[static_cast<int>(k)];
        layer.parent = layerNode;
        for (size_t i = 0; i < layerNode->ChildCount(); ++i)
            layer.products.push_back(layerNode->Child(i));
        productCountList.push_back(0);
    }
}

void TruckView::Park() {
    if (!platformCar || !platformCar->collectPoint)
        return;
    Node* dock = platformCar->collectPoint;
    GetNode()->SetPosition(dock->Position() - dock->Forward() * START_DISTANCE);
    GetNode()->SetRotation(dock->Rotation());
}

void TruckView::SetPlatform(PlatformCar* platform) {
    if (InUse)
        return; // a collect during a run starts no second run
    InUse = true;
    platformCar = platform;
    // Speed left from the last run would otherwise carry into this one.
    velocity = glm::vec3(0.0f);
    Park();
    m_state = TruckState::ToPlatform;
    ++s_runs;
    if (auto* anim = GetNode()->GetComponent<engine::Animator>())
        anim->SetBool("Move", true);
}

namespace {

// Critically damped approach (the usual smooth-damp), per axis of the vector.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float maxSpeed, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Close to e^-x: for x = 1 it gives 0.368. It does not exceed 1 however long the frame, so a
    // slow frame cannot blow up the motion.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    glm::vec3 change = current - target;
    // Limiting the gap limits the speed: with maxSpeed 10 and smoothTime 0.5, a gap of 20 counts
    // as 5.
    const float maxChange = maxSpeed * smoothTime;
    const float length = glm::length(change);
    if (length > maxChange)
        change = change / length * maxChange;
    const glm::vec3 to = current - change;
    const glm::vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    glm::vec3 out = to + (change + temp) * exp;
    // A step past the target is put on it, which also makes the velocity zero.
    if (glm::dot(target - current, out - target) > 0.0f) {
        out = target;
        velocity = (out - target) / std::max(dt, 1e-6f);
    }
    return out;
}

} // namespace

void TruckView::Update() {
    Step(engine::Time::DeltaTime());
}

void TruckView::Step(float dt) {
    // Loading is included, so the truck keeps following a platform that moves on.
    if (m_state != TruckState::ToPlatform && m_state != TruckState::CollectProduct)
        return;
    if (!platformCar || !platformCar->collectPoint || dt <= 0.0f)
        return;
    const glm::vec3 dock = platformCar->collectPoint->Position();
    const glm::vec3 pos = SmoothDamp(GetNode()->Position(), dock, velocity, SMOOTH_TIME, MAX_SPEED, dt);
    GetNode()->SetPosition(pos);
    glm::vec3 look = dock - pos;
    look.y = 0.0f;
    // At the dock the remaining distance is too short to give a heading, so the last rotation
    // stays.
    if (glm::length(look) > 1e-3f)
        GetNode()->SetRotation(glm::angleAxis(std::atan2(look.x, look.z), glm::vec3(0, 1, 0)));
    // The state changes here once per run, so only one Loading starts.
    if (m_state == TruckState::ToPlatform && glm::length(dock - pos) < DOCK_DISTANCE) {
        m_state = TruckState::CollectProduct;
        platformCar->InCollect = true;
        codProduct = CoDelegator::Coroutine(Loading(), "TruckView.Loading");
    }
}

void TruckView::Restack() {
    auto ratio = [this](int m) {
        const size_t slots = productListDic[m].products.size();
        return slots
                   ? static_cast<float>(productCountList[static_cast<size_t>(m)]) / static_cast<float>(slots)
                   : 0.0f;
    };
    // The fullest layers go to the bottom; equal ones keep their order.
    std::stable_sort(showProductList.begin(), showProductList.end(),
                     [&](int a, int b) { return ratio(a) > ratio(b); });
    float h = 0.0f;
    for (int m : showProductList) {
        productListDic[m].parent->SetLocalPosition({0.0f, h, 0.0f});
        // A layer sits above one item's height of each layer below it: models 0, 1 and 2 in that
        // order lie at 0, 0.4 and 0.65.
        h += ProductOffsetY(m);
    }
}

std::vector<glm::vec3> TruckView::ReturnPath(const glm::vec3& p, const glm::vec3& f, const glm::vec3& r,
                                             int g) {
    const float s = static_cast<float>(g);
    // For g = 1: 2 ahead and 1 to the left, then 2 behind and 5 left, last 30 behind and 2.5 left.
    // A larger g widens the sideways swing and the first move ahead, not the distances behind.
    return {p + 2.0f * s * f - s * r, p - 5.0f * s * r - 2.0f * f, p - 30.0f * f - 2.5f * s * r};
}

engine::Routine TruckView::Loading() {
    ProductView* item = platformCar->GetPacketProduct();
    while (item) {
        productList.push_back(item);
        ++s_loaded;
        const int m = item->modelID;
        auto layer = productListDic.find(m);
        if (layer != productListDic.end() && !layer->second.products.empty()) {
            int& count = productCountList[static_cast<size_t>(m)];
            Node* slot = layer->second.products[static_cast<size_t>(count)];
            // The count stops at the last slot: with 3 slots the items go to 0, 1, 2, 2 and so on.
            if (count < static_cast<int>(layer->second.products.size()) - 1)
                ++count;
            if (std::find(showProductList.begin(), showProductList.end(), m) == showProductList.end())
                showProductList.push_back(m);
            Restack();
            item->LocalMoveToTruck(slot);
        } else {
            item->GetNode()->SetActive(false); // a bed without that layer: it rides along unseen
        }
        item = platformCar->GetPacketProduct();
        co_await engine::WaitSeconds{LOAD_INTERVAL};
    }
    // Step stops moving the truck from here, so it does not work against the path tween.
    m_state = TruckState::Return;
    platformCar->InCollect = false;
    const int g = platformCar->factoryInfo ? platformCar->factoryInfo->GetPlatformStep() : 1;
    const std::vector<glm::vec3> path =
        ReturnPath(GetNode()->Position(), GetNode()->Forward(), GetNode()->Right(), g);
    returnTw.Kill();
    engine::PathOptions options;
    options.type = engine::PathType::CatmullRom;
    options.resolution = 10;
    options.orientToPath = true;
    returnTw = engine::Tweens::Path(GetNode(), path, RETURN_TIME, options);
    returnTw.SetEase(engine::Ease::InSine);
    returnTw.OnComplete([this] {
        ResetBed();
        InUse = false;
        if (auto* anim = GetNode()->GetComponent<engine::Animator>())
            anim->SetBool("Move", false);
    });
}

void TruckView::ResetBed() {
    std::fill(productCountList.begin(), productCountList.end(), 0);
    for (auto& [m, layer] : productListDic)
        layer.parent->SetLocalPosition(glm::vec3(0.0f));
    showProductList.clear();
    // The list is cleared after recycling, so a second ResetBed returns no item twice.
    for (ProductView* item : productList)
        item->Recycle();
    productList.clear();
}

void TruckView::ClearData() {
    m_state = TruckState::Idle;
    // Stopped before Park, or the tween would move the parked truck again.
    returnTw.Kill();
    InUse = false;
    Park();
    // Stopped before ResetBed, or the coroutine would go on loading the emptied bed.
    if (codProduct.IsRunning())
        CoDelegator::StopCoroutineEx(codProduct);
    codProduct = {};
    // An aborted Loading does not reach its own release of the platform.
    if (platformCar)
        platformCar->InCollect = false;
    ResetBed();
}
