/*
 * Works out where a canvas tied to a world point stands on screen, how large it is and whether it
 * shows. Awake links the anchor to the canvas on its node and OnDestroy undoes the link. Place
 * gathers the target's position and scale, and PlaceAt projects them through the main camera,
 * keeping no result between calls.
 */
#include "engine/ui/WorldAnchor.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

void WorldAnchor::Awake() {
    Node* node = GetNode();
    Canvas* canvas = node->GetComponent<Canvas>();
    // Only a canvas added here gets the world sorting order; one already on the node keeps its
    // own.
    if (!canvas) {
        canvas = node->AddComponent<Canvas>();
        canvas->SetSortingOrder(WORLD_SORTING_ORDER);
    }
    canvas->SetAnchor(this);
}

void WorldAnchor::OnDestroy() {
    // Unlinks only while the canvas still points here, so another anchor's link survives.
    if (Canvas* canvas = GetNode()->GetComponent<Canvas>(); canvas && canvas->Anchor() == this)
        canvas->SetAnchor(nullptr);
}

Node* WorldAnchor::Target() const {
    Node* target = m_target.Get();
    return target ? target : GetNode();
}

void WorldAnchor::SetReferenceDistance(float distance) {
    // Written as a negation so that NaN is refused too.
    if (!(distance > 0.0f)) {
        Log::Error("WorldAnchor: the reference distance must be positive");
        return;
    }
    m_referenceDistance = distance;
}

void WorldAnchor::SetScaleLimits(float minScale, float maxScale) {
    if (!(minScale > 0.0f) || !(maxScale >= minScale)) {
        Log::Error("WorldAnchor: scale limits need 0 < min <= max");
        return;
    }
    m_minScale = minScale;
    m_maxScale = maxScale;
}

WorldAnchor::Placement WorldAnchor::Place() const {
    const Node* target = Target();
    if (!target)
        return {};
    float nodeScale = 1.0f;
    if (m_followNodeScale) {
        // Absolute values let a mirrored axis count by its size: (-2, 1, 1) gives 2.
        const glm::vec3 s = glm::abs(target->LossyScale());
        nodeScale = std::max({s.x, s.y, s.z});
    }
    return PlaceAt(target->Position(), nodeScale);
}

WorldAnchor::Placement WorldAnchor::PlaceAt(const glm::vec3& targetPosition, float nodeScale) const {
    Placement p;
    const Camera* camera = Camera::Main();
    if (!camera)
        return p;
    const glm::vec3 point = camera->WorldToScreenPoint(targetPosition + m_offset);
    p.depth = point.z;
    if (!(point.z > camera->NearClip()))
        return p; // behind the camera, where a projection mirrors the point
    // The camera's viewport may differ from the screen (a test's fixed size).
    p.screen = {point.x * static_cast<float>(Screen::Width()) / static_cast<float>(camera->PixelWidth()),
                point.y * static_cast<float>(Screen::Height()) / static_cast<float>(camera->PixelHeight())};
    // With the default limits and reference 40, depth 100 gives 0.4, raised to 0.5, and depth 20
    // gives 2, cut to 1.5. The node scale is multiplied in afterwards, so the result may leave the
    // limits.
    if (m_scaleWithDistance && !camera->Orthographic())
        p.scale = std::clamp(m_referenceDistance / point.z, m_minScale, m_maxScale);
    p.scale *= nodeScale;
    if (!(p.scale > 1e-4f))
        return p;

    // Hidden once the rectangle, as it would be drawn, misses the screen entirely.
    const auto* rect = GetNode()->GetComponent<RectTransform>();
    const glm::vec2 size = (rect ? rect->SizeDelta() : glm::vec2(0.0f)) * PixelScale(p);
    const glm::vec2 pivot = rect ? rect->Pivot() : glm::vec2(0.5f);
    // The pivot decides how the rectangle lies around the point: 200 pixels wide with pivot 0.5 at
    // x = -50 spans -150 to 50, so it still shows.
    const glm::vec2 lo = p.screen - size * pivot, hi = lo + size;
    p.visible = hi.x >= 0.0f && hi.y >= 0.0f && lo.x <= static_cast<float>(Screen::Width()) &&
                lo.y <= static_cast<float>(Screen::Height());
    return p;
}

float WorldAnchor::PixelScale(const Placement& placement) const {
    const Canvas* canvas = GetNode()->GetComponent<Canvas>();
    return (canvas ? canvas->ScaleFactor() : 1.0f) * placement.scale;
}

} // namespace engine
