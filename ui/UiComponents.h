#pragma once
// Registers the window framework's and the windows' template components, and points the screen
// query and the ads layer's notices at the windows. The game's component registration calls it.

namespace engine {
class ComponentRegistry;
}

void RegisterUiComponents(engine::ComponentRegistry& registry);
