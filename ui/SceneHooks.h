#pragma once
// What the windows ask of the factory scene (the harvester platform and the camera). The scene
// installs these when it is built; until then the windows work without them.

#include <functional>
#include <string>

namespace engine {
class Node;
}

struct SceneHooks {
    // Highlights a floor of the platform (1-based position; -1 removes the highlight).
    std::function<void(int index)> refreshFloorArrow;
    // Moves the platform's view to a floor (1-based position).
    std::function<void(int index)> goTarget;
    // Camera view size; 999 returns to the normal size.
    std::function<void(float size)> changeViewSize;
    // Camera back to its default place (smoothly when asked).
    std::function<void(bool smooth)> resetDefaultPos;
    // Camera to a floor's view (the new-floor window's OK).
    std::function<void(int floorIndex)> gotoFloor;
    // The scene camera's screen point of a world position (for the finger and the gold-tree arrow).
    std::function<bool(const engine::Node* target, float& x, float& y)> worldToScreen;
    // A gold tree on the current factory's ground now (forced: whatever the timer says).
    std::function<void(bool forced)> spawnGoldTree;
    // A node of the current factory's view that the tutorial points at: under the platform
    // ("Platform") or under the view of the floor at a 1-based position ("FloorView"); null when
    // that view is not built.
    std::function<engine::Node*(const std::string& owner, int floor, const std::string& path)> sceneTarget;

    static SceneHooks& Shared() {
        static SceneHooks hooks;
        return hooks;
    }
};
