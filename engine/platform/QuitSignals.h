#pragma once
// SIGTERM, SIGINT and SIGHUP end the run the way closing the window does: the host finishes the
// frame, delivers quit (so the game saves and commits) and the process exits 0. The handler only
// sets a flag the loop reads; a second signal after the first falls back to the default action.

namespace engine {

class QuitSignals {
public:
    static void Install();
    // True once one of the signals has arrived.
    static bool Received();
    // The signal that arrived, or 0.
    static int Signal();
    static void ResetForTests();
};

} // namespace engine
