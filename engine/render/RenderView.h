#pragma once
// What the 3D pass looks through: a view and a projection matrix and the viewport they fill.
// A camera component fills one in each frame; tests build the matrices with glm directly.

#include <glm/glm.hpp>

namespace engine {

struct RenderView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    // x, y (from the bottom-left corner), width, height in pixels; a zero size means the whole target.
    glm::ivec4 viewport{0};

    glm::mat4 ViewProjection() const { return projection * view; }
    glm::vec3 CameraPosition() const { return glm::vec3(glm::inverse(view)[3]); }
};

} // namespace engine
