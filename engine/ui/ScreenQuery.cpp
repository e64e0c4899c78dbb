/*
 * Resolves node paths and judges what a player could see or tap. Find walks named children from a
 * window's root or the scene's top level and, on failure, reports how far it got. The position
 * questions first treat the node as UI through UiContextOf, and otherwise use its first live
 * collider as the main camera sees it. The checks build on each other: IsInteractable asks
 * IsVisible, which asks IsActive and Rect. Only the window root finder is kept between calls.
 */
#include "engine/ui/ScreenQuery.h"

#include "engine/physics/Collider.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Faded further than this, a player no longer sees it.
constexpr float MIN_VISIBLE_ALPHA = 0.01f;
// A missing-node message lists at most this many children.
constexpr size_t MAX_LISTED_CHILDREN = 24;

// A function-local static is built on first use, so setting the finder does not depend on the
// order in which globals are built.
ScreenQuery::WindowRootFinder& Finder() {
    static ScreenQuery::WindowRootFinder finder;
    return finder;
}

std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The <= lets a trailing slash yield an empty last segment: "a/" gives "a" and "", and an
    // empty path gives one "". Find relies on this to reject both. The views point into `path`, so
    // its characters must outlive them.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

// Children of `parent`, or the scene's top-level nodes when parent is null.
size_t ChildCountOf(const Node* parent) {
    if (parent)
        return parent->ChildCount();
    // Zero without a scene keeps the loops over this count from reaching Scene::Current() in
    // ChildOf.
    return Scene::HasCurrent() ? Scene::Current().RootCount() : 0;
}
Node* ChildOf(const Node* parent, size_t i) {
    return parent ? parent->Child(i) : Scene::Current().RootAt(i);
}

Node* NamedChild(const Node* parent, std::string_view name) {
    // The first match wins, so a later sibling with the same name cannot be reached by path.
    // Inactive nodes match; nodes waiting to be destroyed do not.
    for (size_t i = 0, n = ChildCountOf(parent); i < n; ++i)
        if (Node* child = ChildOf(parent, i); child && !child->IsDestroyPending() && child->Name() == name)
            return child;
    return nullptr;
}

std::string ChildList(const Node* parent) {
    std::string list;
    size_t listed = 0, total = 0;
    for (size_t i = 0, n = ChildCountOf(parent); i < n; ++i) {
        const Node* child = ChildOf(parent, i);
        if (!child || child->IsDestroyPending())
            continue;
        ++total;
        // Counting goes on after the list is full: 30 children give 24 names and ", and 6 more".
        if (listed == MAX_LISTED_CHILDREN)
            continue;
        list += (listed ? ", " : "") + child->Name();
        ++listed;
    }
    if (total == 0)
        return "no children";
    if (total > listed)
        list += ", and " + std::to_string(total - listed) + " more";
    return "children: " + list;
}

bool UiContextOf(const Node& node, UiContext& c) {
    // False sends the callers on to the collider, also for a UI node whose canvas is switched off.
    // `c` may have been filled even then, so use it only on true.
    if (!node.GetComponent<RectTransform>() || !ui_detail::ComputeContext(&node, c))
        return false;
    return c.canvas && c.canvas->IsActiveAndEnabled();
}

Collider* LiveCollider(const Node& node) {
    // Looks at the components one by one so that a disabled collider does not hide an enabled one
    // after it.
    for (size_t i = 0; i < node.ComponentCount(); ++i)
        if (auto* collider = dynamic_cast<Collider*>(node.ComponentAt(i));
            collider && collider->IsActiveAndEnabled())
            return collider;
    return nullptr;
}

bool OnScreen(const ScreenRect& r) {
    // The comparisons are strict: a rectangle that only touches an edge, such as x from -50 to 0,
    // is off the screen, and so is one without area.
    return r.max.x > 0.0f && r.max.y > 0.0f && r.min.x < static_cast<float>(Screen::Width()) &&
           r.min.y < static_cast<float>(Screen::Height()) && r.max.x > r.min.x && r.max.y > r.min.y;
}

const Text* FirstShownText(const Node& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i)
        if (auto* text = dynamic_cast<const Text*>(node.ComponentAt(i)); text && text->IsActiveAndEnabled())
            return text;
    // Reached only when the node has no active label of its own. An inactive child is skipped with
    // its whole subtree.
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (const Node* child = node.Child(i); child->ActiveInHierarchy())
            if (const Text* text = FirstShownText(*child))
                return text;
    return nullptr;
}

} // namespace

void ScreenQuery::SetWindowRootFinder(WindowRootFinder finder) {
    Finder() = std::move(finder);
}

