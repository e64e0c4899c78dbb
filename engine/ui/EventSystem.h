#pragma once
// Turns the frame's pointer events into UI events: the graphic hit test front to back finds what
// is under the pointer, and each event goes to the nearest handler of its kind at or above it.
// A press that moves past the drag threshold starts a drag; if another component takes the drag
// the press is released and cannot click any more.

#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Engine;
class Graphic;

class EventSystem {
public:
    static constexpr float DRAG_THRESHOLD = 10.0f; // pixels

    // Runs the UI's share of every frame start (after Input's hook, which the host installs first).
    static void Install(Engine& engine);
    static void Reset();
    // Handles the events of this frame (what the hook does).
    static void ProcessFrame();
    static void Process(const PointerEvent& event);

    // Whether the last pointer event landed on a raycast target (the game ignores such touches).
    static bool IsPointerOverUi() { return s_overUi; }
    // The front-most raycast target under a screen point, or null.
    static Graphic* Raycast(const glm::vec2& screenPoint);

private:
    static inline bool s_overUi = false;
};

} // namespace engine
