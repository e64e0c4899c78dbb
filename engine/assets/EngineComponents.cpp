// The engine's components that templates can name, and the UI's "rect" handler.
#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/nav/NavBindings.h"
#include "engine/physics/PhysicsBindings.h"
#include "engine/render/RenderBindings.h"
#include "engine/ui/UiBindings.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterUiComponents(registry);
    RegisterRenderComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterNavComponents(registry);
    RegisterAnimComponents(registry);
    RegisterFxComponents(registry);
}

} // namespace engine
