#include "scene/FloorView.h"

#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "scene/CameraCtrl.h"
#include "scene/TapProxy.h"

namespace {
// The slot's tap box: the machine's footprint on the deck, up to about its height.
constexpr glm::vec3 TAP_BOX_CENTER{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 TAP_BOX_SIZE{3.1f, 2.0f, 3.1f};
} // namespace

void FloorView::Init(int index_) {
    index = index_;
    if (!m_found) {
        m_found = true;
        Root = GetNode()->Find("Root");
        LockTR = GetNode()->Find("Lock");
        MachineTr = GetNode()->Find("Root/Machine");
        if (MachineTr)
            for (size_t i = 0; i < MachineTr->ChildCount(); ++i)
                if (MachineTr->Child(i)->Name().find("LV") != std::string::npos)
                    showStepList.push_back(MachineTr->Child(i));
        if (Root)
            Root->SetActive(false);
        engine::Node* self = GetNode();
        self->SetTag(CameraCtrl::TAG_MACHINE);
        auto* box = self->GetOrAddComponent<engine::BoxCollider>();
        box->SetCenter(TAP_BOX_CENTER);
        box->SetSize(TAP_BOX_SIZE);
        box->SetIsTrigger(true);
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
    if (LockTR && LockTR->ActiveSelf())
        floorInfo->TryUnlock(false, false, false);
}

void FloorView::SetData(PlatformCar* platform, FloorInfo* floor) {
    platformCar = platform;
    floorInfo = floor;
    State = ItemState::InUse;
    RefreshUnlock();
    Refresh();
    GetNode()->SetActive(true);
}

void FloorView::RefreshUnlock() {
    if (!floorInfo)
        return;
    const bool locked = floorInfo->Level() <= 0;
    if (Root)
        Root->SetActive(!locked);
    if (LockTR)
        LockTR->SetActive(locked && !floorInfo->IsLock());
}

void FloorView::ClearData() {
    State = ItemState::None;
    floorInfo = nullptr;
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
    return level <= 15 ? level / 5 + 1 : (level - 15) / 10 + 4;
}

void FloorView::RefreshAnimSpeed() {
    if (!floorInfo)
        return;
    const int level = floorInfo->Level();
    if (MachineTr)
        if (auto* animator = MachineTr->Find("machine")
                                 ? MachineTr->Find("machine")->GetComponent<engine::Animator>()
                                 : nullptr)
            animator->SetSpeed(FactoryMgr::Instance().BoostOpen ? 4.0f
                                                                : 1.0f + 0.08f * static_cast<float>(level));
    curStep = StepsForLevel(level);
    for (size_t i = 0; i < showStepList.size(); ++i)
        showStepList[i]->SetActive(static_cast<int>(i) <= curStep - 1);
}

void FloorView::Refresh() {
    RefreshUI();
    RefreshAnimSpeed();
}

void FloorView::RefreshUI() {}
