#pragma once
// Forwards completed taps on its node's collider to a callback: the platform's body and a
// machine's tap box tell their owner, which focuses the camera rig and opens its window.

#include "engine/physics/TriggerListener.h"
#include "engine/scene/Component.h"

#include <functional>

class TapProxy : public engine::Component, public engine::TapListener {
public:
    std::function<void()> onTap;

    void OnTap(engine::Collider& self) override;
};
