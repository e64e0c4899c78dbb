#pragma once
// What a mesh is drawn with: a base colour (times the mesh's vertex colours) lit by the scene's one
// directional light. Shared between renderers; a colour with alpha below one draws transparent.

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    // Forces the transparent pass (sorted back to front, no depth writes) even at full alpha.
    bool transparent = false;
};

using MaterialPtr = std::shared_ptr<Material>;

inline MaterialPtr MakeMaterial(const glm::vec4& color, std::string name = {}) {
    auto material = std::make_shared<Material>();
    material->name = std::move(name);
    material->color = color;
    return material;
}

} // namespace engine
