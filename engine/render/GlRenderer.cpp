/*
 * Draws batches of instanced meshes and a 2D UI list through the OpenGL functions held in m_gl,
 * caching one GPU copy per mesh and texture page under its id. Init has to succeed first; until
 * then the drawing and upload calls return without touching GL. A frame starts with BeginFrame,
 * which frees retired copies, stores the frame size and clears. DrawScene and DrawUi then use that
 * size and get their GPU copies from MeshFor and TextureFor, which create what is missing. Both
 * unbind their vertex array and switch blending off before they return.
 */
#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

// With a buffer bound, GL reads its pointer arguments as byte offsets into that buffer, so the
// number is only dressed up as a pointer and never dereferenced.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Leaves the new texture bound on the active texture unit, which TextureFor's callers rely on.
// Only level 0 is filled, so the filter has to be set: GL's default minifying filter expects
// mipmaps, and without them the texture would be incomplete.
GLuint MakeTexture(const GlApi& gl, GLint internalFormat, GLenum format, int width, int height,
                   const void* pixels, bool smooth) {
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    gl.BindTexture(gl::TEXTURE_2D, texture);
    // Rows are tightly packed. With GL's default alignment of 4, a one-byte-per-pixel image 5
    // pixels wide would be read at 8 bytes a row, skewing the picture and running past the end of
    // the pixels.
    gl.PixelStorei(gl::UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(gl::TEXTURE_2D, 0, internalFormat, width, height, 0, format, gl::UNSIGNED_BYTE, pixels);
    const GLint filter = static_cast<GLint>(smooth ? gl::LINEAR : gl::NEAREST);
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, filter);
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, static_cast<GLint>(gl::CLAMP_TO_EDGE));
    gl.TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, static_cast<GLint>(gl::CLAMP_TO_EDGE));
    return texture;
}

} // namespace

// Until Init has succeeded there may be no loaded functions to call, hence the m_ready test. The
// cached copies go first, then the objects Init made.
GlRenderer::~GlRenderer() {
    // At exit the window (and its context) may be gone already; the driver frees everything then.
    if (!m_ready || !SDL_GL_GetCurrentContext())
        return;
    for (auto& [id, mesh] : m_meshes) {
        m_gl.DeleteVertexArrays(1, &mesh.vao);
        m_gl.DeleteBuffers(1, &mesh.vertexBuffer);
        m_gl.DeleteBuffers(1, &mesh.indexBuffer);
    }
    for (auto& [id, texture] : m_textures)
        m_gl.DeleteTextures(1, &texture.texture);
    m_gl.DeleteTextures(1, &m_whiteRgba);
    m_gl.DeleteTextures(1, &m_whiteRed);
    m_gl.DeleteBuffers(1, &m_instanceBuffer);
    m_gl.DeleteBuffers(1, &m_uiVertexBuffer);
    m_gl.DeleteBuffers(1, &m_uiIndexBuffer);
    m_gl.DeleteVertexArrays(1, &m_uiVao);
    m_gl.DeleteProgram(m_meshProgram);
    m_gl.DeleteProgram(m_uiProgram);
}

