#pragma once
// The pointer: mouse or touch, reduced to the one primary pointer the game's one-finger controls
// need. Hosts (and tests or scripts, through the same calls) queue raw events at any time; at the
// start of each frame the queue becomes that frame's events and the pointer state is updated.
// Positions are screen pixels from the bottom-left corner, y up.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Engine;

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    glm::vec2 position{0.0f};
    int64_t pointerId = 0;
};

// Where a touch is in its life this frame, as two-finger gestures need to know.
enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int64_t pointerId = 0;
    glm::vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static constexpr int64_t MOUSE_ID = -1;

    // Hooks the per-frame update into an engine's frame start. Hosts call it once per run; the
    // pointer state starts afresh (events already queued are kept).
    static void Install(Engine& engine);
    static void Reset();

    // --- feeding (hosts, tests, scripts) ---
    static void Queue(PointerPhase phase, const glm::vec2& position, int64_t pointerId = MOUSE_ID);
    static void InjectDown(const glm::vec2& position) { Queue(PointerPhase::Down, position); }
    static void InjectMove(const glm::vec2& position) { Queue(PointerPhase::Move, position); }
    static void InjectUp(const glm::vec2& position) { Queue(PointerPhase::Up, position); }
    // Down and up at one place in the same frame.
    static void InjectTap(const glm::vec2& position);
    // The system back key (Escape on desktop).
    static void QueueBack();
    // Mouse wheel notches: positive away from the user (zoom in), negative towards.
    static void QueueWheel(float notches);

    // --- reading (this frame) ---
    // The primary pointer's events of this frame, in order. Moves are kept only while it is down.
    static const std::vector<PointerEvent>& FrameEvents();
    static bool PointerWentDown(); // a press began this frame
    static bool PointerWentUp();   // a press ended this frame
    static bool PointerHeld();     // the primary pointer is down at the end of this frame
    static glm::vec2 PointerPosition();
    // How many back presses arrived this frame.
    static int BackPresses();
    // Every pointer that is down (fingers and the pressed mouse, the primary one among them), in
    // the order they went down; a pointer that came up this frame is still listed, as Ended.
    static size_t TouchCount();
    static const Touch& GetTouch(size_t index);
    // Wheel notches of this frame.
    static float WheelDelta();

    // Moves the queued events into this frame (the frame-start hook calls it).
    static void BeginFrame();
};

} // namespace engine
