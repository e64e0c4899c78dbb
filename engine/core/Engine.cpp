#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/time/WallClock.h"

#include <cstdlib>

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine() : m_previous(g_current) {
    Time::Reset();
    g_current = this;
}

Engine::~Engine() {
    // Routines first: their frames may hold references into the scene.
    m_routines.StopAll();
    if (g_current == this)
        g_current = m_previous;
}

Engine& Engine::Current() {
    if (!g_current) {
        Log::Error("Engine::Current: no engine exists");
        std::abort();
    }
    return *g_current;
}

void Engine::Frame(double unscaledSeconds) {
    Time::BeginFrame(unscaledSeconds);
    WallClock::Current().Advance(unscaledSeconds);
    for (auto& hook : m_frameStartHooks)
        hook();
    m_routines.Tick();
    // Tweens after routines, so a tween a routine starts is not a frame late, and before the
    // component updates, so they read this frame's tweened transforms.
    m_tweens.Tick(Time::DeltaTime(), Time::UnscaledDeltaTime());
    m_scene.Update();
    m_physics.Step();
}

} // namespace engine
