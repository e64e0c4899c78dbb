/*
 * Implements a tree in which each parent owns its children and top-level nodes hang under the
 * scene's hidden root. Transform setters store local values and mark the subtree dirty; world
 * getters rebuild the cached matrix, rotation and scale through the parents on demand. Activation
 * is pushed down the tree and ends in each component's RefreshLiveState. Destroy deactivates at
 * once and queues the node with the scene, while DestroyImmediate runs the hooks and frees it in
 * the same call.
 */
#include "engine/scene/Node.h"

#include "engine/core/Log.h"
#include "engine/scene/Euler.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// The slot is made for the first reference: most nodes (a forest's worth) are never referred to.
NodeRef::NodeRef(const Node* node) {
    if (!node)
        return;
    // All references to a node share one slot holding its address; the destructor writes null
    // there, and that is how Get() learns the node is gone.
    if (!node->m_life)
        node->m_life = std::make_shared<Node*>(const_cast<Node*>(node));
    m_slot = node->m_life;
}

Node::Node(std::string name) : m_name(std::move(name)) {}

Node::~Node() {
    if (m_life)
        *m_life = nullptr;
    // Children first, so a child's OnDestroy can still see its parent.
    m_children.clear();
    // The components are freed only after this body ends, so the scene drops its pointers while
    // they are still valid.
    for (auto& c : m_components)
        if (m_scene)
            m_scene->Unregister(c.get());
}

Node* Node::Create(std::string name, Node* parent) {
    Scene& scene = Scene::Current();
    Node* owner = parent ? parent : scene.HiddenRoot();
    auto node = std::unique_ptr<Node>(new Node(std::move(name)));
    node->m_scene = &scene;
    node->m_parent = owner;
    Node* raw = node.get();
    owner->m_children.push_back(std::move(node));
    // Set directly, as a new node has no components or children to notify. Under a parent awaiting
    // destruction it starts inactive.
    raw->m_activeInHierarchy = owner->m_activeInHierarchy && !owner->m_destroyPending;
    return raw;
}

// ---------------------------------------------------------------- hierarchy

Node* Node::Parent() const {
    // Top-level nodes report no parent, so RefreshWorld and the world setters treat them as roots.
    if (!m_parent || (m_scene && m_parent == m_scene->HiddenRoot()))
        return nullptr;
    return m_parent;
}

// Hands ownership to the caller, who must insert the node elsewhere or let it be freed. m_parent
// still points to the old parent afterwards.
std::unique_ptr<Node> Node::DetachFromParent() {
    auto& siblings = m_parent->m_children;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& n) { return n.get() == this; });
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    return self;
}

void Node::SetParent(Node* parent, bool keepWorldTransform) {
    Node* target = parent ? parent : m_scene->HiddenRoot();
    if (target == m_parent)
        return;
    // A cycle would make the subtree own itself and leave loops that climb m_parent without an
    // end.
    if (target == this || target->IsChildOf(this)) {
        Log::Error("SetParent: a node cannot become a child of itself or of its descendants: " + m_name);
        return;
    }
    // Read before the move, because the result depends on the current parent.
    const glm::mat4 world = WorldMatrix();
    std::unique_ptr<Node> self = DetachFromParent();
    m_parent = target;
    target->m_children.push_back(std::move(self));
    if (keepWorldTransform) {
        // World is parent * local, so local is inverse(parent) * world: under an unrotated,
        // unscaled parent at x = 10, a node at world x = 12 gets local x = 2.
        const glm::mat4 local = glm::inverse(target->WorldMatrix()) * world;
        m_localPosition = glm::vec3(local[3]);
        glm::vec3 axis[3] = {glm::vec3(local[0]), glm::vec3(local[1]), glm::vec3(local[2])};
        // The first three columns are the rotated axes multiplied by scale, so their lengths give
        // the scale and dividing by it leaves the rotation. An axis of length zero is left
        // undivided.
        m_localScale = {glm::length(axis[0]), glm::length(axis[1]), glm::length(axis[2])};
        for (int i = 0; i < 3; ++i)
            if (m_localScale[i] > 0.0f)
                axis[i] /= m_localScale[i];
        m_localRotation = glm::normalize(glm::quat_cast(glm::mat3(axis[0], axis[1], axis[2])));
    }
    MarkWorldDirty();
    RefreshActiveInHierarchy();
}

