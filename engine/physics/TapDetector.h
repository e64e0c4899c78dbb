#pragma once
// Turns pointer presses into taps on colliders: a tap completes when the pointer goes down and
// comes up over the same collider (the nearest one under the pointer that the filter accepts).
// The TapListener components on that collider's node are told. The input layer feeds it; the
// game decides whether the UI covers the pointer before it does.

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"

#include <glm/glm.hpp>

namespace engine {

class Camera;

class TapDetector {
public:
    TapDetector() = default;
    explicit TapDetector(uint32_t layerMask) : m_layerMask(layerMask) {}

    void PointerDown(const Camera& camera, const glm::vec2& screenPoint);
    // The collider tapped, or null when the pointer came up elsewhere (or never went down).
    Collider* PointerUp(const Camera& camera, const glm::vec2& screenPoint);
    void Cancel();

private:
    Collider* Pick(const Camera& camera, const glm::vec2& screenPoint) const;

    uint32_t m_layerMask = RaycastFilter::ALL_LAYERS;
    Collider* m_pressed = nullptr;
    NodeRef m_pressedNode;
};

} // namespace engine
