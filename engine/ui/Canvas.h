#pragma once
// A screen-space UI canvas: its rectangle covers the screen in canvas units scaled from the
// reference resolution (750 × 1334) with the width-or-height match factor: 0 fits the width,
// 1 the height, between them a logarithmic blend. Root canvases are drawn by sorting order (ties in
// creation order); a canvas inside another is drawn in its place in the parent's hierarchy, so a
// UI root's layer canvases stack back to front in child order. A canvas with a WorldAnchor on its
// node stands over a 3D point instead (engine/ui/WorldAnchor.h): its rectangle is its own size, and
// among root canvases of one sorting order such canvases draw far to near.

#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Graphic;
class WorldAnchor;

class Canvas : public Component {
public:
    static constexpr glm::vec2 REFERENCE_RESOLUTION{750.0f, 1334.0f};

    const glm::vec2& ReferenceResolution() const { return m_reference; }
    void SetReferenceResolution(const glm::vec2& size);
    float MatchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float match);
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    bool IgnoreReversedGraphics() const { return m_ignoreReversed; }
    void SetIgnoreReversedGraphics(bool ignore) { m_ignoreReversed = ignore; }

    // Screen pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    // The canvas rectangle in canvas units.
    glm::vec2 Size() const;
    // Canvas units from the canvas centre.
    glm::vec2 ScreenToCanvas(const glm::vec2& screen) const;
    glm::vec2 CanvasToScreen(const glm::vec2& canvasPoint) const;
    bool IsRoot() const;
    // The world anchor that places this canvas, or null for a screen canvas.
    WorldAnchor* Anchor() const { return m_anchor; }
    void SetAnchor(WorldAnchor* anchor) { m_anchor = anchor; }

    // Every graphic under this canvas that would draw, back to front, with its screen context;
    // layout groups arrange their children on the way.
    void ForEachGraphic(const std::function<void(Graphic&, const UiContext&)>& visit) const;

    // Live root canvases in draw order.
    static std::vector<Canvas*> RootCanvases();
    // The same into a caller's buffer, so a frame's UI pass allocates nothing once warm.
    static void RootCanvases(std::vector<Canvas*>& out);
    // Raycast-target graphics under a screen point over every canvas, front to back.
    static std::vector<Graphic*> RaycastAll(const glm::vec2& screenPoint);
    static Graphic* Raycast(const glm::vec2& screenPoint);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 m_reference = REFERENCE_RESOLUTION;
    float m_match = 0.0f;
    int m_sortingOrder = 0;
    bool m_ignoreReversed = true;
    uint64_t m_serial = 0;
    bool m_registered = false;
    WorldAnchor* m_anchor = nullptr;
    float m_depth = 0.0f; // the last sort's distance from the camera (world canvases)
};

} // namespace engine
