#pragma once
// The UI pass of one frame: quads in screen pixels (origin bottom-left), in draw order, split into
// commands wherever the sprite page or the clip rectangle changes. Glyphs come from one glyph page
// bound beside the sprite page, so text and images interleave without breaking a batch.
// Most frames draw the UI exactly as the frame before: a list carries a generation that changes
// only when its content does, and the GPU renderer uploads it again only then.

#include "engine/render/TexturePage.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace engine {

enum class UiFill : uint8_t { Sprite = 0, Glyph = 1, Solid = 2 };

struct UiVertex {
    glm::vec2 position; // pixels
    glm::vec2 uv;
    uint32_t color; // RGBA8, red in the lowest byte
    float kind;     // UiFill
};
static_assert(sizeof(UiVertex) == 24, "UI vertices are compared as bytes: no padding");

struct UiDrawCommand {
    const TexturePage* sprites = nullptr; // null for glyph or solid quads
    std::optional<glm::ivec4> clip;       // x, y, width, height in pixels
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class UiDrawList {
public:
    void Clear();
    void SetGlyphPage(const TexturePage* page) {
        m_glyphs = page;
        m_generation = 0;
    }
    const TexturePage* GlyphPage() const { return m_glyphs; }
    void SetClip(std::optional<glm::ivec4> clip) { m_clip = clip; }
    const std::optional<glm::ivec4>& Clip() const { return m_clip; }

    // A convex polygon as a fan (4 corners for a quad), all in the same fill and page.
    void AddPolygon(const glm::vec2* positions, const glm::vec2* uvs, size_t count, const glm::vec4& color,
                    UiFill fill, const TexturePage* sprites);
    void AddQuad(const std::array<glm::vec2, 4>& positions, const std::array<glm::vec2, 4>& uvs,
                 const glm::vec4& color, UiFill fill, const TexturePage* sprites) {
        AddPolygon(positions.data(), uvs.data(), 4, color, fill, sprites);
    }

    const std::vector<UiVertex>& Vertices() const { return m_vertices; }
    const std::vector<uint32_t>& Indices() const { return m_indices; }
    const std::vector<UiDrawCommand>& Commands() const { return m_commands; }
    size_t QuadCount() const { return m_indices.size() / 6; }

    // 0 while the list is being built or was never taken in; otherwise a number no other content
    // of any list had.
    uint64_t Generation() const { return m_generation; }
    // Takes a freshly built list in place of this one when what it draws differs (swapping their
    // buffers) and gives it a new generation; otherwise keeps this one and its generation. True
    // when the content changed.
    bool TakeIfChanged(UiDrawList& built);
    bool SameContent(const UiDrawList& other) const;

    static uint32_t PackColor(const glm::vec4& color);

private:
    std::vector<UiVertex> m_vertices;
    std::vector<uint32_t> m_indices;
    std::vector<UiDrawCommand> m_commands;
    const TexturePage* m_glyphs = nullptr;
    std::optional<glm::ivec4> m_clip;
    uint64_t m_generation = 0;
};

} // namespace engine
