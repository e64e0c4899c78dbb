#pragma once
// The earnings pop over the platform: a coin, a plus and the amount, rising for two seconds. The
// engine has no text in the 3D world yet, so the amount and its colour are kept here (and counted)
// for the world-anchored label that will show them.

#include "core/ItemState.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {
class Animator;
}
class PlatformCar;

class FxEarnProxy : public engine::Component {
public:
    static constexpr float SHOW_TIME = 2.0f;

    void SetData(double gain, bool isgold, PlatformCar* platform);
    void ClearData();

    // "+" and the amount, then "x" and the multiplier on a second line when it is above 1.
    static std::string EarnText(double gain, bool isgold, float totalMul);

    engine::Animator* animEarn = nullptr;
    std::string txtEarn;
    glm::vec4 txtColor{1.0f};
    ItemState State = ItemState::None;
    PlatformCar* platformCar = nullptr; // `PlatformCar` of the pop; named apart from the type

    static inline long long s_shown = 0;

protected:
    void Awake() override;

private:
    engine::TweenHandle m_timer;
};
