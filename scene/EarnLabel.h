#pragma once
// The amount of an earnings pop ("+1.25K", and "x6" below it when a multiplier is on), as
// world-anchored text over the pop (engine/ui/WorldAnchor.h), growing and shrinking with the pop's
// own scale animation. The pop ("coinCount") carries it on its "Pop/txtEarn" child; the pop's
// proxy sets it each time it is shown. Registered for templates in scene/SceneComponents.cpp.

#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {
class Text;
}

class EarnLabel : public engine::Component {
public:
    static constexpr const char* GOLD_COLOR = "#FFFF0000";
    static constexpr const char* NORMAL_COLOR = "#FFFFFF00";

    // "+" and the amount in the game's number format, then a line "x" and the multiplier (general
    // format, up to 7 significant digits) when (2 for gold, else 1) × totalMul is above 1.
    static std::string EarnText(double gain, bool isgold, float totalMul);
    // Yellow for gold, white otherwise. The colour strings carry alpha 0 and leave what is seen to
    // the pop's animation; the pop here animates its scale only, so the text is drawn opaque.
    static glm::vec4 EarnColor(bool isgold);

    void SetEarn(double gain, bool isgold, float totalMul);
    void SetText(const std::string& text, const glm::vec4& color);
    const std::string& GetText() const;

    engine::Text* txtEarn = nullptr;

protected:
    // The children exist once the whole template stands, so they are looked up then.
    void OnEnable() override { Bind(); }

private:
    void Bind();

    engine::Text* m_shadow = nullptr;
    bool m_bound = false;
};
