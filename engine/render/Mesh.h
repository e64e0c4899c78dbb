#pragma once
// A triangle mesh kept on the CPU; the renderer uploads it once and frees the GPU copy when the
// mesh dies. Meshes are shared (std::shared_ptr) between every renderer that shows them.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};
};

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};

class Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

class Mesh {
public:
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);
    // A mesh whose geometry `make` builds when it is first asked for (drawn, uploaded, measured):
    // a windowless run builds its templates without making a vertex. `make` may return null (empty).
    Mesh(std::string name, std::function<MeshPtr()> make);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& Name() const { return m_name; }
    // Creation order; also the draw order of opaque batches, so frames are reproducible.
    uint64_t Id() const { return m_id; }
    const std::vector<MeshVertex>& Vertices() const { return Made().m_vertices; }
    const std::vector<uint32_t>& Indices() const { return Made().m_indices; }
    size_t TriangleCount() const { return Indices().size() / 3; }
    const Bounds& LocalBounds() const { return Made().m_bounds; }
    // Radius of a sphere around LocalBounds().Center() holding every vertex (culling).
    float BoundingRadius() const { return Made().m_radius; }
    // Whether the geometry exists yet (a deferred mesh not asked for has none).
    bool IsMade() const { return !m_make; }

    // Ids of meshes destroyed since the last call (the GPU renderer frees their buffers).
    static std::vector<uint64_t> TakeRetiredIds();

private:
    const Mesh& Made() const {
        if (m_make)
            Make();
        return *this;
    }
    void Make() const;

    std::string m_name;
    uint64_t m_id;
    mutable std::function<MeshPtr()> m_make; // until the geometry is made
    mutable std::vector<MeshVertex> m_vertices;
    mutable std::vector<uint32_t> m_indices;
    mutable Bounds m_bounds;
    mutable float m_radius = 0.0f;
};

} // namespace engine
