/*
 * Each frame's pointer events run through Process, a small state machine around a single static
 * Press record. Down hit-tests the canvases and picks the nodes that will receive the press and a
 * possible drag; Move updates the record and may turn the press into a drag; Up delivers up, click
 * and end of drag in that order, then clears the record. Handlers are looked up again for every
 * delivery, so one that is disabled midway simply gets nothing more.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Returns the first component that both implements the interface and is active; a disabled handler
// does not hide an enabled one after it.
template <class Handler> Handler* HandlerOn(Node* node) {
    if (!node)
        return nullptr;
    for (size_t i = 0; i < node->ComponentCount(); ++i) {
        Component* c = node->ComponentAt(i);
        if (auto* handler = dynamic_cast<Handler*>(c); handler && c->IsActiveAndEnabled())
            return handler;
    }
    return nullptr;
}

// The nearest node at or above `node` with a live handler of this kind.
template <class Handler> NodeRef HandlerNode(Node* node) {
    for (Node* n = node; n; n = n->Parent())
        if (HandlerOn<Handler>(n))
            return n->Ref();
    return {};
}

struct Press {
    bool active = false;
    NodeRef press; // receives up and click
    NodeRef drag;  // receives the drag events
    bool dragging = false;
    bool eligibleForClick = false;
    PointerEventData data;
};

Press& Current() {
    static Press press;
    return press;
}

Node* NodeUnder(const glm::vec2& point) {
    Graphic* graphic = Canvas::Raycast(point);
    return graphic ? graphic->GetNode() : nullptr;
}

} // namespace

void EventSystem::Install(Engine& engine) {
    // Clears any press left from earlier before the hook starts feeding events.
    Reset();
    engine.AddFrameStartHook([] { ProcessFrame(); });
}

void EventSystem::Reset() {
    Current() = Press{};
    s_overUi = false;
}

Graphic* EventSystem::Raycast(const glm::vec2& screenPoint) {
    return Canvas::Raycast(screenPoint);
}

void EventSystem::ProcessFrame() {
    // A copy: handlers may inject more events, which belong to the next frame.
    const std::vector<PointerEvent> events = Input::FrameEvents();
    for (const PointerEvent& event : events)
        Process(event);
}

void EventSystem::Process(const PointerEvent& event) {
    Press& p = Current();
    switch (event.phase) {
    case PointerPhase::Down: {
        Node* under = NodeUnder(event.position);
        s_overUi = under != nullptr;
        // A new press starts from a clean record, so no drag or click state leaks in from one that
        // never got its Up.
        p = Press{};
        p.active = true;
        p.data.position = p.data.pressPosition = event.position;
        p.data.pointerId = event.pointerId;
        p.press = HandlerNode<IPointerDownHandler>(under);
        // A node that handles only clicks still has to be remembered as pressed, or the comparison
        // on release could not match it. The lookup below then finds no down handler and calls
        // nothing.
        if (!p.press)
            p.press = HandlerNode<IPointerClickHandler>(under);
        p.drag = HandlerNode<IDragHandler>(under);
        p.eligibleForClick = true;
        if (auto* handler = HandlerOn<IPointerDownHandler>(p.press.Get()))
            handler->OnPointerDown(p.data);
        break;
    }
    case PointerPhase::Move: {
        if (!p.active)
            return;
        p.data.delta = event.position - p.data.position;
        p.data.position = event.position;
        // The distance is measured from the press position, not from the last move: with a
        // threshold of 10, three moves of 4 pixels in one direction start the drag on the third,
        // at 12.
        if (!p.dragging && p.drag && glm::length(event.position - p.data.pressPosition) >= DRAG_THRESHOLD) {
            p.dragging = p.data.dragging = true;
            if (auto* begin = HandlerOn<IBeginDragHandler>(p.drag.Get()))
                begin->OnBeginDrag(p.data);
            // When one node takes both press and drag, the press is kept and can still click on
            // release.
            if (p.press.Get() != p.drag.Get()) {
                if (auto* up = HandlerOn<IPointerUpHandler>(p.press.Get()))
                    up->OnPointerUp(p.data);
                p.eligibleForClick = false;
                p.press = {};
            }
        }
        // The move that starts the drag also delivers the first OnDrag, right after OnBeginDrag.
        if (p.dragging)
            if (auto* drag = HandlerOn<IDragHandler>(p.drag.Get()))
                drag->OnDrag(p.data);
        break;
    }
    case PointerPhase::Up: {
        if (!p.active)
            return;
        p.data.delta = event.position - p.data.position;
        p.data.position = event.position;
        Node* under = NodeUnder(event.position);
        s_overUi = under != nullptr;
        const NodeRef pressed = p.press;
        if (auto* up = HandlerOn<IPointerUpHandler>(pressed.Get()))
            up->OnPointerUp(p.data);
        const NodeRef clickTarget = HandlerNode<IPointerClickHandler>(under);
        // The nearest click handler under the release point must be the pressed node itself, so
        // letting go elsewhere does not click. Testing `pressed` first rules out a match between
        // two empty references.
        if (p.eligibleForClick && pressed && pressed == clickTarget)
            if (auto* click = HandlerOn<IPointerClickHandler>(pressed.Get()))
                click->OnPointerClick(p.data);
        if (p.dragging)
            if (auto* end = HandlerOn<IEndDragHandler>(p.drag.Get()))
                end->OnEndDrag(p.data);
        p = Press{};
        break;
    }
    }
}

} // namespace engine
