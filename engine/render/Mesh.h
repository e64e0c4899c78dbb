#pragma once
// A triangle mesh kept on the CPU; the renderer uploads it once and frees the GPU copy when the
// mesh dies. Meshes are shared (std::shared_ptr) between every renderer that shows them.

#include <cstdint>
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

class Mesh {
public:
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& Name() const { return m_name; }
    // Creation order; also the draw order of opaque batches, so frames are reproducible.
    uint64_t Id() const { return m_id; }
    const std::vector<MeshVertex>& Vertices() const { return m_vertices; }
    const std::vector<uint32_t>& Indices() const { return m_indices; }
    size_t TriangleCount() const { return m_indices.size() / 3; }
    const Bounds& LocalBounds() const { return m_bounds; }
    // Radius of a sphere around LocalBounds().Center() holding every vertex (culling).
    float BoundingRadius() const { return m_radius; }

    // Ids of meshes destroyed since the last call (the GPU renderer frees their buffers).
    static std::vector<uint64_t> TakeRetiredIds();

private:
    std::string m_name;
    uint64_t m_id;
    std::vector<MeshVertex> m_vertices;
    std::vector<uint32_t> m_indices;
    Bounds m_bounds;
    float m_radius = 0.0f;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace engine
