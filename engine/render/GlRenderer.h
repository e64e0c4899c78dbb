#pragma once
// The OpenGL renderer (3.3 core on desktops, ES 3.0 on phones; the shader dialect follows the
// context). Meshes and texture pages are uploaded while loading (or at their first use, for what
// loading did not see) and freed when their owners die.

#include "engine/render/GlApi.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"

#include <unordered_map>

namespace engine {

class GlRenderer final : public Renderer {
public:
    GlRenderer() = default;
    ~GlRenderer() override;

    bool Init() override;
    void BeginFrame(int widthPixels, int heightPixels, const glm::vec4& clearColor) override;
    void DrawScene(const RenderQueue& queue, const RenderView& view, const RenderSettings& settings) override;
    void DrawUi(const UiDrawList& list) override;
    void Upload(const Mesh& mesh) override;
    void Upload(const TexturePage& page) override;
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
    int MaxTextureSize() const override { return m_maxTextureSize; }

    // Waits for the GPU to finish the frame (benchmarks time the real work with it).
    void Finish();
    const GlApi& Api() const { return m_gl; }
    ShaderDialect Dialect() const { return m_dialect; }

private:
    struct GpuMesh {
        GLuint vao = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
        GLenum indexType = 0; // 16-bit indices where the vertices fit, half the bytes to read
    };
    struct GpuTexture {
        GLuint texture = 0;
    };
    GpuMesh& MeshFor(const Mesh& mesh);
    GLuint TextureFor(const TexturePage& page);
    void ReleaseRetired();

    GlApi m_gl;
    bool m_ready = false;
    ShaderDialect m_dialect = ShaderDialect::Desktop330;
    int m_width = 0;
    int m_height = 0;
    int m_maxTextureSize = 0;

    GLuint m_meshProgram = 0;
    GLint m_uView = -1, m_uProjection = -1, m_uLightDirection = -1, m_uLightColor = -1, m_uAmbient = -1,
          m_uFogColor = -1, m_uFogRange = -1;
    GLuint m_instanceBuffer = 0;
    size_t m_instanceCapacity = 0;

    GLuint m_uiProgram = 0;
    GLint m_uScreenSize = -1;
    GLuint m_uiVao = 0, m_uiVertexBuffer = 0, m_uiIndexBuffer = 0;
    GLuint m_whiteRgba = 0, m_whiteRed = 0;
    uint64_t m_uiGeneration = 0; // of the list in the UI buffers (0: a list without one)

    std::unordered_map<uint64_t, GpuMesh> m_meshes;
    std::unordered_map<uint64_t, GpuTexture> m_textures;
};

} // namespace engine
