#include "engine/assets/TemplateStore.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/LeftAtExit.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <vector>

namespace engine {
namespace {

std::string WithExtension(std::string_view path) {
    std::string full(path);
    if (full.size() < 5 || full.compare(full.size() - 5, 5, ".json") != 0)
        full += ".json";
    return full;
}

bool Report(const std::string& message, std::string* error) {
    Log::Error(message);
    if (error)
        *error = message;
    return false;
}

// The first component whose name is unknown, with the nodes down to it (outermost first); the path
// is written out only for the message, as every instantiation of a tree checks the whole tree.
const TemplateComponent* FirstUnknown(const ComponentRegistry& registry, const TemplateNode& node,
                                      std::vector<const TemplateNode*>& trail) {
    trail.push_back(&node);
    for (const TemplateComponent& c : node.components)
        if (!registry.Has(c.type))
            return &c;
    for (const TemplateNode& child : node.children)
        if (const TemplateComponent* unknown = FirstUnknown(registry, child, trail))
            return unknown;
    trail.pop_back();
    return nullptr;
}

// Every component name must be known before anything is built.
bool CheckComponents(const ComponentRegistry& registry, const Template& source, const TemplateNode& root,
                     std::string& message) {
    std::vector<const TemplateNode*> trail;
    const TemplateComponent* unknown = FirstUnknown(registry, root, trail);
    if (!unknown)
        return true;
    message = source.path + ": ";
    for (size_t i = 0; i < trail.size(); ++i)
        message += (i ? "/" : "") + trail[i]->name;
    message += ": unknown component '" + unknown->type + "'";
    return false;
}

class Builder {
public:
    // `chain`: the files being built, outermost first, so an include can see a cycle.
    // `parsed`: the source came from ParseTemplate and is held while it is built.
    // `variant`: which of a node's alternatives to build (all of them when empty).
    Builder(const ComponentRegistry& registry, TemplateStore& store, const Template& source,
            std::vector<std::string> chain, bool parsed, std::string_view variant)
        : m_registry(registry), m_store(store), m_source(source), m_chain(std::move(chain)), m_parsed(parsed),
          m_variant(variant) {}

    // `path`: the node path of `node` ("Tree/Trunk"); the builder extends it in place for children.
    bool Build(const TemplateNode& data, Node& node, const std::string& path) {
        m_path = path;
        return BuildNode(data, node);
    }

private:
    bool BuildNode(const TemplateNode& data, Node& node) {
        const std::string& path = m_path;
        node.SetTag(data.tag);
        node.SetLayer(data.layer);
        node.SetLocalPosition(data.position);
        node.SetLocalEulerAngles(data.rotation);
        node.SetLocalScale(data.scale);
        if (data.hasRect) {
            if (const RectHandler& handler = m_registry.GetRectHandler()) {
                FieldPlace place({m_source.path, ": ", path, ": rect"});
                std::string problem = Guard([&] { return handler(node, data.rect); });
                if (!problem.empty())
                    return Fail(path, "rect: " + problem);
            }
        }
        if (!data.include.empty())
            Include(data.include, node, path);
        return BuildContent(data, node);
    }

public:
    // The factories' links, in build order, now that the whole tree stands.
    bool Link() {
        for (PendingLink& link : m_links) {
            std::string problem = Guard(link.run);
            if (!problem.empty()) {
                m_message = link.source + ": " + link.path + ": " + link.where + ": " + problem;
                return false;
            }
        }
        return true;
    }

    const std::string& Message() const { return m_message; }

private:
    struct PendingLink {
        std::string source, path, where;
        std::function<std::string()> run;
    };

    // The components and children of `data` on `node`, whose path is m_path.
    bool BuildContent(const TemplateNode& data, Node& node) {
        for (const TemplateComponent& c : data.components) {
            const ComponentFactory* factory = m_registry.Find(c.type);
            if (!factory)
                return Fail(m_path, "unknown component '" + c.type + "'");
            FieldPlace place({m_source.path, ": ", m_path, ": component '", c.type, "'"});
            ComponentResult result;
            ParsedFieldsScope stable(m_parsed);
            std::string problem = Guard([&] {
                result = (*factory)(node, c.fields);
                return result.error;
            });
            if (problem.empty() && !result.component)
                problem = "the factory made no component";
            const auto where = [&] { return "component '" + c.type + "'"; };
            if (!problem.empty())
                return Fail(m_path, where() + ": " + problem);
            if (result.link)
                m_links.push_back({m_source.path, m_path, where(), std::move(result.link)});
        }
        const size_t length = m_path.size();
        const TemplateNode* chosen = ChosenVariant(data);
        for (const TemplateNode& childData : data.children) {
            if (chosen && &childData != chosen)
                continue;
            Node* child = Node::Create(childData.name, &node);
            child->SetActive(childData.active);
            m_path.append("/").append(childData.name);
            if (!BuildNode(childData, *child))
                return false; // the path is left naming the node that failed
            m_path.resize(length);
        }
        return true;
    }

