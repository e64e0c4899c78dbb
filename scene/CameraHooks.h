#pragma once
// What the camera rig asks of the parts beside it: the window framework (how many windows are
// open, the two upgrade windows a focus opens) and the view manager's platform node. The boot
// installs them (game/CameraHooksInstall.cpp); until then the rig works without them: no windows
// count as open and the rig waits at the top of the scene for a platform.

#include <functional>

namespace engine {
class Node;
}

struct CameraHooks {
    // Windows in the framework's open list (the main screen and the currency bar are two).
    std::function<int()> openWindowCount;
    // The machine upgrade window at a floor (1-based position on the platform).
    std::function<void(int index)> openMachineUpgradeWindow;
    std::function<void()> openCtrlRoomUpgradeWindow;
    // The current factory view's platform node ("Platform"), or null before the first view.
    std::function<engine::Node*()> currentPlatform;

    int OpenWindowCount() const { return openWindowCount ? openWindowCount() : 0; }

    static CameraHooks& Shared() {
        static CameraHooks hooks;
        return hooks;
    }
};
