#pragma once
// The scene's light: one directional light with an ambient term, linear distance fog and the sky.

#include <glm/glm.hpp>

namespace engine {

struct RenderSettings {
    glm::vec4 clearColor{0.55f, 0.78f, 0.95f, 1.0f};
    glm::vec3 lightDirection = glm::normalize(glm::vec3(-0.35f, -1.0f, -0.45f)); // the way the light travels
    glm::vec3 lightColor{0.75f, 0.72f, 0.66f};
    glm::vec3 ambientColor{0.42f, 0.45f, 0.5f};
    glm::vec3 fogColor{0.55f, 0.78f, 0.95f};
    float fogStart = 40.0f; // distance from the camera where fog begins
    float fogEnd = 140.0f;  // and where it hides everything
};

} // namespace engine
