#pragma once
// A GL 3.3 core context on SDL's offscreen video driver (Mesa's llvmpipe on two threads, no vsync),
// for the benchmarks that draw. Declare it before the renderers that use it, so it goes last.

struct SDL_Window;

class OffscreenGlWindow {
public:
    OffscreenGlWindow(int width, int height);
    ~OffscreenGlWindow();
    OffscreenGlWindow(const OffscreenGlWindow&) = delete;
    OffscreenGlWindow& operator=(const OffscreenGlWindow&) = delete;

    bool Ok() const { return m_context != nullptr; }

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
};
