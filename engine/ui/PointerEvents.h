#pragma once
// Pointer events as the UI delivers them, and the handler interfaces components implement to
// receive them. The event system sends each event to the nearest handler of its kind at or above
// the graphic under the pointer.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Node;

struct PointerEventData {
    glm::vec2 position{0.0f};      // screen pixels, bottom-left origin
    glm::vec2 delta{0.0f};         // since the previous event of this press
    glm::vec2 pressPosition{0.0f}; // where the press began
    int64_t pointerId = 0;
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& event) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& event) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& event) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& event) = 0;
};

// A list of callbacks (a button's click, a trigger's entries). Listeners added or removed while it
// fires take effect from the next call.
template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    int AddListener(Listener listener) {
        m_listeners.push_back({m_nextId, std::move(listener)});
        return m_nextId++;
    }
    void RemoveListener(int id) {
        std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    size_t ListenerCount() const { return m_listeners.size(); }
    void Invoke(Args... args) const {
        const auto copy = m_listeners;
        for (const auto& [id, listener] : copy)
            if (listener)
                listener(args...);
    }

private:
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextId = 1;
};

} // namespace engine
