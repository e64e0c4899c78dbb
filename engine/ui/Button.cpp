/*
 * Button keeps an interactable and a pressed flag and shows them as a tint on its target graphic.
 * Pointer down, pointer up, disabling and SetInteractable update the flags first and refresh the
 * tint after.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Node.h"

namespace engine {

void Button::SetInteractable(bool interactable) {
    m_interactable = interactable;
    // Dropping the press keeps the pressed tint from returning if the button is made interactable
    // again before release.
    if (!interactable)
        m_pressed = false;
    RefreshTint();
}

bool Button::IsInteractable() const {
    if (!m_interactable || !IsActiveAndEnabled())
        return false;
    UiContext context;
    // If no context can be computed, the button's own state decides.
    return !ui_detail::ComputeContext(GetNode(), context) || context.interactable;
}

Graphic* Button::TargetGraphic() const {
    if (Node* target = m_target.Get())
        return target->GetComponent<Graphic>();
    return GetNode()->GetComponent<Graphic>();
}

void Button::RefreshTint() {
    Graphic* graphic = TargetGraphic();
    if (!graphic)
        return;
    if (!m_interactable)
        graphic->SetTransitionTint(m_disabledTint);
    else
        graphic->SetTransitionTint(m_pressed ? m_pressedTint : glm::vec4(1.0f));
}

void Button::OnDisable() {
    m_pressed = false;
    RefreshTint();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable())
        return;
    m_pressed = true;
    RefreshTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    m_pressed = false;
    RefreshTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable())
        return;
    m_onClick.Invoke();
}

} // namespace engine
