/*
 * Builds list rows from a node inside a window's template. CopyTemplateRow first looks for a
 * stored row template; on a miss it loads the window's template, lets FindNode walk to the node
 * and stores a copy of it. Hit or miss, the new row is then instantiated from the stored template
 * under the caller's parent.
 */
#include "ui/RowTemplate.h"

#include "engine/assets/TemplateStore.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

#include <map>
#include <memory>
#include <string>

namespace ui {

namespace {

// Goes down one path segment at a time and takes the first child of that name: "Root/BG" finds
// Root, then BG inside it. An empty path gives the root itself, and a missing step gives null.
const engine::TemplateNode* FindNode(const engine::TemplateNode& root, std::string_view path) {
    const engine::TemplateNode* at = &root;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        const engine::TemplateNode* next = nullptr;
        for (const engine::TemplateNode& child : at->children)
            if (child.name == segment) {
                next = &child;
                break;
            }
        if (!next)
            return nullptr;
        at = next;
        // The last segment must leave an empty path: npos + 1 wraps to 0, so a plain substr would
        // return the same segment and the walk would go on.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

} // namespace

engine::Node* CopyTemplateRow(std::string_view windowTemplate, std::string_view path, engine::Node* parent,
                              std::string_view name) {
    // One parsed row per template and path: the rows of a list are made from the same description.
    static std::map<std::string, std::shared_ptr<engine::Template>, std::less<>> rows;
    std::string key = std::string(windowTemplate) + "#" + std::string(path);
    auto found = rows.find(key);
    if (found == rows.end()) {
        const std::shared_ptr<const engine::Template> source =
            engine::TemplateStore::Shared().Load(windowTemplate);
        const engine::TemplateNode* node = source ? FindNode(source->root, path) : nullptr;
        // A failure is not stored, so a later call for the same key tries the load again.
        if (!node) {
            engine::Log::Error("Row template missing: " + key);
            return nullptr;
        }
        auto row = std::make_shared<engine::Template>();
        row->path = key;
        // The row gets its own copy of the node, so switching it active leaves the hidden sample
        // in the window's template as it was.
        row->root = *node;
        row->root.active = true;
        found = rows.emplace(std::move(key), std::move(row)).first;
    }
    engine::Node* row = engine::TemplateStore::Shared().Instantiate(*found->second, parent);
    // Named apart from the hidden sample, so a path reaches a shown row.
    if (row && !name.empty())
        row->SetName(std::string(name));
    return row;
}

} // namespace ui
