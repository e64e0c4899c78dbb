#pragma once
// Opening and closing windows for the parts of the game below the window framework (the state
// switch, the ad-free offer, the guides). The framework is installed here at boot; until then, and
// in tests that run a bare manager, the neutral port opens nothing.

#include <string_view>

class WindowPort {
public:
    virtual ~WindowPort() = default;
    virtual void OpenWindow(std::string_view name) = 0;
    virtual void CloseGroupWindow(int group) = 0;

    static WindowPort& Current();
    // Null goes back to the neutral port. The port never owns what is installed.
    static void Set(WindowPort* port);
};
