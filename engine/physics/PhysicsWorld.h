#pragma once
// Overlap contacts and ray casts for the scene's colliders. The engine owns one world and steps it
// once per frame after the component updates (Engine::Frame).
//
// Each step recomputes the world shape of every enabled collider, keeps them in a uniform grid over
// the ground plane (x, z), and tests only the colliders of moving bodies against their grid
// neighbours. Disabled colliders cost nothing. Contacts are reported per collider pair:
//  - an enter when a pair starts overlapping and an exit when it stops;
//  - disabling a collider (or deactivating its node) ends its contacts: their exits are queued and
//    delivered at the next step, and a queued enter it had not yet delivered is dropped instead,
//    so listeners always see enter and exit in balanced pairs;
//  - a collider that is destroyed before its queued events are delivered drops them: recycle
//    objects by deactivating them, not by destroying them, when the other side must hear the exit.
// Events go to the TriggerListener components on both colliders' nodes, first the first collider's
// node, in the order pairs were found; handlers may enable, disable and move colliders freely.

#include "engine/physics/Collider.h"
#include "engine/scene/Ray.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <string_view>
#include <vector>

namespace engine {

class Camera;
class MovingBody;
class Node;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
    Node* GetNode() const { return collider ? collider->GetNode() : nullptr; }
};

struct RaycastFilter {
    static constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;
    uint32_t layerMask = ALL_LAYERS; // bit n: node layer n (0 to 31)
    std::string_view tag;            // empty: any tag
    bool hitTriggers = true;
    bool Accepts(const Collider& collider) const;
};

class PhysicsWorld {
public:
    PhysicsWorld(); // becomes the current world; colliders created from now on join it
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Null when no world exists.
    static PhysicsWorld* Current();

    void Step();

    // The nearest collider the ray enters within maxDistance.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                 const RaycastFilter& filter = {}) const;
    // A ray from a screen pixel through the camera, as far as its far plane (taps on objects).
    bool RaycastFromScreen(const Camera& camera, const glm::vec2& screenPoint, RaycastHit& hit,
                           const RaycastFilter& filter = {}) const;

    // Whether the pair was overlapping at the last step (and neither has been disabled since).
    bool AreTouching(const Collider& a, const Collider& b) const;
    size_t ColliderCount() const { return m_entries.size() - m_free.size(); }
    size_t EnabledColliderCount() const { return m_enabled.size(); }
    size_t ContactCount() const { return m_pairs.size(); }

    // Edge of a grid cell in world units. Pick it near the size of the common small colliders.
    float CellSize() const { return m_cellSize; }
    void SetCellSize(float size);

private:
    friend class Collider;
    friend class MovingBody;

    struct Entry {
        Collider* collider = nullptr;
        uint32_t generation = 0;
        int32_t enabledIndex = -1;
        int32_t oversizeIndex = -1;
        const Node* body = nullptr;
        WorldShape shape;
        int32_t cx0 = 0, cz0 = 0, cx1 = -1, cz1 = -1; // grid cells it is filed under
        bool inGrid = false;
        uint32_t stamp = 0;
    };
    struct Event {
        uint32_t a, generationA, b, generationB;
        bool enter;
        bool cancelled;
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Enable(Collider& collider);
    void Disable(Collider& collider);
    void AddBody(MovingBody& body);
    void RemoveBody(MovingBody& body);

    const Node* FindBody(const Node* node) const;
    void File(uint32_t id, Entry& entry);
    void Unfile(uint32_t id, Entry& entry);
    uint32_t Bucket(int32_t cx, int32_t cz) const;
    void TestPair(uint32_t a, uint32_t b);
    void FindPairs();
    void Dispatch();
    void Deliver(const Event& event);

    static uint64_t PairKey(uint32_t a, uint32_t b) {
        return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
    }

    std::vector<Entry> m_entries;
    std::vector<uint32_t> m_free;
    std::vector<uint32_t> m_enabled;  // ids of enabled colliders
    std::vector<uint32_t> m_oversize; // enabled ids too big for the grid, tested against all movers
    std::vector<std::vector<uint32_t>> m_buckets;
    std::vector<uint64_t> m_pairs;    // sorted pair keys overlapping after the last step
    std::vector<uint64_t> m_newPairs; // scratch for the step
    std::vector<Event> m_events;
    size_t m_dispatchIndex = 0;
    bool m_dispatching = false;
    std::vector<MovingBody*> m_bodies;
    std::vector<const Node*> m_bodyNodes; // sorted nodes of the enabled bodies
    uint32_t m_stamp = 0;
    float m_cellSize = 4.0f;
    PhysicsWorld* m_previous = nullptr;
};

} // namespace engine
