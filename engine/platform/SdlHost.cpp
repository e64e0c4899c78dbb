/*
 * Runs the game in an SDL window with an OpenGL context, from creating both to tearing them down.
 * Each pass of the loop drains SDL's events into the input queue, steps the engine once, draws and
 * swaps. The screen size follows the drawable size, so pointer positions and layouts share the
 * same pixels. A run ends on a limit, a quit request or a stop from the engine, and each way out
 * passes through the same teardown.
 */
#include "engine/platform/SdlHost.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>

namespace engine {
namespace {

// The few GL calls the bare host needs; the renderer loads its own set.
using GlClearColorFn = void (*)(float, float, float, float);
using GlClearFn = void (*)(unsigned int);
using GlFinishFn = void (*)();
using GlViewportFn = void (*)(int, int, int, int);
constexpr unsigned int GL_COLOR_BUFFER_BIT_VALUE = 0x00004000;
constexpr unsigned int GL_DEPTH_BUFFER_BIT_VALUE = 0x00000100;

// A long stall (debugger, dragged window) must not turn into one giant game step.
constexpr double MAX_FRAME_SECONDS = 1.0 / 3.0;

// The lookup needs a current GL context, so Run() calls this only after CreateWindow() has
// succeeded.
template <class F> F LoadGl(const char* name) {
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

// Window points to drawable pixels, y flipped to the bottom-left origin of screen points.
glm::vec2 MousePoint(SDL_Window* window, int x, int y) {
    // With a 540 x 960 window and a 1080 x 1920 drawable both scales are 2, so a click at (100,
    // 200) becomes (200, 1920 - 400) = (200, 1520).
    int windowW = 1, windowH = 1, pixelW = 1, pixelH = 1;
    SDL_GetWindowSize(window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(window, &pixelW, &pixelH);
    // The floor of 1 avoids dividing by zero when the window reports no size.
    const float sx = static_cast<float>(pixelW) / static_cast<float>(std::max(windowW, 1));
    const float sy = static_cast<float>(pixelH) / static_cast<float>(std::max(windowH, 1));
    return {static_cast<float>(x) * sx, static_cast<float>(pixelH) - static_cast<float>(y) * sy};
}

// SDL gives finger positions as fractions of the window with y down. On a 540 x 960 screen (0.25,
// 0.25) becomes (135, 720).
glm::vec2 TouchPoint(float x, float y) {
    return {x * static_cast<float>(Screen::Width()), (1.0f - y) * static_cast<float>(Screen::Height())};
}

void DeliverPointer(SDL_Window* window, const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches also arrive as synthetic mouse events; the finger events below carry them.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return;
        Input::Queue(event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                     MousePoint(window, event.button.x, event.button.y), Input::MOUSE_ID);
        return;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return;
        // Motion is queued whether or not a button is held.
        Input::Queue(PointerPhase::Move, MousePoint(window, event.motion.x, event.motion.y), Input::MOUSE_ID);
        return;
    case SDL_MOUSEWHEEL: {
        // With flipped ("natural") scrolling SDL reports the opposite sign; multiplying by -1
        // restores it, so a flipped -1 is queued as 1.
        const int flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        Input::QueueWheel(static_cast<float>(event.wheel.y * flip));
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                                   : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Move;
        // The finger's own id goes along, which keeps simultaneous touches apart.
        Input::Queue(phase, TouchPoint(event.tfinger.x, event.tfinger.y),
                     static_cast<int64_t>(event.tfinger.fingerId));
        return;
    }
    default:
        return;
    }
}

} // namespace

bool SdlHost::DisplayAvailable(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = std::string("no display found (") + SDL_GetError() + ")";
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    // SDL may fall back to a driver that shows nothing on a desktop, and that counts as no
    // display. When the driver was chosen through the hint or its environment variable, it is
    // accepted as asked for.
    if (!SDL_GetHint(SDL_HINT_VIDEODRIVER) && (name == "offscreen" || name == "dummy" || name == "evdev")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        reason = "no display found (no X11 or Wayland)";
        return false;
    }
    return true; // video stays initialised for the window
}

// On failure, whatever was already created is left in the members for DestroyWindow() to clear;
// Run() calls it in that case.
bool SdlHost::CreateWindow(const HostOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("SDL_Init failed: ") + SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    Log::Info(std::string("Video driver: ") + (driver ? driver : "?"));
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    // Phones get GLES 3.0; the renderer picks its shader dialect from the context's version string.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    // All these attributes must be set before SDL_CreateWindow, since the window's pixel format is
    // chosen from them.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed the drawable can have more pixels than the size asked for here, so
    // later code queries the drawable size.
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.windowWidth, options.windowHeight,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        Log::Error(std::string("SDL_CreateWindow failed: ") + SDL_GetError());
        return false;
    }
    m_glContext = SDL_GL_CreateContext(m_window);
    if (!m_glContext) {
        Log::Error(std::string("SDL_GL_CreateContext failed: ") + SDL_GetError());
        return false;
    }
    // The loop in Run() has no sleep of its own and relies on the swap to pace it. Missing vsync
    // is only a warning, as the game still runs.
    if (SDL_GL_SetSwapInterval(1) != 0)
        Log::Warning(std::string("vsync unavailable: ") + SDL_GetError());
    SDL_DisableScreenSaver(); // the game keeps the screen awake
    return true;
}

// The null checks let this clean up after a CreateWindow() that stopped halfway. The context goes
// before the window it was made for.
void SdlHost::DestroyWindow() {
    if (m_glContext)
        SDL_GL_DeleteContext(m_glContext);
    if (m_window)
        SDL_DestroyWindow(m_window);
    m_glContext = nullptr;
    m_window = nullptr;
    Audio::Shutdown(); // the mixer closes before SDL goes
    // SDL_Quit closes the subsystems whatever their reference counts, so the extra video reference
    // from DisplayAvailable() needs no separate release.
    SDL_Quit();
}

// Returns 1 when the window or GL functions cannot be set up, the engine's own code when it asks
// to stop, and otherwise 0.
int SdlHost::Run(Engine& engine, const HostOptions& options) {
    if (!CreateWindow(options)) {
        DestroyWindow();
        return 1;
    }
    const auto clearColor = LoadGl<GlClearColorFn>("glClearColor");
    const auto clear = LoadGl<GlClearFn>("glClear");
    const auto viewport = LoadGl<GlViewportFn>("glViewport");
    const auto finish = LoadGl<GlFinishFn>("glFinish");
    // glFinish is left out of this check because it only serves frame timing, where it is tested
    // before use.
    if (!clearColor || !clear || !viewport) {
        Log::Error("OpenGL functions could not be loaded");
        DestroyWindow();
        return 1;
    }

    Input::Install(engine);
    EventSystem::Install(engine);
    int drawableW = 0, drawableH = 0;
    SDL_GL_GetDrawableSize(m_window, &drawableW, &drawableH);
    // Set before the first frame so that layouts start from the real size, not the default one.
    Screen::SetSize(drawableW, drawableH);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    uint64_t frames = 0;
    double seconds = 0.0;
    while (!ShouldStop(frames, seconds, options)) {
        SDL_Event event;
        // The queue is emptied before the engine steps, so input that arrived since the last pass
        // is ready for this frame.
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                RequestQuit();
            } else if (event.type == SDL_WINDOWEVENT) {
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    engine.NotifyFocus(true);
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    engine.NotifyFocus(false);
                } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    SDL_GL_GetDrawableSize(m_window, &drawableW, &drawableH);
                    Screen::SetSize(drawableW, drawableH);
                }
            } else if (event.type == SDL_KEYDOWN && !event.key.repeat &&
                       (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                        event.key.keysym.scancode == SDL_SCANCODE_AC_BACK)) {
                // Escape and the phone's back button act alike. Key repeats are filtered out
                // above, so holding the key queues a single back.
                Input::QueueBack();
            } else {
                DeliverPointer(m_window, event);
            }
        }
        if (m_quitRequested) {
            // The user closed the window: the frame on screen is the last one.
            if (m_lastFrame && frames > 0) {
                // After a swap the back buffer's contents are undefined, so the frame is drawn
                // again, without stepping the engine, before the callback runs. If no frame was
                // ever shown, there is nothing to repeat.
                int width = 0, height = 0;
                SDL_GL_GetDrawableSize(m_window, &width, &height);
                if (m_draw)
                    m_draw(width, height);
                m_lastFrame(width, height);
            }
            break;
        }
        const auto now = Clock::now();
        // The first frame has no predecessor to measure from, so it takes the fixed step; later
        // ones use elapsed real time.
        double dt = frames == 0 ? options.fixedStep : std::chrono::duration<double>(now - last).count();
        dt = std::clamp(dt, 0.0, MAX_FRAME_SECONDS);
        // Takes the real time, not the clamped step, so the rest of a stall is dropped: after 2 s
        // the game advances 1/3 s and does not catch up.
        last = now;

        const auto workBegin = Clock::now();
        engine.Frame(dt);
        // This exit comes before drawing and skips NotifyQuit().
        if (engine.StopRequested()) {
            DestroyWindow();
            return *engine.StopRequested();
        }
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(m_window, &width, &height);
        if (m_draw) {
            m_draw(width, height);
        } else {
            viewport(0, 0, width, height);
            clearColor(0.55f, 0.78f, 0.95f, 1.0f); // sky
            clear(GL_COLOR_BUFFER_BIT_VALUE | GL_DEPTH_BUFFER_BIT_VALUE);
        }
        // Asks in advance what the loop will ask next: with frames at 9 it tests 10. The callback
        // has to run before the swap, while the finished picture is still in the back buffer.
        if (m_lastFrame && ShouldStop(frames + 1, seconds + dt, options))
            m_lastFrame(width, height);
        // The swap is counted: a software rasteriser draws the frame there. On a display that waits
        // for its refresh the figure includes that wait.
        SDL_GL_SwapWindow(m_window);
        if (options.recordFrameTimes && finish)
            finish(); // an offscreen surface's swap may leave the drawing queued
        if (options.recordFrameTimes)
            m_stats.Add(std::chrono::duration<double, std::milli>(Clock::now() - workBegin).count());
        ++frames;
        // Adds up clamped steps, so this is game time and can lag behind the wall clock.
        seconds += dt;
    }
    // Sent while the window, GL context and audio still exist, so quit handlers can use them.
    engine.NotifyQuit();
    DestroyWindow();
    return 0;
}

} // namespace engine
