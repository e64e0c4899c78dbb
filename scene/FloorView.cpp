/*
 * Runs one machine slot: it binds a floor, shows the built, buildable or empty look, and turns
 * machine runs into products for its worker. Init finds the parts and must come before SetData,
 * which binds the floor; ClearData undoes the binding and returns the worker and products to their
 * pools. In production StartWork runs the clip, the clip's event reaches AnimEvent, which makes
 * the products, and Product starts handing them over step by step in Update. ProcessOver,
 * productList and the hand-over counters carry the state between these steps.
 */
#include "scene/FloorView.h"

#include "core/ObjectPool.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "scene/CameraCtrl.h"
#include "scene/FactoryView.h"
#include "scene/FloorUI.h"
#include "scene/PlatformCar.h"
#include "scene/ProductView.h"
#include "scene/TapProxy.h"
#include "scene/WorkerProxy.h"

#include <algorithm>

using engine::Node;

namespace {
// The slot's tap box: the machine's footprint on the deck, up to about its height.
constexpr glm::vec3 TAP_BOX_CENTER{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 TAP_BOX_SIZE{3.1f, 2.0f, 3.1f};
} // namespace

void FloorView::Init(int index_) {
    index = index_;
    // The lookups, the event handler and the tap set-up are done once. A later Init only changes
    // the index and hides the slot, so the lists don't collect the same children twice.
    if (!m_found) {
        m_found = true;
        Root = GetNode()->Find("Root");
        LockTR = GetNode()->Find("Lock");
        MachineTr = GetNode()->Find("Root/Machine");
        m_center = GetNode()->Find("Root/m_center");
        spawnTr = GetNode()->Find("Root/Worker");
        takeTr = GetNode()->Find("Root/TakePoint");
        collectTr = GetNode()->Find("Root/TakeOutPoint");
        if (MachineTr) {
            for (size_t i = 0; i < MachineTr->ChildCount(); ++i) {
                // Child order matters: a stage's position in showStepList is the number
                // RefreshAnimSpeed compares with the level's step.
                Node* child = MachineTr->Child(i);
                if (child->Name().find("LV") != std::string::npos)
                    showStepList.push_back(child);
                else if (child->Name().rfind("Product", 0) == 0)
                    productTRList.push_back(child);
            }
            ProcessingTR = MachineTr->Find("Processing");
            if (Node* body = MachineTr->Find("machine"))
                animMachine = body->GetComponent<engine::Animator>();
        }
        if (animMachine)
            animMachine->SetEventHandler([this](std::string_view name) {
                if (name == "AnimEvent")
                    AnimEvent();
            });
        if (Root &&
            (!animMachine || !ProcessingTR || productTRList.empty() || !spawnTr || !takeTr || !collectTr))
            engine::Log::Error("machine slot " + std::to_string(index) +
                               ": Root/Machine lacks its animator, Processing or product slots, or Root its "
                               "Worker/TakePoint/TakeOutPoint; the floor makes nothing");
        if (Root)
            Root->SetActive(false);
        if (engine::Node* lock = GetNode()->Find("Lock/lock"))
            floorUI = lock->GetOrAddComponent<FloorUI>();
        engine::Node* self = GetNode();
        self->SetTag(CameraCtrl::TAG_MACHINE);
        auto* box = self->GetOrAddComponent<engine::BoxCollider>();
        box->SetCenter(TAP_BOX_CENTER);
        box->SetSize(TAP_BOX_SIZE);
        box->SetIsTrigger(true);
        clickBox = box;
        self->GetOrAddComponent<TapProxy>()->onTap = [this] { OnTap(); };
    }
    GetNode()->SetActive(false);
}

// A built machine opens its window; a slot that can be built now is built (paid for) by the tap.
void FloorView::OnTap() {
    if (!floorInfo)
        return;
    if (floorInfo->Level() > 0) {
        GotoTarget(false, false);
        return;
    }
    // An active LockTR is how RefreshUnlock marks a buildable slot, so a tap on a slot that is
    // still waiting pays for nothing.
    if (LockTR && LockTR->ActiveSelf())
        floorInfo->TryUnlock(false, false, false);
}

void FloorView::SetData(PlatformCar* platform, FloorInfo* floor) {
    // Both pointers are set before anything else: FloorUI::SetData reads floorInfo back from this
    // view, and RefreshUnlock may create the worker, which needs platformCar.
    platformCar = platform;
    floorInfo = floor;
    if (floorUI)
        floorUI->SetData(this);
    RefreshUnlock();
    if (animMachine) {
        animMachine->SetEnabled(true);
        animMachine->ResetToStart(true);
    }
    State = ItemState::InUse;
    GetNode()->SetActive(true);
    Refresh();
}

void FloorView::RefreshUnlock() {
    if (!floorInfo)
        return;
    const bool locked = floorInfo->Level() <= 0;
    if (Root)
        Root->SetActive(!locked);
    // At level 0 with IsLock() false the lock look shows; at level 0 with IsLock() true neither
    // look does; at level 3 the machine shows whatever IsLock() says.
    const bool buildable = locked && !floorInfo->IsLock();
    if (LockTR)
        LockTR->SetActive(buildable);
    // The tap box is on for a built machine and for an empty slot a tap builds, as its button does
    // (the first launch's lesson points at the slot itself). A slot waiting for its permit takes no
    // taps, so they reach the control room or the deck behind it.
    if (clickBox)
        clickBox->SetEnabled(!locked || buildable);
    if (locked) {
        if (floorUI)
            floorUI->Refresh();
    } else {
        CreateWorker();
    }
}

void FloorView::CreateWorker() {
    // RefreshUnlock calls this each time it finds the floor built, so an existing worker ends it
    // here. A slot lacking one of the worker's three points gets no worker at all.
    if (worker || !spawnTr || !takeTr || !collectTr || !platformCar)
        return;
    Node* node = ObjectPool::Instance().GetGO("Modles", "Worker", spawnTr, true);
    if (!node)
        return;
    worker = node->GetOrAddComponent<WorkerProxy>();
    worker->Init();
    // The platform's local graph, on the platform node above the slot the worker stands on.
    worker->Agent()->SetSurface(platformCar->factoryView ? platformCar->factoryView->WalkSurface() : nullptr);
    worker->SetData(this, spawnTr, takeTr, collectTr);
}

void FloorView::ClearData() {
    // In the middle of a hand-over the products given so far are the worker's: it returns them.
    const size_t handed = m_handingOver ? std::min(m_handed, productList.size()) : 0;
    m_handingOver = false;
    // With three products and one already handed over, the loop starts at index 1 and recycles the
    // last two. Recycling the first here as well would return it twice.
    for (size_t i = handed; i < productList.size(); ++i)
        productList[i]->Recycle();
    // AnimEvent hides a slot when a product takes its place, so the slots are shown again for the
    // next floor bound to this view.
    for (Node* slot : productTRList)
        slot->SetActive(true);
    productList.clear();
    State = ItemState::None;
    ProcessOver = false;
    if (floorUI)
        floorUI->ClearData();
    // From here a late animation event does nothing, because AnimEvent returns without a floor.
    floorInfo = nullptr;
    if (worker)
        worker->Recycle();
    worker = nullptr;
    if (animMachine) {
        animMachine->SetEnabled(true);
        animMachine->SetBool("Work", false);
    }
    GetNode()->SetActive(false);
}

void FloorView::ShowArrow(bool show) {
    arrowShown = show;
}

void FloorView::GotoTarget(bool isForce, bool ignoreUI) {
    if (CameraCtrl::HasInstance())
        CameraCtrl::Instance().ClickObj(GetNode(), index, isForce, ignoreUI);
}

void FloorView::Upgrade() {
    if (MachineTr)
        engine::Tweens::ScalePulse(MachineTr, {{1.15f, 0.1f}, {0.9f, 0.15f}, {1.0f, 0.1f}});
}

int FloorView::StepsForLevel(int level) {
    // Integer division makes the stages: levels 0 to 4 give 1, level 5 gives 2 and level 15 gives
    // 4. Above 15 a stage takes ten levels, so 24 still gives 4 and 25 gives 5.
    return level <= 15 ? level / 5 + 1 : (level - 15) / 10 + 4;
}

void FloorView::RefreshAnimSpeed() {
    if (!floorInfo)
        return;
    const int level = floorInfo->Level();
    // An open boost replaces the level's speed rather than multiplying it: level 10 runs at 1.8
    // normally and at 4.0 while boosted.
    if (animMachine)
        animMachine->SetSpeed(FactoryMgr::Instance().BoostOpen ? 4.0f
                                                               : 1.0f + 0.08f * static_cast<float>(level));
    if (worker)
        worker->RefreshData();
    curStep = StepsForLevel(level);
    // Stages add up: curStep 2 shows the entries at index 0 and 1 and hides the rest.
    for (size_t i = 0; i < showStepList.size(); ++i)
        showStepList[i]->SetActive(static_cast<int>(i) <= curStep - 1);
}

void FloorView::Refresh() {
    RefreshUI();
    if (worker)
        worker->RefreshData();
    RefreshAnimSpeed();
}

void FloorView::RefreshUI() {
    if (!floorInfo)
        return;
    if (floorInfo->Level() <= 0 && floorUI)
        floorUI->Refresh();
}

// ---- production cycle --------------------------------------------------------------------------

void FloorView::StartWork(bool gold) {
    // Clearing the flag lets AnimEvent accept the coming clip's event; left set, the run would end
    // without products.
    ProcessOver = false;
    isGold = gold;
    for (Node* slot : productTRList)
        slot->SetActive(true);
    if (ProcessingTR)
        ProcessingTR->SetActive(true);
    if (animMachine) {
        animMachine->SetEnabled(true);
        animMachine->SetBool("Work", true);
        animMachine->SetBool("IsGold", gold);
    }
}

void FloorView::AnimEvent() {
    // The flag lets one run make its products once, even if the clip raises its event again.
    if (ProcessOver || !floorInfo)
        return;
    ProcessOver = true;
    ++machineRuns;
    if (animMachine) {
        // The clip's end leaves "Work" set; cleared here, else the next idle pass would run it again
        // with nothing fed.
        animMachine->SetBool("Work", false);
        animMachine->SetEnabled(false);
    }
    // The floor's gain is split evenly over the product slots: a gain of 12 with three slots
    // prices each product at 4. The empty check avoids dividing by zero.
    const double price =
        productTRList.empty() ? 0.0 : floorInfo->gain / static_cast<double>(productTRList.size());
    for (Node* slot : productTRList) {
        Node* node =
            ObjectPool::Instance().GetGO("Product", "wood_" + std::to_string(index), slot->Parent(), false);
        if (!node)
            continue;
        auto* product = node->GetOrAddComponent<ProductView>();
        product->Init(platformCar, index, price, isGold);
        // The product shares the slot's parent, so copying world position and rotation and the
        // local scale puts it exactly where the hidden slot stood.
        node->SetPosition(slot->Position());
        node->SetRotation(slot->Rotation());
        node->SetLocalScale(slot->LocalScale());
        productList.push_back(product);
        slot->SetActive(false);
    }
    if (worker)
        worker->CheckProduct();
}

void FloorView::Product() {
    ProcessOver = false;
    m_handingOver = true;
    m_handed = 0;
    m_handTimer = 0.0f;
    // The first product goes out now, the others from Update. Three products leave at about 0, 0.1
    // and 0.2 seconds, and the closing step comes at about 0.3.
    HandOverStep();
}

void FloorView::Update() {
    if (!m_handingOver)
        return;
    m_handTimer += engine::Time::DeltaTime();
    // A long frame catches up: 0.25 seconds runs two steps and keeps 0.05 for the next frame. The
    // flag is tested again because a step may end the hand-over.
    while (m_handingOver && m_handTimer >= HAND_OVER_STEP) {
        m_handTimer -= HAND_OVER_STEP;
        HandOverStep();
    }
}

void FloorView::HandOverStep() {
    if (m_handed < productList.size()) {
        // The count moves on before the worker receives the product, so ClearData already treats
        // that product as the worker's.
        ProductView* product = productList[m_handed++];
        if (worker)
            worker->AddProduct(product);
        else
            product->Recycle(); // nobody to carry it: it must not linger in the machine
        return;
    }
    // The list is emptied before the worker changes state, since those products are no longer this
    // view's to recycle.
    m_handingOver = false;
    productList.clear();
    if (worker)
        worker->ChangeState(WorkerState::ToPutProduct);
    ProcessOver = false;
    // AnimEvent switched the animator off; it is rewound and switched on only now that the
    // products are out of the machine.
    if (animMachine) {
        animMachine->ResetToStart();
        animMachine->SetEnabled(true);
    }
}
