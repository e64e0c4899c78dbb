#pragma once
// Keeps a UI canvas over a point of the 3D world: the canvas on the same node stops covering the
// screen and stands, at its rectangle's size, where the main camera sees the target node (its own
// node unless set) plus an offset in world units. It is hidden while the point is behind the camera
// or the rectangle lies wholly off screen, may shrink and grow with the distance, and world canvases
// of one sorting order draw far to near, so the nearest one is also the first to take a tap.
//
// The placement is worked out whenever the canvas is drawn or hit-tested, so what is drawn is what
// a tap finds, and nothing lags behind a camera that moved late in the frame. The canvas stays a
// root canvas: its buttons and texts take pointer events through the ordinary UI event path.

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

#include <glm/glm.hpp>

namespace engine {

class Canvas;

class WorldAnchor : public Component {
public:
    // Below the screen's own canvases (windows and HUD draw at 0 and up).
    static constexpr int WORLD_SORTING_ORDER = -100;

    struct Placement {
        bool visible = false;
        glm::vec2 screen{0.0f}; // pixels, bottom-left origin
        float scale = 1.0f;     // on top of the canvas's screen scale factor
        float depth = 0.0f;     // along the camera's forward axis, world units
    };

    Node* Target() const;
    // The node followed; null follows the anchor's own node.
    void SetTarget(Node* target) { m_target = target ? target->Ref() : NodeRef(); }
    const glm::vec3& Offset() const { return m_offset; }
    void SetOffset(const glm::vec3& offset) { m_offset = offset; }

    bool ScaleWithDistance() const { return m_scaleWithDistance; }
    void SetScaleWithDistance(bool scale) { m_scaleWithDistance = scale; }
    // The distance at which the canvas shows at scale 1 (perspective cameras only).
    float ReferenceDistance() const { return m_referenceDistance; }
    void SetReferenceDistance(float distance);
    float MinScale() const { return m_minScale; }
    float MaxScale() const { return m_maxScale; }
    // Bad pairs (not 0 < min <= max) are refused with a logged error.
    void SetScaleLimits(float minScale, float maxScale);
    // Also multiply by the target's world scale (largest axis), so a 3D pop animation that scales
    // its node scales the label with it.
    bool FollowNodeScale() const { return m_followNodeScale; }
    void SetFollowNodeScale(bool follow) { m_followNodeScale = follow; }

    // Where the canvas stands now, through the main camera; not visible without one.
    Placement Place() const;
    // Where it would stand were its target at `targetPosition` (world) with `nodeScale` as the
    // target's scale (FollowNodeScale), through the main camera.
    Placement PlaceAt(const glm::vec3& targetPosition, float nodeScale) const;
    // Screen pixels per canvas unit at a placement (the canvas's scale factor times its scale).
    float PixelScale(const Placement& placement) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    NodeRef m_target;
    glm::vec3 m_offset{0.0f};
    bool m_scaleWithDistance = false;
    float m_referenceDistance = 40.0f;
    float m_minScale = 0.5f;
    float m_maxScale = 1.5f;
    bool m_followNodeScale = false;
};

} // namespace engine
