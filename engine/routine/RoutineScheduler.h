#pragma once
// Runs stepwise routines on the main thread. Start runs a routine at once up to its first
// suspension; Tick (once a frame) resumes the routines whose wait is over. A routine that waits
// for another resumes inside that one's completion, in the same frame.

#include "engine/routine/Routine.h"

#include <string_view>
#include <vector>

namespace engine {

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler(); // stops (and frees) every routine still running
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    static RoutineScheduler& Current();

    // owner: the routine stops when that node is destroyed. name: for Stop(name).
    RoutineHandle Start(const Routine& routine, std::string name = {}, Node* owner = nullptr);
    void Stop(const RoutineHandle& handle) { StopState(handle.State()); }
    void Stop(const Routine& routine) { StopState(routine.State()); }
    void Stop(std::string_view name);
    void StopAllOwnedBy(const Node* owner);
    void StopAll();

    void Tick();
    size_t RunningCount() const;

private:
    friend struct Routine::promise_type;
    friend struct RoutineAwaiter;
    RoutineHandle StartState(const std::shared_ptr<RoutineState>& state, std::string name, Node* owner);
    void StopState(const std::shared_ptr<RoutineState>& state);
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(const std::shared_ptr<RoutineState>& state);
    bool IsDue(const RoutineState& state) const;

    std::vector<std::shared_ptr<RoutineState>> m_running;
    std::vector<std::shared_ptr<RoutineState>> m_tickSnapshot;
    RoutineScheduler* m_previous = nullptr;
};

} // namespace engine
