#pragma once
// Template components of the physics world ("BoxCollider", "SphereCollider", "CapsuleCollider",
// "MovingBody"). Field tables: assets/README.md.

namespace engine {

class ComponentRegistry;

void RegisterPhysicsComponents(ComponentRegistry& registry);

} // namespace engine
