#pragma once
// Anything whose colour or alpha a tween can fade: images, texts, group alpha, mesh tints.
// The UI and renderer components implement it. Tweens hold a weak token, so a target destroyed
// mid-fade simply ends its tweens.

#include <glm/glm.hpp>
#include <memory>

namespace engine {

class IColorTarget {
public:
    IColorTarget() : m_life(std::make_shared<IColorTarget*>(this)) {}
    virtual ~IColorTarget() { *m_life = nullptr; }
    IColorTarget(const IColorTarget&) = delete;
    IColorTarget& operator=(const IColorTarget&) = delete;

    // Red, green, blue, alpha in [0, 1].
    virtual glm::vec4 GetColor() const = 0;
    virtual void SetColor(const glm::vec4& rgba) = 0;
    // Targets with alpha only (a group alpha) override these two and report white.
    virtual float GetAlpha() const { return GetColor().a; }
    virtual void SetAlpha(float alpha) {
        glm::vec4 c = GetColor();
        c.a = alpha;
        SetColor(c);
    }

    // Null once the target is gone.
    std::shared_ptr<IColorTarget* const> LifeToken() const { return m_life; }

private:
    std::shared_ptr<IColorTarget*> m_life;
};

} // namespace engine
