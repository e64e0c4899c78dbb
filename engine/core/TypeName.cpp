/*
 * Turns a std::type_info into a short name by demangling it and cutting the qualifiers in front.
 */
#include "engine/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, so the buffer is released with free.
    std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                               std::free);
    std::string name = (status == 0 && raw) ? raw.get() : type.name();
    // Drop namespaces and template arguments' qualifiers from the front: "engine::Foo" -> "Foo".
    const size_t templ = name.find('<');
    // The search starts at the '<', so "engine::Box<engine::Foo>" becomes "Box<engine::Foo>".
    const size_t colon = name.rfind("::", templ == std::string::npos ? std::string::npos : templ);
    if (colon != std::string::npos)
        name = name.substr(colon + 2);
    return name;
}

} // namespace engine
