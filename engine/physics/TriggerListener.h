#pragma once
// Interfaces a component adds beside Component to hear about the colliders on its own node:
//   class Blade : public engine::Component, public engine::TriggerListener { ... };
// Calls come from PhysicsWorld::Step, once per frame after the component updates, and only to
// components that are enabled on active nodes. `self` is the collider of this node, `other` the
// collider it touched.

namespace engine {

class Collider;

class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    virtual void OnTriggerEnter(Collider& /*self*/, Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*self*/, Collider& /*other*/) {}
};

// A completed tap on a collider of this node (see TapDetector).
class TapListener {
public:
    virtual ~TapListener() = default;
    virtual void OnTap(Collider& self) = 0;
};

} // namespace engine
