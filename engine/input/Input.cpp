/*
 * Takes pointer, back and wheel input at any moment and hands it to the game one frame at a time.
 * The queueing calls only add to the waiting half of a single static State; BeginFrame moves that
 * half into the frame half, which the readers then return unchanged until the next frame. Every
 * pointer event first updates the touch list, which follows all pressed pointers, and then the
 * primary pointer, which follows one press from Down to Up.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

struct State {
    std::vector<PointerEvent> queued;
    std::vector<PointerEvent> frame;
    std::optional<int64_t> primary; // the pointer that owns the press
    glm::vec2 position{0.0f};
    bool wentDown = false;
    bool wentUp = false;
    int queuedBack = 0;
    int frameBack = 0;
    std::vector<Touch> touches;
    float queuedWheel = 0.0f;
    float frameWheel = 0.0f;
};

// A touch that goes down and up within one frame ends this call sequence as Ended, so it is still
// listed for that frame. A Move after Began keeps Began, so a new touch that slides at once still
// reads as new.
void UpdateTouch(std::vector<Touch>& touches, const PointerEvent& event) {
    auto it = std::find_if(touches.begin(), touches.end(),
                           [&event](const Touch& t) { return t.pointerId == event.pointerId; });
    switch (event.phase) {
    case PointerPhase::Down:
        if (it == touches.end())
            touches.push_back({event.pointerId, event.position, TouchPhase::Began});
        else
            *it = {event.pointerId, event.position, TouchPhase::Began};
        return;
    case PointerPhase::Move:
        if (it == touches.end() || it->phase == TouchPhase::Ended)
            return; // a hovering mouse is no touch
        it->position = event.position;
        if (it->phase != TouchPhase::Began)
            it->phase = TouchPhase::Moved;
        return;
    case PointerPhase::Up:
        if (it == touches.end())
            return;
        it->position = event.position;
        it->phase = TouchPhase::Ended;
        return;
    }
}

State& S() {
    static State state;
    return state;
}

} // namespace

void Input::Install(Engine& engine) {
    // Events queued before the run starts (a test's or a script's first taps) are kept.
    std::vector<PointerEvent> queued = std::move(S().queued);
    const int back = S().queuedBack;
    const float wheel = S().queuedWheel;
    Reset();
    S().queued = std::move(queued);
    S().queuedBack = back;
    S().queuedWheel = wheel;
    engine.AddFrameStartHook([] { BeginFrame(); });
}

void Input::Reset() {
    S() = State{};
}

void Input::Queue(PointerPhase phase, const glm::vec2& position, int64_t pointerId) {
    S().queued.push_back({phase, position, pointerId});
}

void Input::InjectTap(const glm::vec2& position) {
    InjectDown(position);
    InjectUp(position);
}

void Input::QueueBack() {
    ++S().queuedBack;
}

void Input::QueueWheel(float notches) {
    S().queuedWheel += notches;
}

void Input::BeginFrame() {
    State& s = S();
    s.frameBack = s.queuedBack;
    s.queuedBack = 0;
    s.frameWheel = s.queuedWheel;
    s.queuedWheel = 0.0f;
    // Ended touches go before the rest are set to Stationary; the other way round their Ended mark
    // would be lost and they would stay listed.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : s.touches)
        t.phase = TouchPhase::Stationary;
    s.frame.clear();
    s.wentDown = s.wentUp = false;
    std::vector<PointerEvent> queued;
    queued.swap(s.queued);
    for (const PointerEvent& event : queued) {
        UpdateTouch(s.touches, event);
        switch (event.phase) {
        case PointerPhase::Down:
            // Skipping here also leaves position and FrameEvents untouched, though the touch list
            // already has the finger.
            if (s.primary) // a second finger: the game's controls follow the first one only
                continue;
            s.primary = event.pointerId;
            s.wentDown = true;
            break;
        case PointerPhase::Move:
            if (!s.primary) {
                if (event.pointerId == MOUSE_ID)
                    s.position = event.position; // hovering mouse: position only
                continue;
            }
            if (*s.primary != event.pointerId)
                continue;
            break;
        case PointerPhase::Up:
            if (!s.primary || *s.primary != event.pointerId)
                continue;
            // A second finger still down does not take over; the next primary needs a fresh Down.
            // A tap queued whole leaves wentDown and wentUp both true and PointerHeld false.
            s.primary.reset();
            s.wentUp = true;
            break;
        }
        s.position = event.position;
        s.frame.push_back(event);
    }
}

const std::vector<PointerEvent>& Input::FrameEvents() {
    return S().frame;
}
bool Input::PointerWentDown() {
    return S().wentDown;
}
bool Input::PointerWentUp() {
    return S().wentUp;
}
bool Input::PointerHeld() {
    return S().primary.has_value();
}
glm::vec2 Input::PointerPosition() {
    return S().position;
}
int Input::BackPresses() {
    return S().frameBack;
}
size_t Input::TouchCount() {
    return S().touches.size();
}
// The index must be below TouchCount(); at() throws otherwise.
const Touch& Input::GetTouch(size_t index) {
    return S().touches.at(index);
}
float Input::WheelDelta() {
    return S().frameWheel;
}

} // namespace engine
