#include "engine/render/FrameRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

bool FrameRenderer::Draw(int widthPixels, int heightPixels) {
    if (!m_initTried) {
        m_initTried = true;
        m_ready = m_renderer.Init();
    }
    if (!m_ready)
        return false;
    m_renderer.BeginFrame(widthPixels, heightPixels, m_settings.clearColor);
    if (m_viewProvider) {
        if (auto view = m_viewProvider(widthPixels, heightPixels)) {
            m_queue.Build(*view);
            m_renderer.DrawScene(m_queue, *view, m_settings);
        }
    }
    Font::Shared().BeginFrame();
    UiRenderer::Build(m_uiBuilt);
    m_ui.TakeIfChanged(m_uiBuilt);
    m_renderer.DrawUi(m_ui);
    return true;
}

bool FrameRenderer::Capture(const std::filesystem::path& file) {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    if (!m_renderer.ReadPixels(width, height, pixels)) {
        Log::Error("Screenshot: the frame could not be read back for " + file.string());
        return false;
    }
    return Screenshot::WritePng(file, width, height, pixels);
}

} // namespace engine
