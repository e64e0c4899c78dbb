#pragma once
// The engine's runtime for one process: the scene, the routine scheduler and the frame order.
// A host (windowed or headless) owns one Engine and calls Frame once per frame.

#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();

    Scene& GetScene() { return m_scene; }
    RoutineScheduler& Routines() { return m_routines; }
    PhysicsWorld& Physics() { return m_physics; }
    TweenManager& GetTweens() { return m_tweens; }

    // One frame: time and wall clock advance, frame-start hooks (input), routines, tweens, component
    // updates, deferred destruction, then the physics step (trigger contacts). Drawing is the host's
    // and follows this call.
    void Frame(double unscaledSeconds);
    void NotifyFocus(bool focus) { m_scene.NotifyFocus(focus); }
    void NotifyQuit() { m_scene.NotifyQuit(); }

    // Ends the run after the current frame with this exit status, quit not delivered: for a game
    // that cannot go on (the reason is for the player, printed as the process ends).
    void RequestStop(int exitCode, std::string reason) {
        m_stopCode = exitCode;
        m_stopReason = std::move(reason);
    }
    const std::optional<int>& StopRequested() const { return m_stopCode; }
    const std::string& StopReason() const { return m_stopReason; }

    // Work that must run at the start of every frame, before routines (the input system).
    void AddFrameStartHook(std::function<void()> hook) { m_frameStartHooks.push_back(std::move(hook)); }

private:
    // Declared before the scene so that it outlives every collider in it.
    PhysicsWorld m_physics;
    Scene m_scene;
    RoutineScheduler m_routines;
    TweenManager m_tweens; // after the scene: its tweens end before the nodes they move
    std::vector<std::function<void()>> m_frameStartHooks;
    Engine* m_previous = nullptr;
    std::optional<int> m_stopCode;
    std::string m_stopReason;
};

} // namespace engine