bool GlRenderer::Init() {
    if (m_ready)
        return true;
    std::string missing;
    // Everything below calls through m_gl, so loading comes first; on failure `missing` names the
    // function for the log.
    if (!m_gl.Load(missing)) {
        Log::Error("GlRenderer: OpenGL function " + missing + " is missing");
        return false;
    }
    const auto* version = reinterpret_cast<const char*>(m_gl.GetString(gl::VERSION));
    const auto* name = reinterpret_cast<const char*>(m_gl.GetString(gl::RENDERER));
    const auto* vendor = reinterpret_cast<const char*>(m_gl.GetString(gl::VENDOR));
    // GetString can return null, and building a std::string from null is undefined, so each of the
    // three strings gets a fallback.
    const std::string versionText = version ? version : "";
    // A prefix test: "OpenGL ES 3.0" matches at position 0 and picks Es300, while "3.3.0" does not
    // match and picks Desktop330. It has to run before the shaders are compiled, because
    // ShaderSource takes the dialect.
    m_dialect = versionText.rfind("OpenGL ES", 0) == 0 ? ShaderDialect::Es300 : ShaderDialect::Desktop330;
    Log::Info(std::string("GL vendor: ") + (vendor ? vendor : "?") + ", renderer: " + (name ? name : "?") +
              ", version: " + versionText + " (" + std::to_string(GlApi::FunctionCount()) +
              " functions loaded)");

    std::string log;
    m_meshProgram = CompileProgram(m_gl, ShaderSource(ShaderKind::Mesh, m_dialect), log);
    if (!m_meshProgram) {
        Log::Error("GlRenderer: mesh shader failed: " + log);
        return false;
    }
    m_uiProgram = CompileProgram(m_gl, ShaderSource(ShaderKind::Ui, m_dialect), log);
    if (!m_uiProgram) {
        Log::Error("GlRenderer: UI shader failed: " + log);
        return false;
    }
    m_uView = m_gl.GetUniformLocation(m_meshProgram, "uView");
    m_uProjection = m_gl.GetUniformLocation(m_meshProgram, "uProjection");
    m_uLightDirection = m_gl.GetUniformLocation(m_meshProgram, "uLightDirection");
    m_uLightColor = m_gl.GetUniformLocation(m_meshProgram, "uLightColor");
    m_uAmbient = m_gl.GetUniformLocation(m_meshProgram, "uAmbient");
    m_uFogColor = m_gl.GetUniformLocation(m_meshProgram, "uFogColor");
    m_uFogRange = m_gl.GetUniformLocation(m_meshProgram, "uFogRange");
    m_uScreenSize = m_gl.GetUniformLocation(m_uiProgram, "uScreenSize");
    // Uniform1i writes to the program in use, so the UI program is bound while its samplers are
    // set. Units 0 and 1 must match the units DrawUi binds sprites and glyphs to; the values stay
    // with the program, so once is enough.
    m_gl.UseProgram(m_uiProgram);
    m_gl.Uniform1i(m_gl.GetUniformLocation(m_uiProgram, "uSprites"), 0);
    m_gl.Uniform1i(m_gl.GetUniformLocation(m_uiProgram, "uGlyphs"), 1);
    m_gl.UseProgram(0);

    m_gl.GenBuffers(1, &m_instanceBuffer);
    m_gl.GenVertexArrays(1, &m_uiVao);
    m_gl.GenBuffers(1, &m_uiVertexBuffer);
    m_gl.GenBuffers(1, &m_uiIndexBuffer);
    // The vertex array records the index buffer binding and, for each attribute, the buffer bound
    // when its pointer is set. Both buffers are therefore bound after it and before the pointers,
    // and DrawUi only needs to bind m_uiVao.
    m_gl.BindVertexArray(m_uiVao);
    m_gl.BindBuffer(gl::ARRAY_BUFFER, m_uiVertexBuffer);
    m_gl.BindBuffer(gl::ELEMENT_ARRAY_BUFFER, m_uiIndexBuffer);
    const GLsizei stride = sizeof(UiVertex);
    m_gl.EnableVertexAttribArray(attrib::UI_POSITION);
    m_gl.VertexAttribPointer(attrib::UI_POSITION, 2, gl::FLOAT, gl::FALSE_VALUE, stride,
                             Offset(offsetof(UiVertex, position)));
    m_gl.EnableVertexAttribArray(attrib::UI_UV);
    m_gl.VertexAttribPointer(attrib::UI_UV, 2, gl::FLOAT, gl::FALSE_VALUE, stride,
                             Offset(offsetof(UiVertex, uv)));
    m_gl.EnableVertexAttribArray(attrib::UI_COLOR);
    // Four bytes normalised to 0..1 for the shader: 255 arrives as 1.0 and 51 as 0.2.
    m_gl.VertexAttribPointer(attrib::UI_COLOR, 4, gl::UNSIGNED_BYTE, gl::TRUE_VALUE, stride,
                             Offset(offsetof(UiVertex, color)));
    m_gl.EnableVertexAttribArray(attrib::UI_KIND);
    m_gl.VertexAttribPointer(attrib::UI_KIND, 1, gl::FLOAT, gl::FALSE_VALUE, stride,
                             Offset(offsetof(UiVertex, kind)));
    m_gl.BindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    // One white pixel in each format, bound by DrawUi when a list has no glyph page or a command
    // has no sprites, so the one UI shader always has something to sample. The red texture reads
    // just the first byte of the array.
    m_whiteRgba = MakeTexture(m_gl, static_cast<GLint>(gl::RGBA8), gl::RGBA, 1, 1, white, false);
    m_whiteRed = MakeTexture(m_gl, static_cast<GLint>(gl::R8), gl::RED, 1, 1, white, false);
    GLint maxTextureSize = 0;
    m_gl.GetIntegerv(gl::MAX_TEXTURE_SIZE, &maxTextureSize);
    m_maxTextureSize = maxTextureSize;
    // Set last, so the other methods stay idle unless every step above went through.
    m_ready = true;
    return true;
}

