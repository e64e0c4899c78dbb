/*
 * Turns a finger drag into a unit direction and draws the ring and knob to match. CtrlDown has to
 * come first, because it sets the centre that GetCenterDir measures from.
 */
#include "ui/JoystickProxy.h"

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

engine::Canvas* CanvasOf(engine::Node* node) {
    auto* rect = node ? node->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->GetCanvas() : nullptr;
}

} // namespace

JoystickProxy::JoystickProxy(engine::Node* node) : m_node(node) {
    m_knob = node ? node->Find("knob") : nullptr;
    Show(false);
}

void JoystickProxy::CtrlDown(const glm::vec2& screen) {
    m_first = screen;
    engine::Canvas* canvas = CanvasOf(m_node);
    if (!m_node || !canvas)
        return;
    // The joystick node sits at the canvas centre, so canvas points are its local points.
    m_node->SetLocalPosition({canvas->ScreenToCanvas(screen), 0.0f});
    if (m_knob)
        m_knob->SetLocalPosition({0.0f, 0.0f, 0.0f});
}

glm::vec2 JoystickProxy::GetCenterDir(const glm::vec2& screen) {
    engine::Canvas* canvas = CanvasOf(m_node);
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // Pixels become canvas units here. With a scale of 2, a finger 240 pixels to the right gives
    // 120 units, which the next lines cut to 90 for the knob, and the result is (1, 0).
    glm::vec2 offset = (screen - m_first) / (scale > 0.0f ? scale : 1.0f);
    const float length = glm::length(offset);
    if (length > RADIUS)
        offset *= RADIUS / length;
    if (m_knob)
        m_knob->SetLocalPosition({offset, 0.0f});
    // Besides being the dead zone, this keeps the division below away from a zero length.
    if (length < 1.0f)
        return glm::vec2(0.0f);
    return offset / glm::length(offset);
}

void JoystickProxy::Show(bool show) {
    if (m_node && m_node->ActiveSelf() != show)
        m_node->SetActive(show);
}

bool JoystickProxy::IsShown() const {
    return m_node && m_node->ActiveSelf();
}
