/*
 * Turns a label's string into textured glyph quads and lays it out again only when something the
 * layout depends on has changed. Layout and Populate both go through LayoutFor, which compares the
 * current inputs with the stored key and either returns the cached layout or replaces it. The
 * returned reference points at that single cached layout, so a later call with other inputs
 * overwrites what an earlier caller still holds.
 */
#include "engine/ui/Text.h"

#include "engine/scene/Node.h"
#include "engine/ui/Font.h"

#include <cmath>

namespace engine {

const TextLayoutResult& Text::Layout() {
    UiContext context;
    // When no context can be computed, the node's own size delta and an identity transform stand
    // in, so callers still get a layout.
    if (!ui_detail::ComputeContext(GetNode(), context)) {
        context.rectSize = Rect()->SizeDelta();
        context.toScreen = glm::mat4(1.0f);
    }
    return LayoutFor(context);
}

const TextLayoutResult& Text::LayoutFor(const UiContext& context) {
    TextSettings settings;
    settings.fontSize = m_fontSize;
    settings.alignment = m_alignment;
    settings.wrap = m_wrap;
    settings.lineSpacing = m_lineSpacing;
    settings.rectSize = context.rectSize;
    settings.pixelsPerUnit = context.PixelsPerUnit();
    const uint64_t generation = Font::Shared().Generation();
    // Size and density are compared with a tolerance, so a width drifting from 200 to 200.005
    // keeps the cached layout. Colour is not part of the key because Populate applies it to the
    // quads.
    const bool same =
        m_cached && m_key.text == m_text && m_key.generation == generation && m_key.bestFit == m_bestFit &&
        m_key.minSize == m_minSize && m_key.maxSize == m_maxSize &&
        m_key.settings.fontSize == settings.fontSize && m_key.settings.alignment == settings.alignment &&
        m_key.settings.wrap == settings.wrap && m_key.settings.lineSpacing == settings.lineSpacing &&
        glm::all(glm::lessThan(glm::abs(m_key.settings.rectSize - settings.rectSize), glm::vec2(0.01f))) &&
        std::abs(m_key.settings.pixelsPerUnit - settings.pixelsPerUnit) < 1e-4f;
    if (same)
        return m_layout;
    m_layout =
        m_bestFit ? LayoutTextBestFit(m_text, settings, m_minSize, m_maxSize) : LayoutText(m_text, settings);
    // Laying out may have filled the atlas and emptied it: take the generation after the work.
    m_key = {m_text, settings, m_bestFit, m_minSize, m_maxSize, Font::Shared().Generation()};
    m_cached = true;
    return m_layout;
}

void Text::Populate(UiDrawList& list, const UiContext& c) {
    const glm::vec4 color = DrawColor(c);
    if (color.a <= 0.0f || m_text.empty())
        return;
    const TextLayoutResult& layout = LayoutFor(c);
    for (const PlacedGlyph& glyph : layout.glyphs) {
        const glm::vec2 lo = c.rectMin + glyph.min, hi = c.rectMin + glyph.max;
        // Positions and texture coordinates must list the corners in the same order, going round
        // from the minimum corner; otherwise the glyph would appear twisted or mirrored.
        const std::array<glm::vec2, 4> positions = {c.ToScreen(lo), c.ToScreen({hi.x, lo.y}), c.ToScreen(hi),
                                                    c.ToScreen({lo.x, hi.y})};
        const std::array<glm::vec2, 4> uvs = {glyph.uvMin, glm::vec2(glyph.uvMax.x, glyph.uvMin.y),
                                              glyph.uvMax, glm::vec2(glyph.uvMin.x, glyph.uvMax.y)};
        list.AddQuad(positions, uvs, color, UiFill::Glyph, nullptr);
    }
}

} // namespace engine