size_t Node::SiblingIndex() const {
    const auto& siblings = m_parent->m_children;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return i;
    return 0;
}

void Node::SetSiblingIndex(size_t index) {
    auto& siblings = m_parent->m_children;
    std::unique_ptr<Node> self = DetachFromParent();
    // The limit is taken after detaching: among three siblings, index 9 becomes 2, which is the
    // last place.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    size_t start = 0;
    while (start <= path.size() && current) {
        const size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Empty parts are skipped, so "/A//B/" finds the same node as "A/B".
        if (!part.empty()) {
            const Node* next = nullptr;
            // There is no backtracking: if two children are named A and only the second has a B,
            // "A/B" yields null.
            for (const auto& child : current->m_children)
                if (child->m_name == part) {
                    next = child.get();
                    break;
                }
            current = next;
        }
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return const_cast<Node*>(current);
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* p = m_parent; p; p = p->m_parent)
        if (p == ancestor)
            return true;
    return false;
}

// ---------------------------------------------------------------- activation

void Node::SetActive(bool active) {
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    RefreshActiveInHierarchy();
}

// Reads the parent's stored flag, so the parent must be updated first. The walk ends at a node
// whose state does not change: a child switched off itself stays off when its parent is activated,
// and its own children are not visited.
void Node::RefreshActiveInHierarchy() {
    const bool parentActive = !m_parent || m_parent->m_activeInHierarchy;
    const bool now = m_activeSelf && parentActive && !m_destroyPending;
    if (now == m_activeInHierarchy) {
        // Still refresh components: one may have been added while the state was settling.
        for (auto& c : m_components)
            c->RefreshLiveState();
        return;
    }
    m_activeInHierarchy = now;
    // Disable from the leaves up, enable from the root down.
    if (now)
        for (size_t i = 0; i < m_components.size(); ++i)
            m_components[i]->RefreshLiveState();
    for (size_t i = 0; i < m_children.size(); ++i)
        m_children[i]->RefreshActiveInHierarchy();
    if (!now)
        for (size_t i = 0; i < m_components.size(); ++i)
            m_components[i]->RefreshLiveState();
}

// ---------------------------------------------------------------- transform

void Node::MarkWorldDirty() const {
    // Below the hidden root, a dirty node has no clean descendants, because RefreshWorld cleans
    // the parent before the node. Stopping here therefore misses nothing and makes repeated
    // setters cheap.
    if (m_worldDirty)
        return;
    m_worldDirty = true;
    for (const auto& child : m_children)
        child->MarkWorldDirty();
}

void Node::RefreshWorld() const {
    if (!m_worldDirty)
        return;
    // Scale applies first, then rotation, then translation.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                            glm::scale(glm::mat4(1.0f), m_localScale);
    if (const Node* parent = Parent()) {
        parent->RefreshWorld();
        m_worldMatrix = parent->m_worldMatrix * local;
        // Carried separately from the matrix, so scale never has to be divided out to read a
        // rotation.
        m_worldRotation = parent->m_worldRotation * m_localRotation;
        // Multiplied axis by axis without regard to rotations in between, so under a rotated,
        // unevenly scaled parent it is only an approximation.
        m_worldScale = parent->m_worldScale * m_localScale;
    } else {
        m_worldMatrix = local;
        m_worldRotation = m_localRotation;
        m_worldScale = m_localScale;
    }
    m_worldDirty = false;
}

const glm::mat4& Node::WorldMatrix() const {
    RefreshWorld();
    return m_worldMatrix;
}

