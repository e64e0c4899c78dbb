#pragma once
// The gallery: every primitive and every UI control in one scene, built from
// assets/gallery/Gallery.json (our own small description, read here with nlohmann_json).

#include "engine/render/RenderView.h"
#include "engine/scene/Node.h"

#include <map>
#include <memory>
#include <string>

namespace ui_test {

struct Gallery {
    engine::RenderView view;
    std::map<std::string, engine::Node*> nodes;             // by name
    std::shared_ptr<int> clicks = std::make_shared<int>(0); // presses of the gallery's button
    bool ok = false;
    std::string error;
};

// Builds the gallery into the current scene for a screen of this size.
Gallery BuildGallery(const std::string& jsonPath, int widthPixels, int heightPixels);

} // namespace ui_test
