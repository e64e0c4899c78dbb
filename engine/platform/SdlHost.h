#pragma once
// The windowed host: an SDL2 window with an OpenGL 3.3 core context (portrait, resizable, vsync).

#include "engine/platform/Host.h"

#include <functional>
#include <string>

struct SDL_Window;

namespace engine {

class SdlHost final : public Host {
public:
    // Called after each frame's update with the drawable size in pixels; clears to the sky
    // colour when no draw function is set.
    using DrawFunction = std::function<void(int widthPixels, int heightPixels)>;
    void SetDrawFunction(DrawFunction draw) { m_draw = std::move(draw); }
    // Called after the last frame is drawn, before the window closes (screenshots).
    void SetLastFrameFunction(DrawFunction last) { m_lastFrame = std::move(last); }

    int Run(Engine& engine, const HostOptions& options) override;

    // False, with the reason, where no screen can be drawn to: SDL would otherwise fall back to its
    // offscreen driver and run unseen. Drivers asked for by name (SDL_VIDEODRIVER) always count.
    static bool DisplayAvailable(std::string& reason);

private:
    bool CreateWindow(const HostOptions& options);
    void DestroyWindow();

    SDL_Window* m_window = nullptr;
    void* m_glContext = nullptr;
    DrawFunction m_draw;
    DrawFunction m_lastFrame;
};

} // namespace engine
