/*
 * Opens an SDL window with a GL context on the offscreen driver, and resets the global state that
 * drawing tests share. The constructor stops at the first step that fails and keeps SDL's error
 * text; m_context then stays null, which is what Ok reports. The destructor undoes only the steps
 * that succeeded, the context before its window.
 */
#include "OffscreenGl.h"

#include "engine/platform/Paths.h"
#include "engine/platform/Screen.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Font.h"

#include <SDL.h>
#include <cstdlib>

namespace testing_support {

OffscreenGl::OffscreenGl(int width, int height, Api api) : m_width(width), m_height(height) {
    // Must come before SDL_Init, which picks the video driver; the 1 overrides a value already
    // set.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        m_error = SDL_GetError();
        return;
    }
    // SDL reads these attributes when it creates the window and context, so they are set before
    // both.
    if (api == Api::Es) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    m_window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL);
    if (!m_window) {
        m_error = SDL_GetError();
        return;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context)
        m_error = SDL_GetError();
}

OffscreenGl::~OffscreenGl() {
    if (m_context)
        SDL_GL_DeleteContext(m_context);
    if (m_window)
        SDL_DestroyWindow(m_window);
    // Needs no guard, since SDL allows it even after a failed SDL_Init. It shuts down all of SDL,
    // so two of these objects must not overlap.
    SDL_Quit();
}

void ResetDrawingState(int width, int height) {
    engine::Paths::SetAssetsDir(FF_BUILD_ASSETS_DIR);
    engine::Font::Shared().Reset();
    engine::SpriteAtlas::Clear();
    engine::Screen::SetSize(width, height);
}

} // namespace testing_support