    // The one child of `data` to build, or null when every child is built.
    const TemplateNode* ChosenVariant(const TemplateNode& data) const {
        if (!data.variants || m_variant.empty() || data.children.empty())
            return nullptr;
        for (const TemplateNode& child : data.children)
            if (child.name == m_variant)
                return &child;
        return &data.children.front();
    }

    // An include that cannot be built is one error naming both files and the node; the node is
    // left as if it had no include, and the rest of the tree is built.
    void Include(const std::string& includePath, Node& node, const std::string& path) {
        const std::string full = WithExtension(includePath);
        const std::string head = m_source.path + ": " + path + ": include '" + full + "' not built: ";
        if (m_chain.size() >= TemplateStore::MAX_INCLUDE_DEPTH) {
            Log::Error(head + "includes nest deeper than " +
                       std::to_string(TemplateStore::MAX_INCLUDE_DEPTH));
            return;
        }
        if (std::find(m_chain.begin(), m_chain.end(), full) != m_chain.end()) {
            std::string cycle;
            for (const std::string& file : m_chain)
                cycle += file + " -> ";
            Log::Error(head + "it includes itself (" + cycle + full + ")");
            return;
        }
        std::string problem;
        std::shared_ptr<const Template> included = m_store.LoadQuietly(full, problem);
        if (included && !CheckComponents(m_registry, *included, included->root, problem))
            included.reset();
        if (!included) {
            Log::Error(head + problem);
            return;
        }
        const size_t children = node.ChildCount(), components = node.ComponentCount();
        std::vector<std::string> chain = m_chain;
        chain.push_back(full);
        Builder inner(m_registry, m_store, *included, std::move(chain), true, m_variant);
        inner.m_path = path;
        if (!inner.BuildContent(included->root, node)) {
            // Take the piece out again: nodes at once, components before anyone can find them.
            while (node.ChildCount() > children)
                node.Child(node.ChildCount() - 1)->DestroyImmediate();
            for (size_t i = components; i < node.ComponentCount(); ++i)
                node.ComponentAt(i)->Destroy();
            Log::Error(head + inner.Message());
            return;
        }
        for (PendingLink& link : inner.m_links)
            m_links.push_back(std::move(link));
    }

    // Factories may use throwing JSON accessors; their exceptions become the failure text.
    template <class F> static std::string Guard(F&& f) {
        try {
            return f();
        } catch (const std::exception& e) {
            return e.what();
        } catch (...) {
            return "unknown failure";
        }
    }

    bool Fail(const std::string& path, const std::string& what) {
        m_message = m_source.path + ": " + path + ": " + what;
        return false;
    }

    const ComponentRegistry& m_registry;
    TemplateStore& m_store;
    const Template& m_source;
    std::vector<std::string> m_chain;
    bool m_parsed;
    std::string_view m_variant;
    std::string m_message;
    std::vector<PendingLink> m_links;
    std::string m_path; // of the node being built
};

} // namespace

TemplateStore& TemplateStore::Shared() {
    static LeftAtExit<TemplateStore> store;
    return *store;
}

std::shared_ptr<const Template> TemplateStore::Load(std::string_view path, std::string* error) {
    std::string message;
    std::shared_ptr<const Template> loaded = LoadQuietly(path, message);
    if (!loaded)
        Report(message, error);
    return loaded;
}

std::shared_ptr<const Template> TemplateStore::LoadQuietly(std::string_view path, std::string& error) {
    const std::string full = WithExtension(path);
    if (auto it = m_cache.find(full); it != m_cache.end())
        return it->second;
    const std::optional<std::string> text = AssetStore::ReadText(full);
    if (!text) {
        error = full + ": template not found (" + AssetStore::FullPath(full).string() + ")";
        return nullptr;
    }
    std::shared_ptr<const Template> parsed = ParseTemplate(full, *text, error);
    if (!parsed)
        return nullptr;
    m_cache.emplace(full, parsed);
    return parsed;
}

Node* TemplateStore::Instantiate(std::string_view path, Node* parent, std::string* error) {
    std::shared_ptr<const Template> source = Load(path, error);
    return source ? Instantiate(*source, parent, error) : nullptr;
}

Node* TemplateStore::Instantiate(const Template& source, Node* parent, std::string* error) {
    return Instantiate(source, {}, parent, error);
}

Node* TemplateStore::Instantiate(const Template& source, std::string_view variant, Node* parent,
                                 std::string* error) {
    std::string message;
    if (!CheckComponents(m_registry, source, source.root, message)) {
        Report(message, error);
        return nullptr;
    }
    // Built inactive so that no component is enabled before the whole tree stands.
    Node* root = Node::Create(source.root.name, parent);
    root->SetActive(false);
    // A template this store parsed and keeps cannot change or go while it is built.
    const auto cached = m_cache.find(source.path);
    const bool parsed = cached != m_cache.end() && cached->second.get() == &source;
    Builder builder(m_registry, *this, source, {source.path}, parsed, variant);
    if (!builder.Build(source.root, *root, source.root.name) || !builder.Link()) {
        root->DestroyImmediate();
        Report(builder.Message(), error);
        return nullptr;
    }
    root->SetActive(source.root.active);
    return root;
}

} // namespace engine
