/*
 * Tracks which colliders overlap and tells listeners when a contact begins or ends. Step refreshes
 * shapes and bodies, refiles colliders in a hashed grid over x and z, collects the overlapping
 * pairs, compares them with the previous sorted list and dispatches the differences as events. A
 * collider's id is its index in m_entries and is reused after Unregister, so events carry
 * generations to tell old owners from new ones. Disabling a collider queues exits outside Step;
 * they wait for the next dispatch or join the one in progress. Rays skip the grid and test enabled
 * colliders directly.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/MovingBody.h"
#include "engine/physics/TriggerListener.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

PhysicsWorld* g_current = nullptr;

constexpr uint32_t BUCKET_COUNT = 4096;  // power of two
constexpr int64_t MAX_FILED_CELLS = 256; // bigger colliders are kept aside and tested against every mover

// Only x and z are checked, because the grid ignores height.
bool FiniteBounds(const Aabb& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.z) && std::isfinite(b.max.x) &&
           std::isfinite(b.max.z);
}

} // namespace

bool RaycastFilter::Accepts(const Collider& collider) const {
    if (!hitTriggers && collider.IsTrigger())
        return false;
    const Node* node = collider.GetNode();
    const int layer = node->Layer();
    // Layers outside 0 to 31 have no bit in the mask, and shifting by them would be undefined, so
    // they pass only when the mask is ALL_LAYERS. Layer 3 passes a mask of binary 1000.
    const bool layerOk =
        (layer >= 0 && layer < 32) ? ((layerMask >> layer) & 1u) != 0 : layerMask == ALL_LAYERS;
    if (!layerOk)
        return false;
    return tag.empty() || node->Tag() == tag;
}

// The newest world becomes the current one and remembers its predecessor, which the destructor
// puts back.
PhysicsWorld::PhysicsWorld() : m_buckets(BUCKET_COUNT), m_previous(g_current) {
    m_entries.reserve(2048);
    m_enabled.reserve(512);
    m_pairs.reserve(256);
    m_newPairs.reserve(256);
    m_events.reserve(256);
    g_current = this;
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders and bodies can outlive the world; clearing their pointers keeps their destructors
    // from calling into it.
    for (Entry& e : m_entries)
        if (e.collider)
            e.collider->m_world = nullptr;
    for (MovingBody* b : m_bodies)
        b->m_world = nullptr;
    if (g_current == this)
        g_current = m_previous;
}

PhysicsWorld* PhysicsWorld::Current() {
    return g_current;
}

void PhysicsWorld::SetCellSize(float size) {
    if (!(size > 0.0f) || !std::isfinite(size)) {
        Log::Error("PhysicsWorld: cell size must be positive");
        return;
    }
    // Stored cell ranges are counted in the old cell size, so every enabled collider is taken out
    // and filed again under the new one.
    for (uint32_t id : m_enabled)
        Unfile(id, m_entries[id]);
    m_cellSize = size;
    for (uint32_t id : m_enabled)
        File(id, m_entries[id]);
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::Register(Collider& collider) {
    uint32_t id;
    if (!m_free.empty()) {
        id = m_free.back();
        m_free.pop_back();
    } else {
        id = static_cast<uint32_t>(m_entries.size());
        m_entries.emplace_back();
    }
    // Taken only after emplace_back, which may move the entries. A reused slot keeps the
    // generation that Unregister raised, so events for its former owner do not reach the new
    // collider.
    Entry& e = m_entries[id];
    e.collider = &collider;
    collider.m_id = id;
    collider.m_world = this;
}

void PhysicsWorld::Unregister(Collider& collider) {
    const uint32_t id = collider.m_id;
    // Also covers a collider that was never registered, whose id is still UINT32_MAX.
    if (id >= m_entries.size() || m_entries[id].collider != &collider)
        return;
    // Must come before the entry is cleared, since Disable needs it to leave the grid and the pair
    // list.
    if (m_entries[id].enabledIndex >= 0)
        Disable(collider);
    Entry& e = m_entries[id];
    e.collider = nullptr;
    ++e.generation; // events still queued for it resolve to nothing
    m_free.push_back(id);
    collider.m_world = nullptr;
}

// Files the collider at once, but contacts are looked for only in the next Step. Enabling twice
// has no effect.
void PhysicsWorld::Enable(Collider& collider) {
    Entry& e = m_entries[collider.m_id];
    if (e.enabledIndex >= 0)
        return;
    e.enabledIndex = static_cast<int32_t>(m_enabled.size());
    m_enabled.push_back(collider.m_id);
    e.shape = collider.ComputeWorldShape();
    e.body = FindBody(collider.GetNode());
    File(collider.m_id, e);
}

void PhysicsWorld::Disable(Collider& collider) {
    const uint32_t id = collider.m_id;
    Entry& e = m_entries[id];
    if (e.enabledIndex < 0)
        return;
    // Removes by moving the last id into the gap. The moved entry's index is set before this one's
    // becomes -1, so the result is also right when the collider is itself the last.
    const uint32_t moved = m_enabled.back();
    m_enabled[static_cast<size_t>(e.enabledIndex)] = moved;
    m_entries[moved].enabledIndex = e.enabledIndex;
    m_enabled.pop_back();
    e.enabledIndex = -1;
    Unfile(id, e);

    // End its contacts. An enter still waiting in the queue is taken back rather than answered
    // with an exit, so listeners never see a contact begin on a collider that is already gone.
    const size_t firstPending = m_dispatching ? m_dispatchIndex + 1 : 0;
    // Compacts the list in place and so keeps it sorted, as the comparison in Step and the binary
    // search in AreTouching require.
    auto keep = m_pairs.begin();
    for (auto it = m_pairs.begin(); it != m_pairs.end(); ++it) {
        const uint32_t a = static_cast<uint32_t>(*it >> 32), b = static_cast<uint32_t>(*it & 0xFFFFFFFFu);
        if (a != id && b != id) {
            *keep++ = *it;
            continue;
        }
        bool cancelled = false;
        for (size_t i = firstPending; i < m_events.size(); ++i) {
            Event& ev = m_events[i];
            // The generations must match too, so that an event left by a former owner of a reused
            // id is not mistaken for this contact.
            if (ev.enter && !ev.cancelled && PairKey(ev.a, ev.b) == *it &&
                ev.generationA == m_entries[ev.a].generation &&
                ev.generationB == m_entries[ev.b].generation) {
                ev.cancelled = true;
                cancelled = true;
                break;
            }
        }
        if (!cancelled)
            m_events.push_back({a, m_entries[a].generation, b, m_entries[b].generation, false, false});
    }
    m_pairs.erase(keep, m_pairs.end());
}

// Nodes are kept sorted by address for the binary search in FindBody. Colliders already enabled
// pick up the new body in the next Step.
void PhysicsWorld::AddBody(MovingBody& body) {
    m_bodies.push_back(&body);
    m_bodyNodes.push_back(body.GetNode());
    std::sort(m_bodyNodes.begin(), m_bodyNodes.end());
}

void PhysicsWorld::RemoveBody(MovingBody& body) {
    auto it = std::find(m_bodies.begin(), m_bodies.end(), &body);
    if (it == m_bodies.end())
        return;
    m_bodies.erase(it);
    // Two bodies on one node give two entries; only one is erased, so the node still counts as
    // moving while the other remains.
    auto node = std::find(m_bodyNodes.begin(), m_bodyNodes.end(), body.GetNode());
    if (node != m_bodyNodes.end())
        m_bodyNodes.erase(node);
}

// Returns the nearest node with a body, starting from the node itself. That node stands for the
// body, so colliders with the same result belong together.
const Node* PhysicsWorld::FindBody(const Node* node) const {
    if (m_bodyNodes.empty())
        return nullptr;
    for (const Node* n = node; n; n = n->Parent())
        if (std::binary_search(m_bodyNodes.begin(), m_bodyNodes.end(), n))
            return n;
    return nullptr;
}

// ---------------------------------------------------------------- grid

uint32_t PhysicsWorld::Bucket(int32_t cx, int32_t cz) const {
    // Unsigned arithmetic wraps, so negative cells hash as well. Distant cells may share a bucket,
    // which costs extra tests but makes no false contacts, because the shapes themselves are
    // compared. The mask works only for a power of two.
    const uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cz) * 19349663u;
    return h & (BUCKET_COUNT - 1);
}

void PhysicsWorld::File(uint32_t id, Entry& e) {
    const Aabb& b = e.shape.bounds;
    // Left unfiled, the collider is tried again in every Step until its bounds are finite.
    if (!FiniteBounds(b)) {
        e.inGrid = false;
        return;
    }
    const float inv = 1.0f / m_cellSize;
    // Kept in double until the range is known to fit an int32. With a cell size of 4, bounds from
    // 3 to 9 cover cells 0 to 2.
    const double cx0 = std::floor(b.min.x * inv), cz0 = std::floor(b.min.z * inv);
    const double cx1 = std::floor(b.max.x * inv), cz1 = std::floor(b.max.z * inv);
    const double cells = (cx1 - cx0 + 1) * (cz1 - cz0 + 1);
    // 16 by 16 cells is 256 and is still filed; 17 by 16 is 272 and goes to the oversize list.
    if (cells > static_cast<double>(MAX_FILED_CELLS) || std::abs(cx0) > 1e9 || std::abs(cz0) > 1e9 ||
        std::abs(cx1) > 1e9 || std::abs(cz1) > 1e9) {
        e.oversizeIndex = static_cast<int32_t>(m_oversize.size());
        m_oversize.push_back(id);
        e.inGrid = true;
        return;
    }
    e.cx0 = static_cast<int32_t>(cx0);
    e.cz0 = static_cast<int32_t>(cz0);
    e.cx1 = static_cast<int32_t>(cx1);
    e.cz1 = static_cast<int32_t>(cz1);
    // One entry is added per cell, so a bucket shared by two cells holds the id twice. Unfile
    // removes one per cell to match.
    for (int32_t x = e.cx0; x <= e.cx1; ++x)
        for (int32_t z = e.cz0; z <= e.cz1; ++z)
            m_buckets[Bucket(x, z)].push_back(id);
    e.inGrid = true;
}

// Relies on the cell range stored by File, so it must run before that range is overwritten. inGrid
// is also true for oversize colliders, which are in no bucket.
void PhysicsWorld::Unfile(uint32_t id, Entry& e) {
    if (!e.inGrid)
        return;
    e.inGrid = false;
    if (e.oversizeIndex >= 0) {
        const uint32_t moved = m_oversize.back();
        m_oversize[static_cast<size_t>(e.oversizeIndex)] = moved;
        m_entries[moved].oversizeIndex = e.oversizeIndex;
        m_oversize.pop_back();
        e.oversizeIndex = -1;
        return;
    }
    for (int32_t x = e.cx0; x <= e.cx1; ++x)
        for (int32_t z = e.cz0; z <= e.cz1; ++z) {
            auto& bucket = m_buckets[Bucket(x, z)];
            auto it = std::find(bucket.begin(), bucket.end(), id);
            if (it != bucket.end()) {
                *it = bucket.back();
                bucket.pop_back();
            }
        }
}

// ---------------------------------------------------------------- step

void PhysicsWorld::TestPair(uint32_t a, uint32_t b) {
    if (a == b)
        return;
    const Entry& ea = m_entries[a];
    const Entry& eb = m_entries[b];
    if (eb.body == ea.body)
        return;
    // Movers 3 and 7 find each other twice, and only the visit from 3 counts. A still collider
    // with id 3 is tested from mover 7, as it makes no search of its own.
    if (eb.body && b < a)
        return; // both move: the pair is tested from the lower id
    if (!ea.collider->IsTrigger() && !eb.collider->IsTrigger())
        return;
    if (ShapesOverlap(ea.shape, eb.shape))
        m_newPairs.push_back(PairKey(a, b));
}

void PhysicsWorld::FindPairs() {
    m_newPairs.clear();
    for (uint32_t id : m_enabled) {
        Entry& e = m_entries[id];
        if (!e.body || !e.inGrid)
            continue;
        // Each mover gets a fresh stamp, so a collider met in several buckets is tested once. When
        // the counter wraps to 0 all stamps are cleared; otherwise one from long ago could match
        // and hide a collider.
        if (++m_stamp == 0) {
            for (Entry& any : m_entries)
                any.stamp = 0;
            m_stamp = 1;
        }
        auto visit = [&](uint32_t other) {
            Entry& o = m_entries[other];
            if (o.stamp == m_stamp)
                return;
            o.stamp = m_stamp;
            TestPair(id, other);
        };
        // An oversize mover has no cell range to search, so it is tested against everything
        // enabled.
        if (e.oversizeIndex >= 0) {
            for (uint32_t other : m_enabled)
                visit(other);
            continue;
        }
        for (int32_t x = e.cx0; x <= e.cx1; ++x)
            for (int32_t z = e.cz0; z <= e.cz1; ++z)
                for (uint32_t other : m_buckets[Bucket(x, z)])
                    visit(other);
        for (uint32_t other : m_oversize)
            visit(other);
    }
    // The sorted order is what lets Step compare the lists in one pass and AreTouching use a
    // binary search.
    std::sort(m_newPairs.begin(), m_newPairs.end());
    m_newPairs.erase(std::unique(m_newPairs.begin(), m_newPairs.end()), m_newPairs.end());
}

void PhysicsWorld::Step() {
    for (uint32_t id : m_enabled) {
        Entry& e = m_entries[id];
        // Nodes may have moved or changed parents since the last step, so both shape and body are
        // worked out again.
        e.shape = e.collider->ComputeWorldShape();
        e.body = FindBody(e.collider->GetNode());
        // These have no valid cell range to compare with, so they are filed anew each time.
        if (e.oversizeIndex >= 0 || !e.inGrid) {
            Unfile(id, e);
            File(id, e);
            continue;
        }
        const float inv = 1.0f / m_cellSize;
        const Aabb& b = e.shape.bounds;
        // Refiles only when the range of cells changed, so small movements leave the buckets
        // alone. The finite check comes first because converting NaN or infinity to int is
        // undefined.
        if (!FiniteBounds(b) || static_cast<int32_t>(std::floor(b.min.x * inv)) != e.cx0 ||
            static_cast<int32_t>(std::floor(b.min.z * inv)) != e.cz0 ||
            static_cast<int32_t>(std::floor(b.max.x * inv)) != e.cx1 ||
            static_cast<int32_t>(std::floor(b.max.z * inv)) != e.cz1) {
            Unfile(id, e);
            File(id, e);
        }
    }
    FindPairs();

    // Exits first, so something moving from one volume into the next leaves before it arrives.
    auto queue = [&](uint64_t key, bool enter) {
        const uint32_t a = static_cast<uint32_t>(key >> 32), b = static_cast<uint32_t>(key & 0xFFFFFFFFu);
        m_events.push_back({a, m_entries[a].generation, b, m_entries[b].generation, enter, false});
    };
    // Both lists are sorted, so two indices moving forward find the differences. With old pairs 2
    // and 5 and new pairs 5 and 9, this loop queues an exit for 2, the next an enter for 9, and 5
    // stays silent.
    for (size_t i = 0, j = 0; i < m_pairs.size(); ++i) {
        while (j < m_newPairs.size() && m_newPairs[j] < m_pairs[i])
            ++j;
        if (j == m_newPairs.size() || m_newPairs[j] != m_pairs[i])
            queue(m_pairs[i], false);
    }
    for (size_t j = 0, i = 0; j < m_newPairs.size(); ++j) {
        while (i < m_pairs.size() && m_pairs[i] < m_newPairs[j])
            ++i;
        if (i == m_pairs.size() || m_pairs[i] != m_newPairs[j])
            queue(m_newPairs[j], true);
    }
    // Swapped before dispatch, so handlers that ask AreTouching or disable a collider work on the
    // new contacts.
    m_pairs.swap(m_newPairs);
    Dispatch();
}

void PhysicsWorld::Dispatch() {
    // A nested call leaves its events to the outer loop, which reads the queue's size again on
    // each turn.
    if (m_dispatching)
        return;
    m_dispatching = true;
    // Handlers may queue more events (by disabling colliders); they are delivered in this pass.
    for (m_dispatchIndex = 0; m_dispatchIndex < m_events.size(); ++m_dispatchIndex) {
        // A copy, because a handler may add events and make the vector reallocate.
        const Event ev = m_events[m_dispatchIndex];
        if (!ev.cancelled)
            Deliver(ev);
    }
    m_events.clear();
    m_dispatchIndex = 0;
    m_dispatching = false;
}

// Tells both sides, each with its own collider first. Only components on the collider's own node
// are asked, not those of its parents. If either collider is gone, neither side hears of the
// event.
void PhysicsWorld::Deliver(const Event& ev) {
    auto resolve = [this](uint32_t id, uint32_t generation) -> Collider* {
        return id < m_entries.size() && m_entries[id].generation == generation ? m_entries[id].collider
                                                                               : nullptr;
    };
    for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? resolve(ev.a, ev.generationA) : resolve(ev.b, ev.generationB);
        Collider* other = side == 0 ? resolve(ev.b, ev.generationB) : resolve(ev.a, ev.generationA);
        if (!self || !other)
            return;
        Node* node = self->GetNode();
        // A handler may destroy the node, so the reference is tested before the node is touched
        // again. The component count is read afresh each turn, as handlers may change it.
        const NodeRef alive = node->Ref();
        for (size_t i = 0; alive && i < node->ComponentCount(); ++i) {
            Component* c = node->ComponentAt(i);
            if (!c->IsActiveAndEnabled())
                continue;
            auto* listener = dynamic_cast<TriggerListener*>(c);
            if (!listener)
                continue;
            if (ev.enter)
                listener->OnTriggerEnter(*self, *other);
            else
                listener->OnTriggerExit(*self, *other);
            // A handler may have destroyed either collider outright.
            if (!resolve(ev.a, ev.generationA) || !resolve(ev.b, ev.generationB))
                return;
        }
    }
}

// Answers from the last Step, minus contacts ended by Disable since then. Ids mean nothing in
// another world, hence the check on both colliders.
bool PhysicsWorld::AreTouching(const Collider& a, const Collider& b) const {
    if (a.m_world != this || b.m_world != this)
        return false;
    return std::binary_search(m_pairs.begin(), m_pairs.end(), PairKey(a.m_id, b.m_id));
}

// ---------------------------------------------------------------- rays

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance,
                           const RaycastFilter& filter) const {
    bool found = false;
    float best = maxDistance;
    for (uint32_t id : m_enabled) {
        Collider* c = m_entries[id].collider;
        if (!filter.Accepts(*c))
            continue;
        // Fresh shapes: things may have moved since the last step.
        float d = 0.0f;
        // `best` shrinks with each hit and limits the next test. A later collider must be strictly
        // nearer, so the earlier one wins a tie. `hit` is left untouched when nothing is struck.
        if (RaycastShape(c->ComputeWorldShape(), ray, best, d) && (!found || d < best)) {
            found = true;
            best = d;
            hit.collider = c;
            hit.distance = d;
            hit.point = ray.GetPoint(d);
        }
    }
    return found;
}

bool PhysicsWorld::RaycastFromScreen(const Camera& camera, const glm::vec2& screenPoint, RaycastHit& hit,
                                     const RaycastFilter& filter) const {
    // The far clip distance is used as the length of the ray.
    return Raycast(camera.ScreenPointToRay(screenPoint), hit, camera.FarClip(), filter);
}

} // namespace engine
