#pragma once
// Makes the scene's small components known to the template registry under their type names:
// "ArrowProxy", "TriggerEnterProxy", "AnimationEventProxy", "RotateProxy", "EarnLabel". Called once at boot
// beside the game's other components, before the first scene template is built.

namespace engine {
class ComponentRegistry;
}

void RegisterSceneComponents(engine::ComponentRegistry& registry);
