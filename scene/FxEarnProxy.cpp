#include "scene/FxEarnProxy.h"

#include "core/ObjectPool.h"
#include "economy/BoostMgr.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldAnchor.h"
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

int FxEarnProxy::Lines() const {
    return 1 + static_cast<int>(std::count(txtEarn.begin(), txtEarn.end(), '\n'));
}

glm::vec3 FxEarnProxy::TextPosition() const {
    const engine::Node* text = label ? label->GetNode() : nullptr;
    return (text ? text : GetNode())->Position();
}

std::optional<EarnBox> FxEarnProxy::BoxAt(const glm::vec3& textAt) const {
    const engine::Node* text = label ? label->GetNode() : nullptr;
    const auto* anchor = text ? text->GetComponent<engine::WorldAnchor>() : nullptr;
    if (!anchor)
        return std::nullopt;
    // Where the anchor would draw it, without the pop's own scale animation.
    const engine::WorldAnchor::Placement placed = anchor->PlaceAt(textAt, 1.0f);
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera || !(placed.depth > camera->NearClip()) || !(placed.scale > 1e-4f))
        return std::nullopt; // no camera, or behind it

    const float fontSize = label->txtEarn ? static_cast<float>(label->txtEarn->FontSize()) : 40.0f;
    const float em = fontSize * anchor->PixelScale(placed);
    // About half an em a character (digits, "+", "." and a unit letter), the longest line.
    size_t longest = 0, run = 0;
    for (const char c : txtEarn) {
        run = c == '\n' ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    const glm::vec2 size{0.55f * em * static_cast<float>(std::max<size_t>(longest, 1)),
                         1.15f * em * static_cast<float>(Lines())};
    // Drawn from its left edge, centred on the anchor's height.
    return EarnBox{{placed.screen.x + 0.5f * size.x, placed.screen.y}, size};
}

std::optional<EarnBox> FxEarnProxy::Box() const {
    return BoxAt(TextPosition());
}