// Mesh and page destructors only queue their ids, so the GL deletions happen here, where the
// context is in use. Taking the ids empties the queue. An id without an entry belongs to something
// that was never uploaded and is skipped.
void GlRenderer::ReleaseRetired() {
    for (uint64_t id : Mesh::TakeRetiredIds()) {
        auto it = m_meshes.find(id);
        if (it == m_meshes.end())
            continue;
        m_gl.DeleteVertexArrays(1, &it->second.vao);
        m_gl.DeleteBuffers(1, &it->second.vertexBuffer);
        m_gl.DeleteBuffers(1, &it->second.indexBuffer);
        m_meshes.erase(it);
    }
    for (uint64_t id : TexturePage::TakeRetiredIds()) {
        auto it = m_textures.find(id);
        if (it == m_textures.end())
            continue;
        m_gl.DeleteTextures(1, &it->second.texture);
        m_textures.erase(it);
    }
}

void GlRenderer::BeginFrame(int widthPixels, int heightPixels, const glm::vec4& clearColor) {
    ++m_stats.frames;
    // These four counters cover one frame; the upload counters are left alone and keep adding up.
    m_stats.drawCalls = m_stats.instances = m_stats.triangles = m_stats.uiQuads = 0;
    m_width = widthPixels;
    m_height = heightPixels;
    if (!m_ready)
        return;
    ReleaseRetired();
    m_gl.Viewport(0, 0, widthPixels, heightPixels);
    // Clear obeys the scissor rectangle and the write masks, so a leftover scissor or a disabled
    // depth mask would leave parts of the old frame standing.
    m_gl.Disable(gl::SCISSOR_TEST);
    m_gl.DepthMask(gl::TRUE_VALUE);
    m_gl.ColorMask(gl::TRUE_VALUE, gl::TRUE_VALUE, gl::TRUE_VALUE, gl::TRUE_VALUE);
    m_gl.ClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    m_gl.Clear(gl::COLOR_BUFFER_BIT | gl::DEPTH_BUFFER_BIT);
}

// The returned reference stays valid while other meshes are added, since unordered_map does not
// move its elements; only the erase in ReleaseRetired ends it. The first call for a mesh uploads
// it and replaces the current vertex array and ARRAY_BUFFER bindings.
GlRenderer::GpuMesh& GlRenderer::MeshFor(const Mesh& mesh) {
    auto it = m_meshes.find(mesh.Id());
    if (it != m_meshes.end())
        return it->second;
    GpuMesh gpu;
    m_gl.GenVertexArrays(1, &gpu.vao);
    m_gl.GenBuffers(1, &gpu.vertexBuffer);
    m_gl.GenBuffers(1, &gpu.indexBuffer);
    m_gl.BindVertexArray(gpu.vao);
    m_gl.BindBuffer(gl::ARRAY_BUFFER, gpu.vertexBuffer);
    m_gl.BufferData(gl::ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)),
                    mesh.Vertices().data(), gl::STATIC_DRAW);
    m_gl.BindBuffer(gl::ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    // With 65536 vertices the highest index is 65535, which still fits 16 bits. The Mesh
    // constructor drops triangles whose indices lie outside the vertices, so the narrowing copy
    // loses nothing.
    if (mesh.Vertices().size() <= 0x10000) {
        const std::vector<uint16_t> shorts(mesh.Indices().begin(), mesh.Indices().end());
        m_gl.BufferData(gl::ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * sizeof(uint16_t)),
                        shorts.data(), gl::STATIC_DRAW);
        gpu.indexType = gl::UNSIGNED_SHORT;
    } else {
        m_gl.BufferData(gl::ELEMENT_ARRAY_BUFFER,
                        static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                        mesh.Indices().data(), gl::STATIC_DRAW);
        gpu.indexType = gl::UNSIGNED_INT;
    }
    const GLsizei stride = sizeof(MeshVertex);
    m_gl.EnableVertexAttribArray(attrib::POSITION);
    m_gl.VertexAttribPointer(attrib::POSITION, 3, gl::FLOAT, gl::FALSE_VALUE, stride,
                             Offset(offsetof(MeshVertex, position)));
    m_gl.EnableVertexAttribArray(attrib::NORMAL);
    m_gl.VertexAttribPointer(attrib::NORMAL, 3, gl::FLOAT, gl::FALSE_VALUE, stride,
                             Offset(offsetof(MeshVertex, normal)));
    m_gl.EnableVertexAttribArray(attrib::COLOR);
    m_gl.VertexAttribPointer(attrib::COLOR, 4, gl::FLOAT, gl::FALSE_VALUE, stride,
                             Offset(offsetof(MeshVertex, color)));
    // A divisor of 1 advances these attributes once per instance instead of once per vertex. Their
    // pointers are not set here, because they depend on where a batch starts in the instance
    // buffer; DrawScene sets them before each draw.
    for (GLuint i = 0; i < 5; ++i) {
        m_gl.EnableVertexAttribArray(attrib::MODEL0 + i);
        m_gl.VertexAttribDivisor(attrib::MODEL0 + i, 1);
    }
    m_gl.BindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.Indices().size());
    ++m_stats.meshUploads;
    return m_meshes.emplace(mesh.Id(), gpu).first->second;
}

