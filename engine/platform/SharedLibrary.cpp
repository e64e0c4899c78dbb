/*
 * Wraps dlopen and dlsym: the constructor keeps the first name that loads, and Find looks
 * functions up in that handle.
 */
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names) {
    std::string tried;
    for (const char* name : names) {
        if ((m_handle = dlopen(name, RTLD_NOW | RTLD_LOCAL)))
            return;
        // dlerror clears its message once read, so it is read once and copied before the next
        // dlopen.
        const char* why = dlerror();
        tried += (tried.empty() ? "" : "; ") + std::string(why ? why : name);
    }
    m_error = tried.empty() ? "no library name given" : tried;
}

void* SharedLibrary::Find(const char* name) {
    if (!m_handle)
        return nullptr;
    void* function = dlsym(m_handle, name);
    if (!function && m_error.empty())
        m_error = std::string("it lacks ") + name;
    return function;
}

} // namespace engine
