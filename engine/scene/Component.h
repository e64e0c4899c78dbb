#pragma once
// Behaviour attached to a Node. Lifecycle, in the order the engine calls it:
//   Awake (when added), OnEnable (whenever it becomes active and enabled), Start (before its first
//   Update), Update and LateUpdate (every frame while active and enabled), OnDisable, OnDestroy.
// A component added during an update pass gets its first Update in the next frame.

#include <cstddef>
#include <string>

namespace engine {

class Node;
class Scene;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node* GetNode() const { return m_node; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on a node active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;
    // Removes the component at the end of the frame (after OnDisable and OnDestroy).
    void Destroy();
    bool IsDestroyPending() const { return m_destroyPending; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focus*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Node;
    friend class Scene;
    void RefreshLiveState();

    Node* m_node = nullptr;
    bool m_enabled = true;
    bool m_live = false; // OnEnable has been called and OnDisable not since
    bool m_started = false;
    bool m_destroyPending = false;
    size_t m_slot = 0; // index in the scene's update list
};

} // namespace engine
