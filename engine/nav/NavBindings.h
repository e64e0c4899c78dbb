#pragma once
// Template components of navigation ("NavSurface", "NavShape", "NavAgent"). Field tables:
// assets/README.md.

namespace engine {

class ComponentRegistry;

void RegisterNavComponents(ComponentRegistry& registry);

} // namespace engine
