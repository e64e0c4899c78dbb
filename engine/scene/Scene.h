#pragma once
// The running scene: the top-level nodes, the per-frame component passes in a stable order
// (the order components were added), deferred destruction and application notifications.

#include "engine/scene/Node.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Scene {
public:
    Scene();  // becomes the current scene
    ~Scene(); // destroys every node; the previous scene (if any) becomes current again
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene& Current();
    static bool HasCurrent();

    // Top-level node by path, e.g. "Launch" or "UIRoot/Canvas".
    Node* Find(std::string_view path) const { return m_root->Find(path); }
    size_t RootCount() const { return m_root->ChildCount(); }
    Node* RootAt(size_t index) const { return m_root->Child(index); }

    // First live component of kind T anywhere in the scene (inactive nodes included).
    template <class T> T* FindComponent() const {
        for (Component* c : m_components)
            if (auto* typed = dynamic_cast<T*>(c); typed && !c->IsDestroyPending())
                return typed;
        return nullptr;
    }

    // One frame of component work: Start where due, Update, LateUpdate, then deferred destruction.
    void Update();
    void FlushDestroyed();
    void NotifyFocus(bool focus);
    void NotifyQuit();

    size_t LiveComponentCount() const;

private:
    friend class Node;
    friend class Component;
    Node* HiddenRoot() const { return m_root.get(); }
    void Register(Component* component);
    void Unregister(Component* component);
    void QueueDestroy(Node* node) { m_pendingNodes.push_back(node->Ref()); }
    void QueueDestroy(Component* component);
    template <class F> void ForEachLive(F&& f);

    std::unique_ptr<Node> m_root;
    std::vector<Component*> m_components; // update order; destroyed slots are null until compacted
    size_t m_nullSlots = 0;
    // The components each pass still calls, in the same order; null slots until compacted.
    std::vector<Component*> m_updates;
    std::vector<Component*> m_lateUpdates;
    size_t m_updateNulls = 0;
    size_t m_lateNulls = 0;
    bool m_passesUnsorted = false;
    void JoinPasses(Component* component);
    void LeavePasses(Component* component);
    void SortPasses();
    void CompactPasses();
    std::vector<NodeRef> m_pendingNodes;
    std::vector<NodeRef> m_pendingComponentOwners;
    Scene* m_previous = nullptr;
};

} // namespace engine
