/*
 * Records in a routine's shared state what each co_await waits for, leaving the resuming to the
 * scheduler. The state owns the coroutine frame while the promise inside refers back weakly, so
 * the two don't keep each other alive.
 */
#include "engine/routine/Routine.h"

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

#include <exception>

namespace engine {

RoutineState::~RoutineState() {
    if (coroutine)
        coroutine.destroy();
}

// False for an empty handle or an unstarted routine too, so IsDone is true for both.
bool RoutineHandle::IsRunning() const {
    return m_state && m_state->started && !m_state->finished;
}

Routine Routine::promise_type::get_return_object() {
    auto s = std::make_shared<RoutineState>();
    s->coroutine = Handle::from_promise(*this);
    state = s;
    return Routine(std::move(s));
}

// Staying suspended at the end keeps the frame alive for ~RoutineState to destroy; running past it
// would free the frame first.
void Routine::promise_type::FinalAwaiter::await_suspend(Handle) noexcept {}

// Rethrows to learn the type. Returning normally then takes the coroutine to its final suspension,
// as if it had finished.
void Routine::promise_type::unhandled_exception() {
    const auto s = state.lock();
    const std::string name = s && !s->name.empty() ? s->name : "(unnamed)";
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Routine " + name + " failed: " + e.what());
    } catch (...) {
        Log::Error("Routine " + name + " failed with an unknown exception");
    }
}

namespace {
std::shared_ptr<RoutineState> StateOf(Routine::Handle h) {
    return h.promise().state.lock();
}
} // namespace

void NextFrame::await_suspend(Routine::Handle h) const {
    if (auto s = StateOf(h)) {
        s->wait = RoutineWait::Frame;
        s->suspendedFrame = Time::FrameCount();
    }
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    if (auto s = StateOf(h)) {
        s->wait = RoutineWait::GameSeconds;
        // An absolute time: 2.5 seconds asked for at 10.0 wakes at 12.5.
        s->wakeAt = Time::GameTime() + seconds;
        s->suspendedFrame = Time::FrameCount();
    }
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    if (auto s = StateOf(h)) {
        s->wait = RoutineWait::RealSeconds;
        s->wakeAt = Time::UnscaledTime() + seconds;
        s->suspendedFrame = Time::FrameCount();
    }
}

bool RoutineAwaiter::await_ready() const noexcept {
    return !target || (target->started && target->finished);
}

// Returning false resumes the caller at once, so without a scheduler nothing is waited for.
bool RoutineAwaiter::await_suspend(Routine::Handle h) const {
    auto self = StateOf(h);
    if (!self || !self->scheduler)
        return false;
    // A routine first started by this wait inherits the waiting routine's owner.
    if (!target->started) {
        self->scheduler->StartState(target, {}, self->hasOwner ? self->owner.Get() : nullptr);
    }
    if (target->finished)
        return false; // finished inside the start: continue in this frame
    self->wait = RoutineWait::Routine;
    // The strong reference keeps the target alive during the wait; its link back is weak, which
    // avoids a cycle.
    self->awaited = target;
    target->waiters.push_back(self);
    return true;
}

RoutineAwaiter operator co_await(const RoutineHandle& handle) {
    return RoutineAwaiter{handle.State()};
}
RoutineAwaiter operator co_await(const Routine& routine) {
    return RoutineAwaiter{routine.State()};
}

} // namespace engine
