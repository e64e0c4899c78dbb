/*
 * Remembers the collider under the pointer at press and tells its node's listeners if the release
 * ray finds the same one. The press is kept as a raw pointer beside a NodeRef, and PointerUp
 * checks that reference before it compares colliders. Each release ends the press, whether or not
 * it was a tap.
 */
#include "engine/physics/TapDetector.h"

#include "engine/physics/TriggerListener.h"

namespace engine {

Collider* TapDetector::Pick(const Camera& camera, const glm::vec2& screenPoint) const {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world)
        return nullptr;
    RaycastFilter filter;
    filter.layerMask = m_layerMask;
    RaycastHit hit;
    return world->RaycastFromScreen(camera, screenPoint, hit, filter) ? hit.collider : nullptr;
}

void TapDetector::PointerDown(const Camera& camera, const glm::vec2& screenPoint) {
    m_pressed = Pick(camera, screenPoint);
    m_pressedNode = m_pressed ? m_pressed->GetNode()->Ref() : NodeRef();
}

Collider* TapDetector::PointerUp(const Camera& camera, const glm::vec2& screenPoint) {
    Collider* pressed = m_pressed;
    const bool pressedAlive = static_cast<bool>(m_pressedNode);
    // Cleared before listeners run, so a press begun inside OnTap is kept.
    Cancel();
    if (!pressed || !pressedAlive)
        return nullptr;
    Collider* released = Pick(camera, screenPoint);
    if (released != pressed)
        return nullptr;
    Node* node = released->GetNode();
    const NodeRef alive = node->Ref();
    // A listener may destroy the node, so the reference is tested before each access.
    for (size_t i = 0; alive && i < node->ComponentCount(); ++i) {
        Component* c = node->ComponentAt(i);
        if (!c->IsActiveAndEnabled())
            continue;
        if (auto* listener = dynamic_cast<TapListener*>(c))
            listener->OnTap(*released);
    }
    return alive ? released : nullptr;
}

void TapDetector::Cancel() {
    m_pressed = nullptr;
    m_pressedNode = NodeRef();
}

} // namespace engine
