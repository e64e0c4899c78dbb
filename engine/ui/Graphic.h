#pragma once
// Something the UI draws in its rectangle: an image or a text. Its colour is an RGBA vector
// (fades tween its alpha); a button's pressed or disabled tint multiplies it without changing it.

#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic : public Component {
public:
    const glm::vec4& Color() const { return m_color; }
    void SetColor(const glm::vec4& color) { m_color = color; }
    float Alpha() const { return m_color.a; }
    void SetAlpha(float alpha) { m_color.a = alpha; }
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }
    const glm::vec4& TransitionTint() const { return m_tint; }
    void SetTransitionTint(const glm::vec4& tint) { m_tint = tint; }

    RectTransform* Rect() const;
    // Colour, tint and the canvas groups' alpha together.
    glm::vec4 DrawColor(const UiContext& context) const {
        glm::vec4 c = m_color * m_tint;
        c.a *= context.alpha;
        return c;
    }

    virtual void Populate(UiDrawList& list, const UiContext& context) = 0;
    // Whether a point (local units) hits this graphic; the rectangle by default.
    virtual bool HitsLocalPoint(const glm::vec2& local, const UiContext& context) const;

protected:
    void Awake() override;

private:
    glm::vec4 m_color{1.0f};
    glm::vec4 m_tint{1.0f};
    bool m_raycastTarget = true;
};

// Fades and blocks a whole subtree: alphas of nested groups multiply.
class CanvasGroup : public Component {
public:
    float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha); }
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable) { m_interactable = interactable; }
    bool BlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { m_blocksRaycasts = blocks; }
    bool IgnoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { m_ignoreParentGroups = ignore; }

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

// Clips the subtree to this node's rectangle (drawing and hits): scroll views.
class RectMask : public Component {};

} // namespace engine