// Asking for the triangle count builds a deferred mesh's geometry, so that cost falls here rather
// than in the first frame that draws it. Empty meshes get no GPU copy from this call.
void GlRenderer::Upload(const Mesh& mesh) {
    if (m_ready && mesh.TriangleCount() > 0)
        MeshFor(mesh);
}

void GlRenderer::Upload(const TexturePage& page) {
    if (m_ready)
        TextureFor(page);
}

// Either path leaves the page's texture bound on the active unit, so DrawUi can ignore the result.
// The page is marked clean after each upload, and a clean page costs only the bind.
GLuint GlRenderer::TextureFor(const TexturePage& page) {
    const bool rgba = page.GetFormat() == TexturePage::Format::Rgba8;
    auto it = m_textures.find(page.Id());
    if (it == m_textures.end()) {
        const GLuint texture =
            MakeTexture(m_gl, static_cast<GLint>(rgba ? gl::RGBA8 : gl::R8), rgba ? gl::RGBA : gl::RED,
                        page.Width(), page.Height(), page.Pixels().data(), true);
        page.ClearDirty();
        m_textures.emplace(page.Id(), GpuTexture{texture});
        ++m_stats.textureUploads;
        return texture;
    }
    m_gl.BindTexture(gl::TEXTURE_2D, it->second.texture);
    if (page.IsDirty()) {
        const int first = page.DirtyBegin();
        // Only the changed rows are sent, at full width, with DirtyEnd exclusive. For a page 256
        // wide at one byte per pixel with rows 10 to 13 changed, rowBytes is 256, the source
        // starts at byte 2560 and 4 rows are copied.
        const size_t rowBytes = static_cast<size_t>(page.Width() * page.BytesPerPixel());
        m_gl.PixelStorei(gl::UNPACK_ALIGNMENT, 1);
        m_gl.TexSubImage2D(gl::TEXTURE_2D, 0, 0, first, page.Width(), page.DirtyEnd() - first,
                           rgba ? gl::RGBA : gl::RED, gl::UNSIGNED_BYTE,
                           page.Pixels().data() + rowBytes * static_cast<size_t>(first));
        page.ClearDirty();
    }
    return it->second.texture;
}

