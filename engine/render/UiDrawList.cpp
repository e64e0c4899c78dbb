/*
 * Appends polygons to shared vertex and index buffers, grouped into commands, and lets a kept list
 * adopt a newly built one only when the two differ. AddPolygon records the clip current at that
 * moment, so SetClip must come before the polygons it applies to. Each polygon added resets the
 * generation to 0, and TakeIfChanged alone assigns a non-zero one.
 */
#include "engine/render/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

uint64_t g_lastGeneration = 0;

// The empty check keeps memcmp from getting the null pointer an empty vector may return.
template <class T> bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

} // namespace

void UiDrawList::Clear() {
    m_vertices.clear();
    m_indices.clear();
    m_commands.clear();
    m_clip.reset();
    m_generation = 0;
}

// Pages are compared by address, so new pixels in the same page are no difference here; the page's
// dirty rows report those.
bool UiDrawList::SameContent(const UiDrawList& other) const {
    if (m_glyphs != other.m_glyphs || m_commands.size() != other.m_commands.size())
        return false;
    for (size_t i = 0; i < m_commands.size(); ++i) {
        const UiDrawCommand& a = m_commands[i];
        const UiDrawCommand& b = other.m_commands[i];
        if (a.sprites != b.sprites || a.clip != b.clip || a.firstIndex != b.firstIndex ||
            a.indexCount != b.indexCount)
            return false;
    }
    // Vertices are written whole from their fields (no padding), so equal bytes are equal quads.
    return SameBytes(m_indices, other.m_indices) && SameBytes(m_vertices, other.m_vertices);
}

bool UiDrawList::TakeIfChanged(UiDrawList& built) {
    if (m_generation != 0 && SameContent(built))
        return false;
    // After the swap `built` holds the previous quads, so it needs Clear before the next build,
    // which then reuses their capacity.
    std::swap(m_vertices, built.m_vertices);
    std::swap(m_indices, built.m_indices);
    std::swap(m_commands, built.m_commands);
    m_glyphs = built.m_glyphs;
    m_clip = built.m_clip;
    m_generation = ++g_lastGeneration;
    return true;
}

// Halves round away from zero: 0.5 gives 127.5, stored as 128.
uint32_t UiDrawList::PackColor(const glm::vec4& color) {
    const auto channel = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return channel(color.r) | (channel(color.g) << 8) | (channel(color.b) << 16) | (channel(color.a) << 24);
}

void UiDrawList::AddPolygon(const glm::vec2* positions, const glm::vec2* uvs, size_t count,
                            const glm::vec4& color, UiFill fill, const TexturePage* sprites) {
    if (count < 3 || color.a <= 0.0f)
        return;
    m_generation = 0;
    if (fill != UiFill::Sprite)
        sprites = nullptr;
    UiDrawCommand* last = m_commands.empty() ? nullptr : &m_commands.back();
    // A glyph or solid quad fits any batch; a sprite quad needs its page bound.
    const bool compatible = last && last->clip == m_clip &&
                            (sprites == nullptr || last->sprites == nullptr || last->sprites == sprites);
    if (!compatible) {
        m_commands.push_back({sprites, m_clip, static_cast<uint32_t>(m_indices.size()), 0});
        last = &m_commands.back();
    } else if (sprites) {
        // A batch begun by glyphs or solids has no page yet and adopts the first sprite's.
        last->sprites = sprites;
    }
    const uint32_t base = static_cast<uint32_t>(m_vertices.size());
    const uint32_t packed = PackColor(color);
    for (size_t i = 0; i < count; ++i)
        m_vertices.push_back({positions[i], uvs[i], packed, static_cast<float>(fill)});
    // Every triangle shares corner 0: four corners at base 8 give 8, 9, 10 and 8, 10, 11, six
    // indices.
    for (size_t i = 1; i + 1 < count; ++i)
        m_indices.insert(m_indices.end(),
                         {base, base + static_cast<uint32_t>(i), base + static_cast<uint32_t>(i + 1)});
    last->indexCount += static_cast<uint32_t>((count - 2) * 3);
}

} // namespace engine
