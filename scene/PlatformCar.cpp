/*
 * Drives the moving platform: it rolls the parent node forward, cuts trees on trigger events and
 * ties machine views to the factory's floors. Init gathers the parts once, SetData binds a
 * factory, OnUpdate moves the platform and then its production line, and Recycle clears the
 * binding before pooling. The speed depends on the trees in curTreeList, so the trigger handlers
 * and RefreshHarvesterData must keep the two in step. A running gold routine holds a speed of its
 * own and blocks steering. Floor views pass between floorViewList, the free ones, and
 * floorViewDic, the bound ones by FloorID.
 */
#include "scene/PlatformCar.h"

#include "core/CoDelegator.h"
#include "core/ObjectPool.h"
#include "core/Send.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "scene/CameraCtrl.h"
#include "scene/FactoryCollectUI.h"
#include "scene/FactoryView.h"
#include "scene/FloorView.h"
#include "scene/FxEarnProxy.h"
#include "scene/LinePathProxy.h"
#include "scene/PlatformUI.h"
#include "scene/ProductView.h"
#include "scene/TapProxy.h"
#include "scene/TreeView.h"
#include "scene/TriggerEnterProxy.h"
#include "scene/WorkerProxy.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

using engine::Node;

// The sum of base, level and step is divided by slowMul once for each tree being cut. Steering at
// level 2, platform step 1 and one tree gives (1.5 + 0.3 + 0.5) / 1.25 = 1.84; with no tree it
// stays 2.3. Boost is tested first, so it wins over steering, and its slowMul of 1 makes trees
// cost no speed.
PlatformSpeed ComputePlatformSpeed(const PlatformSpeedInput& in) {
    PlatformSpeed out;
    float base = 1.0f;
    if (in.boost) {
        out.slowMul = 1.0f;
        base = 2.0f;
    } else if (in.steering) {
        out.slowMul = 1.25f;
        base = 1.5f;
    } else {
        // A higher harvester step is slowed less: step 1 gives 1.85, step 4 gives 1.4. The value
        // stays above 1 up to step 6 (1.1).
        out.slowMul = 2.0f - 0.15f * static_cast<float>(in.harvesterStep);
    }
    out.moveSpeed =
        (base + 0.15f * static_cast<float>(in.harvesterLevel) + 0.5f * static_cast<float>(in.platformStep)) /
        std::pow(out.slowMul, static_cast<float>(in.treesCut));
    return out;
}

void PlatformCar::RouteTrigger(Node* node, bool blades) {
    auto* proxy = node->GetOrAddComponent<TriggerEnterProxy>();
    // The blades need both events, since a tree is cut from enter to exit. The body fells at first
    // touch, so it listens for the enter alone.
    if (blades) {
        proxy->onTriggerEnter = [this](engine::Collider& other, Node* n) { OnFellTreeStart(other, n); };
        proxy->onTriggerExit = [this](engine::Collider& other, Node* n) { OnFellTreeOver(other, n); };
    } else {
        proxy->onTriggerEnter = [this](engine::Collider& other, Node* n) { OnFellDown(other, n); };
    }
}

