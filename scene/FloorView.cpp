#include "scene/FloorView.h"

#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "engine/anim/Animator.h"
#include "engine/tween/Tweens.h"
#include "scene/FloorUI.h"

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
        if (engine::Node* lock = GetNode()->Find("Lock/lock"))
            floorUI = lock->GetOrAddComponent<FloorUI>();
    }
    GetNode()->SetActive(false);
}

void FloorView::SetData(PlatformCar* platform, FloorInfo* floor) {
    platformCar = platform;
    floorInfo = floor;
    State = ItemState::InUse;
    if (floorUI)
        floorUI->SetData(this);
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
    if (locked && floorUI)
        floorUI->Refresh();
}

void FloorView::ClearData() {
    if (floorUI)
        floorUI->ClearData();
    State = ItemState::None;
    floorInfo = nullptr;
    GetNode()->SetActive(false);
}

void FloorView::ShowArrow(bool show) {
    arrowShown = show;
}

void FloorView::GotoTarget(bool /*isForce*/, bool /*ignoreUI*/) {}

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

void FloorView::RefreshUI() {
    if (floorInfo && floorInfo->Level() <= 0 && floorUI)
        floorUI->Refresh();
}
