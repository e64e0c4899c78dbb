/*
 * Drives coroutines from a list of shared states. StartState adds a state to m_running and resumes
 * it at once; Tick later resumes those whose wait is due. Resume hands a completed coroutine to
 * Finish, which removes it and resumes the routines awaiting it, while StopState removes a routine
 * without waking its waiters. Current() returns the scheduler in g_current, which each constructor
 * takes over and remembers the previous holder of.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {
RoutineScheduler* g_current = nullptr;
}

RoutineScheduler::RoutineScheduler() : m_previous(g_current) {
    g_current = this;
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
    // Schedulers nest, so destroy them in reverse order of creation: the newest hands g_current
    // back to the one it displaced.
    if (g_current == this)
        g_current = m_previous;
}

RoutineScheduler& RoutineScheduler::Current() {
    if (!g_current) {
        Log::Error("RoutineScheduler::Current: no scheduler exists");
        std::abort();
    }
    return *g_current;
}

RoutineHandle RoutineScheduler::Start(const Routine& routine, std::string name, Node* owner) {
    return StartState(routine.State(), std::move(name), owner);
}

RoutineHandle RoutineScheduler::StartState(const std::shared_ptr<RoutineState>& state, std::string name,
                                           Node* owner) {
    if (!state) {
        Log::Error("RoutineScheduler::Start: empty routine");
        return RoutineHandle();
    }
    if (state->started) {
        Log::Error("RoutineScheduler::Start: routine " + state->name + " was already started");
        // The handle refers to the routine's existing state; the name and owner passed this time
        // are ignored.
        return RoutineHandle(state);
    }
    state->started = true;
    state->scheduler = this;
    if (!name.empty())
        state->name = std::move(name);
    if (owner) {
        state->owner = owner->Ref();
        // Kept apart from the reference because a destroyed owner also reads as null, and Tick
        // must tell "owner gone" from "never had one".
        state->hasOwner = true;
    }
    // Added before the first resume: a routine that completes inside it is erased by Finish, and
    // adding it afterwards would leave a finished entry behind.
    m_running.push_back(state);
    Resume(state); // runs to the first suspension inside this call
    return RoutineHandle(state);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    const std::shared_ptr<RoutineState> keep = state; // the frame must outlive its own resumption
    // Cleared before resuming, not after, so that a wait recorded while the coroutine runs is
    // kept.
    keep->wait = RoutineWait::None;
    keep->coroutine.resume();
    if (keep->coroutine.done())
        Finish(keep);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
    if (state->finished)
        return;
    state->finished = true;
    m_running.erase(std::remove(m_running.begin(), m_running.end(), state), m_running.end());
    std::vector<std::weak_ptr<RoutineState>> waiters;
    // Resumed waiters run arbitrary code, so the list is moved out first and cannot change under
    // the loop.
    waiters.swap(state->waiters);
    for (const auto& weak : waiters) {
        auto waiter = weak.lock();
        // By now a waiter may have been freed, stopped or moved on to another wait; only one still
        // waiting for this very routine is resumed.
        if (waiter && !waiter->finished && waiter->wait == RoutineWait::Routine && waiter->awaited == state) {
            waiter->awaited.reset();
            Resume(waiter);
        }
    }
}

// A stopped routine never resumes, and routines waiting for it keep waiting (they can be stopped too).
void RoutineScheduler::StopState(const std::shared_ptr<RoutineState>& state) {
    if (!state || !state->started || state->finished || state->scheduler != this)
        return;
    // If a routine stops itself and then runs to its end, Finish sees this flag and returns early.
    state->finished = true;
    state->waiters.clear();
    state->awaited.reset();
    m_running.erase(std::remove(m_running.begin(), m_running.end(), state), m_running.end());
}

void RoutineScheduler::Stop(std::string_view name) {
    // Collected first because StopState erases from m_running, which would invalidate the
    // iteration.
    std::vector<std::shared_ptr<RoutineState>> matches;
    for (const auto& s : m_running)
        if (s->name == name)
            matches.push_back(s);
    for (const auto& s : matches)
        StopState(s);
}

void RoutineScheduler::StopAllOwnedBy(const Node* owner) {
    std::vector<std::shared_ptr<RoutineState>> matches;
    // A null owner matches routines whose owner has been destroyed, but not those started without
    // one.
    for (const auto& s : m_running)
        if (s->hasOwner && s->owner.Get() == owner)
            matches.push_back(s);
    for (const auto& s : matches)
        StopState(s);
}

void RoutineScheduler::StopAll() {
    auto all = m_running;
    for (const auto& s : all)
        StopState(s);
}

bool RoutineScheduler::IsDue(const RoutineState& state) const {
    switch (state.wait) {
    case RoutineWait::Frame:
        // A routine suspended in frame 10 is due from frame 11 at the earliest, and the timed
        // waits below keep the same rule even for zero seconds.
        return Time::FrameCount() > state.suspendedFrame;
    case RoutineWait::GameSeconds:
        return Time::FrameCount() > state.suspendedFrame && Time::GameTime() >= state.wakeAt;
    case RoutineWait::RealSeconds:
        return Time::FrameCount() > state.suspendedFrame && Time::UnscaledTime() >= state.wakeAt;
    // Resumed by Finish when the awaited routine completes, so Tick has nothing to do for it.
    case RoutineWait::Routine:
    case RoutineWait::None:
        return false;
    }
    return false;
}

void RoutineScheduler::Tick() {
    // Routines started during this tick are not in the snapshot and wait for the next frame.
    m_tickSnapshot.assign(m_running.begin(), m_running.end());
    for (const auto& state : m_tickSnapshot) {
        // A routine resumed earlier in this pass may have finished or stopped this one; the
        // snapshot still holds it.
        if (state->finished)
            continue;
        if (state->hasOwner && (!state->owner.Get() || state->owner.Get()->IsDestroyPending())) {
            StopState(state);
            continue;
        }
        if (IsDue(*state))
            Resume(state);
    }
    // Drops the extra references so that finished states can be freed, while the vector keeps its
    // capacity for the next tick.
    m_tickSnapshot.clear();
}

size_t RoutineScheduler::RunningCount() const {
    return m_running.size();
}

} // namespace engine
