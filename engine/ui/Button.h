#pragma once
// A button: clicks when a press is released over it (a drag that moves off to a scroll list
// cancels the click), tints its graphic while pressed or not interactable.

#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    static constexpr glm::vec4 PRESSED_TINT{0.78f, 0.78f, 0.78f, 1.0f};
    static constexpr glm::vec4 DISABLED_TINT{0.78f, 0.78f, 0.78f, 0.5f};

    UiEvent<>& OnClick() { return m_onClick; }
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    // Interactable, and no canvas group above forbids it.
    bool IsInteractable() const;
    bool IsPressed() const { return m_pressed; }

    // The graphic that shows the tint: the node's own graphic unless set.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { m_target = graphic ? graphic->GetNode()->Ref() : NodeRef(); }
    const glm::vec4& PressedTint() const { return m_pressedTint; }
    void SetPressedTint(const glm::vec4& tint) { m_pressedTint = tint; }
    const glm::vec4& DisabledTint() const { return m_disabledTint; }
    void SetDisabledTint(const glm::vec4& tint) {
        m_disabledTint = tint;
        RefreshTint();
    }

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;

protected:
    void OnEnable() override { RefreshTint(); }
    void OnDisable() override;

private:
    void RefreshTint();

    UiEvent<> m_onClick;
    bool m_interactable = true;
    bool m_pressed = false;
    NodeRef m_target;
    glm::vec4 m_pressedTint = PRESSED_TINT;
    glm::vec4 m_disabledTint = DISABLED_TINT;
};

// Callbacks for raw pointer events on a node (the HUD's touch area, the joystick).
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    UiEvent<const PointerEventData&> onPointerDown, onPointerUp, onPointerClick, onBeginDrag, onDrag,
        onEndDrag;

    void OnPointerDown(const PointerEventData& e) override { onPointerDown.Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { onPointerUp.Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override { onPointerClick.Invoke(e); }
    void OnBeginDrag(const PointerEventData& e) override { onBeginDrag.Invoke(e); }
    void OnDrag(const PointerEventData& e) override { onDrag.Invoke(e); }
    void OnEndDrag(const PointerEventData& e) override { onEndDrag.Invoke(e); }
};

} // namespace engine
