/*
 * Drives the build button of one floor: Awake finds its parts, Refresh shows the price and whether
 * the cash covers it, and a click becomes a purchase. SetData binds a floor and reveals the panel;
 * ClearData unbinds and hides it. Nothing here watches the cash, so Refresh has to be called again
 * when it changes. The pulse's tween handle is shared by Refresh and ClearData, which keeps a
 * single pulse running at most.
 */
#include "scene/FloorUI.h"

#include "core/SettingsMgr.h"
#include "core/ToolMgr.h"
#include "economy/FloorInfo.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/TutorialMgr.h"
#include "scene/FloorView.h"
#include "scene/SceneTip.h"

void FloorUI::Awake() {
    engine::Node* self = GetNode();
    engine::Node* button = self->Find("Button");
    txtCost = self->Find("Button/Text") ? self->Find("Button/Text")->GetComponent<engine::Text>() : nullptr;
    lockTr = self->Find("Button/un");
    btnUnlock = button ? button->GetComponent<engine::Button>() : nullptr;
    if (!btnUnlock || !txtCost || !lockTr)
        engine::Log::Error("FloorUI: the lock panel lacks \"Button\", \"Button/Text\" or \"Button/un\"");
    if (btnUnlock)
        btnUnlock->OnClick().AddListener([this] { OnUnlockClick(); });
}

// The steering lesson asks for a drag from the screen's centre, where a build button may stand; a
// touch that starts on a button never steers, so the buttons step aside until the lesson is done.
void FloorUI::Update() {
    engine::Node* button = btnUnlock ? btnUnlock->GetNode() : nullptr;
    if (!button)
        return;
    const bool lesson =
        TutorialMgr::InBaseTutorial() && TutorialMgr::baseTutorialState == BaseTutorialState::CtrlPlatform;
    // Equal values mean the button is in the wrong state, so SetActive runs only when the lesson
    // starts or ends.
    if (button->ActiveSelf() == lesson)
        button->SetActive(!lesson);
}

void FloorUI::SetData(FloorView* view) {
    floorView = view;
    floorInfo = view ? view->floorInfo : nullptr;
    // Without a floor the panel keeps its present visibility, and the null floorInfo turns Refresh
    // and OnUnlockClick into no-ops.
    if (!floorInfo) {
        engine::Log::Error("FloorInfo is null!");
        return;
    }
    Refresh();
    GetNode()->SetActive(true);
}

void FloorUI::ClearData() {
    floorView = nullptr;
    floorInfo = nullptr;
    scaleTw.Kill();
    if (btnUnlock)
        btnUnlock->GetNode()->SetLocalScale(glm::vec3(1.0f));
    GetNode()->SetActive(false);
}

void FloorUI::Refresh() {
    if (!floorInfo)
        return;
    const double cost = floorInfo->GetUnlockCost();
    const bool affordable = floorInfo->CanUnlock();
    if (txtCost)
        txtCost->SetText(cost > 0.0 ? ToolMgr::ACNum(cost, false, 3) : "Free");
    if (lockTr)
        lockTr->SetActive(!affordable);
    engine::Node* button = btnUnlock ? btnUnlock->GetNode() : nullptr;
    if (!button)
        return;
    // The pulse loops forever, so it starts only if none is active; otherwise each refresh would
    // stack another one on the button.
    if (affordable && !scaleTw.IsActive()) {
        button->SetLocalScale(glm::vec3(1.0f));
        scaleTw = engine::Tweens::Scale(button, PULSE_SCALE, PULSE_TIME)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(-1, engine::LoopType::Yoyo);
    } else if (!affordable && scaleTw.IsActive()) {
        // Killing the tween can leave the button partway to PULSE_SCALE, hence the scale reset
        // that follows.
        scaleTw.Kill();
        scaleTw = {};
        button->SetLocalScale(glm::vec3(1.0f));
    }
}

void FloorUI::OnUnlockClick() {
    if (!floorInfo || !floorInfo->CanUnlock())
        return;
    if (floorInfo->TryUnlock(false, false, false))
        SettingsMgr::Instance().PlayVibrate(engine::HapticPreset::LightImpact);
    else
        SceneTip::ShowTip(NOT_MUCH_CASH);
}
