#pragma once
// The scene graph node: a name, a parent, ordered children, activation, a local transform with a
// cached world transform (matrix, rotation, scale), and components attached by type. Parents own
// their children.

#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;
class Scene;

// A weak reference: Get() returns nullptr once the node is destroyed.
class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(const Node* node);
    Node* Get() const { return m_slot ? *m_slot : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const NodeRef& other) const { return Get() == other.Get(); }

private:
    std::shared_ptr<Node*> m_slot;
};

class Node {
public:
    // Creates a node under `parent`, or at the top of the current scene when parent is null.
    static Node* Create(std::string name, Node* parent = nullptr);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    // --- hierarchy ---
    Node* Parent() const; // null for top-level nodes
    // Moves the node under `parent` (null: top level), appended as the last child. With
    // keepWorldTransform the node stays where it is in the world; otherwise its local values stay.
    void SetParent(Node* parent, bool keepWorldTransform = true);
    size_t ChildCount() const { return m_children.size(); }
    Node* Child(size_t index) const { return index < m_children.size() ? m_children[index].get() : nullptr; }
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    // Descendant by slash-separated path of child names ("Root/BG/btnClose"); inactive nodes are
    // found too. The first child with a matching name is taken at each level. Empty path: this node.
    Node* Find(std::string_view path) const;
    bool IsChildOf(const Node* ancestor) const;

    // --- activation ---
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    // --- transform (rotation in quaternions; Euler helpers in degrees, applied Z, then X, then Y) ---
    const glm::vec3& LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const glm::vec3& position);
    const glm::quat& LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    const glm::vec3& LocalScale() const { return m_localScale; }
    void SetLocalScale(const glm::vec3& scale);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const;
    const glm::mat4& WorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(WorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 Forward() const { return TransformDirection({0, 0, 1}); }
    glm::vec3 Right() const { return TransformDirection({1, 0, 0}); }
    glm::vec3 Up() const { return TransformDirection({0, 1, 0}); }

    // --- components ---
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->m_destroyPending)
                return typed;
        return nullptr;
    }
    template <class T> T* GetOrAddComponent() {
        if (T* found = GetComponent<T>())
            return found;
        return AddComponent<T>();
    }
    // Depth first, this node included; inactive nodes only when includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy)
            return nullptr;
        if (T* own = GetComponent<T>())
            return own;
        for (const auto& child : m_children)
            if (T* found = child->GetComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy)
            return;
        for (const auto& c : m_components)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->m_destroyPending)
                out.push_back(typed);
        for (const auto& child : m_children)
            child->GetComponentsInChildren<T>(out, includeInactive);
    }
    size_t ComponentCount() const { return m_components.size(); }
    Component* ComponentAt(size_t index) const { return m_components[index].get(); }

    // --- lifetime ---
    // Destroyed at the end of the frame; inactive at once so it takes part in nothing more.
    void Destroy();
    // Destroyed now. Not for use from inside this node's own component callbacks.
    void DestroyImmediate();
    bool IsDestroyPending() const { return m_destroyPending; }
    NodeRef Ref() const { return NodeRef(this); }

private:
    friend class Scene;
    friend class NodeRef;
    friend class Component;
    explicit Node(std::string name);

    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();
    void MarkWorldDirty() const;
    void RefreshWorld() const;
    std::unique_ptr<Node> DetachFromParent();
    void CallDestroyHooks();
    void RemoveDestroyedComponents();

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    Node* m_parent = nullptr; // the scene's hidden root for top-level nodes
    Scene* m_scene = nullptr;
    std::vector<std::unique_ptr<Node>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;

    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyPending = false;

    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    // The world transform, worked out together on first read after a change here or above.
    mutable glm::mat4 m_worldMatrix{1.0f};
    mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 m_worldScale{1.0f};
    mutable bool m_worldDirty = true;

    mutable std::shared_ptr<Node*> m_life; // shared with this node's NodeRefs; made for the first one
};

} // namespace engine
