#pragma once
// Hands work from the services' own threads to the game's. The phone SDKs call back on threads of
// their own; the game and its bus live on the main thread only, so every callback is posted here
// and run by the pump once per frame, in the order posted.

#include "core/SingletonMonoBehavior.h"

#include <functional>

class MainThread {
public:
    // Safe from any thread.
    static void Post(std::function<void()> work);
    // Runs what was posted so far (work posted while draining waits for the next drain). Main thread.
    static size_t Drain();
    static size_t PendingCount();
    // Forgets what was posted and not yet run (a test process between tests).
    static void Discard();
    // Makes sure a pump exists in the scene. Main thread.
    static void EnsurePump();
};

// Drains MainThread once per frame.
class MainThreadPump : public SingletonMonoBehavior<MainThreadPump> {
protected:
    void Update() override { MainThread::Drain(); }
};
