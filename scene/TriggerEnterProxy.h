#pragma once
// Forwards the trigger contacts of its node's collider to callbacks that take the other collider
// and this node (tiles hear the platform arrive and leave; blades hear the trees). Templates name
// it "TriggerEnterProxy"; the callbacks are code's, so it has no fields.

#include "engine/physics/Collider.h"
#include "engine/physics/TriggerListener.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <functional>

class TriggerEnterProxy : public engine::Component, public engine::TriggerListener {
public:
    using Callback = std::function<void(engine::Collider& other, engine::Node* node)>;

    Callback onTriggerEnter;
    Callback onTriggerExit;
    // The collider whose contacts count; its node's first collider unless set before Awake.
    engine::Collider* col = nullptr;

    void OnTriggerEnter(engine::Collider& self, engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& self, engine::Collider& other) override;

protected:
    void Awake() override;

private:
    bool IsOwn(engine::Collider& self);
};
