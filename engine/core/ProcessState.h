#pragma once
// The engine's process-wide state back to how a fresh process starts: the wall clock, frame time,
// paths, screen, input and UI pointer state, the language override, the seeded random engine, the
// haptics count and the asset caches (templates, sprites, glyphs). The engine's runtime pointers
// (scene, routines, tweens, physics) follow the Engine objects that own them and are not touched.
// For test processes that run many tests one after another; the game never calls it.

namespace engine {

void ResetProcessState();

} // namespace engine
