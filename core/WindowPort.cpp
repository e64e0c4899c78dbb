/*
 * Holds the current window port, which is never null: Set(nullptr) restores the do-nothing object,
 * so Current() needs no check.
 */
#include "core/WindowPort.h"

namespace {

class NoWindows final : public WindowPort {
public:
    void OpenWindow(std::string_view) override {}
    void CloseGroupWindow(int) override {}
};

NoWindows s_noWindows;
WindowPort* s_windows = &s_noWindows;

} // namespace

WindowPort& WindowPort::Current() {
    return *s_windows;
}

void WindowPort::Set(WindowPort* port) {
    s_windows = port ? port : &s_noWindows;
}
