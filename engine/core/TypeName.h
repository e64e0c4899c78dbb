#pragma once
// Readable, unqualified type names for node names and log lines ("CoDelegator", not "11CoDelegator").

#include <string>
#include <typeinfo>

namespace engine {

std::string DemangledName(const std::type_info& type);

template <class T> const std::string& TypeName() {
    static const std::string name = DemangledName(typeid(T));
    return name;
}

} // namespace engine
