#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {
namespace {

uint64_t g_nextMeshId = 1;
std::vector<uint64_t>& RetiredIds() {
    static std::vector<uint64_t> ids;
    return ids;
}

} // namespace

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices)
    : m_name(std::move(name)), m_id(g_nextMeshId++), m_vertices(std::move(vertices)),
      m_indices(std::move(indices)) {
    // A stray index would read past the vertex buffer on the GPU: drop the whole triangle instead.
    std::vector<uint32_t> valid;
    valid.reserve(m_indices.size());
    for (size_t i = 0; i + 2 < m_indices.size(); i += 3) {
        if (m_indices[i] < m_vertices.size() && m_indices[i + 1] < m_vertices.size() &&
            m_indices[i + 2] < m_vertices.size())
            valid.insert(valid.end(), {m_indices[i], m_indices[i + 1], m_indices[i + 2]});
    }
    m_indices = std::move(valid);
    if (m_vertices.empty())
        return;
    m_bounds.min = m_bounds.max = m_vertices.front().position;
    for (const MeshVertex& v : m_vertices) {
        m_bounds.min = glm::min(m_bounds.min, v.position);
        m_bounds.max = glm::max(m_bounds.max, v.position);
    }
    const glm::vec3 center = m_bounds.Center();
    for (const MeshVertex& v : m_vertices)
        m_radius = std::max(m_radius, glm::length(v.position - center));
}

Mesh::Mesh(std::string name, std::function<MeshPtr()> make)
    : m_name(std::move(name)), m_id(g_nextMeshId++), m_make(std::move(make)) {}

void Mesh::Make() const {
    const std::function<MeshPtr()> make = std::move(m_make);
    m_make = nullptr;
    const MeshPtr made = make();
    if (!made)
        return;
    // The made mesh was checked and measured when it was built; this one takes its geometry and
    // keeps its own id (the made one is never drawn).
    const Mesh& source = made->Made();
    m_vertices = std::move(source.m_vertices);
    m_indices = std::move(source.m_indices);
    m_bounds = source.m_bounds;
    m_radius = source.m_radius;
}

Mesh::~Mesh() {
    RetiredIds().push_back(m_id);
}

std::vector<uint64_t> Mesh::TakeRetiredIds() {
    std::vector<uint64_t> out;
    out.swap(RetiredIds());
    return out;
}

} // namespace engine
