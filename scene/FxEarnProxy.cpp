#include "scene/FxEarnProxy.h"

#include "core/ObjectPool.h"
#include "core/ToolMgr.h"
#include "economy/BoostMgr.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "scene/PlatformCar.h"

#include <cstdio>

void FxEarnProxy::Awake() {
    animEarn = GetNode()->GetComponent<engine::Animator>();
}

std::string FxEarnProxy::EarnText(double gain, bool isgold, float totalMul) {
    std::string text = "+";
    text += ToolMgr::ACNum(gain, false, 3);
    const double m = (isgold ? 2.0 : 1.0) * static_cast<double>(totalMul);
    if (m > 1.0) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.7g", m);
        text += "\nx";
        text += buffer;
    }
    return text;
}

void FxEarnProxy::SetData(double gain, bool isgold, PlatformCar* platform) {
    platformCar = platform;
    State = ItemState::InUse;
    if (!animEarn)
        animEarn = GetNode()->GetComponent<engine::Animator>();
    if (animEarn)
        animEarn->ResetToStart();
    txtEarn = EarnText(gain, isgold, BoostMgr::Instance().GetTotalMul());
    txtColor = ToolMgr::HexToColor(isgold ? "#FFFF0000" : "#FFFFFF00");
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