void GlRenderer::DrawScene(const RenderQueue& queue, const RenderView& view, const RenderSettings& settings) {
    if (!m_ready || queue.Batches().empty())
        return;
    glm::ivec4 viewport = view.viewport;
    // A view without a positive size covers the whole frame.
    if (viewport.z <= 0 || viewport.w <= 0)
        viewport = {0, 0, m_width, m_height};
    m_gl.Viewport(viewport.x, viewport.y, viewport.z, viewport.w);

    const auto& instances = queue.Instances();
    const size_t bytes = instances.size() * sizeof(InstanceData);
    m_gl.BindBuffer(gl::ARRAY_BUFFER, m_instanceBuffer);
    // The buffer grows to twice the need, so a slowly rising instance count does not reallocate
    // every frame: needing 6400 bytes allocates 12800, and later frames up to that size only
    // overwrite the start.
    if (bytes > m_instanceCapacity) {
        m_instanceCapacity = bytes * 2;
        m_gl.BufferData(gl::ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceCapacity), nullptr,
                        gl::STREAM_DRAW);
    }
    m_gl.BufferSubData(gl::ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());

    m_gl.UseProgram(m_meshProgram);
    m_gl.UniformMatrix4fv(m_uView, 1, gl::FALSE_VALUE, glm::value_ptr(view.view));
    m_gl.UniformMatrix4fv(m_uProjection, 1, gl::FALSE_VALUE, glm::value_ptr(view.projection));
    // The direction must not be zero, since normalising divides by its length.
    const glm::vec3 light = glm::normalize(settings.lightDirection);
    m_gl.Uniform3f(m_uLightDirection, light.x, light.y, light.z);
    m_gl.Uniform3f(m_uLightColor, settings.lightColor.r, settings.lightColor.g, settings.lightColor.b);
    m_gl.Uniform3f(m_uAmbient, settings.ambientColor.r, settings.ambientColor.g, settings.ambientColor.b);
    m_gl.Uniform3f(m_uFogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
    m_gl.Uniform2f(m_uFogRange, settings.fogStart, settings.fogEnd);

    m_gl.Enable(gl::DEPTH_TEST);
    m_gl.DepthFunc(gl::LEQUAL);
    m_gl.Enable(gl::CULL_FACE);
    m_gl.CullFace(gl::BACK);
    // Meshes are wound counter-clockwise seen from outside, with the right-handed cross product.
    // The scene's cameras are left-handed, which mirrors that order on the screen, so the front
    // face follows the handedness of the whole view (its determinant is negative when it keeps it).
    m_gl.FrontFace(glm::determinant(view.ViewProjection()) < 0.0f ? gl::CCW : gl::CW);
    bool blending = false;
    m_gl.Disable(gl::BLEND);
    m_gl.DepthMask(gl::TRUE_VALUE);
    for (const DrawBatch& batch : queue.Batches()) {
        // Blending is switched on once and stays on for the rest of the loop, so the queue has to
        // list opaque batches before transparent ones. Transparent batches still test depth but do
        // not write it, so they cannot hide one another.
        if (batch.transparent && !blending) {
            blending = true;
            m_gl.Enable(gl::BLEND);
            // Alpha has its own factors so that the target's opacity survives: source alpha 0.5
            // over 1.0 gives 0.5 + 0.5 = 1.0, where SRC_ALPHA would give 0.25 + 0.5 = 0.75.
            m_gl.BlendFuncSeparate(gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA, gl::ONE, gl::ONE_MINUS_SRC_ALPHA);
            m_gl.DepthMask(gl::FALSE_VALUE);
        }
        GpuMesh& gpu = MeshFor(*batch.mesh);
        m_gl.BindVertexArray(gpu.vao);
        // Has to follow MeshFor, which may have left a mesh's vertex buffer bound; the pointers
        // below capture whatever is bound now.
        m_gl.BindBuffer(gl::ARRAY_BUFFER, m_instanceBuffer);
        // The draw call has no first-instance argument, so the batch's start is built into the
        // attribute offsets. The matrix takes four attributes, one per column, each a vec4 further
        // on.
        const size_t base = static_cast<size_t>(batch.firstInstance) * sizeof(InstanceData);
        for (GLuint column = 0; column < 4; ++column)
            m_gl.VertexAttribPointer(
                attrib::MODEL0 + column, 4, gl::FLOAT, gl::FALSE_VALUE, sizeof(InstanceData),
                Offset(base + offsetof(InstanceData, model) + column * sizeof(glm::vec4)));
        m_gl.VertexAttribPointer(attrib::TINT, 4, gl::FLOAT, gl::FALSE_VALUE, sizeof(InstanceData),
                                 Offset(base + offsetof(InstanceData, color)));
        m_gl.DrawElementsInstanced(gl::TRIANGLES, gpu.indexCount, gpu.indexType, nullptr,
                                   static_cast<GLsizei>(batch.instanceCount));
        ++m_stats.drawCalls;
        m_stats.instances += batch.instanceCount;
        m_stats.triangles += batch.mesh->TriangleCount() * batch.instanceCount;
    }
    m_gl.BindVertexArray(0);
    m_gl.DepthMask(gl::TRUE_VALUE);
    m_gl.Disable(gl::BLEND);
    m_gl.Disable(gl::CULL_FACE);
    m_gl.Disable(gl::DEPTH_TEST);
    m_gl.Viewport(0, 0, m_width, m_height);
}

