/*
 * Works out where a UI node sits on the screen and answers size, corner and hit questions from
 * that. Each query climbs to the outermost enabled canvas, then steps back down, deriving each
 * child's context (matrix, rectangle, fade, clip) from its parent's. Nothing is cached, so answers
 * follow the tree as it stands. The walk also runs enabled layout groups before stepping to their
 * children, so even a const query can move nodes.
 */
#include "engine/ui/RectTransform.h"

#include "engine/platform/Screen.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/WorldAnchor.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace engine {

glm::vec2 RectTransform::AnchoredPosition() const {
    return glm::vec2(GetNode()->LocalPosition());
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position) {
    GetNode()->SetLocalPosition({position, GetNode()->LocalPosition().z});
}

void RectTransform::Stretch(const glm::vec4& insets) {
    m_anchorMin = glm::vec2(0.0f);
    m_anchorMax = glm::vec2(1.0f);
    m_sizeDelta = {-(insets.x + insets.z), -(insets.y + insets.w)};
    // The pivot sits at the centre of the inset region.
    const glm::vec2 offsetMin(insets.x, insets.y), offsetMax(-insets.z, -insets.w);
    // With insets of 10 left and 30 right and pivot 0.5, sizeDelta.x is -40 and the position is 10
    // * 0.5 - 30 * 0.5 = -10. In a parent 200 wide that is 160 wide, centred 10 left of the
    // middle. The current pivot is baked in, so set the pivot first.
    SetAnchoredPosition(offsetMin * (glm::vec2(1.0f) - m_pivot) + offsetMax * m_pivot);
}

glm::vec2 RectTransform::Size() const {
    UiContext context;
    if (ui_detail::ComputeContext(GetNode(), context))
        return context.rectSize;
    // With no enabled canvas above there is no parent rectangle to resolve the anchors against, so
    // only the fixed part is returned.
    return m_sizeDelta;
}

void RectTransform::SetSize(const glm::vec2& size) {
    const glm::vec2 current = Size();
    // The anchored region does not change, so the difference goes straight into sizeDelta: at size
    // 160 with sizeDelta -40, asking for 200 gives 0.
    m_sizeDelta += size - current;
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
    UiContext c;
    if (!ui_detail::ComputeContext(GetNode(), c))
        return {};
    const glm::vec2 lo = c.rectMin, hi = c.rectMin + c.rectSize;
    return {c.ToScreen(lo), c.ToScreen({lo.x, hi.y}), c.ToScreen(hi), c.ToScreen({hi.x, lo.y})};
}

glm::vec2 RectTransform::ScreenCenter() const {
    UiContext c;
    if (!ui_detail::ComputeContext(GetNode(), c))
        return glm::vec2(0.0f);
    return c.ToScreen(c.rectMin + c.rectSize * 0.5f);
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screenPoint) const {
    UiContext c;
    glm::vec2 local;
    if (!ui_detail::ComputeContext(GetNode(), c) || !c.ToLocal(screenPoint, local))
        return false;
    // Compared in local units, so a rotated rectangle is tested by its true shape. Points on an
    // edge count as inside.
    return local.x >= c.rectMin.x && local.y >= c.rectMin.y && local.x <= c.rectMin.x + c.rectSize.x &&
           local.y <= c.rectMin.y + c.rectSize.y;
}

// Accepts a disabled canvas too, unlike ComputeContext, which skips those.
Canvas* RectTransform::GetCanvas() const {
    for (const Node* n = GetNode(); n; n = n->Parent())
        if (auto* canvas = n->GetComponent<Canvas>())
            return canvas;
    return nullptr;
}

float UiContext::PixelsPerUnit() const {
    // Measures the local x axis alone; under uneven scale the y axis has another ratio.
    return glm::length(glm::vec2(toScreen[0]));
}

glm::vec2 UiContext::ToScreen(const glm::vec2& local) const {
    return glm::vec2(toScreen * glm::vec4(local, 0.0f, 1.0f));
}

bool UiContext::ToLocal(const glm::vec2& screen, glm::vec2& local) const {
    // The 2D part of the mapping: screen = A * local + t.
    const glm::mat2 a{glm::vec2(toScreen[0]), glm::vec2(toScreen[1])};
    const float det = glm::determinant(a);
    // An edge-on turn or a zero scale flattens the rectangle to a line, which has no inverse;
    // `local` is then left untouched.
    if (std::abs(det) < 1e-9f)
        return false;
    local = glm::inverse(a) * (screen - glm::vec2(toScreen[3]));
    return true;
}

bool UiContext::InsideClip(const glm::vec2& screen) const {
    return !hasClip || (screen.x >= clip.x && screen.y >= clip.y && screen.x <= clip.z && screen.y <= clip.w);
}

