#include "engine/input/Input.h"

#include "engine/core/Engine.h"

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
};

State& S() {
    static State state;
    return state;
}

} // namespace

void Input::Install(Engine& engine) {
    // Events queued before the run starts (a test's or a script's first taps) are kept.
    std::vector<PointerEvent> queued = std::move(S().queued);
    const int back = S().queuedBack;
    Reset();
    S().queued = std::move(queued);
    S().queuedBack = back;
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

void Input::BeginFrame() {
    State& s = S();
    s.frameBack = s.queuedBack;
    s.queuedBack = 0;
    s.frame.clear();
    s.wentDown = s.wentUp = false;
    std::vector<PointerEvent> queued;
    queued.swap(s.queued);
    for (const PointerEvent& event : queued) {
        switch (event.phase) {
        case PointerPhase::Down:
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

} // namespace engine
