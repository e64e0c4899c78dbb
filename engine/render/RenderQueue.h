#pragma once
// One frame's 3D work, built on the CPU: every live mesh renderer and instance set, culled against
// the view, grouped into instanced batches and put in a stable order: opaque batches by mesh (in
// mesh creation order), then transparent copies back to front. The same queue feeds the GPU
// renderer and the null renderer, so headless tests see what a window would draw.

#include "engine/render/Mesh.h"
#include "engine/render/RenderView.h"

#include <cstdint>
#include <vector>

namespace engine {

struct InstanceData {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
};

struct DrawBatch {
    const Mesh* mesh = nullptr;
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
    bool transparent = false;
};

struct RenderQueueStats {
    size_t candidates = 0; // copies considered
    size_t visible = 0;
    size_t culled = 0;
    size_t batches = 0;
    size_t triangles = 0;
};

class RenderQueue {
public:
    void Build(const RenderView& view);
    void Clear();

    const std::vector<InstanceData>& Instances() const { return m_instances; }
    const std::vector<DrawBatch>& Batches() const { return m_batches; }
    const RenderQueueStats& Stats() const { return m_stats; }

private:
    struct Item {
        const Mesh* mesh;
        InstanceData data;
        float depth;
        uint64_t serial;
        uint32_t sub;
        bool transparent;
    };
    void AddItem(const Mesh* mesh, const glm::mat4& model, const glm::vec4& color, bool transparent,
                 uint64_t serial, uint32_t sub);

    std::vector<Item> m_items;
    std::vector<InstanceData> m_instances;
    std::vector<DrawBatch> m_batches;
    RenderQueueStats m_stats;
    // Per-build scratch
    const void* m_frustum = nullptr;
    glm::vec3 m_cameraPosition{0.0f};
    glm::vec3 m_cameraForward{0.0f, 0.0f, -1.0f};
};

} // namespace engine
