#pragma once
// Templates from the asset store, parsed once and kept, instantiated into live node trees.
//
// Instantiation is all or nothing: the tree is built inactive, its components come from the
// registry, and only a complete tree is activated (OnEnable runs then). Any failure (missing file,
// bad JSON, a bad value, an unknown component, a factory's error) logs one error naming the file
// and the node path ("Prefab/Tree.json: Tree/Trunk: unknown component 'Foo'"), destroys whatever
// was built, and returns null: nothing is left in the scene.

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Node;

class TemplateStore {
public:
    explicit TemplateStore(ComponentRegistry& registry = ComponentRegistry::Shared())
        : m_registry(registry) {}

    // Includes ("include": "<template path>" on a node) may nest this deep.
    static constexpr size_t MAX_INCLUDE_DEPTH = 8;

    // path: relative to the assets root ("Prefab/Tree.json"; ".json" is added when missing).
    std::shared_ptr<const Template> Load(std::string_view path, std::string* error = nullptr);
    // The same without logging: the reason is left in `error`.
    std::shared_ptr<const Template> LoadQuietly(std::string_view path, std::string& error);
    // A new tree under `parent` (top level when null), its root's name and local transform from the
    // template. Null on failure (logged; the message also in `error` when given).
    Node* Instantiate(std::string_view path, Node* parent = nullptr, std::string* error = nullptr);
    Node* Instantiate(const Template& source, Node* parent = nullptr, std::string* error = nullptr);
    // The same with only `variant` of each node's alternatives (see TemplateNode::variants); an
    // empty variant builds them all.
    Node* Instantiate(const Template& source, std::string_view variant, Node* parent,
                      std::string* error = nullptr);

    size_t CachedCount() const { return m_cache.size(); }
    void ClearCache() { m_cache.clear(); }
    ComponentRegistry& Registry() { return m_registry; }

    // The store the game loads through, on ComponentRegistry::Shared().
    static TemplateStore& Shared();

private:
    ComponentRegistry& m_registry;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> m_cache;
};

} // namespace engine
