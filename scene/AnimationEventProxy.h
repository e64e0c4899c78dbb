#pragma once
// Hands the animation event "AnimEvent" of the animator on its node to a callback (the machine's
// "products are done" moment). Other event names are not its business.

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string_view>

class AnimationEventProxy : public engine::Component, public engine::IAnimEventReceiver {
public:
    static constexpr std::string_view EVENT_NAME = "AnimEvent";

    std::function<void()> animEvent;

    void AnimEvent() {
        if (animEvent)
            animEvent();
    }
    void OnAnimEvent(std::string_view name) override {
        if (name == EVENT_NAME)
            AnimEvent();
    }
};
