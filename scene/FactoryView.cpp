/*
 * Binds a factory's data to one scene instance and keeps its platform, ground, truck and walk
 * graph in step with it. SetData picks the platform for the factory's current step, hands the view
 * to the ground and then brings the scene in, with or without a slide. A change of step swaps the
 * platform and leads to SetAstarPath, which selects the matching layout and rebuilds the graph
 * while the workers are halted. ClearData only puts the view to rest: nodes, platform and
 * factoryInfo stay, so a later SetData can use the same instance again.
 */
#include "scene/FactoryView.h"

#include "core/ObjectPool.h"
#include "economy/FactoryInfo.h"
#include "economy/FloorInfo.h"
#include "engine/core/Log.h"
#include "engine/nav/NavSurface.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "scene/GroundView.h"
#include "scene/PlatformCar.h"
#include "scene/TruckView.h"

using engine::Node;

namespace {

// Cuts the name at its first bracket, so "Map(Clone)" gives "Map"; without a bracket, find returns
// npos and substr keeps the whole name.
std::string TemplateName(const Node* node) {
    const std::string& name = node->Name();
    return name.substr(0, name.find('('));
}

} // namespace

FactoryView::FactoryView(Node* instance) : ItemGO(instance), Trans(instance) {
    const std::string where =
        "Prefab/Factory/" + TemplateName(instance) + ".json: " + TemplateName(instance) + "/";
    GroundTR = instance->Find("Ground");
    PlatformTR = instance->Find("Platform");
    TruckTR = instance->Find("Truck");
    // The scene cannot stand without a ground and a platform node: they are made in their place.
    if (!GroundTR) {
        engine::Log::Error(where + "Ground: missing; an empty node stands in");
        GroundTR = Node::Create("Ground", instance);
    }
    if (!PlatformTR) {
        engine::Log::Error(where + "Platform: missing; an empty node stands in");
        PlatformTR = Node::Create("Platform", instance);
    }
    if (!TruckTR) {
        engine::Log::Error(where + "Truck: missing; an empty node stands in");
        TruckTR = Node::Create("Truck", instance);
    }
    // An instance taken over from an earlier view has its graph under the platform already.
    Node* check = instance->Find("GroundCheck");
    if (!check)
        check = PlatformTR->Find("GroundCheck");
    if (Node* layouts = check ? check->Find("Platform") : nullptr) {
        for (size_t i = 0; i < layouts->ChildCount(); ++i) {
            Node* layout = layouts->Child(i);
            // The key is the list's size before the push below, so machines and layout share one
            // index: the first layout gets 0 and serves platform step 1. A layout without a
            // "Machine" child still gets its entry, an empty one.
            std::vector<Node*>& machines = machineDicList[static_cast<int>(platformGroundList.size())];
            if (Node* machine = layout->Find("Machine"))
                for (size_t k = 0; k < machine->ChildCount(); ++k)
                    machines.push_back(machine->Child(k));
            platformGroundList.push_back(layout);
        }
    } else {
        engine::Log::Error(where + "GroundCheck/Platform: missing; the workers get no walkable layout");
    }
    if (check)
        MoveWalkGraphOntoPlatform(*check);
    groundView = std::make_unique<GroundView>(GroundTR);
}

