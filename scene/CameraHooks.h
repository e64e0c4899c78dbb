#pragma once
// What the camera rig asks of the parts beside and above the scene: the window framework (how
// many windows are open, the two upgrade windows a focus opens), the base tutorial, and the view
// manager's platform node. The executable installs them at boot; until then the rig works without
// them: no windows count as open, the tutorial counts as not running, and the rig waits at the top
// of the scene for a platform.

#include <functional>

namespace engine {
class Node;
}

struct CameraHooks {
    // Base tutorial states the rig looks at (0 is "not running").
    static constexpr int TUTORIAL_NONE = 0;
    static constexpr int TUTORIAL_WELCOME = 1;
    static constexpr int TUTORIAL_UPGRADE_MACHINE = 3;
    static constexpr int TUTORIAL_UNLOCK_SECOND_FLOOR = 4;
    static constexpr int TUTORIAL_CTRL_PLATFORM = 5;

    // Windows in the framework's open list (the main screen and the currency bar are two).
    std::function<int()> openWindowCount;
    // The machine upgrade window at a floor (1-based position on the platform).
    std::function<void(int index)> openMachineUpgradeWindow;
    std::function<void()> openCtrlRoomUpgradeWindow;
    // The base tutorial's state, and its advance past a state (only when it is the current one).
    std::function<int()> baseTutorialState;
    std::function<void(int state)> nextBaseTutorial;
    // The current factory view's platform node ("Platform"), or null before the first view.
    std::function<engine::Node*()> currentPlatform;

    int OpenWindowCount() const { return openWindowCount ? openWindowCount() : 0; }
    int BaseTutorialState() const { return baseTutorialState ? baseTutorialState() : TUTORIAL_NONE; }

    static CameraHooks& Shared() {
        static CameraHooks hooks;
        return hooks;
    }
};
