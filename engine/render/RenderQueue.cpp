#include "engine/render/RenderQueue.h"

#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float MaxScale(const glm::mat4& m) {
    return std::sqrt(
        std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                  glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

} // namespace

void RenderQueue::Clear() {
    m_items.clear();
    m_instances.clear();
    m_batches.clear();
    m_stats = {};
}

void RenderQueue::AddItem(const Mesh* mesh, const glm::mat4& model, const glm::vec4& color, bool transparent,
                          uint64_t serial, uint32_t sub) {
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
    m_items.push_back({mesh, {model, color}, depth, serial, sub, transparent});
}

void RenderQueue::Build(const RenderView& view) {
    Clear();
    const Frustum frustum(view.ViewProjection());
    m_frustum = &frustum;
    const glm::mat4 cameraWorld = glm::inverse(view.view);
    m_cameraPosition = glm::vec3(cameraWorld[3]);
    m_cameraForward = -glm::normalize(glm::vec3(cameraWorld[2]));

    for (const MeshRenderer* renderer : MeshRenderer::Live()) {
        const Mesh* mesh = renderer->GetMesh().get();
        if (!mesh || mesh->TriangleCount() == 0 || !renderer->IsActiveAndEnabled())
            continue;
        AddItem(mesh, renderer->GetNode()->WorldMatrix(), renderer->EffectiveColor(),
                renderer->IsTransparent(), renderer->Serial(), 0);
    }
    for (const MeshInstances* set : MeshInstances::Live()) {
        const Mesh* mesh = set->GetMesh().get();
        if (!mesh || mesh->TriangleCount() == 0 || !set->IsActiveAndEnabled())
            continue;
        const glm::mat4& world = set->GetNode()->WorldMatrix();
        const glm::vec4 base = set->GetMaterial() ? set->GetMaterial()->color : glm::vec4(1.0f);
        const bool forced = set->GetMaterial() && set->GetMaterial()->transparent;
        uint32_t sub = 0;
        for (const MeshInstances::Instance& instance : set->Instances()) {
            const glm::vec4 color = base * instance.color;
            AddItem(mesh, world * instance.local, color, forced || color.a < 0.999f, set->Serial(), sub++);
        }
    }
    m_frustum = nullptr;

    // Opaque first, grouped by mesh; transparent afterwards, farthest first. Ties keep creation order.
    std::sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
        if (a.transparent != b.transparent)
            return !a.transparent;
        if (!a.transparent) {
            if (a.mesh->Id() != b.mesh->Id())
                return a.mesh->Id() < b.mesh->Id();
            // Nearest first inside a batch: hidden pixels fail the depth test before they are shaded.
            if (a.depth != b.depth)
                return a.depth < b.depth;
        } else if (a.depth != b.depth) {
            return a.depth > b.depth;
        }
        if (a.serial != b.serial)
            return a.serial < b.serial;
        return a.sub < b.sub;
    });

    m_instances.reserve(m_items.size());
    for (const Item& item : m_items) {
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