void Node::SetLocalPosition(const glm::vec3& position) {
    m_localPosition = position;
    MarkWorldDirty();
}

void Node::SetLocalRotation(const glm::quat& rotation) {
    // Keeps rounding errors from building up when rotations are multiplied repeatedly.
    m_localRotation = glm::normalize(rotation);
    MarkWorldDirty();
}

void Node::SetLocalScale(const glm::vec3& scale) {
    m_localScale = scale;
    MarkWorldDirty();
}

glm::vec3 Node::LocalEulerAngles() const {
    return EulerDegreesFromQuat(m_localRotation);
}
void Node::SetLocalEulerAngles(const glm::vec3& degrees) {
    // No turn at all is what most nodes of a template have: the identity, without the trigonometry.
    const bool none = degrees == glm::vec3(0.0f) && !std::signbit(degrees.x) && !std::signbit(degrees.y) &&
                      !std::signbit(degrees.z);
    // Negative zero compares equal to zero, hence the sign tests: such angles take the full
    // conversion instead of this shortcut.
    if (none) {
        m_localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        MarkWorldDirty();
        return;
    }
    SetLocalRotation(QuatFromEulerDegrees(degrees));
}

glm::vec3 Node::Position() const {
    return glm::vec3(WorldMatrix()[3]);
}

void Node::SetPosition(const glm::vec3& position) {
    const Node* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

glm::quat Node::Rotation() const {
    RefreshWorld();
    return m_worldRotation;
}

void Node::SetRotation(const glm::quat& rotation) {
    const Node* parent = Parent();
    // World rotation is parent * local, so the parent's inverse goes on the left; the order
    // matters for quaternions.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

glm::vec3 Node::EulerAngles() const {
    return EulerDegreesFromQuat(Rotation());
}
void Node::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(QuatFromEulerDegrees(degrees));
}

glm::vec3 Node::LossyScale() const {
    RefreshWorld();
    return m_worldScale;
}

glm::vec3 Node::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}

glm::vec3 Node::TransformDirection(const glm::vec3& local) const {
    // Uses the rotation alone, so scale does not change the length of the direction.
    return Rotation() * local;
}

// ---------------------------------------------------------------- components and lifetime

void Node::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->m_node = this;
    m_components.push_back(std::move(component));
    // The node link and registration are in place before Awake, which may already use GetNode() or
    // call Destroy().
    m_scene->Register(raw);
    raw->Awake();
    // If Awake destroyed the component, Component::Destroy has already settled its live state.
    if (!raw->m_destroyPending)
        raw->RefreshLiveState();
}

void Node::Destroy() {
    if (m_destroyPending)
        return;
    m_destroyPending = true;
    // The pending flag is already set, so this switches the whole subtree off and runs OnDisable
    // now. The memory stays valid until the scene handles the queue.
    RefreshActiveInHierarchy();
    m_scene->QueueDestroy(this);
}

// Descendants get OnDestroy before their ancestors, while the whole subtree is still intact.
void Node::CallDestroyHooks() {
    for (auto& child : m_children)
        child->CallDestroyHooks();
    for (auto& c : m_components)
        c->OnDestroy();
}

void Node::DestroyImmediate() {
    // After an earlier Destroy() the subtree is already inactive, so only the hooks and the
    // release remain.
    if (!m_destroyPending) {
        m_destroyPending = true;
        RefreshActiveInHierarchy();
    }
    CallDestroyHooks();
    std::unique_ptr<Node> self = DetachFromParent(); // freed when this goes out of scope
}

void Node::RemoveDestroyedComponents() {
    for (size_t i = 0; i < m_components.size();) {
        Component* c = m_components[i].get();
        if (!c->m_destroyPending) {
            ++i;
            continue;
        }
        // OnDestroy runs while the component is still attached and registered; the erase then
        // frees it. The index stays put, since the next component moves into this position.
        c->OnDestroy();
        m_scene->Unregister(c);
        m_components.erase(m_components.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

} // namespace engine
