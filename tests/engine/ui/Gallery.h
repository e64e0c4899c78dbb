#pragma once
// The gallery: every primitive and every UI control in one scene, the template
// "gallery/Gallery.json" with the few hooks only code can give (the button's listener, the rows of
// the scroll list, from "gallery/GalleryRow.json").

#include "engine/render/RenderView.h"
#include "engine/scene/Node.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class Camera;
}

namespace ui_test {

struct Gallery {
    engine::Node* root = nullptr;
    engine::Camera* camera = nullptr;
    std::map<std::string, engine::Node*> nodes;             // by name, the first of a name in tree order
    std::shared_ptr<int> clicks = std::make_shared<int>(0); // presses of the gallery's button
    bool ok = false;
    std::string error;

    // What the gallery's camera sees this frame.
    engine::RenderView View() const;
};

// Instantiates the gallery template (a path under the assets root) into the current scene for a
// screen of this size.
Gallery BuildGallery(const std::string& templatePath, int widthPixels, int heightPixels);

} // namespace ui_test
