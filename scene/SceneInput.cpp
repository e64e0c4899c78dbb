/*
 * Turns the frame's pointer events into taps on colliders and control messages. Update feeds the
 * events to Press and Release, then calls Hold once per frame while the touch lasts, which decides
 * between dragging and steering. A release or a covering window leads to EndTouch, which closes
 * whatever the touch had begun.
 */
#include "scene/SceneInput.h"

#include "core/Send.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "meta/TutorialMgr.h"
#include "scene/CameraCtrl.h"
#include "scene/CameraHooks.h"

#include <algorithm>
#include <cmath>

// Example with a reach of 120 pixels: an offset of (60, 0) gives (0.5, 0), (240, 0) gives (1, 0),
// and (120, 120) gives about (0.71, 0.71). A zero or negative reach, or no offset, gives zero.
glm::vec2 SceneInput::SteerDir(const glm::vec2& offset, float reach) {
    if (reach <= 0.0f)
        return glm::vec2(0.0f);
    glm::vec2 v = offset / reach;
    const float length = glm::length(v);
    if (length == 0.0f)
        return v;
    const glm::vec2 n = v / length;
    v.x = std::clamp(v.x, -std::abs(n.x), std::abs(n.x));
    v.y = std::clamp(v.y, -std::abs(n.y), std::abs(n.y));
    return v;
}

engine::Camera* SceneInput::TapCamera() const {
    if (const CameraCtrl* rig = GetNode()->GetComponent<CameraCtrl>(); rig && rig->m_camera)
        return rig->m_camera;
    return engine::Camera::Main();
}

void SceneInput::Update() {
    const bool covered = CameraHooks::Shared().OpenWindowCount() > 2;
    if (covered) {
        // A window that opened during a touch takes the finger: the touch ends here.
        if (m_touching)
            EndTouch();
        return;
    }
    for (const engine::PointerEvent& event : engine::Input::FrameEvents()) {
        switch (event.phase) {
        case engine::PointerPhase::Down:
            Press(event.position);
            break;
        case engine::PointerPhase::Move:
            // Only the position is kept; Hold reads the latest one after all events.
            m_inputPos = event.position;
            break;
        case engine::PointerPhase::Up:
            Release(event.position);
            break;
        }
    }
    if (m_touching)
        Hold();
}

void SceneInput::Press(const glm::vec2& point) {
    m_touching = true;
    m_dragged = false;
    m_curTime = 0.0f;
    m_heldSeconds = 0.0f;
    m_firstInput = m_inputPos = point;
    if (sendCtrlMessages)
        Send::SendMsg(SendType::CtrlDown, {m_firstInput});
    engine::Camera* camera = TapCamera();
    // A press over the HUD starts no tap, and Cancel drops one left from an earlier press.
    if (camera && !engine::EventSystem::Raycast(point))
        m_taps.PointerDown(*camera, point);
    else
        m_taps.Cancel();
}

void SceneInput::Release(const glm::vec2& point) {
    // Ignores the release of a touch that a window has already ended.
    if (!m_touching)
        return;
    m_inputPos = point;
    // The tap first: the camera still knows whether this touch dragged.
    if (engine::Camera* camera = TapCamera())
        m_taps.PointerUp(*camera, point);
    EndTouch();
}

void SceneInput::EndTouch() {
    m_taps.Cancel();
    m_touching = false;
    if (!sendCtrlMessages) {
        // If the messages are switched off during steering, the flag must still be cleared.
        m_ctrlPlatform = false;
        return;
    }
    Send::SendMsg(SendType::CtrlUp, {m_inputPos});
    if (m_ctrlPlatform) {
        m_ctrlPlatform = false;
        Send::SendMsg(SendType::CtrlPlatform, {false});
    }
}

void SceneInput::Hold() {
    // m_dragged stays set until the next press, so a finger that returns to its start is still
    // dragging, and a plain drag cannot turn into steering.
    if (glm::distance(m_firstInput, m_inputPos) > DRAG_DISTANCE)
        m_dragged = true;
    m_heldSeconds += engine::Time::DeltaTime();
    // A drag, a steer or a finger held long enough to steer is no tap, also when the main screen
    // does the steering: released over a machine after driving, it would open the machine.
    if (m_dragged || m_ctrlPlatform || m_heldSeconds >= SPLIT_TIME)
        m_taps.Cancel();
    if (!sendCtrlMessages)
        return;
    if (m_dragged) {
        if (m_ctrlPlatform) {
            const float reach = STEER_REACH * static_cast<float>(engine::Screen::Width());
            // Measured from where steering began, not from the press: drift before that does not
            // steer.
            const glm::vec2 direction = SteerDir(m_inputPos - m_steerOrigin, reach);
            // The tutorial's steering lesson hears this message itself.
            if (direction != glm::vec2(0.0f))
                Send::SendMsg(SendType::CtrlDragPlatform, {direction.x});
        } else {
            Send::SendMsg(SendType::CtrlDrag, {m_inputPos});
        }
        return;
    }
    if (m_ctrlPlatform)
        return;
    m_curTime += engine::Time::DeltaTime();
    if (m_curTime < SPLIT_TIME)
        return;
    // Restarting the count makes a touch held while the feature is locked ask again after another
    // half second.
    m_curTime = 0.0f;
    if (TutorialMgr::IsFeatureLocked(TutorialFeature::HoldToDrive))
        return; // no platform control this early in the tutorial
    m_ctrlPlatform = true;
    m_steerOrigin = m_inputPos;
    Send::SendMsg(SendType::CtrlPlatform, {true});
    if (CameraCtrl* rig = GetNode()->GetComponent<CameraCtrl>())
        rig->ResetDefaultPos(true);
}
