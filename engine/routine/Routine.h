#pragma once
// Stepwise routines as C++20 coroutines. A function returning Routine may co_await:
//   NextFrame{}            resume in the next frame
//   WaitSeconds{s}         resume after s seconds of game time (scaled)
//   WaitRealSeconds{s}     resume after s seconds of real time (unscaled)
//   a RoutineHandle        resume when that routine finishes; at once if it already has
//   a Routine              start it (it runs to its first suspension), then wait for it
// A Routine does nothing until a RoutineScheduler starts it.

#include <coroutine>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class RoutineScheduler;
struct RoutineState;

enum class RoutineWait { None, Frame, GameSeconds, RealSeconds, Routine };

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    bool Valid() const { return m_state != nullptr; }
    const std::shared_ptr<RoutineState>& State() const { return m_state; }

private:
    friend struct promise_type;
    explicit Routine(std::shared_ptr<RoutineState> state) : m_state(std::move(state)) {}
    std::shared_ptr<RoutineState> m_state;
};

// What Start returns; may be copied, compared, waited on and used to stop the routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : m_state(std::move(state)) {}
    bool Valid() const { return m_state != nullptr; }
    bool IsRunning() const;
    bool IsDone() const { return !IsRunning(); }
    const std::shared_ptr<RoutineState>& State() const { return m_state; }
    bool operator==(const RoutineHandle& other) const { return m_state == other.m_state; }

private:
    std::shared_ptr<RoutineState> m_state;
};

struct RoutineState {
    Routine::Handle coroutine;
    std::string name;
    NodeRef owner;
    bool hasOwner = false;
    bool started = false;
    bool finished = false;
    // Scheduling of the current suspension.
    RoutineWait wait = RoutineWait::None;
    uint64_t suspendedFrame = 0;
    double wakeAt = 0.0;
    std::shared_ptr<RoutineState> awaited;
    std::vector<std::weak_ptr<RoutineState>> waiters;
    RoutineScheduler* scheduler = nullptr;

    ~RoutineState();
};

struct Routine::promise_type {
    std::weak_ptr<RoutineState> state;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
};

// --- awaitables ---

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct RoutineAwaiter {
    std::shared_ptr<RoutineState> target;
    bool await_ready() const noexcept;
    bool await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

RoutineAwaiter operator co_await(const RoutineHandle& handle);
RoutineAwaiter operator co_await(const Routine& routine);

} // namespace engine
