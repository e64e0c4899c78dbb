#include "engine/render/RenderQueue.h"

#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {
namespace {

float MaxScale(const glm::mat4& m) {
    return std::sqrt(
        std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                  glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

// A float's bits as an unsigned number in the float's order (both zeros alike).
uint32_t OrderedBits(float value) {
    if (value == 0.0f)
        value = 0.0f;
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

uint64_t NextBuildId() {
    static uint64_t next = 0;
    return ++next;
}

constexpr uint32_t NO_ITEM = UINT32_MAX;

} // namespace

void RenderQueue::Clear() {
    m_items.clear();
    m_keys.clear();
    m_instances.clear();
    m_batches.clear();
    m_stats = {};
}

void RenderQueue::AddItem(const Mesh* mesh, const glm::mat4& model, const glm::vec4& color, bool transparent,
                          uint64_t serial, uint32_t sub, QueueSlot& slot) {
    ++m_stats.candidates;
    if (color.a <= 0.0f) { // fully faded out: nothing to draw
        ++m_stats.culled;
        return;
    }
    const glm::vec3 center = glm::vec3(model * glm::vec4(mesh->LocalBounds().Center(), 1.0f));
    const float radius = mesh->BoundingRadius() * MaxScale(model);
    if (!static_cast<const Frustum*>(m_frustum)->IntersectsSphere(center, radius)) {
        ++m_stats.culled;
        return;
    }
    const float depth = glm::dot(center - m_cameraPosition, m_cameraForward);
    const uint32_t bits = OrderedBits(depth);
    m_keys.push_back({transparent ? UINT64_MAX : mesh->Id(), transparent ? ~bits : bits, sub, serial,
                      static_cast<uint32_t>(m_items.size())});
    m_items.push_back({mesh, {model, color}, &slot, transparent});
}

void RenderQueue::Order() {
    if (!m_keepOrder) {
        std::sort(m_keys.begin(), m_keys.end());
        return;
    }
    // Copies seen in the last build go back to their places there; the rest are new to the view.
    m_places.assign(m_lastCount, NO_ITEM);
    m_carried.clear();
    m_fresh.clear();
    for (const SortKey& key : m_keys) {
        const QueueSlot& slot = *m_items[key.item].slot;
        if (slot.build == m_lastBuild && slot.rank < m_lastCount && m_places[slot.rank] == NO_ITEM)
            m_places[slot.rank] = key.item;
        else
            m_fresh.push_back(key);
    }
    for (const uint32_t item : m_places)
        if (item != NO_ITEM)
            m_carried.push_back(m_keys[item]);
    m_stats.kept = m_carried.size();

    // The carried run is nearly sorted (copies moved a little): insertion sort mends it in about
    // linear time. A big change (a camera cut) would make it quadratic, so past a budget of moves
    // the run is sorted afresh.
    const size_t budget = m_carried.size() * 4 + 64;
    size_t moves = 0;
    for (size_t i = 1; i < m_carried.size() && moves <= budget; ++i) {
        const SortKey key = m_carried[i];
        size_t j = i;
        for (; j > 0 && key < m_carried[j - 1]; --j)
            m_carried[j] = m_carried[j - 1];
        m_carried[j] = key;
        moves += i - j;
    }
    if (moves > budget)
        std::sort(m_carried.begin(), m_carried.end());
    std::sort(m_fresh.begin(), m_fresh.end());
    m_keys.resize(m_carried.size() + m_fresh.size());
    std::merge(m_carried.begin(), m_carried.end(), m_fresh.begin(), m_fresh.end(), m_keys.begin());

    for (size_t rank = 0; rank < m_keys.size(); ++rank)
        *m_items[m_keys[rank].item].slot = {m_buildId, static_cast<uint32_t>(rank)};
    m_lastBuild = m_buildId;
    m_lastCount = m_keys.size();
}

void RenderQueue::Build(const RenderView& view) {
    Clear();
    m_buildId = NextBuildId();
    const Frustum frustum(view.ViewProjection());
    m_frustum = &frustum;
    const glm::mat4 cameraWorld = glm::inverse(view.view);
    m_cameraPosition = glm::vec3(cameraWorld[3]);
    m_cameraForward = -glm::normalize(glm::vec3(cameraWorld[2]));

    for (const MeshRenderer* renderer : MeshRenderer::Live()) {
        const Mesh* mesh = renderer->GetMesh().get();
        if (!mesh || mesh->TriangleCount() == 0 || !renderer->IsActiveAndEnabled())
            continue;
        const glm::mat4& world = renderer->GetNode()->WorldMatrix();
        // Measured like the fog, from the camera to the node.
        if (const Mesh* far = renderer->FarMesh().get(); far && far->TriangleCount() > 0) {
            const glm::vec3 offset = glm::vec3(world[3]) - m_cameraPosition;
            if (glm::dot(offset, offset) >= renderer->FarDistance() * renderer->FarDistance())
                mesh = far;
        }
        AddItem(mesh, world, renderer->EffectiveColor(), renderer->IsTransparent(), renderer->Serial(), 0,
                renderer->QueueHint());
    }
    for (const MeshInstances* set : MeshInstances::Live()) {
        const Mesh* mesh = set->GetMesh().get();
        if (!mesh || mesh->TriangleCount() == 0 || !set->IsActiveAndEnabled())
            continue;
        const glm::mat4& world = set->GetNode()->WorldMatrix();
        const glm::vec4 base = set->GetMaterial() ? set->GetMaterial()->color : glm::vec4(1.0f);
        const bool forced = set->GetMaterial() && set->GetMaterial()->transparent;
        QueueSlot* hints = set->QueueHints();
        uint32_t sub = 0;
        for (const MeshInstances::Instance& instance : set->Instances()) {
            const glm::vec4 color = base * instance.color;
            AddItem(mesh, world * instance.local, color, forced || color.a < 0.999f, set->Serial(), sub,
                    hints[sub]);
            ++sub;
        }
    }
    m_frustum = nullptr;

    // Opaque first, grouped by mesh (nearest first inside a batch: hidden pixels fail the depth
    // test before they are shaded); transparent afterwards, farthest first. Ties keep creation order.
    Order();

    m_instances.reserve(m_items.size());
    for (const SortKey& key : m_keys) {
        const Item& item = m_items[key.item];
        DrawBatch* last = m_batches.empty() ? nullptr : &m_batches.back();
        if (!last || last->mesh != item.mesh || last->transparent != item.transparent)
            m_batches.push_back({item.mesh, static_cast<uint32_t>(m_instances.size()), 0, item.transparent});
        m_batches.back().instanceCount++;
        m_instances.push_back(item.data);
        m_stats.triangles += item.mesh->TriangleCount();
    }
    m_stats.visible = m_items.size();
    m_stats.batches = m_batches.size();
}

} // namespace engine
