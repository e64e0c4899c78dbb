#pragma once
// Euler angles in degrees and quaternions, in the one convention of the engine: rotations applied
// Z, then X, then Y (R = Ry * Rx * Rz).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

glm::quat QuatFromEulerDegrees(const glm::vec3& degrees);
// The inverse, each angle in [0, 360).
glm::vec3 EulerDegreesFromQuat(const glm::quat& rotation);

} // namespace engine