void PlatformCar::Init() {
    Node* self = GetNode();
    // A pooled node can be initialised again, and a second pass would add every blade, effect and
    // machine to the lists twice.
    if (!m_initialised) {
        m_initialised = true;
        m_center = self->Find("m_center");
        if (m_center)
            m_center->SetTag(CameraCtrl::TAG_PLATFORM);
        if (Node* wheel = self->Find("Platform/wheel"))
            wheelAnim = wheel->GetComponent<engine::Animator>();
        if (Node* blades = self->Find("Serrated blades"))
            for (size_t i = 0; i < blades->ChildCount(); ++i) {
                RouteTrigger(blades->Child(i), true);
                harvesterList.push_back(blades->Child(i));
            }
        if (Node* effects = self->Find("HarvesterFx"))
            for (size_t i = 0; i < effects->ChildCount(); ++i)
                harvesterPsList.push_back(effects->Child(i)->GetComponent<engine::ParticleEffect>());
        if (Node* body = self->Find("CarBody_2")) {
            RouteTrigger(body, false);
            // The body is the platform's tap box: a tap on the deck that no machine takes.
            body->GetOrAddComponent<TapProxy>()->onTap = [this] { GotoTarget(false, false); };
        }
        if (Node* machines = self->Find("machine"))
            for (size_t i = 0; i < machines->ChildCount(); ++i) {
                auto* view = machines->Child(i)->GetOrAddComponent<FloorView>();
                view->Init(static_cast<int>(i) + 1);
                floorViewList.push_back(view);
            }
        CtrlRoom = self->Find("CtrlRoom");
        if (CtrlRoom) {
            // The control room's own tap box, over its walls and roof, so a tap on it is never taken
            // by the machine slot behind it.
            auto* box = CtrlRoom->GetOrAddComponent<engine::BoxCollider>();
            box->SetCenter(CTRL_ROOM_TAP_CENTER);
            box->SetSize(CTRL_ROOM_TAP_SIZE);
            box->SetIsTrigger(true);
            CtrlRoom->GetOrAddComponent<TapProxy>()->onTap = [this] { GotoTarget(false, false); };
        }
        InitLine();
        if (Node* panel = self->Find("FactoryUI"))
            platformUI = panel->GetOrAddComponent<PlatformUI>();
        const char* required[] = {"m_center", "Serrated blades", "CarBody_2",     "machine",      "CtrlRoom",
                                  "Line",     "lineProduct",     "packetProduct", "CollectPoint", "coin",
                                  "FactoryUI"};
        // A missing part is only logged and setup carries on. The name is cut at the first
        // bracket, so a node named X(Clone) is reported as template X.
        for (const char* part : required)
            if (!self->Find(part))
                engine::Log::Error(
                    "Prefab/Modles/" + std::string(self->Name().substr(0, self->Name().find('('))) +
                    ".json: " + part + ": the platform template lacks this part; it goes without it");
    }
    // Read again on each Init, because a reused node may hang under another parent. Moving and
    // steering act on this parent, not on the car's own node.
    PlatformTR = self->Parent();
}

PlatformCar::PlatformCar() = default;
PlatformCar::~PlatformCar() = default;

void PlatformCar::SetData(FactoryView* view) {
    factoryView = view;
    factoryInfo = view ? view->factoryInfo : nullptr;
    if (factoryCollectUI)
        factoryCollectUI->SetData(this);
    CreateFloorView(false);
    if (platformUI)
        platformUI->SetData(this);
    RefreshHarvesterData();
}

void PlatformCar::OnUpdate() {
    if (!PlatformTR)
        return;
    const float dt = engine::Time::DeltaTime();
    // Scaling by the frame time keeps the speed independent of the frame rate: 3 units per second
    // over 0.02 s moves 0.06 units.
    PlatformTR->SetPosition(PlatformTR->Position() + PlatformTR->Forward() * (moveSpeed * dt));
    UpdateLine();
}

void PlatformCar::Ctrl(bool isDown) {
    inCtrl = isDown;
    RefreshHarvesterData();
}

