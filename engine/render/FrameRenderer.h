#pragma once
// One frame on the screen: clear to the sky, the 3D pass through the current view (when a camera
// provides one), then the UI pass over it. Also takes screenshots of the frame just drawn, and
// puts what a scene just loaded on the GPU before its first frame needs it.

#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace engine {

class FrameRenderer {
public:
    using ViewProvider = std::function<std::optional<RenderView>(int widthPixels, int heightPixels)>;

    explicit FrameRenderer(Renderer& renderer) : m_renderer(renderer) {}
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    void SetViewProvider(ViewProvider provider) { m_viewProvider = std::move(provider); }
    // The provider most frames use: the scene's main camera over the whole drawing area (none
    // while there is no camera).
    static std::optional<RenderView> MainCameraView(int widthPixels, int heightPixels);
    RenderSettings& Settings() { return m_settings; }
    Renderer& GetRenderer() { return m_renderer; }

    // Initialises the renderer on first use; false when it cannot draw.
    bool Draw(int widthPixels, int heightPixels);
    // Writes the frame drawn last to a PNG file.
    bool Capture(const std::filesystem::path& file);

    // Uploads every mesh the live renderers and instance sets show, the sprite pages and the glyph
    // page, that the GPU does not hold yet. Needs the renderer's context current.
    void UploadLoaded();
    // The frame renderer loading uploads to (null: none, as in a headless run), and the call
    // the game makes where it has just built a scene, a view or a window.
    static void SetLoadTarget(FrameRenderer* frame);
    static void AfterLoad();

    const RenderQueue& Queue() const { return m_queue; }
    const UiDrawList& UiList() const { return m_ui; }

private:
    bool Ready();

    Renderer& m_renderer;
    ViewProvider m_viewProvider;
    RenderSettings m_settings;
    RenderQueue m_queue;
    UiDrawList m_ui;      // what the UI pass draws, kept while frames build the same
    UiDrawList m_uiBuilt; // this frame's build, taken in only when it differs
    bool m_initTried = false;
    bool m_ready = false;
};

} // namespace engine