void GlRenderer::DrawUi(const UiDrawList& list) {
    if (!m_ready || list.Commands().empty())
        return;
    m_gl.Viewport(0, 0, m_width, m_height);
    m_gl.Disable(gl::DEPTH_TEST);
    m_gl.Disable(gl::CULL_FACE);
    m_gl.Enable(gl::BLEND);
    m_gl.BlendFuncSeparate(gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA, gl::ONE, gl::ONE_MINUS_SRC_ALPHA);
    m_gl.UseProgram(m_uiProgram);
    m_gl.Uniform2f(m_uScreenSize, static_cast<float>(m_width), static_cast<float>(m_height));

    // TextureFor and BindTexture act on the active unit, so glyphs go to unit 1 first and unit 0
    // is made active again for the sprites bound in the loop.
    m_gl.ActiveTexture(gl::TEXTURE0 + 1);
    if (list.GlyphPage())
        TextureFor(*list.GlyphPage());
    else
        m_gl.BindTexture(gl::TEXTURE_2D, m_whiteRed);
    m_gl.ActiveTexture(gl::TEXTURE0);

    m_gl.BindVertexArray(m_uiVao);
    // The buffers still hold this very content when its generation is the one uploaded last.
    if (list.Generation() == 0 || list.Generation() != m_uiGeneration) {
        m_gl.BindBuffer(gl::ARRAY_BUFFER, m_uiVertexBuffer);
        m_gl.BufferData(gl::ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Vertices().size() * sizeof(UiVertex)),
                        list.Vertices().data(), gl::DYNAMIC_DRAW);
        m_gl.BindBuffer(gl::ELEMENT_ARRAY_BUFFER, m_uiIndexBuffer);
        m_gl.BufferData(gl::ELEMENT_ARRAY_BUFFER,
                        static_cast<GLsizeiptr>(list.Indices().size() * sizeof(uint32_t)),
                        list.Indices().data(), gl::DYNAMIC_DRAW);
        m_uiGeneration = list.Generation();
        ++m_stats.uiUploads;
    }
    for (const UiDrawCommand& command : list.Commands()) {
        if (command.indexCount == 0)
            continue;
        if (command.sprites)
            TextureFor(*command.sprites);
        else
            m_gl.BindTexture(gl::TEXTURE_2D, m_whiteRgba);
        if (command.clip) {
            m_gl.Enable(gl::SCISSOR_TEST);
            // GL rejects a negative width or height and would keep the previous rectangle; clamped
            // to 0, an inverted clip hides the whole command.
            m_gl.Scissor(command.clip->x, command.clip->y, std::max(command.clip->z, 0),
                         std::max(command.clip->w, 0));
        } else {
            m_gl.Disable(gl::SCISSOR_TEST);
        }
        m_gl.DrawElements(gl::TRIANGLES, static_cast<GLsizei>(command.indexCount), gl::UNSIGNED_INT,
                          Offset(command.firstIndex * sizeof(uint32_t)));
        ++m_stats.drawCalls;
    }
    m_stats.uiQuads += list.QuadCount();
    m_gl.Disable(gl::SCISSOR_TEST);
    m_gl.BindVertexArray(0);
    m_gl.Disable(gl::BLEND);
}

// Returns false and leaves the outputs untouched when there is no frame size yet.
bool GlRenderer::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    if (!m_ready || m_width <= 0 || m_height <= 0)
        return false;
    width = m_width;
    height = m_height;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(height));
    m_gl.PixelStorei(gl::PACK_ALIGNMENT, 1);
    m_gl.ReadPixels(0, 0, width, height, gl::RGBA, gl::UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    // GL delivers the bottom row first, and the caller gets the top row first: with a height of 3,
    // output row 0 comes from row 2 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + rowBytes * static_cast<size_t>(y),
                    bottomUp.data() + rowBytes * static_cast<size_t>(height - 1 - y), rowBytes);
    return m_gl.GetError() == gl::NO_ERROR;
}

void GlRenderer::Finish() {
    if (m_ready)
        m_gl.Finish();
}

} // namespace engine
