#pragma once
// Low-poly meshes built from primitives, centred on the origin with +y up (like the usual editor
// primitives), so a node's position is the shape's centre.

#include "engine/render/Mesh.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

struct PrimitiveStyle {
    glm::vec4 color{1.0f};
    // When set, colours run from `color` at the bottom to this at the top (per-vertex colour).
    std::optional<glm::vec4> topColor;
    // Flat shading: one normal per face (the faceted low-poly look); otherwise smooth normals.
    bool flat = true;
    // Flat colours: each face's brightness varies by up to this fraction, from `seed`.
    float faceShade = 0.0f;
    uint32_t seed = 1;
};

namespace primitives {

MeshPtr Box(const glm::vec3& size, const PrimitiveStyle& style = {});
MeshPtr Cylinder(float radius, float height, int segments = 8, const PrimitiveStyle& style = {});
MeshPtr Cone(float radius, float height, int segments = 8, const PrimitiveStyle& style = {});
MeshPtr Sphere(float radius, int segments = 10, int rings = 6, const PrimitiveStyle& style = {});
// `height` is the full height including both caps (at least 2 × radius).
MeshPtr Capsule(float radius, float height, int segments = 10, int rings = 6,
                const PrimitiveStyle& style = {});
// A horizontal plane facing +y, width along x and depth along z.
MeshPtr Plane(float width, float depth, int divisions = 1, const PrimitiveStyle& style = {});
// One mesh from several placed parts (a tree from its trunk and crown draws in one call).
MeshPtr Merge(const std::string& name, const std::vector<std::pair<MeshPtr, glm::mat4>>& parts);

} // namespace primitives
} // namespace engine
