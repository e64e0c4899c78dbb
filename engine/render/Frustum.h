#pragma once
// The six planes of a view-projection matrix, for culling bounding spheres.

#include <array>
#include <glm/glm.hpp>

namespace engine {

class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    // False only when the sphere lies wholly outside one plane (conservative near the corners).
    bool IntersectsSphere(const glm::vec3& center, float radius) const;

private:
    std::array<glm::vec4, 6> m_planes{}; // xyz normal pointing inside, w distance; normalised
};

} // namespace engine