// The workers' graph is the platform's local graph. The workers stand on their machine slots on the
// platform, so the layouts and the surface go under the platform node: the workers are then under
// their surface and ride along as the platform drives and turns, with nothing to keep in step.
void FactoryView::MoveWalkGraphOntoPlatform(Node& check) {
    if (check.Parent() != PlatformTR) {
        check.SetParent(PlatformTR, false);
        check.SetLocalPosition(glm::vec3(0.0f));
        check.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // A surface already on the platform is reused and only takes over the template's settings.
    // They are copied before the template's surface is destroyed, and one already waiting for
    // destruction is passed over, so its settings are not applied again.
    m_walkSurface = PlatformTR->GetComponent<engine::NavSurface>();
    if (auto* templateSurface = check.GetComponent<engine::NavSurface>();
        templateSurface && !templateSurface->IsDestroyPending()) {
        if (!m_walkSurface)
            m_walkSurface = PlatformTR->AddComponent<engine::NavSurface>();
        m_walkSurface->SetSettings(templateSurface->Settings());
        templateSurface->Destroy();
    }
}

// Defined here because unique_ptr needs the complete GroundView to delete it, and the header only
// declares that type.
FactoryView::~FactoryView() = default;

void FactoryView::SetData(FactoryInfo* info, bool showAnim, bool isRight, std::function<void()> action) {
    factoryInfo = info;
    State = ItemState::InUse;
    InitPlatformCar();
    groundView->SetData(this);
    Show(showAnim, isRight, std::move(action));
    Trans->SetActive(true);
}

void FactoryView::InitPlatformCar() {
    if (!factoryInfo)
        return;
    const int s = factoryInfo->GetPlatformStep();
    // CurPlatformStep starts at 0, so a first step of 1 already counts as a change. With the step
    // unchanged the platform is kept and just gets its data again below.
    if (s != CurPlatformStep) {
        CurPlatformStep = s;
        if (platformCar) {
            platformCar->Recycle();
            platformCar = nullptr;
        }
        Node* node = ObjectPool::Instance().Get("Modles", "Platform_" + std::to_string(s), PlatformTR, true);
        if (node) {
            platformCar = node->GetOrAddComponent<PlatformCar>();
            node->SetLocalPosition(glm::vec3(0.0f));
            node->SetLocalEulerAngles(glm::vec3(0.0f));
            platformCar->Init();
        }
        SetAstarPath();
    }
    if (platformCar)
        platformCar->SetData(this);
}

void FactoryView::SetAstarPath() {
    if (!factoryInfo)
        return;
    const int s = factoryInfo->GetPlatformStep();
    // Steps count from 1 and curStep from 0: going from step 1 to 2 compares 1 with 0 and asks for
    // the workers' positions to be reset, while a second call at step 2 compares 1 with 1 and does
    // not.
    const bool hasResetPos = s - 1 != curStep;
    curStep = s - 1;
    if (static_cast<size_t>(s) > platformGroundList.size())
        engine::Log::Error("Prefab/Factory/" + TemplateName(ItemGO) + ".json: " + TemplateName(ItemGO) +
                           "/GroundCheck/Platform: no layout for platform step " + std::to_string(s) +
                           "; the workers have nowhere to walk");
    for (size_t k = 0; k < platformGroundList.size(); ++k) {
        const bool active = static_cast<int>(k) + 1 == s;
        platformGroundList[k]->SetActive(active);
        if (!active)
            continue;
        const std::vector<Node*>& machines = machineDicList[s - 1];
        for (size_t i = 0; i < machines.size(); ++i) {
            // Child order matters: machine i belongs to floor index i, and it is shown only once
            // that floor exists and has a level above 0.
            const FloorInfo* floor = factoryInfo->GetFloorInfoFromIndex(static_cast<int>(i));
            machines[i]->SetActive(floor && floor->Level() > 0);
        }
    }
    // The workers are halted before the graph is replaced and set moving again only after the
    // build.
    if (platformCar)
        platformCar->SetAllWorkerMove(false, false);
    RebuildNavigation();
    if (platformCar)
        platformCar->SetAllWorkerMove(true, hasResetPos);
}

void FactoryView::RebuildNavigation() {
    if (!m_walkSurface)
        return;
    ++m_navBuilds;
    m_walkSurface->Build();
}

void FactoryView::Update() {
    if (platformCar)
        platformCar->OnUpdate();
    // The timer stands still while InShowGoldTree is set, so the time a gold tree is out does not
    // count towards the next one.
    if (!InShowGoldTree) {
        curGoldTreeTime += engine::Time::DeltaTime();
        if (curGoldTreeTime >= SpawnGoldTreeTime) {
            InShowGoldTree = true;
            curGoldTreeTime = 0.0f;
            groundView->SpawnGoldTree(false);
        }
    }
}

void FactoryView::CollectWood() {
    if (!truckView) {
        Node* node = ObjectPool::Instance().GetGO("Modles", "truck", TruckTR, true);
        if (!node)
            return;
        truckView = node->GetOrAddComponent<TruckView>();
        truckView->Init();
    }
    // Passed on at each collection, not just when the truck is made, since a step change may have
    // replaced the platform.
    if (platformCar)
        truckView->SetPlatform(platformCar);
}

void FactoryView::RestartWorkersNextFrame() {
    // Repeated calls within a frame leave a single rebuild pending.
    m_delayedRebuild.Kill();
    m_delayedRebuild = engine::Tweens::DelayedCall(0.0f, [this] {
        if (platformCar)
            platformCar->SetAllWorkerMove(false, false);
        RebuildNavigation();
        if (platformCar)
            platformCar->SetAllWorkerMove(true, true);
    });
}

void FactoryView::Show(bool anim, bool right, std::function<void()> action) {
    moveTW.Kill();
    if (anim) {
        // With right set the view starts at +25 and slides to 0. The workers stand still until the
        // slide ends, and the action runs before they restart.
        Trans->SetPosition({right ? offsetPosX : -offsetPosX, 0.0f, 0.0f});
        if (platformCar)
            platformCar->SetAllWorkerMove(false, false);
        moveTW = engine::Tweens::LocalMoveX(Trans, 0.0f, moveChangetime)
                     .OnComplete([this, action = std::move(action)] {
                         if (action)
                             action();
                         if (platformCar)
                             platformCar->SetAllWorkerMove(true, true);
                     });
        return;
    }
    Trans->SetPosition(glm::vec3(0.0f));
    // Without a slide the action has already run when Show returns.
    if (action)
        action();
    RestartWorkersNextFrame();
}

void FactoryView::HideFactoryView(bool anim, bool right) {
    if (!anim) {
        ClearData();
        return;
    }
    moveTW.Kill();
    // Leaves on the side opposite to the one Show enters from for the same flag: a new view coming
    // from +25 pushes the old one to -25.
    moveTW = engine::Tweens::LocalMoveX(Trans, right ? -offsetPosX : offsetPosX, moveChangetime)
                 .OnComplete([this] { ClearData(); });
}

void FactoryView::ClearData() {
    // Both tweens capture this view and would set its workers moving again after it was hidden, so
    // they are stopped first.
    moveTW.Kill();
    m_delayedRebuild.Kill();
    if (truckView)
        truckView->ClearData();
    if (platformCar)
        platformCar->ClearData();
    State = ItemState::None;
    Trans->SetActive(false);
}
