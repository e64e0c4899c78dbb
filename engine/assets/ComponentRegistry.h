#pragma once
// Components a template may name, by name. The game registers its own (a window names its window
// class, a platform carries its trigger volumes); the engine's subsystems register theirs through
// RegisterEngineComponents.
//
// A factory adds its component to the node and reads the component's JSON fields. It runs while the
// new tree is still inactive: after the component's Awake, before its OnEnable and Start. It returns
// the component, or an error text that fails the whole instantiation. JSON accessors that throw
// (fields.at("speed").get<float>()) are fine: the error becomes the failure text.
//
// A factory may also hand back a link: work that needs the finished tree (a button's target
// graphic named by a child path). Links run once every node and component stands, before the tree
// is activated; a link's error fails the instantiation like a factory's.

#include "engine/scene/Node.h"

#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Component;
class Node;

struct ComponentResult {
    Component* component = nullptr;
    std::string error;
    std::function<std::string()> link; // optional; returns an error text or ""

    static ComponentResult Ok(Component* c) {
        ComponentResult result;
        result.component = c;
        return result;
    }
    static ComponentResult Fail(std::string text) {
        ComponentResult result;
        result.error = std::move(text);
        return result;
    }
};

using ComponentFactory = std::function<ComponentResult(Node& node, const nlohmann::json& fields)>;
// Reads a node's "rect" block (the UI toolkit's rectangle); returns an error text or "".
using RectHandler = std::function<std::string(Node& node, const nlohmann::json& rect)>;

class ComponentRegistry {
public:
    // Registering a name again replaces the factory (with a warning).
    void Register(std::string name, ComponentFactory factory);
    // For a component type T; when it has `std::string ReadFields(const nlohmann::json&)` ("" when
    // fine, else the error) that reads the fields.
    template <class T> void RegisterType(std::string name);
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    const ComponentFactory* Find(std::string_view name) const;

    void SetRectHandler(RectHandler handler) { m_rectHandler = std::move(handler); }
    const RectHandler& GetRectHandler() const { return m_rectHandler; }

    // The registry templates use unless given another.
    static ComponentRegistry& Shared();

private:
    // Looked up for every component of every instance built: hashed, and by view without a copy.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, ComponentFactory, NameHash, std::equal_to<>> m_factories;
    RectHandler m_rectHandler;
};

// The engine's own template components (UI, rendering, physics, navigation, animation, effects)
// and the UI's "rect" handler.
void RegisterEngineComponents(ComponentRegistry& registry);

template <class T> void ComponentRegistry::RegisterType(std::string name) {
    Register(std::move(name), [](Node& node, const nlohmann::json& fields) {
        T* component = node.AddComponent<T>();
        if constexpr (requires { component->ReadFields(fields); }) {
            std::string error = component->ReadFields(fields);
            if (!error.empty())
                return ComponentResult::Fail(std::move(error));
        }
        return ComponentResult::Ok(component);
    });
}

} // namespace engine