namespace ui_detail {
namespace {

// Canvas groups and masks on a node change what its subtree inherits.
void ApplyModifiers(UiContext& c, const Node& node) {
    if (auto* group = node.GetComponent<CanvasGroup>(); group && group->Enabled()) {
        if (group->IgnoreParentGroups()) {
            c.alpha = group->Alpha();
            c.blocksRaycasts = group->BlocksRaycasts();
            c.interactable = group->Interactable();
        } else {
            c.alpha *= group->Alpha();
            c.blocksRaycasts = c.blocksRaycasts && group->BlocksRaycasts();
            c.interactable = c.interactable && group->Interactable();
        }
    }
    if (auto* mask = node.GetComponent<RectMask>(); mask && mask->Enabled()) {
        const glm::vec2 lo = c.rectMin, hi = c.rectMin + c.rectSize;
        const glm::vec2 corners[4] = {c.ToScreen(lo), c.ToScreen({lo.x, hi.y}), c.ToScreen(hi),
                                      c.ToScreen({hi.x, lo.y})};
        // The clip is an axis-aligned box, so a rotated mask clips to the bounds of its corners.
        // Intersecting with the inherited clip can leave min above max, and InsideClip then
        // rejects every point.
        glm::vec4 box(corners[0], corners[0]);
        for (const glm::vec2& p : corners)
            box = {std::min(box.x, p.x), std::min(box.y, p.y), std::max(box.z, p.x), std::max(box.w, p.y)};
        if (c.hasClip)
            box = {std::max(box.x, c.clip.x), std::max(box.y, c.clip.y), std::min(box.z, c.clip.z),
                   std::min(box.w, c.clip.w)};
        c.clip = box;
        c.hasClip = true;
    }
    // Must finish before ChildContext runs for the children, which reads the positions set here.
    if (auto* layout = node.GetComponent<LayoutGroup>(); layout && layout->Enabled())
        layout->Arrange(c.rectSize);
}

// `c` carries the inherited alpha, flags and clip through. Only the geometry is replaced, so a
// nested canvas ignores its parent's transform but still fades with the groups above it.
UiContext CanvasGeometry(const Canvas& canvas, UiContext c) {
    if (const WorldAnchor* anchor = canvas.Anchor()) {
        // Over a 3D point: the canvas keeps its own rectangle around the projected point.
        const WorldAnchor::Placement place = anchor->Place();
        const float s = canvas.ScaleFactor() * place.scale;
        c.toScreen =
            glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(place.screen, 0.0f)), glm::vec3(s, s, 1.0f));
        const auto* rt = canvas.GetNode()->GetComponent<RectTransform>();
        const glm::vec2 size = rt ? rt->SizeDelta() : glm::vec2(0.0f);
        c.rectMin = -(rt ? rt->Pivot() : glm::vec2(0.5f)) * size;
        c.rectSize = size;
        c.reversed = false;
        c.canvas = const_cast<Canvas*>(&canvas);
        return c;
    }
    const float s = canvas.ScaleFactor();
    const glm::vec2 size = canvas.Size();
    // The local origin is the screen centre: at scale 2 on a screen 1920 wide, x = -480 lands on
    // 960 - 960 = 0, the left edge.
    c.toScreen = glm::scale(
        glm::translate(glm::mat4(1.0f), glm::vec3(static_cast<float>(Screen::Width()) * 0.5f,
                                                  static_cast<float>(Screen::Height()) * 0.5f, 0.0f)),
        glm::vec3(s, s, 1.0f));
    c.rectMin = -size * 0.5f;
    c.rectSize = size;
    c.reversed = false;
    c.canvas = const_cast<Canvas*>(&canvas);
    return c;
}

} // namespace

UiContext CanvasContext(const Canvas& canvas) {
    UiContext c = CanvasGeometry(canvas, UiContext{});
    ApplyModifiers(c, *canvas.GetNode());
    return c;
}

UiContext ChildContext(const UiContext& parent, const Node& child) {
    UiContext c = parent;
    if (auto* canvas = child.GetComponent<Canvas>(); canvas && canvas->Enabled()) {
        c = CanvasGeometry(*canvas, parent);
        ApplyModifiers(c, child);
        return c;
    }
    const glm::vec3 localPosition = child.LocalPosition();
    glm::vec2 size = parent.rectSize;
    glm::vec2 rectMin = parent.rectMin;
    glm::vec2 position(localPosition);
    if (auto* rt = child.GetComponent<RectTransform>()) {
        // Anchors become points in the parent's local units. For a parent from -100 to 100,
        // anchors 0 and 1, sizeDelta -40 and pivot 0.5, the size is 160, the anchor reference
        // point is 0 and rectMin is -80.
        const glm::vec2 aMin = parent.rectMin + rt->AnchorMin() * parent.rectSize;
        const glm::vec2 aMax = parent.rectMin + rt->AnchorMax() * parent.rectSize;
        size = aMax - aMin + rt->SizeDelta();
        position += aMin + (aMax - aMin) * rt->Pivot();
        rectMin = -rt->Pivot() * size;
    }
    // Scale and rotation apply first, about the pivot, then the move. The node's local z position
    // is dropped.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), glm::vec3(position, 0.0f)) *
                            glm::mat4_cast(child.LocalRotation()) *
                            glm::scale(glm::mat4(1.0f), child.LocalScale());
    c.toScreen = parent.toScreen * local;
    c.rectMin = rectMin;
    c.rectSize = size;
    // Follows the local z axis: half a turn about y points it to negative z, which marks the node
    // as reversed.
    c.reversed = (c.toScreen * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f)).z < 0.0f;
    ApplyModifiers(c, child);
    return c;
}

bool ComputeContext(const Node* node, UiContext& out) {
    std::vector<const Node*> chain;
    const Node* root = nullptr;
    for (const Node* n = node; n; n = n->Parent()) {
        chain.push_back(n);
        // Keeps overwriting on the way up, so root ends as the outermost enabled canvas. Enabled
        // canvases further down are handled by ChildContext.
        if (auto* canvas = n->GetComponent<Canvas>(); canvas && canvas->Enabled())
            root = n;
    }
    if (!root)
        return false;
    while (chain.back() != root)
        chain.pop_back();
    UiContext c = CanvasContext(*root->GetComponent<Canvas>());
    // The chain runs from the node up to the root. For label, panel, canvas, i takes 1 and then 0:
    // panel first, then label. A root canvas asked about itself takes no step.
    for (size_t i = chain.size() - 1; i-- > 0;)
        c = ChildContext(c, *chain[i]);
    out = c;
    return true;
}

} // namespace ui_detail
} // namespace engine
