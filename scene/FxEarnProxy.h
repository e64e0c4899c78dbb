#pragma once
// The earnings pop over the platform: a coin, a plus and the amount, rising for two seconds. The
// amount is shown by the pop's world-anchored label ("Pop/txtEarn", scene/EarnLabel.h); the text
// and its colour are also kept here, and the pops counted.

#include "core/ItemState.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"
#include "scene/EarnStack.h"

#include <glm/glm.hpp>
#include <optional>
#include <string>

namespace engine {
class Animator;
}
class EarnLabel;
class PlatformCar;

class FxEarnProxy : public engine::Component {
public:
    static constexpr float SHOW_TIME = 2.0f;

    void SetData(double gain, bool isgold, PlatformCar* platform);
    void ClearData();

    engine::Animator* animEarn = nullptr;
    EarnLabel* label = nullptr;
    std::string txtEarn;
    glm::vec4 txtColor{1.0f};
    ItemState State = ItemState::None;
    PlatformCar* platformCar = nullptr; // `PlatformCar` of the pop; named apart from the type
    glm::vec3 base{0.0f};               // where it was put, before any lift clear of other pops

    // Its text's line count.
    int Lines() const;
    // Its amount on the screen at its full size, were its text at `textAt` (world); none without
    // a camera or a label, or behind the camera.
    std::optional<EarnBox> BoxAt(const glm::vec3& textAt) const;
    // The same where its text stands now.
    std::optional<EarnBox> Box() const;
    // Where its text stands in the world.
    glm::vec3 TextPosition() const;

    static inline long long s_shown = 0;

protected:
    void Awake() override;

private:
    engine::TweenHandle m_timer;
    bool m_noLabel = false;
};
