/*
 * Fills the shared component registry, engine types first, and does so once per process however
 * often it is called.
 */
#include "game/GameComponents.h"

#include "core/LangProxy.h"
#include "engine/assets/ComponentRegistry.h"
#include "scene/SceneComponents.h"
#include "ui/UiComponents.h"

void RegisterGameComponents() {
    static bool registered = false;
    if (registered)
        return;
    // Set before registering, so a nested call returns at once.
    registered = true;
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Shared();
    engine::RegisterEngineComponents(registry);
    registry.RegisterType<LangProxy>("LangProxy");
    RegisterSceneComponents(registry);
    RegisterUiComponents(registry);
}
