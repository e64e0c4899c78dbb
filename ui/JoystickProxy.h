#pragma once
// The virtual joystick of the platform control: placed where the hold began, its knob follows
// the finger within the ring, and its direction steers the platform.

#include <glm/glm.hpp>

namespace engine {
class Node;
class Canvas;
} // namespace engine

class JoystickProxy {
public:
    static constexpr float RADIUS = 90.0f; // UI units the knob may travel

    explicit JoystickProxy(engine::Node* node);
    // Places the ring at a screen point (pixels) and remembers it as the centre.
    void CtrlDown(const glm::vec2& screen);
    // The unit direction from the first point to `screen`, zero inside a small dead zone; moves the knob.
    glm::vec2 GetCenterDir(const glm::vec2& screen);
    void Show(bool show);
    bool IsShown() const;
    engine::Node* Node() const { return m_node; }

private:
    engine::Node* m_node = nullptr;
    engine::Node* m_knob = nullptr;
    glm::vec2 m_first{0.0f};
};
