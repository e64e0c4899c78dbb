#pragma once
// Where the tutorial's finger points, as data ("tutorial/BaseTutorial.json"): each named point is
// a node the windows or the scene resolve, so a changed layout moves the finger without code.
//   window + path: a node of an open window ("CtrlRoomUpgradeWindow", "Root/Page/btnClose");
//   scene + path:  a node of the current factory view: "Platform" (its harvester platform) or
//                  "FloorView" with "floor" (the view of that floor, 1-based); an empty path is
//                  the root itself;
//   screen "centre": the middle of the screen.
// "press" plays the finger's press animation there; "hint" is the line written under the finger (a
// language key), shown while it points there. "finger" names the finger node itself.

#include <array>
#include <optional>
#include <string>
#include <string_view>

enum class FingerPoint {
    None, // the finger is hidden
    ControlRoom,
    CtrlRoomUpgradeButton,
    CtrlRoomCloseButton,
    FirstFloor,
    MachineUpgradeButton,
    MachineCloseButton,
    NewFloorOkButton,
    ScreenCentre,
};

// The data key of a point ("ControlRoom"); "" for None.
std::string_view FingerPointName(FingerPoint point);

struct TutorialTarget {
    enum class Space { Window, Scene, Screen };
    Space space = Space::Window;
    std::string owner; // window type, or scene root ("Platform", "FloorView"); "" on the screen
    std::string path;  // node path below the owner; "" for the owner itself
    int floor = 0;     // for "FloorView": the floor's position, 1-based
    bool press = false;
    std::string hint; // language key of the line under the finger; "" for none

    bool IsUI() const { return space != Space::Scene; }
};

class TutorialTargets {
public:
    static constexpr const char* ASSET_PATH = "tutorial/BaseTutorial.json";
    static constexpr std::size_t POINT_COUNT = static_cast<std::size_t>(FingerPoint::ScreenCentre) + 1;

    // Reads the packaged file. A missing or malformed file is logged and leaves no targets: the
    // tutorial still runs, only without a finger.
    static TutorialTargets Load();
    // Every problem is logged with `origin`; a bad entry is left out, the others are kept.
    static TutorialTargets Parse(std::string_view text, std::string_view origin);

    // Null for None and for a point the data does not give.
    const TutorialTarget* Find(FingerPoint point) const;
    const std::optional<TutorialTarget>& Finger() const { return m_finger; }

private:
    std::optional<TutorialTarget> m_finger;
    std::array<std::optional<TutorialTarget>, POINT_COUNT> m_targets;
};
