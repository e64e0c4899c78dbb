/*
 * Enabled canvases register themselves in one shared list, from which RootCanvases picks the
 * visible roots and sorts them into draw order. ForEachGraphic walks a canvas's node tree back to
 * front and hands each graphic its context. RaycastAll runs over the same roots and the same walk,
 * then reverses the result, so hit order mirrors draw order. Nested canvases are reached through
 * their root's walk and are therefore not visited twice.
 */
#include "engine/ui/Canvas.h"

#include "engine/platform/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/WorldAnchor.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The list holds plain pointers and owns nothing; OnDisable must take a canvas out before it goes
// away.
std::vector<Canvas*>& LiveCanvases() {
    static std::vector<Canvas*> live;
    return live;
}
uint64_t g_nextCanvasSerial = 1;

// A node's own graphics come before its children, so children draw over their parent. An inactive
// child cuts off its whole subtree.
void Walk(const Node& node, const UiContext& context,
          const std::function<void(Graphic&, const UiContext&)>& visit) {
    for (size_t i = 0; i < node.ComponentCount(); ++i)
        if (auto* graphic = dynamic_cast<Graphic*>(node.ComponentAt(i));
            graphic && graphic->IsActiveAndEnabled())
            visit(*graphic, context);
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        const Node* child = node.Child(i);
        if (!child->ActiveInHierarchy())
            continue;
        Walk(*child, ui_detail::ChildContext(context, *child), visit);
    }
}

} // namespace

void Canvas::Awake() {
    GetNode()->GetOrAddComponent<RectTransform>();
    m_serial = g_nextCanvasSerial++;
}

void Canvas::OnEnable() {
    // The flag keeps a canvas from being listed twice, which would draw and hit-test it twice.
    if (!m_registered)
        LiveCanvases().push_back(this);
    m_registered = true;
}

void Canvas::OnDisable() {
    std::erase(LiveCanvases(), this);
    m_registered = false;
}

void Canvas::SetReferenceResolution(const glm::vec2& size) {
    // At least 1 per axis, because ScaleFactor divides by both.
    m_reference = glm::max(size, glm::vec2(1.0f));
}

void Canvas::SetMatchWidthOrHeight(float match) {
    m_match = std::clamp(match, 0.0f, 1.0f);
}

float Canvas::ScaleFactor() const {
    const float logWidth = std::log2(static_cast<float>(Screen::Width()) / m_reference.x);
    const float logHeight = std::log2(static_cast<float>(Screen::Height()) / m_reference.y);
    // Blending the logarithms makes opposite ratios cancel. On a 1500 × 1334 screen with the 750 ×
    // 1334 reference the logs are 1 and 0, so match 0.5 gives 2^0.5, about 1.41; match 0 gives 2.
    return std::exp2(logWidth + (logHeight - logWidth) * m_match);
}

glm::vec2 Canvas::Size() const {
    return glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) /
           ScaleFactor();
}

glm::vec2 Canvas::ScreenToCanvas(const glm::vec2& screen) const {
    // Moves the origin from the screen's corner to its centre before scaling; CanvasToScreen
    // undoes the two steps in reverse order.
    return (screen -
            glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) * 0.5f) /
           ScaleFactor();
}

glm::vec2 Canvas::CanvasToScreen(const glm::vec2& canvasPoint) const {
    return canvasPoint * ScaleFactor() +
           glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) * 0.5f;
}

// A disabled canvas component above does not count, so a canvas below it can become a root.
bool Canvas::IsRoot() const {
    for (const Node* n = GetNode()->Parent(); n; n = n->Parent())
        if (auto* canvas = n->GetComponent<Canvas>(); canvas && canvas->Enabled())
            return false;
    return true;
}

void Canvas::ForEachGraphic(const std::function<void(Graphic&, const UiContext&)>& visit) const {
    if (!IsActiveAndEnabled() || (m_anchor && !m_anchor->Place().visible))
        return;
    Walk(*GetNode(), ui_detail::CanvasContext(*this), visit);
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots;
    RootCanvases(roots);
    return roots;
}

void Canvas::RootCanvases(std::vector<Canvas*>& roots) {
    roots.clear();
    for (Canvas* canvas : LiveCanvases()) {
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRoot())
            continue;
        // Reset on each call, so a canvas whose anchor was removed does not keep its old distance.
        // At depth 0, screen canvases sort after world canvases with a positive depth in the same
        // sorting order.
        canvas->m_depth = 0.0f;
        if (canvas->m_anchor) {
            const WorldAnchor::Placement place = canvas->m_anchor->Place();
            if (!place.visible)
                continue;
            canvas->m_depth = place.depth;
        }
        roots.push_back(canvas);
    }
    // Far world canvases first, so nearer ones draw over them and take the tap; equal depths keep
    // the creation order, which keeps the order stable from frame to frame.
    std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->m_sortingOrder != b->m_sortingOrder)
            return a->m_sortingOrder < b->m_sortingOrder;
        if (a->m_depth != b->m_depth)
            return a->m_depth > b->m_depth;
        return a->m_serial < b->m_serial;
    });
}

std::vector<Graphic*> Canvas::RaycastAll(const glm::vec2& screenPoint) {
    std::vector<Graphic*> hits;
    for (Canvas* canvas : RootCanvases()) {
        canvas->ForEachGraphic([&](Graphic& graphic, const UiContext& c) {
            if (!graphic.RaycastTarget() || !c.blocksRaycasts || !c.InsideClip(screenPoint))
                return;
            if (c.reversed && c.canvas && c.canvas->IgnoreReversedGraphics())
                return;
            glm::vec2 local;
            if (!c.ToLocal(screenPoint, local))
                return;
            // The edges count as inside.
            if (local.x < c.rectMin.x || local.y < c.rectMin.y || local.x > c.rectMin.x + c.rectSize.x ||
                local.y > c.rectMin.y + c.rectSize.y)
                return;
            if (graphic.HitsLocalPoint(local, c))
                hits.push_back(&graphic);
        });
    }
    std::reverse(hits.begin(), hits.end()); // drawn last is in front
    return hits;
}

Graphic* Canvas::Raycast(const glm::vec2& screenPoint) {
    const auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

} // namespace engine
