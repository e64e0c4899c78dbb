#pragma once
// Read-only questions about what the screen shows, asked by node path: what a player could see,
// read and tap. Scripted play and the bot look at the game only through this.
//
// A path is slash-separated child names. When a window root finder is set and it knows the first
// segment (an open window's type name), the rest is looked up from that window's root; any other
// path starts at the scene's top-level nodes. Screen points are pixels from the bottom-left, y up.

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Node;

struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Center() const { return (min + max) * 0.5f; }
};

struct NodeLookup {
    Node* node = nullptr;
    std::string error; // when not found: the deepest segment found and the children it has
};

class ScreenQuery {
public:
    // Given a first path segment, the root node of the open window of that type, or null. The
    // window framework sets it; until then only scene paths resolve.
    using WindowRootFinder = std::function<Node*(std::string_view typeName)>;
    static void SetWindowRootFinder(WindowRootFinder finder);

    static NodeLookup Find(std::string_view path);

    // Active in the hierarchy.
    static bool IsActive(const Node& node);
    // Active, and its rectangle (UI) or collider (scene) is at least partly on the screen, not
    // faded out and not behind the camera.
    static bool IsVisible(const Node& node);
    // Visible, and a tap on it would be taken: a UI node whose canvas groups allow interaction
    // and block raycasts, whose button (if any) is interactable; a scene node with a collider.
    static bool IsInteractable(const Node& node);
    // A tap at the node's tap point reaches this node (a UI node not covered by another graphic).
    static bool IsFrontmostAt(const Node& node);

    // The text shown at or under the node: the first active label, depth first.
    static std::optional<std::string> ShownText(const Node& node);
    // The screen rectangle: a UI node's rectangle, or the box around a scene node's collider as
    // the main camera sees it. Nothing when the node has neither or is behind the camera.
    static std::optional<ScreenRect> Rect(const Node& node);
    // Where a finger would tap it: the centre of the UI rectangle, or the projected centre of the
    // collider.
    static std::optional<glm::vec2> TapPoint(const Node& node);
};

} // namespace engine
