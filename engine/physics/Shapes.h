#pragma once
// Collider shapes placed in the world, and the exact overlap and ray tests between them.
// Shapes are taken from node transforms each physics step; a node's skew (non-uniform scale under
// a rotated parent) is ignored, as box axes are treated as perpendicular.

#include "engine/scene/Ray.h"

#include <glm/glm.hpp>

namespace engine {

enum class ColliderType { Box, Sphere, Capsule };

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
};

struct WorldShape {
    ColliderType type = ColliderType::Box;
    glm::vec3 center{0.0f};                                // box and sphere
    glm::vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; // box, unit length
    glm::vec3 half{0.0f};                                  // box half extents along axis[]
    glm::vec3 segmentA{0.0f}, segmentB{0.0f};              // capsule core segment
    float radius = 0.0f;                                   // sphere and capsule
    Aabb bounds;

    static WorldShape Box(const glm::mat4& world, const glm::vec3& localCenter, const glm::vec3& localSize);
    static WorldShape Sphere(const glm::mat4& world, const glm::vec3& localCenter, float localRadius);
    // `axis` 0, 1 or 2 is the local axis the capsule runs along; `height` includes both caps.
    static WorldShape Capsule(const glm::mat4& world, const glm::vec3& localCenter, float localRadius,
                              float height, int axis);
};

// True when the two shapes share at least one point (touching counts).
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

// Distance along the ray to where it enters the shape, if that is within [0, maxDistance].
// A ray that starts inside a shape does not hit it.
bool RaycastShape(const WorldShape& shape, const Ray& ray, float maxDistance, float& distance);

} // namespace engine
