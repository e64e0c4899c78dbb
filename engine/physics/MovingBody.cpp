/*
 * Adds the body to the current world when enabled and removes it from that same world when
 * disabled or destroyed.
 */
#include "engine/physics/MovingBody.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

MovingBody::~MovingBody() {
    if (m_world)
        m_world->RemoveBody(*this);
}

void MovingBody::OnEnable() {
    m_world = PhysicsWorld::Current();
    if (m_world)
        m_world->AddBody(*this);
}

void MovingBody::OnDisable() {
    if (m_world)
        m_world->RemoveBody(*this);
    m_world = nullptr;
}

} // namespace engine
