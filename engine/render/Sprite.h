#pragma once
// A sprite: a rectangle of an atlas page with its natural size (in UI units) and nine-slice border.

#include "engine/render/TexturePage.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

struct Sprite {
    std::string atlas;
    std::string name;
    const TexturePage* page = nullptr;
    glm::vec2 uvMin{0.0f};      // bottom-left of the image in the page
    glm::vec2 uvMax{1.0f};      // top-right
    glm::vec2 size{0.0f};       // natural size in UI units (PNG pixels, SVG user units)
    glm::vec4 border{0.0f};     // nine-slice insets in UI units: left, bottom, right, top
    float pixelsPerUnit = 1.0f; // raster pixels per UI unit (SVGs are rasterised at the size needed)
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace engine
