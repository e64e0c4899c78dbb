/*
 * Keeps component factories in a hash map keyed by name; an empty factory is refused with an
 * error, so a pointer from Find leads to something callable.
 */
#include "engine/assets/ComponentRegistry.h"

#include "engine/core/Log.h"

namespace engine {

void ComponentRegistry::Register(std::string name, ComponentFactory factory) {
    if (!factory) {
        Log::Error("ComponentRegistry: no factory given for '" + name + "'");
        return;
    }
    auto it = m_factories.find(name);
    if (it != m_factories.end()) {
        Log::Warning("ComponentRegistry: '" + name + "' registered again; the new factory replaces the old");
        // Assigned in place, so a pointer Find returned earlier now reaches the new factory.
        it->second = std::move(factory);
        return;
    }
    m_factories.emplace(std::move(name), std::move(factory));
}

const ComponentFactory* ComponentRegistry::Find(std::string_view name) const {
    auto it = m_factories.find(name);
    return it == m_factories.end() ? nullptr : &it->second;
}

ComponentRegistry& ComponentRegistry::Shared() {
    static ComponentRegistry registry;
    return registry;
}

} // namespace engine
