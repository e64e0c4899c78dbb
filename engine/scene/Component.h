#pragma once
// Behaviour attached to a Node. Lifecycle, in the order the engine calls it:
//   Awake (when added), OnEnable (whenever it becomes active and enabled), Start (before its first
//   Update), Update and LateUpdate (every frame while active and enabled), OnDisable, OnDestroy.
// A component added during an update pass gets its first Update in the next frame. A component
// that does not override Update (or LateUpdate) leaves that pass after its first call, so the
// scene's passes cost what the components with per-frame work cost, not what all of them cost.

#include <cstddef>
#include <cstdint>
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
    virtual void Update() { m_hasUpdate = false; }
    virtual void LateUpdate() { m_hasLateUpdate = false; }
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
    size_t m_slot = 0;              // index in the scene's list of every component
    size_t m_updateSlot = SIZE_MAX; // index in the Update pass, while in it
    size_t m_lateSlot = SIZE_MAX;   // index in the LateUpdate pass, while in it
    bool m_hasUpdate = true;        // cleared by the base Update: nothing to do each frame
    bool m_hasLateUpdate = true;
};

} // namespace engine
