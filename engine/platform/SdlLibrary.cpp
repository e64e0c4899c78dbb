// SDL2 opened on its first call instead of at process start (built with FF_LAZY_SDL).
//
// Debian's SDL2 binds some fifty libraries of its own (X11, Wayland, PulseAudio, Vulkan...) when
// the process starts, a few milliseconds that a windowless run (tests, the bot, balance runs) pays
// for nothing: it never calls SDL. The game and the engine call the SDL functions below as usual;
// these definitions open the library the first time one of them runs and forward to its own.
// Without the library the calls fail the way SDL's own do (null, -1), and SDL_GetError says why.
#include "engine/platform/SharedLibrary.h"

#include <SDL.h>
#include <string>

namespace {

// name, return type, parameters, arguments, what the call gives without the library
#define FF_SDL_FUNCTIONS(X)                                                                                  \
    X(SDL_Init, int, (Uint32 flags), (flags), -1)                                                            \
    X(SDL_InitSubSystem, int, (Uint32 flags), (flags), -1)                                                   \
    X(SDL_QuitSubSystem, void, (Uint32 flags), (flags), )                                                    \
    X(SDL_Quit, void, (void), (), )                                                                          \
    X(SDL_GetHint, const char*, (const char* name), (name), nullptr)                                         \
    X(SDL_GetCurrentVideoDriver, const char*, (void), (), nullptr)                                           \
    X(SDL_GetCurrentAudioDriver, const char*, (void), (), nullptr)                                           \
    X(SDL_GetPrefPath, char*, (const char* org, const char* app), (org, app), nullptr)                       \
    X(SDL_free, void, (void* mem), (mem), )                                                                  \
    X(SDL_RWFromFile, SDL_RWops*, (const char* file, const char* mode), (file, mode), nullptr)               \
    X(SDL_RWclose, int, (SDL_RWops * context), (context), -1)                                                \
    X(SDL_ConvertSurfaceFormat, SDL_Surface*, (SDL_Surface * src, Uint32 format, Uint32 flags),              \
      (src, format, flags), nullptr)                                                                         \
    X(SDL_LockSurface, int, (SDL_Surface * surface), (surface), -1)                                          \
    X(SDL_UnlockSurface, void, (SDL_Surface * surface), (surface), )                                         \
    X(SDL_FreeSurface, void, (SDL_Surface * surface), (surface), )                                           \
    X(SDL_CreateWindow, SDL_Window*, (const char* title, int x, int y, int w, int h, Uint32 flags),          \
      (title, x, y, w, h, flags), nullptr)                                                                   \
    X(SDL_DestroyWindow, void, (SDL_Window * window), (window), )                                            \
    X(SDL_GetWindowSize, void, (SDL_Window * window, int* w, int* h), (window, w, h), )                      \
    X(SDL_DisableScreenSaver, void, (void), (), )                                                            \
    X(SDL_PollEvent, int, (SDL_Event * event), (event), 0)                                                   \
    X(SDL_GL_SetAttribute, int, (SDL_GLattr attr, int value), (attr, value), -1)                             \
    X(SDL_GL_CreateContext, SDL_GLContext, (SDL_Window * window), (window), nullptr)                         \
    X(SDL_GL_DeleteContext, void, (SDL_GLContext context), (context), )                                      \
    X(SDL_GL_GetCurrentContext, SDL_GLContext, (void), (), nullptr)                                          \
    X(SDL_GL_GetDrawableSize, void, (SDL_Window * window, int* w, int* h), (window, w, h), )                 \
    X(SDL_GL_GetProcAddress, void*, (const char* proc), (proc), nullptr)                                     \
    X(SDL_GL_SetSwapInterval, int, (int interval), (interval), -1)                                           \
    X(SDL_GL_SwapWindow, void, (SDL_Window * window), (window), )

struct SdlLibrary {
#define FF_SDL_POINTER(name, ret, params, args, fail) ret(SDLCALL* name) params = nullptr;
    FF_SDL_FUNCTIONS(FF_SDL_POINTER)
#undef FF_SDL_POINTER
    const char*(SDLCALL* GetError)(void) = nullptr;
    std::string error; // why the library is not there, for SDL_GetError
};

// Opened once, on the first SDL call of any thread, and kept for the life of the process.
const SdlLibrary& Sdl() {
    static const SdlLibrary library = [] {
        SdlLibrary l;
        engine::SharedLibrary sdl({"libSDL2-2.0.so.0", "libSDL2.so"});
        if (!sdl.Loaded()) {
            l.error = "cannot load SDL2: " + sdl.Error();
            return l;
        }
#define FF_SDL_FIND(name, ret, params, args, fail)                                                           \
    l.name = reinterpret_cast<decltype(l.name)>(sdl.Find(#name));
        FF_SDL_FUNCTIONS(FF_SDL_FIND)
#undef FF_SDL_FIND
        l.GetError = reinterpret_cast<decltype(l.GetError)>(sdl.Find("SDL_GetError"));
        if (!sdl.Error().empty()) { // all or nothing
            SdlLibrary none;
            none.error = "SDL2: " + sdl.Error();
            return none;
        }
        return l;
    }();
    return library;
}

} // namespace

extern "C" {

#define FF_SDL_FORWARD(name, ret, params, args, fail)                                                        \
    ret SDLCALL name params {                                                                                \
        const SdlLibrary& sdl = Sdl();                                                                       \
        if (!sdl.name)                                                                                       \
            return fail;                                                                                     \
        return sdl.name args;                                                                                \
    }
FF_SDL_FUNCTIONS(FF_SDL_FORWARD)
#undef FF_SDL_FORWARD

const char* SDLCALL SDL_GetError(void) {
    const SdlLibrary& sdl = Sdl();
    return sdl.GetError ? sdl.GetError() : sdl.error.c_str();
}

} // extern "C"
