#pragma once
// Shows a mesh at its node's place with a material. Every live renderer is collected by the render
// queue each frame; renderers sharing a mesh are drawn as one instanced batch.

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Where a copy stood in a render queue's last order, so the next frame's sort starts from it.
// Only the build that wrote it reads it back; any other queue or a later build treats it as new.
struct QueueSlot {
    uint64_t build = 0;
    uint32_t rank = 0;
};

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material)
        : m_mesh(std::move(mesh)), m_material(std::move(material)) {}
    ~MeshRenderer() override;

    const MeshPtr& GetMesh() const { return m_mesh; }
    void SetMesh(MeshPtr mesh) { m_mesh = std::move(mesh); }
    // From `distance` away from the camera on, `far` is drawn instead: the same shape with fewer
    // triangles, for copies the fog mostly hides. Null: the mesh at every distance.
    void SetFarMesh(MeshPtr far, float distance) {
        m_farMesh = std::move(far);
        m_farDistance = distance;
    }
    const MeshPtr& FarMesh() const { return m_farMesh; }
    float FarDistance() const { return m_farDistance; }
    const MaterialPtr& GetMaterial() const { return m_material; }
    void SetMaterial(MaterialPtr material) { m_material = std::move(material); }

    // This renderer's own colour, multiplied with the material's: fades and flashes change it
    // without touching the shared material. Alpha below one draws it in the transparent pass.
    const glm::vec4& Color() const { return m_color; }
    void SetColor(const glm::vec4& color) { m_color = color; }
    glm::vec4 EffectiveColor() const { return m_material ? m_material->color * m_color : m_color; }
    bool IsTransparent() const {
        return EffectiveColor().a < 0.999f || (m_material && m_material->transparent);
    }

    // Order of creation: ties in the draw order are broken by it, so frames are reproducible.
    uint64_t Serial() const { return m_serial; }

    static const std::vector<MeshRenderer*>& Live();
    // The render queue's note of this renderer's place (not part of its state).
    QueueSlot& QueueHint() const { return m_queueHint; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    MeshPtr m_mesh;
    MeshPtr m_farMesh;
    float m_farDistance = 0.0f;
    MaterialPtr m_material;
    glm::vec4 m_color{1.0f};
    mutable QueueSlot m_queueHint;
    uint64_t m_serial = NextSerial();
    size_t m_liveIndex = SIZE_MAX;

    static uint64_t NextSerial();
    friend class MeshInstances;
    friend struct LiveList;
};

// Many copies of one mesh under one node (grass tufts, pebbles): no node per copy.
class MeshInstances : public Component {
public:
    struct Instance {
        glm::mat4 local{1.0f}; // relative to the node
        glm::vec4 color{1.0f};
    };

    MeshInstances() = default;
    MeshInstances(MeshPtr mesh, MaterialPtr material)
        : m_mesh(std::move(mesh)), m_material(std::move(material)) {}
    ~MeshInstances() override;

    const MeshPtr& GetMesh() const { return m_mesh; }
    void SetMesh(MeshPtr mesh) { m_mesh = std::move(mesh); }
    const MaterialPtr& GetMaterial() const { return m_material; }
    void SetMaterial(MaterialPtr material) { m_material = std::move(material); }
    std::vector<Instance>& Instances() { return m_instances; }
    const std::vector<Instance>& Instances() const { return m_instances; }
    uint64_t Serial() const { return m_serial; }

    static const std::vector<MeshInstances*>& Live();
    // The render queue's notes, one per copy (resized to the copies there are).
    QueueSlot* QueueHints() const {
        m_queueHints.resize(m_instances.size());
        return m_queueHints.data();
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    MeshPtr m_mesh;
    MaterialPtr m_material;
    std::vector<Instance> m_instances;
    mutable std::vector<QueueSlot> m_queueHints;
    uint64_t m_serial = MeshRenderer::NextSerial();
    size_t m_liveIndex = SIZE_MAX;
    friend struct LiveList;
};

} // namespace engine
