/*
 * Generates meshes for basic shapes and merges placed ones. Each shape function fills a Builder of
 * its own: Vertex returns an index, Triangle and Quad join those indices, and Finish applies the
 * style and hands out the mesh. Cylinder and Cone share Ring and Cap, while Sphere and Capsule are
 * both RoundShape. Merge skips the Builder and copies the vertices of finished meshes into one. No
 * state outlives a call, so the same arguments build the same mesh again.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/gtc/constants.hpp>

namespace engine::primitives {
namespace {

// Collects vertices with their intended outward normals; triangles are wound counter-clockwise
// seen from outside whatever order the generator lists them in.
class Builder {
public:
    // The normal may have any length but zero, since it is normalized here. White is a placeholder
    // until Colour runs in Finish.
    uint32_t Vertex(const glm::vec3& position, const glm::vec3& normal) {
        m_vertices.push_back({position, glm::normalize(normal), glm::vec4(1.0f)});
        return static_cast<uint32_t>(m_vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const glm::vec3& pa = m_vertices[a].position;
        // The cross product's length is twice the triangle's area, so the test on its square drops
        // triangles with an area below about 5e-8. Unweld relies on this: it normalizes the same
        // product, which a zero area would turn into NaN.
        const glm::vec3 face = glm::cross(m_vertices[b].position - pa, m_vertices[c].position - pa);
        if (glm::dot(face, face) < 1e-14f)
            return; // degenerate (pole of a sphere)
        // The three normals are summed so that the side most of them agree on decides the winding.
        // Swapping b and c reverses the face without moving a corner.
        const glm::vec3 wanted = m_vertices[a].normal + m_vertices[b].normal + m_vertices[c].normal;
        if (glm::dot(face, wanted) < 0.0f)
            std::swap(b, c);
        m_indices.insert(m_indices.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // The order matters. Colour shades vertices in groups of three, which holds only after Unweld,
    // and Weld compares colours, so it must come last. Both lists are moved into the mesh, which
    // leaves the Builder spent.
    MeshPtr Finish(const std::string& name, const PrimitiveStyle& style) {
        if (style.flat)
            Unweld();
        Colour(style);
        Weld();
        return std::make_shared<Mesh>(name, std::move(m_vertices), std::move(m_indices));
    }

private:
    // Gives each triangle three vertices of its own, so that a corner can carry a different normal
    // for each face it touches. The indices then simply count up, and the normals point outward
    // because Triangle has already settled the winding.
    void Unweld() {
        std::vector<MeshVertex> flat;
        flat.reserve(m_indices.size());
        for (size_t i = 0; i + 2 < m_indices.size(); i += 3) {
            MeshVertex a = m_vertices[m_indices[i]], b = m_vertices[m_indices[i + 1]],
                       c = m_vertices[m_indices[i + 2]];
            const glm::vec3 normal =
                glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
            a.normal = b.normal = c.normal = normal;
            flat.insert(flat.end(), {a, b, c});
        }
        m_vertices = std::move(flat);
        m_indices.resize(m_vertices.size());
        for (size_t i = 0; i < m_indices.size(); ++i)
            m_indices[i] = static_cast<uint32_t>(i);
    }
    // Shares vertices that are identical in every attribute (the two triangles of a flat quad):
    // fewer vertices to shade, the same picture. Kept in the order first seen; an open-addressed
    // table of indices into the welded list, since meshes are built by the thousand at a boot.
    void Weld() {
        std::vector<MeshVertex> welded;
        welded.reserve(m_vertices.size());
        std::vector<uint32_t> remap(m_vertices.size());
        // A power of two lets the mask stand in for a modulo. With at least twice as many slots as
        // vertices, an empty one is always left to end the probing. A flat box has 36 vertices
        // after Unweld, so the capacity grows from 16 to 128.
        size_t capacity = 16;
        while (capacity < 2 * m_vertices.size())
            capacity *= 2;
        constexpr uint32_t EMPTY = UINT32_MAX;
        std::vector<uint32_t> table(capacity, EMPTY);
        for (size_t i = 0; i < m_vertices.size(); ++i) {
            const MeshVertex& v = m_vertices[i];
            size_t slot = HashOf(v) & (capacity - 1);
            while (table[slot] != EMPTY && !SameVertex(welded[table[slot]], v))
                slot = (slot + 1) & (capacity - 1);
            if (table[slot] == EMPTY) {
                table[slot] = static_cast<uint32_t>(welded.size());
                welded.push_back(v);
            }
            remap[i] = table[slot];
        }
        for (uint32_t& index : m_indices)
            index = remap[index];
        m_vertices = std::move(welded);
    }
    static std::array<float, 10> Attributes(const MeshVertex& v) {
        return {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y,
                v.normal.z,   v.color.r,    v.color.g,    v.color.b,  v.color.a};
    }
    static bool SameVertex(const MeshVertex& a, const MeshVertex& b) {
        return Attributes(a) == Attributes(b); // == on floats: 0 and -0 are one vertex
    }
    static size_t HashOf(const MeshVertex& v) {
        uint64_t hash = 1469598103934665603ull; // FNV-1a over the attributes' bits
        for (float value : Attributes(v)) {
            const float folded = value + 0.0f; // -0 hashes as 0, as == sees them
            uint32_t bits;
            std::memcpy(&bits, &folded, sizeof bits);
            hash = (hash ^ bits) * 1099511628211ull;
        }
        // Only the low bits pick a slot, so the high ones are folded into them.
        return static_cast<size_t>(hash ^ (hash >> 29));
    }
    void Colour(const PrimitiveStyle& style) {
        float low = 0.0f, high = 0.0f;
        if (!m_vertices.empty()) {
            low = high = m_vertices.front().position.y;
            for (const MeshVertex& v : m_vertices) {
                low = std::min(low, v.position.y);
                high = std::max(high, v.position.y);
            }
        }
        for (MeshVertex& v : m_vertices) {
            // The gradient spans the mesh's own lowest to highest vertex. A shape without height,
            // such as a plane, gets t = 0 and so the bottom colour, which also avoids dividing by
            // zero.
            const float t = high > low ? (v.position.y - low) / (high - low) : 0.0f;
            v.color = style.topColor ? glm::mix(style.color, *style.topColor, t) : style.color;
        }
        if (style.faceShade <= 0.0f || !style.flat)
            return;
        // Xorshift never leaves zero, so seed 0 is replaced and gives the same shades as seed 1.
        uint32_t state = style.seed ? style.seed : 1u;
        for (size_t i = 0; i + 2 < m_vertices.size(); i += 3) {
            state ^= state << 13; // xorshift: cheap, and the same faces get the same shade every run
            state ^= state >> 17;
            state ^= state << 5;
            const float unit = static_cast<float>(state % 10001u) / 10000.0f; // 0..1
            // With faceShade 0.2, unit 0 gives a factor of 0.8, 0.5 gives 1.0 and 1 gives 1.2. The
            // draw is made per triangle, so the two halves of a quad can differ, and Weld then
            // keeps their vertices apart.
            const float factor = 1.0f + style.faceShade * (unit * 2.0f - 1.0f);
            for (size_t k = 0; k < 3; ++k) {
                glm::vec4& c = m_vertices[i + k].color;
                c = glm::vec4(glm::clamp(glm::vec3(c) * factor, 0.0f, 1.0f), c.a);
            }
        }
    }

    std::vector<MeshVertex> m_vertices;
    std::vector<uint32_t> m_indices;
};

// One ring of points at height y, radius r; normals from `normalOf(angle)`.
template <class NormalOf>
std::vector<uint32_t> Ring(Builder& b, int segments, float radius, float y, NormalOf normalOf) {
    std::vector<uint32_t> ring;
    // One point more than there are segments: the last lies on the first after a full turn, so
    // callers can join i to i + 1 without wrapping.
    for (int i = 0; i <= segments; ++i) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        ring.push_back(b.Vertex({radius * std::cos(angle), y, radius * std::sin(angle)}, normalOf(angle)));
    }
    return ring;
}

// A disc as a fan around its centre. It makes its own ring because the rim needs vertical normals
// here and sideways ones on the wall. `facing` is 1 or -1, and through the normals it also decides
// which way Triangle winds the fan.
void Cap(Builder& b, int segments, float radius, float y, float facing) {
    const uint32_t center = b.Vertex({0.0f, y, 0.0f}, {0.0f, facing, 0.0f});
    auto ring = Ring(b, segments, radius, y, [&](float) { return glm::vec3(0.0f, facing, 0.0f); });
    for (int i = 0; i < segments; ++i)
        b.Triangle(center, ring[static_cast<size_t>(i)], ring[static_cast<size_t>(i) + 1]);
}

// Latitude rings of a sphere; rings in the upper half are lifted by `stretch` (capsules).
MeshPtr RoundShape(const std::string& name, float radius, float stretch, int segments, int rings,
                   const PrimitiveStyle& style) {
    segments = std::max(segments, 3);
    // An odd count is rounded up, so 5 becomes 6. Capsules need this, as they are split at the
    // equator.
    rings = std::max(rings + (rings % 2), 2); // even, so the equator is a ring
    Builder b;
    std::vector<std::vector<uint32_t>> grid;
    auto addRing = [&](int latitude, float lift) {
        const float theta = glm::pi<float>() * static_cast<float>(latitude) / static_cast<float>(rings);
        std::vector<uint32_t> ring;
        for (int i = 0; i <= segments; ++i) {
            const float phi = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
            const glm::vec3 unit(std::sin(theta) * std::cos(phi), std::cos(theta),
                                 std::sin(theta) * std::sin(phi));
            ring.push_back(b.Vertex(unit * radius + glm::vec3(0.0f, lift, 0.0f), unit));
        }
        grid.push_back(std::move(ring));
    };
    // Rows run from the top pole down to the equator, all lifted by `stretch`.
    for (int lat = 0; lat <= rings / 2; ++lat)
        addRing(lat, stretch);
    // A capsule gets its equator a second time, lowered, and the quads between the two rows form
    // the straight wall. For a sphere both rows would coincide, so the second is left out.
    if (stretch > 0.0f)
        addRing(rings / 2, -stretch);
    for (int lat = rings / 2 + 1; lat <= rings; ++lat)
        addRing(lat, stretch > 0.0f ? -stretch : 0.0f);
    // At the poles a whole row shares one point, so one triangle of each quad there has no area
    // and Triangle drops it.
    for (size_t r = 0; r + 1 < grid.size(); ++r)
        for (size_t i = 0; i < static_cast<size_t>(segments); ++i)
            b.Quad(grid[r][i], grid[r][i + 1], grid[r + 1][i + 1], grid[r + 1][i]);
    return b.Finish(name, style);
}

} // namespace

MeshPtr Box(const glm::vec3& size, const PrimitiveStyle& style) {
    Builder b;
    const glm::vec3 half = size * 0.5f;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // v is an axis lying in the face and u is the other one. For size (2, 4, 6) and n = +x, c
        // is (1, 0, 0), du is (0, 0, -3) and dv is (0, 2, 0), which puts the corners at y = ±2 and
        // z = ±3.
        const glm::vec3 v = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::vec3 u = glm::cross(v, n);
        const glm::vec3 c = n * half, du = u * half, dv = v * half;
        // The Vertex calls may run in any order, which is harmless because each argument carries
        // the index of its own corner.
        b.Quad(b.Vertex(c - du - dv, n), b.Vertex(c + du - dv, n), b.Vertex(c + du + dv, n),
               b.Vertex(c - du + dv, n));
    }
    return b.Finish("Box", style);
}

MeshPtr Cylinder(float radius, float height, int segments, const PrimitiveStyle& style) {
    segments = std::max(segments, 3);
    Builder b;
    const float h = height * 0.5f;
    auto side = [](float a) { return glm::vec3(std::cos(a), 0.0f, std::sin(a)); };
    auto bottom = Ring(b, segments, radius, -h, side);
    auto top = Ring(b, segments, radius, h, side);
    for (size_t i = 0; i < static_cast<size_t>(segments); ++i)
        b.Quad(bottom[i], bottom[i + 1], top[i + 1], top[i]);
    Cap(b, segments, radius, h, 1.0f);
    Cap(b, segments, radius, -h, -1.0f);
    return b.Finish("Cylinder", style);
}

MeshPtr Cone(float radius, float height, int segments, const PrimitiveStyle& style) {
    segments = std::max(segments, 3);
    Builder b;
    const float h = height * 0.5f;
    const float slant = std::sqrt(radius * radius + height * height);
    // The normal is perpendicular to the slope. With radius 3 and height 4, slant is 5 and the
    // normal at angle 0 is (0.8, 0.6, 0); the slope runs along (-3, 4, 0), and their dot product
    // is 0.
    auto side = [&](float a) {
        return glm::vec3(std::cos(a) * height, radius, std::sin(a) * height) / slant;
    };
    auto base = Ring(b, segments, radius, -h, side);
    for (size_t i = 0; i < static_cast<size_t>(segments); ++i) {
        // Each side has its own tip vertex, with the normal of the side's middle angle. A single
        // shared tip could hold only one normal for all the sides.
        const float mid =
            glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
        b.Triangle(base[i], base[i + 1], b.Vertex({0.0f, h, 0.0f}, side(mid)));
    }
    Cap(b, segments, radius, -h, -1.0f);
    return b.Finish("Cone", style);
}

MeshPtr Sphere(float radius, int segments, int rings, const PrimitiveStyle& style) {
    return RoundShape("Sphere", radius, 0.0f, segments, rings, style);
}

MeshPtr Capsule(float radius, float height, int segments, int rings, const PrimitiveStyle& style) {
    // Half the length of the straight wall. Radius 0.5 and height 2 give 0.5, so the poles end up
    // at ±1. A height below twice the radius gives 0, and the result is a sphere of that radius.
    const float stretch = std::max(0.0f, height * 0.5f - radius);
    return RoundShape("Capsule", radius, stretch, segments, rings, style);
}

MeshPtr Plane(float width, float depth, int divisions, const PrimitiveStyle& style) {
    divisions = std::max(divisions, 1);
    Builder b;
    std::vector<uint32_t> grid;
    for (int z = 0; z <= divisions; ++z)
        for (int x = 0; x <= divisions; ++x)
            grid.push_back(
                b.Vertex({(static_cast<float>(x) / static_cast<float>(divisions) - 0.5f) * width, 0.0f,
                          (static_cast<float>(z) / static_cast<float>(divisions) - 0.5f) * depth},
                         {0.0f, 1.0f, 0.0f}));
    // The grid is stored row by row along x, with divisions + 1 points in a row: for 2 divisions,
    // at(1, 2) is entry 7.
    const auto at = [&](int x, int z) { return grid[static_cast<size_t>(z * (divisions + 1) + x)]; };
    for (int z = 0; z < divisions; ++z)
        for (int x = 0; x < divisions; ++x)
            b.Quad(at(x, z), at(x + 1, z), at(x + 1, z + 1), at(x, z + 1));
    return b.Finish("Plane", style);
}

// Null parts are skipped. Colours are carried over as they are, and vertices are not welded across
// parts.
MeshPtr Merge(const std::string& name, const std::vector<std::pair<MeshPtr, glm::mat4>>& parts) {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    for (const auto& [mesh, transform] : parts) {
        if (!mesh)
            continue;
        // Each part's indices count from its own first vertex, so they are shifted by the vertices
        // already present: after a part of 24, index 3 becomes 27.
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        // The inverse transpose keeps normals perpendicular under uneven scale. Scaling x by 2
        // turns the normal (1, 1, 0) into (0.5, 1, 0), while the surface direction (1, -1, 0)
        // becomes (2, -1, 0), and their dot product stays 0.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
        for (MeshVertex v : mesh->Vertices()) {
            v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
            v.normal = glm::normalize(normalMatrix * v.normal);
            vertices.push_back(v);
        }
        for (uint32_t index : mesh->Indices())
            indices.push_back(base + index);
    }
    return std::make_shared<Mesh>(name, std::move(vertices), std::move(indices));
}

} // namespace engine::primitives
