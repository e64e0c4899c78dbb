#pragma once
// The scene's share of the finger, on the camera rig.
//
// Taps: a short press and release over the same collider (not over the HUD) is a tap on it; the
// TapListener components on the collider's node hear it (a machine's or the platform's tap box
// asks the rig to focus it). Taps are handled before the release ends the touch, so a drag that
// ends over a machine is still known as a drag.
//
// Control messages, until the main screen sends them itself: a drag past 20 pixels sends CtrlDown,
// CtrlDrag and CtrlUp to the camera; a touch held still for half a second steers the platform
// (CtrlPlatform, then CtrlDragPlatform with the sideways share of the finger's offset). Set
// `sendCtrlMessages` false once the main screen turns touches into these messages.
//
// While more than two windows are open (anything over the main screen and the currency bar), the
// finger belongs to them.

#include "engine/physics/TapDetector.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine {
class Camera;
}

class SceneInput : public engine::Component {
public:
    // The one switch for the control messages.
    static inline bool sendCtrlMessages = true;

    static constexpr float DRAG_DISTANCE = 20.0f; // pixels before a touch is a drag
    static constexpr float SPLIT_TIME = 0.5f;     // seconds held still before it steers
    // Finger travel for full steering, as a share of the screen width (the joystick's reach).
    static constexpr float STEER_REACH = 0.12f;
    // Node layer of colliders that taps pass through (the ground tiles' platform boxes).
    static constexpr int UNTAPPABLE_LAYER = 2;

    bool IsCtrlPlatform() const { return m_ctrlPlatform; }
    // The steering value of a finger offset (pixels) from where steering began: the offset over
    // the reach, kept within the unit circle in its own direction.
    static glm::vec2 SteerDir(const glm::vec2& offset, float reach);

protected:
    void Update() override;

private:
    engine::Camera* TapCamera() const;
    void Press(const glm::vec2& point);
    void Release(const glm::vec2& point);
    void Hold();
    void EndTouch();

    engine::TapDetector m_taps{~(1u << UNTAPPABLE_LAYER)};
    bool m_touching = false;
    bool m_dragged = false;
    bool m_ctrlPlatform = false;
    float m_curTime = 0.0f;
    float m_heldSeconds = 0.0f; // since the press: held past SPLIT_TIME it is no tap
    glm::vec2 m_firstInput{0.0f};
    glm::vec2 m_inputPos{0.0f};
    glm::vec2 m_steerOrigin{0.0f};
};
