/*
 * Draws a rectangle as a flat colour or a sprite, whole, nine-sliced or partly filled. Populate
 * refines the sprite, works out the rectangle and hands it to Quad or Radial, which pass polygons
 * to the draw list. SetSprite and SetNativeSize fetch the picture ahead of that. When a lookup or
 * refinement returns null, m_missing is set, and Populate then draws nothing instead of a flat
 * box.
 */
#include "engine/ui/Image.h"

#include "engine/render/SpriteAtlas.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

namespace engine {

bool Image::SetSprite(std::string_view atlas, std::string_view name, bool nativeSize) {
    UiContext context;
    // Without a usable context the sprite is requested at a density of 1; Populate passes the real
    // density later.
    const float density = ui_detail::ComputeContext(GetNode(), context) ? context.PixelsPerUnit() : 1.0f;
    // Only a native size needs the picture now; otherwise it is rasterised when first drawn.
    m_sprite =
        nativeSize ? SpriteAtlas::Get(atlas, name, density) : SpriteAtlas::GetDeferred(atlas, name, density);
    m_missing = m_sprite == nullptr;
    if (m_sprite && nativeSize)
        SetNativeSize();
    return m_sprite != nullptr;
}

void Image::SetNativeSize() {
    if (!m_sprite)
        return;
    // The size is read only after Realised, as a deferred sprite may not be rasterised yet. On
    // null the rectangle keeps its size.
    m_sprite = SpriteAtlas::Realised(m_sprite);
    m_missing = m_sprite == nullptr;
    if (m_sprite)
        Rect()->SetSize(m_sprite->size);
}

void Image::SetFillAmount(float amount) {
    m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

// Corners and texture coordinates run in the same order: bottom-left, bottom-right, top-right,
// top-left. Empty or inverted rectangles are dropped, which covers zero-width slices and a zero
// fill.
void Image::Quad(UiDrawList& list, const UiContext& c, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo,
                 glm::vec2 uvHi, const glm::vec4& color) const {
    if (hi.x <= lo.x || hi.y <= lo.y)
        return;
    const std::array<glm::vec2, 4> positions = {c.ToScreen(lo), c.ToScreen({hi.x, lo.y}), c.ToScreen(hi),
                                                c.ToScreen({lo.x, hi.y})};
    const std::array<glm::vec2, 4> uvs = {uvLo, glm::vec2(uvHi.x, uvLo.y), uvHi, glm::vec2(uvLo.x, uvHi.y)};
    list.AddQuad(positions, uvs, color, m_sprite ? UiFill::Sprite : UiFill::Solid,
                 m_sprite ? m_sprite->page : nullptr);
}

// Builds a fan of triangles round the centre. The outline is split at each rectangle corner the
// sweep passes, since a triangle reaching across a corner would cut it off.
void Image::Radial(UiDrawList& list, const UiContext& c, glm::vec2 lo, glm::vec2 hi,
                   const glm::vec4& color) const {
    if (m_fillAmount <= 0.0f)
        return;
    const glm::vec2 center = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    const glm::vec2 uvLo = m_sprite ? m_sprite->uvMin : glm::vec2(0.0f),
                    uvHi = m_sprite ? m_sprite->uvMax : glm::vec2(1.0f);
    const auto uvAt = [&](const glm::vec2& p) { return uvLo + (uvHi - uvLo) * ((p - lo) / (hi - lo)); };
    // Where the ray from the centre at an angle meets the rectangle's edge.
    const auto edge = [&](float angle) {
        const glm::vec2 d(std::cos(angle), std::sin(angle));
        // Distances along the ray to a vertical and a horizontal side; the nearer one is the edge.
        // With half = (50, 25) at 45 degrees they are 70.7 and 35.4, so the point lies (25, 25)
        // from the centre.
        const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
        const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
        return center + d * std::min(tx, ty);
    };
    static constexpr float ORIGIN_ANGLES[4] = {-glm::half_pi<float>(), 0.0f, glm::half_pi<float>(),
                                               glm::pi<float>()};
    const float start = ORIGIN_ANGLES[std::clamp(m_fillOrigin, 0, 3)];
    // Angles grow anticlockwise, so a clockwise fill walks them backwards.
    const float direction = m_fillClockwise ? -1.0f : 1.0f;
    const float sweep = m_fillAmount * glm::two_pi<float>();
    // Boundary points: the start, every corner passed, the end.
    std::vector<float> angles{0.0f};
    const float corners[4] = {std::atan2(half.y, half.x), std::atan2(half.y, -half.x),
                              std::atan2(-half.y, -half.x), std::atan2(-half.y, half.x)};
    for (float corner : corners) {
        // A square filled clockwise from the top by 0.25 sweeps 90 degrees. The top-right corner,
        // at 45, lies (45 - 90) * -1 = 45 along and is kept; the top-left, at 135, gives -45,
        // wraps to 315 and is left out. Two triangles result.
        float along = (corner - start) * direction; // how far along the sweep this corner lies
        along = std::fmod(along, glm::two_pi<float>());
        if (along < 0.0f)
            along += glm::two_pi<float>();
        if (along > 1e-5f && along < sweep - 1e-5f)
            angles.push_back(along);
    }
    angles.push_back(sweep);
    std::sort(angles.begin(), angles.end());
    const glm::vec2 centerScreen = c.ToScreen(center);
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const glm::vec2 a = edge(start + direction * angles[i]), b = edge(start + direction * angles[i + 1]);
        const glm::vec2 positions[3] = {centerScreen, c.ToScreen(a), c.ToScreen(b)};
        const glm::vec2 uvs[3] = {uvAt(center), uvAt(a), uvAt(b)};
        list.AddPolygon(positions, uvs, 3, color, m_sprite ? UiFill::Sprite : UiFill::Solid,
                        m_sprite ? m_sprite->page : nullptr);
    }
}

void Image::Populate(UiDrawList& list, const UiContext& c) {
    const glm::vec4 color = DrawColor(c);
    if (color.a <= 0.0f || m_missing)
        return;
    if (m_sprite) {
        // Rasterised on its first draw; sharper SVG when the screen needs it.
        m_sprite = SpriteAtlas::Refine(m_sprite, c.PixelsPerUnit());
        m_missing = m_sprite == nullptr;
        if (m_missing)
            return;
    }
    // A sprite without a page has nothing to sample; having no sprite at all is different and
    // draws as flat colour.
    if (m_sprite && m_sprite->page == nullptr)
        return;
    glm::vec2 lo = c.rectMin, hi = c.rectMin + c.rectSize;
    const glm::vec2 uvLo = m_sprite ? m_sprite->uvMin : glm::vec2(0.0f);
    const glm::vec2 uvHi = m_sprite ? m_sprite->uvMax : glm::vec2(1.0f);
    if (m_preserveAspect && m_sprite && m_sprite->size.x > 0.0f && m_sprite->size.y > 0.0f &&
        m_type != Type::Sliced) {
        const float spriteAspect = m_sprite->size.x / m_sprite->size.y;
        const glm::vec2 size = hi - lo;
        glm::vec2 fitted = size;
        // A square sprite in 200x100: 2 > 1, so the width becomes 100 and lo.x moves in by 50.
        if (size.x / std::max(size.y, 1e-6f) > spriteAspect)
            fitted.x = size.y * spriteAspect;
        else
            fitted.y = size.x / spriteAspect;
        lo += (size - fitted) * 0.5f;
        hi = lo + fitted;
    }
    switch (m_type) {
    case Type::Simple:
        Quad(list, c, lo, hi, uvLo, uvHi, color);
        break;
    case Type::Sliced: {
        if (!m_sprite || m_sprite->border == glm::vec4(0.0f)) {
            Quad(list, c, lo, hi, uvLo, uvHi, color);
            break;
        }
        // Borders shrink together when the rectangle is smaller than they are.
        glm::vec4 border = m_sprite->border; // left, bottom, right, top
        const glm::vec2 size = hi - lo;
        // Left 20 and right 20 in a width of 30 scale by 0.75 to 15 each; the middle column is
        // then empty and Quad skips it.
        const float fitX = border.x + border.z > size.x ? size.x / (border.x + border.z) : 1.0f;
        const float fitY = border.y + border.w > size.y ? size.y / (border.y + border.w) : 1.0f;
        const float xs[4] = {lo.x, lo.x + border.x * fitX, hi.x - border.z * fitX, hi.x};
        const float ys[4] = {lo.y, lo.y + border.y * fitY, hi.y - border.w * fitY, hi.y};
        // Texture borders are not shrunk with the rectangle, so a corner is squeezed whole and not
        // cropped.
        const glm::vec2 uvPerUnit = (uvHi - uvLo) / m_sprite->size;
        const float us[4] = {uvLo.x, uvLo.x + border.x * uvPerUnit.x, uvHi.x - border.z * uvPerUnit.x,
                             uvHi.x};
        const float vs[4] = {uvLo.y, uvLo.y + border.y * uvPerUnit.y, uvHi.y - border.w * uvPerUnit.y,
                             uvHi.y};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                Quad(list, c, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]},
                     color);
        break;
    }
    case Type::Filled:
        if (m_fillMethod == FillMethod::Radial360) {
            Radial(list, c, lo, hi, color);
        } else {
            const int axis = m_fillMethod == FillMethod::Horizontal ? 0 : 1;
            glm::vec2 qlo = lo, qhi = hi, ulo = uvLo, uhi = uvHi;
            // Shape and texture are cut by the same share, so the picture is uncovered and not
            // squashed. From 0 to 200 with an amount of 0.25, origin 0 draws 0 to 50 and any other
            // origin draws 150 to 200.
            const float length = (hi[axis] - lo[axis]) * m_fillAmount;
            const float uvLength = (uvHi[axis] - uvLo[axis]) * m_fillAmount;
            if (m_fillOrigin == 0) {
                qhi[axis] = lo[axis] + length;
                uhi[axis] = uvLo[axis] + uvLength;
            } else {
                qlo[axis] = hi[axis] - length;
                ulo[axis] = uvHi[axis] - uvLength;
            }
            Quad(list, c, qlo, qhi, ulo, uhi, color);
        }
        break;
    }
}

} // namespace engine
