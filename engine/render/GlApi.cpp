/*
 * Expands the header's function list twice: once to look up and check each pointer, once to count
 * the entries.
 */
#include "engine/render/GlApi.h"

#include <SDL.h>

namespace engine {

bool GlApi::Load(std::string& missing) {
// Clear, for example, is looked up as "glClear". The first null result ends Load, so pointers
// later in the list keep the value they had.
#define FF_GL_LOAD(ret, name, params)                                                                        \
    name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress("gl" #name));                              \
    if (!name) {                                                                                             \
        missing = "gl" #name;                                                                                \
        return false;                                                                                        \
    }
    FF_GL_FUNCTIONS(FF_GL_LOAD)
#undef FF_GL_LOAD
    return true;
}

size_t GlApi::FunctionCount() {
    size_t count = 0;
#define FF_GL_COUNT(ret, name, params) ++count;
    FF_GL_FUNCTIONS(FF_GL_COUNT)
#undef FF_GL_COUNT
    return count;
}

} // namespace engine
