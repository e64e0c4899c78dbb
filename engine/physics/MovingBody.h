#pragma once
// Marks a node whose colliders (its own and its descendants') move: they are tested against the
// others every physics step. Everything without a body is taken to stand still, so the cost of a
// step follows the moving colliders, not the whole forest.

#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

class MovingBody : public Component {
public:
    ~MovingBody() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* m_world = nullptr;
};

} // namespace engine
