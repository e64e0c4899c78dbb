/*
 * Connects a collider's life cycle to the physics world and derives its world shape from the
 * node's matrix. Awake registers it, and the world then sets m_world. Until that happens, or once
 * the world is destroyed and clears the pointer, enabling, disabling and destruction leave the
 * world alone.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"

namespace engine {

Collider::~Collider() {
    if (m_world)
        m_world->Unregister(*this);
}

void Collider::Awake() {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) {
        Log::Error("Collider on " + GetNode()->Name() + ": no physics world exists; it will touch nothing");
        return;
    }
    world->Register(*this);
}

void Collider::OnEnable() {
    if (m_world)
        m_world->Enable(*this);
}

void Collider::OnDisable() {
    if (m_world)
        m_world->Disable(*this);
}

WorldShape BoxCollider::ComputeWorldShape() const {
    return WorldShape::Box(GetNode()->WorldMatrix(), m_center, m_size);
}

WorldShape SphereCollider::ComputeWorldShape() const {
    return WorldShape::Sphere(GetNode()->WorldMatrix(), m_center, m_radius);
}

WorldShape CapsuleCollider::ComputeWorldShape() const {
    return WorldShape::Capsule(GetNode()->WorldMatrix(), m_center, m_radius, m_height, m_direction);
}

} // namespace engine
