/*
 * Builds the gallery scene from a template and connects what needs code. The nodes are indexed by
 * name first, because the camera, the button and the list are then looked up in that index. A
 * missing one ends the build with an error text and ok still false, though the root stays in the
 * result.
 */
#include "Gallery.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateStore.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace ui_test {
namespace {

constexpr int ROW_COUNT = 1000;

// Visits a node before its children. Since emplace leaves an existing key alone, a repeated name
// keeps the node met first.
void Index(Node* node, std::map<std::string, Node*>& nodes) {
    nodes.emplace(node->Name(), node);
    for (size_t i = 0; i < node->ChildCount(); ++i)
        Index(node->Child(i), nodes);
}

// The rows are data, which a template cannot hold: each is an instance of the row template, bound
// to its item here.
void FillList(ScrollList& list) {
    list.SetRowFactory([](Node* content) {
        return TemplateStore::Shared().Instantiate("gallery/GalleryRow.json", content);
    });
    // Sets both colour and text from the index alone, so a row node can be bound to any item.
    // Index 0 gets the lighter colour and reads "Row 1 of 1000".
    list.SetRowBinder([](Node* row, int index) {
        row->GetComponent<Image>()->SetColor(index % 2 ? glm::vec4(0.86f, 0.8f, 0.7f, 1)
                                                       : glm::vec4(0.96f, 0.93f, 0.86f, 1));
        row->Find("Text")->GetComponent<Text>()->SetText("Row " + std::to_string(index + 1) + " of " +
                                                         std::to_string(ROW_COUNT));
    });
    list.SetItemCount(ROW_COUNT);
}

} // namespace

RenderView Gallery::View() const {
    RenderView view;
    if (camera) {
        view.view = camera->ViewMatrix();
        view.projection = camera->ProjectionMatrix();
    }
    return view;
}

Gallery BuildGallery(const std::string& templatePath, int widthPixels, int heightPixels) {
    Gallery gallery;
    // The registry is shared by the whole process, so the components are registered once, before
    // the first template needs them.
    if (!ComponentRegistry::Shared().Has("Canvas"))
        RegisterEngineComponents(ComponentRegistry::Shared());
    gallery.root = TemplateStore::Shared().Instantiate(templatePath, nullptr, &gallery.error);
    if (!gallery.root)
        return gallery;
    Index(gallery.root, gallery.nodes);

    const auto component = [&]<class T>(const char* name, T*& out) {
        auto it = gallery.nodes.find(name);
        out = it == gallery.nodes.end() ? nullptr : it->second->GetComponent<T>();
        if (!out)
            gallery.error = templatePath + ": no " + TypeName<T>() + " on a node named '" + name + "'";
        return out != nullptr;
    };
    Button* button = nullptr;
    ScrollList* list = nullptr;
    // Stops at the first lookup that fails, so the error names that one.
    if (!component("Camera", gallery.camera) || !component("Button", button) || !component("List", list))
        return gallery;
    gallery.camera->SetPixelSize(widthPixels, heightPixels);
    // The listener holds its own share of the counter, so it stays valid when the Gallery is
    // copied or destroyed.
    button->OnClick().AddListener([clicks = gallery.clicks] { ++*clicks; });
    FillList(*list);
    gallery.ok = true;
    return gallery;
}

} // namespace ui_test
