#pragma once
// One frame's 3D work, built on the CPU: every live mesh renderer (its far mesh from its far
// distance on) and instance set, culled against the view, grouped into instanced batches and put
// in a stable order: opaque batches by mesh (in mesh creation order), then transparent copies back
// to front. The same queue feeds the GPU
// renderer and the null renderer, so headless tests see what a window would draw.
// Frame to frame the order barely changes, so each build starts from the order of the one before
// (every copy notes its place on its renderer) and only mends it: the result is the same as a
// full sort, since ties are broken by each copy's unique serial.

#include "engine/render/Mesh.h"
#include "engine/render/RenderView.h"

#include <cstdint>
#include <vector>

namespace engine {

struct QueueSlot;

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
    size_t kept = 0; // visible copies that started the sort from their place in the last build
};

class RenderQueue {
public:
    void Build(const RenderView& view);
    void Clear();
    // Off: every build sorts from scratch and leaves the renderers' notes alone (the reference the
    // kept order is checked against).
    void SetKeepOrder(bool keep) { m_keepOrder = keep; }

    const std::vector<InstanceData>& Instances() const { return m_instances; }
    const std::vector<DrawBatch>& Batches() const { return m_batches; }
    const RenderQueueStats& Stats() const { return m_stats; }

private:
    struct Item {
        const Mesh* mesh;
        InstanceData data;
        QueueSlot* slot;
        bool transparent;
    };
    // The draw order as plain numbers, compared field by field: opaque copies by mesh, nearest
    // first; transparent copies after them, farthest first; then creation order.
    struct SortKey {
        uint64_t group; // the mesh's id when opaque; all ones when transparent
        uint32_t depth; // the depth's bits, ordered as the draw order wants them
        uint32_t sub;
        uint64_t serial;
        uint32_t item; // index into m_items
        bool operator<(const SortKey& o) const {
            if (group != o.group)
                return group < o.group;
            if (depth != o.depth)
                return depth < o.depth;
            if (serial != o.serial)
                return serial < o.serial;
            return sub < o.sub;
        }
    };
    void AddItem(const Mesh* mesh, const glm::mat4& model, const glm::vec4& color, bool transparent,
                 uint64_t serial, uint32_t sub, QueueSlot& slot);
    void Order();

    std::vector<Item> m_items;
    std::vector<SortKey> m_keys;    // m_items in draw order
    std::vector<SortKey> m_carried; // copies with a place from the last build, in that order
    std::vector<SortKey> m_fresh;   // copies new to the view
    std::vector<uint32_t> m_places; // last build's place → index into m_items
    bool m_keepOrder = true;
    uint64_t m_buildId = 0;   // this build's stamp on the renderers' notes
    uint64_t m_lastBuild = 0; // the stamp the notes carry when they come from the last build
    size_t m_lastCount = 0;
    std::vector<InstanceData> m_instances;
    std::vector<DrawBatch> m_batches;
    RenderQueueStats m_stats;
    // Per-build scratch
    const void* m_frustum = nullptr;
    glm::vec3 m_cameraPosition{0.0f};
    glm::vec3 m_cameraForward{0.0f, 0.0f, -1.0f};
};

} // namespace engine