void PlatformCar::CtrlDir(float h) {
    if (GoldRoutineRunning() || !PlatformTR)
        return;
    h = std::clamp(h, -1.0f, 1.0f);
    const float yaw = glm::radians(angularSpeed * h * engine::Time::DeltaTime());
    // The turn is multiplied on the right, so it goes about the platform's own y axis. With h
    // clamped, it cannot exceed angularSpeed degrees per second.
    PlatformTR->SetLocalRotation(PlatformTR->LocalRotation() * glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
}

void PlatformCar::SetMoveSpeed(float speed) {
    moveSpeed = speed;
    if (wheelAnim)
        wheelAnim->SetSpeed(speed);
}

void PlatformCar::StopGoldRoutine() {
    if (codProduct.IsRunning())
        CoDelegator::StopCoroutineEx(codProduct);
    codProduct = {};
}

// Without a factory the figures fall back to platform step 1 and level 0. The tree count is the
// list's size at the call, so callers must update curTreeList first.
PlatformSpeedInput PlatformCar::SpeedInput() const {
    PlatformSpeedInput in;
    in.platformStep = factoryInfo ? factoryInfo->GetPlatformStep() : 1;
    in.harvesterStep = curHarvesterStep;
    in.harvesterLevel = factoryInfo ? factoryInfo->HarvesterLv() : 0;
    in.steering = inCtrl;
    in.boost = FactoryMgr::Instance().BoostOpen;
    in.treesCut = static_cast<int>(curTreeList.size());
    return in;
}

void PlatformCar::RefreshHarvesterData() {
    if (!factoryInfo)
        return;
    const int s = factoryInfo->GetHarvesterStep();
    if (s != curHarvesterStep) {
        // A new step swaps the blades, so trees in the old set are laid down and forgotten before
        // the speed is worked out again. Their later exits no longer find them in the list.
        for (TreeView* tree : curTreeList)
            tree->FellOver(true);
        curTreeList.clear();
        if (GoldRoutineRunning()) {
            if (factoryView)
                factoryView->InShowGoldTree = false;
            StopGoldRoutine();
        }
        curHarvesterStep = s;
        // Steps count from 1 and the list from 0, so step 2 leaves only the second entry active.
        for (size_t k = 0; k < harvesterList.size(); ++k)
            harvesterList[k]->SetActive(static_cast<int>(k) + 1 == s);
    }
    if (s == 1) {
        if (!harvesterList.empty()) {
            Node* set = harvesterList[0];
            // The first harvester grows by child: level 2 shows children 0, 1 and 2, and level 0
            // still shows one.
            for (size_t i = 0; i < set->ChildCount(); ++i)
                set->Child(i)->SetActive(static_cast<int>(i) <= factoryInfo->HarvesterLv());
        }
    } else if (curHarvesterLv != factoryInfo->HarvesterLv()) {
        curHarvesterLv = factoryInfo->HarvesterLv();
        const size_t k = static_cast<size_t>(s - 1);
        // A step of 0 would wrap to a huge index here, which the bounds test turns away.
        if (k < harvesterPsList.size() && harvesterPsList[k])
            harvesterPsList[k]->Play();
    }
    // The gold speed must hold until the routine stops, so the refresh ends before touching
    // slowMul or the speed.
    if (GoldRoutineRunning())
        return;
    const PlatformSpeed speed = ComputePlatformSpeed(SpeedInput());
    slowMul = speed.slowMul;
    SetMoveSpeed(speed.moveSpeed);
}

void PlatformCar::OnFellTreeStart(engine::Collider& other, Node* /*node*/) {
    TreeView* tree = TreeOf(other);
    // A tree already being cut can enter again, for instance through another blade. Counting it
    // twice would slow the platform twice for one tree.
    if (!tree || std::find(curTreeList.begin(), curTreeList.end(), tree) != curTreeList.end())
        return;
    tree->FellStart(PlatformTR);
    curTreeList.push_back(tree);
    if (tree->isGold) {
        SetMoveSpeed(GOLD_MOVE_SPEED);
        StopGoldRoutine();
        codProduct = CoDelegator::Coroutine(GoldWood(), "PlatformCar.GoldWood");
        Send::SendMsg(SendType::ArrowTo);
    } else {
        // One more division matches the extra power in ComputePlatformSpeed: 2.3 at a slowMul of
        // 1.25 becomes 1.84, as a full refresh would give.
        SetMoveSpeed(moveSpeed / slowMul);
    }
}

// The loop has no end of its own; StopGoldRoutine ends it. It waits before the first item, so a
// cut shorter than GOLD_WOOD_INTERVAL yields nothing from here.
engine::Routine PlatformCar::GoldWood() {
    while (true) {
        co_await engine::WaitSeconds{GOLD_WOOD_INTERVAL};
        ProductItem(true);
    }
}

void PlatformCar::OnFellTreeOver(engine::Collider& other, Node* /*node*/) {
    TreeView* tree = TreeOf(other);
    if (!tree)
        return;
    // Read before FallDown, since afterwards the flag could no longer tell a tree being cut from
    // one already down.
    const bool wasCut = !tree->IsFell;
    std::function<void()> wood;
    if (wasCut)
        wood = [this, clears = m_clears] {
            // The callback may run after ClearData. Comparing the count saved at the cut with the
            // current one drops wood that belongs to the cleared run.
            if (clears == m_clears)
                ProductItem(false);
        };
    tree->FallDown(PlatformTR, std::move(wood));
    auto it = std::find(curTreeList.begin(), curTreeList.end(), tree);
    // A tree that was not being cut (laid down by a stage change, knocked over by the body) leaves
    // the speed alone: the speed was already worked out without it.
    if (it == curTreeList.end())
        return;
    curTreeList.erase(it);
    if (wasCut) {
        ++s_treesFelled;
        if (tree->isGold)
            ++s_goldTreesFelled;
    }
    if (!tree->isGold) {
        // Undoes the division made on entry, 1.84 * 1.25 = 2.3. slowMul is refreshed together with
        // the speed, so the factor fits. During a gold cut the speed is left alone.
        if (!GoldRoutineRunning())
            SetMoveSpeed(moveSpeed * slowMul);
        return;
    }
    // The gold speed was a fixed value, so there is no factor to undo. The speed is worked out
    // afresh with the gold tree already off the list and any other trees still counted.
    PlatformSpeedInput in = SpeedInput();
    in.steering = false; // the gold tree's exit ignores the joystick
    const PlatformSpeed speed = ComputePlatformSpeed(in);
    slowMul = speed.slowMul;
    SetMoveSpeed(speed.moveSpeed);
    if (factoryView)
        factoryView->InShowGoldTree = false;
    StopGoldRoutine();
}

void PlatformCar::OnFellDown(engine::Collider& other, Node* /*node*/) {
    TreeView* tree = TreeOf(other);
    if (!tree)
        return;
    // Tested before the fall, so a tree already down is not counted again. The null callback below
    // means a knocked tree gives no wood.
    if (!tree->IsFell)
        ++s_treesKnocked;
    tree->FallDown(PlatformTR, nullptr);
    if (tree->isGold) {
        if (factoryView)
            factoryView->InShowGoldTree = false;
        StopGoldRoutine();
        Send::SendMsg(SendType::ArrowTo);
    }
}

// ---- floor views -------------------------------------------------------------------------------

FloorView* PlatformCar::FreeViewWithIndex(int index) const {
    for (FloorView* view : floorViewList)
        if (view->index == index)
            return view;
    return nullptr;
}

void PlatformCar::CreateFloorView(bool /*IsInit*/) {
    if (!factoryInfo)
        return;
    for (const auto& floor : factoryInfo->FloorDic()) {
        if (auto it = floorViewDic.find(floor->FloorID); it != floorViewDic.end()) {
            it->second->RefreshUnlock();
            continue;
        }
        // The last digit picks the machine, with 0 read as 10: floor 23 takes machine 3 and floor
        // 20 takes machine 10.
        const int index = floor->FloorID % 10 == 0 ? 10 : floor->FloorID % 10;
        FloorView* view = FreeViewWithIndex(index);
        if (!view)
            continue; // beyond this platform's machines: it waits for a larger platform
        floorViewDic[floor->FloorID] = view;
        view->SetData(this, floor.get());
        // Off the free list, the view cannot be claimed by a second floor with the same index. The
        // search cannot miss, because the view was found in this list.
        floorViewList.erase(std::find(floorViewList.begin(), floorViewList.end(), view));
    }
}

FloorView* PlatformCar::GetFloorViewWithID(int floorID) const {
    auto it = floorViewDic.find(floorID);
    return it == floorViewDic.end() ? nullptr : it->second;
}

FloorView* PlatformCar::GetFloorViewWithInfo(const FloorInfo* floor) const {
    return floor ? GetFloorViewWithID(floor->FloorID) : nullptr;
}

void PlatformCar::SetAllWorkerMove(bool isMove, bool hasResetPos) {
    for (const auto& [id, view] : floorViewDic)
        if (view->floorInfo && view->floorInfo->Level() > 0 && view->worker)
            view->worker->SetMove(isMove, hasResetPos);
}

void PlatformCar::Upgrade() {
    if (CtrlRoom)
        engine::Tweens::ScalePulse(CtrlRoom, {{1.15f, 0.1f}, {0.9f, 0.15f}, {1.0f, 0.1f}});
}

void PlatformCar::GoTarget(int index) {
    // The index is the machine number, not the map's FloorID key, so the views are walked instead
    // of looked up.
    for (const auto& [id, view] : floorViewDic)
        if (view->index == index)
            view->GotoTarget(true, true);
    RefreshFloorArrow(index);
}

void PlatformCar::RefreshFloorArrow(int index) {
    for (const auto& [id, view] : floorViewDic)
        view->ShowArrow(view->index == index);
}

void PlatformCar::GotoTarget(bool isForce, bool ignoreUI) {
    if (CameraCtrl::HasInstance())
        CameraCtrl::Instance().ClickObj(m_center, 0, isForce, ignoreUI);
}

// ---- refreshes ---------------------------------------------------------------------------------

void PlatformCar::RefreshUnlock() {
    if (platformUI)
        platformUI->RefreshUnlock();
}

void PlatformCar::RefreshSpeed() {
    for (const auto& [id, view] : floorViewDic)
        view->RefreshAnimSpeed();
    RefreshHarvesterData();
}

void PlatformCar::RefreshFloor() {
    if (platformUI)
        platformUI->RefreshUI();
    if (!factoryInfo)
        return;
    for (const auto& floor : factoryInfo->FloorDic())
        if (floor->State == FloorState::Unlock)
            if (FloorView* view = GetFloorViewWithID(floor->FloorID))
                view->Refresh();
}

void PlatformCar::RefreshUI() {
    if (platformUI)
        platformUI->RefreshUI();
    for (const auto& [id, view] : floorViewDic)
        view->RefreshUI();
}

void PlatformCar::RefreshFloorUnlock() {
    for (const auto& [id, view] : floorViewDic)
        view->RefreshUnlock();
}

void PlatformCar::RefreshCollectCoin() {
    if (factoryCollectUI)
        factoryCollectUI->RefreshCoin();
}

void PlatformCar::RefreshAllFloorIncome() {
    for (const auto& [id, view] : floorViewDic)
        if (view->floorInfo && view->floorInfo->Level() > 0)
            view->RefreshIncome();
}

// ---- lifetime ----------------------------------------------------------------------------------

void PlatformCar::ClearData() {
    // Raised first, so wood callbacks handed out earlier see a different count and do nothing.
    ++m_clears;
    if (GoldRoutineRunning()) {
        if (factoryView)
            factoryView->InShowGoldTree = false;
        StopGoldRoutine();
    }
    for (TreeView* tree : curTreeList)
        tree->FellOver(true);
    curTreeList.clear();
    SetMoveSpeed(DEFAULT_MOVE_SPEED);
    if (platformUI)
        platformUI->ClearData();
    // Bound views return to the free list before the map is emptied, or the next SetData would
    // find no machine for their floors. The search keeps a view from being listed twice.
    for (const auto& [id, view] : floorViewDic)
        if (std::find(floorViewList.begin(), floorViewList.end(), view) == floorViewList.end())
            floorViewList.push_back(view);
    floorViewDic.clear();
    for (FloorView* view : floorViewList)
        view->ClearData();
    ClearLine();
}

void PlatformCar::Recycle() {
    // Clearing comes before pooling, so the next user of the node does not inherit floors, trees
    // or a running gold routine.
    ClearData();
    ObjectPool::Instance().Recycle(GetNode(), true);
}