NodeLookup ScreenQuery::Find(std::string_view path) {
    NodeLookup result;
    const std::vector<std::string_view> parts = Split(path);
    for (std::string_view part : parts)
        if (part.empty()) {
            result.error = std::string(path);
            result.error.insert(result.error.begin(), '\'');
            result.error += "' is not a node path (empty segment)";
            return result;
        }
    // Checked before the finder is asked, so window paths need a running scene too.
    if (!Scene::HasCurrent()) {
        result.error = "no scene is running";
        return result;
    }
    const Node* at = nullptr; // null: the scene's top level
    std::string found;        // the path resolved so far
    size_t first = 0;
    if (Finder())
        if (Node* windowRoot = Finder()(parts.front())) {
            // A window takes precedence over a top-level node of the same name, and the next
            // segment is looked up among its children.
            at = windowRoot;
            found = std::string(parts.front());
            first = 1;
        }
    for (size_t i = first; i < parts.size(); ++i) {
        Node* next = NamedChild(at, parts[i]);
        if (!next) {
            // For "shop/list/row3" without such a row this reads: no node 'row3' under shop/list
            // (children: ...). The result's node stays null.
            std::string& e = result.error;
            e = "no node '";
            e += parts[i];
            e += found.empty() ? "' at the scene root (" : "' under " + found + " (";
            e += ChildList(at);
            e += ')';
            return result;
        }
        if (!found.empty())
            found += '/';
        found += parts[i];
        at = next;
    }
    result.node = const_cast<Node*>(at);
    return result;
}

bool ScreenQuery::IsActive(const Node& node) {
    return node.ActiveInHierarchy() && !node.IsDestroyPending();
}

std::optional<ScreenRect> ScreenQuery::Rect(const Node& node) {
    UiContext c;
    if (UiContextOf(node, c)) {
        const glm::vec2 lo = c.rectMin, hi = c.rectMin + c.rectSize;
        // Starts inside out so that the first corner sets both ends. A rotated rectangle gives its
        // bounding box.
        ScreenRect r{glm::vec2(1e30f), glm::vec2(-1e30f)};
        for (const glm::vec2& corner : {lo, glm::vec2(lo.x, hi.y), hi, glm::vec2(hi.x, lo.y)}) {
            const glm::vec2 p = c.ToScreen(corner);
            r.min = glm::min(r.min, p);
            r.max = glm::max(r.max, p);
        }
        return r;
    }
    const Collider* collider = LiveCollider(node);
    const Camera* camera = Camera::Main();
    if (!collider || !camera)
        return std::nullopt;
    const Aabb box = collider->ComputeWorldShape().bounds;
    ScreenRect r{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of `corner` pick max over min on x, y and z: corner 5 is max x, min y,
        // max z.
        const glm::vec3 world{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                              corner & 4 ? box.max.z : box.min.z};
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        if (p.z <= 0.0f) // partly behind the camera: no honest rectangle
            return std::nullopt;
        r.min = glm::min(r.min, glm::vec2(p));
        r.max = glm::max(r.max, glm::vec2(p));
    }
    return r;
}

std::optional<glm::vec2> ScreenQuery::TapPoint(const Node& node) {
    UiContext c;
    if (UiContextOf(node, c))
        return c.ToScreen(c.rectMin + c.rectSize * 0.5f);
    const Collider* collider = LiveCollider(node);
    const Camera* camera = Camera::Main();
    if (!collider || !camera)
        return std::nullopt;
    const WorldShape shape = collider->ComputeWorldShape();
    const glm::vec3 centre =
        shape.type == ColliderType::Capsule ? (shape.segmentA + shape.segmentB) * 0.5f : shape.center;
    const glm::vec3 p = camera->WorldToScreenPoint(centre);
    // Only the centre has to be in front, so a large collider partly behind the camera can have a
    // tap point while Rect gives nothing. The point itself may lie off the screen.
    if (p.z <= 0.0f)
        return std::nullopt;
    return glm::vec2(p);
}

bool ScreenQuery::IsVisible(const Node& node) {
    if (!IsActive(node))
        return false;
    UiContext c;
    // The alpha is the product of the canvas groups: 0.1 inside 0.05 gives 0.005, which is below
    // the limit. A graphic's own colour is not considered.
    if (UiContextOf(node, c) && c.alpha < MIN_VISIBLE_ALPHA)
        return false;
    const auto rect = Rect(node);
    return rect && OnScreen(*rect);
}

bool ScreenQuery::IsInteractable(const Node& node) {
    if (!IsVisible(node))
        return false;
    UiContext c;
    if (UiContextOf(node, c)) {
        if (!c.interactable || !c.blocksRaycasts)
            return false;
        // Only a button on this very node is consulted; without one the canvas groups alone
        // decide.
        const Button* button = node.GetComponent<Button>();
        return !button || (button->Enabled() && button->IsInteractable());
    }
    // IsVisible has already needed a rectangle, which a scene node gets only from a live collider.
    return LiveCollider(node) != nullptr;
}

bool ScreenQuery::IsFrontmostAt(const Node& node) {
    const auto point = TapPoint(node);
    if (!point || !IsActive(node))
        return false;
    UiContext c;
    if (!UiContextOf(node, c))
        return true; // scene nodes: the UI in front of them is asked by the caller's tap itself
    // A hit on a graphic below the node counts as well, so a button's own label does not cover the
    // button.
    const Graphic* hit = Canvas::Raycast(*point);
    return hit && (hit->GetNode() == &node || hit->GetNode()->IsChildOf(&node));
}

std::optional<std::string> ScreenQuery::ShownText(const Node& node) {
    if (!IsActive(node))
        return std::nullopt;
    // The first label wins even if its text is empty, so an empty string and no value mean
    // different things.
    if (const Text* text = FirstShownText(node))
        return text->GetText();
    return std::nullopt;
}

} // namespace engine
