#include "engine/platform/QuitSignals.h"

#include <csignal>
#include <initializer_list>

namespace engine {
namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnQuitSignal(int signal) {
    g_signal = signal;
}

} // namespace

void QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = &OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // One-shot: a player pressing Ctrl-C twice gets the default action the second time.
    action.sa_flags = SA_RESETHAND;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

bool QuitSignals::Received() {
    return g_signal != 0;
}

int QuitSignals::Signal() {
    return g_signal;
}

void QuitSignals::ResetForTests() {
    g_signal = 0;
}

} // namespace engine
