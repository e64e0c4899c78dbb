/*
 * Drives a Renderer through one frame: Draw starts it on first use, clears, builds and draws the
 * scene queue when the view provider yields a view, then builds the UI and draws it on top.
 * UploadLoaded does the GPU uploads ahead of that, reached through AfterLoad and one global target
 * that SetLoadTarget sets and the destructor clears. Capture reads the pixels back and hands them
 * to the PNG writer.
 */
#include "engine/render/FrameRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

std::optional<RenderView> FrameRenderer::MainCameraView(int widthPixels, int heightPixels) {
    const Camera* camera = Camera::Main();
    if (!camera)
        return std::nullopt;
    return RenderView{camera->ViewMatrix(), camera->ProjectionMatrix(), {0, 0, widthPixels, heightPixels}};
}
namespace {
FrameRenderer* g_loadTarget = nullptr;
} // namespace

FrameRenderer::~FrameRenderer() {
    // Another frame renderer may have become the target since, so only its own registration is
    // cleared; left in place, it would have AfterLoad call through a dangling pointer.
    if (g_loadTarget == this)
        g_loadTarget = nullptr;
}

bool FrameRenderer::Ready() {
    if (!m_initTried) {
        // Set before Init runs, so a failed start is not tried again every frame; later calls
        // return the stored false.
        m_initTried = true;
        m_ready = m_renderer.Init();
        if (m_ready && m_renderer.MaxTextureSize() > 0)
            Font::Shared().SetPageLimit(m_renderer.MaxTextureSize());
    }
    return m_ready;
}

void FrameRenderer::SetLoadTarget(FrameRenderer* frame) {
    g_loadTarget = frame;
}

void FrameRenderer::AfterLoad() {
    if (g_loadTarget)
        g_loadTarget->UploadLoaded();
}

void FrameRenderer::UploadLoaded() {
    // IsNull is tested first, so a renderer that reports null is never started from here.
    if (m_renderer.IsNull() || !Ready())
        return;
    // The log shows differences from these two readings, so it counts this call's uploads alone:
    // 40 before and 46 after gives 6.
    const uint64_t meshesBefore = m_renderer.Stats().meshUploads;
    const uint64_t pagesBefore = m_renderer.Stats().textureUploads;
    for (const MeshRenderer* renderer : MeshRenderer::Live()) {
        if (renderer->GetMesh())
            m_renderer.Upload(*renderer->GetMesh());
        if (renderer->FarMesh())
            m_renderer.Upload(*renderer->FarMesh());
    }
    for (const MeshInstances* set : MeshInstances::Live())
        if (set->GetMesh())
            m_renderer.Upload(*set->GetMesh());
    // The icons the windows asked for wait for their first draw; here that draw is coming.
    SpriteAtlas::RealiseDeferred();
    for (size_t i = 0; i < SpriteAtlas::PageCount(); ++i)
        m_renderer.Upload(SpriteAtlas::PageAt(i));
    Font::Shared().BeginFrame(); // a page the loaded texts outgrew is grown before it goes up
    m_renderer.Upload(Font::Shared().Page());
    Log::Debug("FrameRenderer: loading put " + std::to_string(m_renderer.Stats().meshUploads - meshesBefore) +
               " meshes and " + std::to_string(m_renderer.Stats().textureUploads - pagesBefore) +
               " texture pages on the GPU");
}

bool FrameRenderer::Draw(int widthPixels, int heightPixels) {
    if (!Ready())
        return false;
    m_renderer.BeginFrame(widthPixels, heightPixels, m_settings.clearColor);
    if (m_viewProvider) {
        // An empty view skips the 3D pass only; the clear and the UI still happen.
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
