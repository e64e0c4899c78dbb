#pragma once
// The renderer behind the frame: the null renderer for headless runs (it draws nothing and only
// counts) and the OpenGL renderer for windows. The frame order is BeginFrame, DrawScene for the 3D
// pass, DrawUi for the UI pass; ReadPixels returns the frame drawn so far.

#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderView.h"
#include "engine/render/UiDrawList.h"

#include <cstdint>
#include <vector>

namespace engine {

struct RendererStats {
    uint64_t frames = 0;
    uint64_t uiUploads = 0;      // UI vertex and index uploads since the start
    uint64_t meshUploads = 0;    // meshes put on the GPU since the start
    uint64_t textureUploads = 0; // texture pages created on the GPU since the start
    size_t drawCalls = 0;        // in the last frame
    size_t instances = 0;
    size_t triangles = 0;
    size_t uiQuads = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Once, with the context current. False when the renderer cannot work (logged).
    virtual bool Init() = 0;
    virtual void BeginFrame(int widthPixels, int heightPixels, const glm::vec4& clearColor) = 0;
    virtual void DrawScene(const RenderQueue& queue, const RenderView& view,
                           const RenderSettings& settings) = 0;
    virtual void DrawUi(const UiDrawList& list) = 0;
    // Puts a mesh or a texture page on the GPU now instead of at its first draw (loading does it);
    // a no-op for what is there already and for a renderer that keeps nothing.
    virtual void Upload(const Mesh&) {}
    virtual void Upload(const TexturePage&) {}
    // The current frame as RGBA rows, top row first. False when nothing can be read.
    virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;
    virtual bool IsNull() const { return false; }
    // The widest texture side the GPU takes; 0 when there is no GPU to ask.
    virtual int MaxTextureSize() const { return 0; }
    const RendererStats& Stats() const { return m_stats; }

protected:
    RendererStats m_stats;
};

class NullRenderer final : public Renderer {
public:
    bool Init() override { return true; }
    void BeginFrame(int widthPixels, int heightPixels, const glm::vec4& clearColor) override;
    void DrawScene(const RenderQueue& queue, const RenderView& view, const RenderSettings& settings) override;
    void DrawUi(const UiDrawList& list) override;
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
    bool IsNull() const override { return true; }
};

} // namespace engine
