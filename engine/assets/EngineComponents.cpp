// The engine's components that templates can name.
#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/fx/ParticleEffect.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterAnimComponents(registry);
    RegisterFxComponents(registry);
}

} // namespace engine
