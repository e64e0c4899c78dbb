/*
 * Starts SDL video, then a window, then a GL context; a failure on the way leaves m_context null
 * and Ok() false. The destructor releases the context before its window.
 */
#include "OffscreenGlWindow.h"

#include <SDL.h>
#include <cstdlib>

OffscreenGlWindow::OffscreenGlWindow(int width, int height) {
    // Both are set before SDL_Init picks its driver; the final 0 keeps values already in the
    // environment.
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    m_window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL);
    m_context = m_window ? SDL_GL_CreateContext(m_window) : nullptr;
    if (m_context)
        SDL_GL_SetSwapInterval(0);
}

OffscreenGlWindow::~OffscreenGlWindow() {
    if (m_context)
        SDL_GL_DeleteContext(m_context);
    if (m_window)
        SDL_DestroyWindow(m_window);
}
