#pragma once
// Template components of the renderer and the camera ("MeshRenderer", "Camera"). Field tables:
// assets/README.md.

namespace engine {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

} // namespace engine
