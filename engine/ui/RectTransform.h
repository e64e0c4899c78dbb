#pragma once
// A UI rectangle: anchors (a region of the parent's rectangle, 0..1 per axis), a pivot (0..1 of
// its own rectangle), the size beyond the anchored region (sizeDelta) and the anchored position
// (the pivot's offset from the anchor reference point). The anchored position is kept as the
// node's local position (x, y), so moves of the node are moves of the rectangle; the node's local
// rotation and scale turn and scale it about its pivot.

#include "engine/scene/Component.h"

#include <array>
#include <glm/glm.hpp>

namespace engine {

class Canvas;
class Node;

class RectTransform : public Component {
public:
    const glm::vec2& AnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(const glm::vec2& v) { m_anchorMin = v; }
    const glm::vec2& AnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(const glm::vec2& v) { m_anchorMax = v; }
    void SetAnchors(const glm::vec2& min, const glm::vec2& max) {
        m_anchorMin = min;
        m_anchorMax = max;
    }
    const glm::vec2& Pivot() const { return m_pivot; }
    void SetPivot(const glm::vec2& v) { m_pivot = v; }
    const glm::vec2& SizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(const glm::vec2& v) { m_sizeDelta = v; }
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& position);

    // Stretch to the parent's rectangle with these insets (left, bottom, right, top).
    void Stretch(const glm::vec4& insets = glm::vec4(0.0f));

    // The rectangle's size in its own units (anchored region plus sizeDelta).
    glm::vec2 Size() const;
    // Sets sizeDelta so Size() becomes `size` with the current anchors.
    void SetSize(const glm::vec2& size);
    // Corners on the screen in pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> ScreenCorners() const;
    glm::vec2 ScreenCenter() const;
    bool ContainsScreenPoint(const glm::vec2& screenPoint) const;
    // The nearest canvas at or above this node.
    Canvas* GetCanvas() const;

private:
    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    glm::vec2 m_sizeDelta{100.0f};
};

// A UI node's place on the screen, worked out from its canvas down.
struct UiContext {
    glm::mat4 toScreen{1.0f}; // local units to screen pixels
    glm::vec2 rectMin{0.0f};  // own rectangle in local units (relative to the pivot)
    glm::vec2 rectSize{0.0f};
    float alpha = 1.0f; // product of the canvas groups above
    bool blocksRaycasts = true;
    bool interactable = true;
    bool hasClip = false;
    glm::vec4 clip{0.0f};  // screen pixels: min x, min y, max x, max y
    bool reversed = false; // turned to face away from the screen
    Canvas* canvas = nullptr;

    float PixelsPerUnit() const;
    glm::vec2 ToScreen(const glm::vec2& local) const;
    // The point in local units, or false when the node is turned edge-on.
    bool ToLocal(const glm::vec2& screen, glm::vec2& local) const;
    bool InsideClip(const glm::vec2& screen) const;
};

namespace ui_detail {
// The context of a node under a canvas (layouts of the nodes above applied on the way down);
// false when no canvas holds the node.
bool ComputeContext(const Node* node, UiContext& out);
// One step down the tree: the child's context from its parent's.
UiContext ChildContext(const UiContext& parent, const Node& child);
// The root context of a canvas for the current screen.
UiContext CanvasContext(const Canvas& canvas);
} // namespace ui_detail

} // namespace engine
