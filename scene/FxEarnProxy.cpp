#include "scene/FxEarnProxy.h"

#include "core/ObjectPool.h"
#include "economy/BoostMgr.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "scene/EarnLabel.h"
#include "scene/PlatformCar.h"

#include <algorithm>

void FxEarnProxy::Awake() {
    animEarn = GetNode()->GetComponent<engine::Animator>();
}

void FxEarnProxy::SetData(double gain, bool isgold, PlatformCar* platform) {
    platformCar = platform;
    State = ItemState::InUse;
    if (!animEarn)
        animEarn = GetNode()->GetComponent<engine::Animator>();
    if (animEarn)
        animEarn->ResetToStart();
    txtEarn = EarnLabel::EarnText(gain, isgold, BoostMgr::Instance().GetTotalMul());
    txtColor = EarnLabel::EarnColor(isgold);
    if (!label && !m_noLabel) { // the whole template stands by the first show
        if (engine::Node* text = GetNode()->Find("Pop/txtEarn"))
            label = text->GetComponent<EarnLabel>();
        m_noLabel = !label;
        if (m_noLabel)
            engine::Log::Error("FxEarnProxy: the pop lacks its label \"Pop/txtEarn\"; amounts are not shown");
    }
    if (label)
        label->SetText(txtEarn, txtColor);
    ++s_shown;
    if (engine::Log::GetLevel() <= engine::LogLevel::Debug) // no text built for a line nobody reads
        engine::Log::Debug("FxEarnProxy: " + txtEarn);
    GetNode()->SetActive(true);
    m_timer.Kill();
    m_timer = engine::Tweens::DelayedCall(SHOW_TIME, [this] { ClearData(); });
}

void FxEarnProxy::ClearData() {
    if (State == ItemState::None)
        return; // once per use: an early clear also cancels the timer
    State = ItemState::None;
    m_timer.Kill();
    ObjectPool::Instance().Recycle(GetNode(), true);
    if (platformCar)
        platformCar->HideEarn(this);
    platformCar = nullptr;
}

float FxEarnProxy::TextY() const {
    const engine::Node* text = label ? label->GetNode() : nullptr;
    return (text ? text : GetNode())->Position().y;
}

int FxEarnProxy::Lines() const {
    return 1 + static_cast<int>(std::count(txtEarn.begin(), txtEarn.end(), '\n'));
}
