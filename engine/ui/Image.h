#pragma once
// An image: a flat colour, or a sprite drawn whole, nine-sliced, or filled (horizontal, vertical or
// radial, for progress bars and the arrow's fill), tinted by its colour.

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <string_view>

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    const SpritePtr& GetSprite() const { return m_sprite; }
    void SetSprite(SpritePtr sprite) {
        m_sprite = std::move(sprite);
        m_missing = false;
    }
    // A sprite was asked for by name and not found: the image draws nothing until given another.
    bool IsSpriteMissing() const { return m_missing; }
    // From an atlas by name; a missing sprite is logged ("Sprite is null ...") and leaves none.
    // With `nativeSize`, the rectangle takes the sprite's natural size.
    bool SetSprite(std::string_view atlas, std::string_view name, bool nativeSize = false);
    void SetNativeSize();

    Type GetType() const { return m_type; }
    void SetType(Type type) { m_type = type; }
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    FillOrigin GetFillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(FillOrigin origin) { m_fillOrigin = origin; }
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);
    bool FillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise) { m_fillClockwise = clockwise; }
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool preserve) { m_preserveAspect = preserve; }

    void Populate(UiDrawList& list, const UiContext& context) override;

private:
    void Quad(UiDrawList& list, const UiContext& c, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo,
              glm::vec2 uvHi, const glm::vec4& color) const;
    void Radial(UiDrawList& list, const UiContext& c, glm::vec2 lo, glm::vec2 hi,
                const glm::vec4& color) const;

    SpritePtr m_sprite;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    FillOrigin m_fillOrigin = 0;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
    bool m_preserveAspect = false;
    bool m_missing = false;
};

} // namespace engine
