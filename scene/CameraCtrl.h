#pragma once
// The scene camera rig. It is a child of the current factory's platform node, so the view follows
// the platform without any follow logic. Dragging pans the rig over the platform within fixed
// bounds, pinching (the mouse wheel on desktop) dollies the camera along the rig within bounds that
// grow with the platform step, and a tapped machine or control room makes the rig glide to it and
// open its upgrade window. The rig's pose under the platform and the camera's projection are data:
// the template "Prefab/Camera/CameraRig".

#include "core/MsgValue.h"
#include "core/SingletonMonoBehavior.h"
#include "core/Subscriptions.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenHandle.h"

#include <functional>
#include <glm/glm.hpp>

namespace engine {
class Camera;
class Node;
} // namespace engine

class CameraCtrl : public SingletonMonoBehavior<CameraCtrl> {
public:
    static constexpr const char* RIG_TEMPLATE = "Prefab/Camera/CameraRig";
    static constexpr const char* CAMERA_CHILD = "Camera";
    static constexpr const char* TAG_MACHINE = "Machine";
    static constexpr const char* TAG_PLATFORM = "Platform";

    static constexpr float LIMIT_POS_LEFT = -8.0f;
    static constexpr float LIMIT_POS_RIGHT = 22.0f;
    static constexpr float LIMIT_POS_DOWN = -50.0f;
    static constexpr float LIMIT_POS_UP = -10.0f;
    static constexpr float CAMERA_MAX_ORTHSIZE = 35.0f;
    static constexpr float CAMERA_ORTHSIZE_SPEED = 0.5f;
    static constexpr float CAMERA_CHANGE_TIME = 0.25f;
    static constexpr float ORTHSIZE_STEP = 5.0f;    // one pinch or wheel step
    static constexpr float VIEW_SIZE_LAST = 999.0f; // ChangeViewSize: back to the size before the last focus
    static constexpr float MACHINE_VIEW_SIZE = 25.0f;
    static constexpr float CTRL_ROOM_VIEW_ADD = 17.0f;

    engine::Camera* m_camera = nullptr;
    glm::vec2 downPoint{0.0f};
    float moveMul = 10.0f;
    glm::vec3 lastPos{0.0f};
    glm::vec3 targetPos{0.0f};
    glm::vec3 velocity{0.0f};
    float smoothTime = 0.2f;
    float CAMERA_MIN_ORTHSIZE = 0.0f;
    bool inDrag = false;
    glm::vec3 cameraDir{0.0f};
    engine::TweenHandle tweener;
    glm::vec3 defaultPos{0.0f};
    glm::vec3 defaultRot{0.0f};
    engine::Touch lastTouch1;
    engine::Touch lastTouch2;
    float lastOrthSize = 0.0f;

    // Boot, after the factory views exist: builds the rig from its template, sets the view size of
    // the current platform step, attaches to the current platform and subscribes.
    void Init();
    void Clear();
    void InitMsg();
    void ClearMsg();

    // The one attach point: the rig goes under `platform` in its default pose, its drag target
    // back to that pose, and the dolly to the smallest distance of `platformStep`.
    void AttachTo(engine::Node& platform, int platformStep);
    // After a factory switch: AttachTo with the current factory's platform step.
    void SetCameraTarget(engine::Node& platform);

    void OnCtrlDown(glm::vec2 point);
    void OnCtrlDrag(glm::vec2 point);
    void OnCtrlUp();

    void RefreshOrthsize(float addOrthSize);
    void ChangeViewSize(float orthSize, std::function<void()> callback);
    void ChangeOrthSize(bool add);
    void ResetDefaultPos(bool hasChangeOrthSize);
    void SetCameraLookPos(const glm::vec3& pos, std::function<void()> callback);
    void LookToBuild(const glm::vec3& pos, float orthSize, std::function<void()> callback);
    // A machine (tag "Machine", floor position `index`) or the platform (tag "Platform") was
    // tapped, or a window asks for a focus.
    void ClickObj(engine::Node* obj, int index, bool isForce, bool ignoreUI);

    // The dolly distance: the camera node's local z along the rig.
    float GetOrthSize() const;
    static int CurrentPlatformStep();

protected:
    void OnAwake() override;
    void OnDestroyed() override;
    void Update() override;

private:
    void BuildRig();
    void PlaceUnder(engine::Node* platform);
    void UpdatePinch();
    void UpdateWheel();
    void TweenDolly(float z, float duration, std::function<void()> callback);

    void OnCtrlDownMsg(MsgArgs args);
    void OnCtrlDragMsg(MsgArgs args);
    void OnCtrlUpMsg(MsgArgs);
    void OnPlatformUpgrade(MsgArgs);
    void OnCloseMainCamera(MsgArgs);
    void OnOpenMainCamera(MsgArgs);

    engine::TweenHandle m_dollyTween;
    float m_dollyTarget = 0.0f;
    Subscriptions m_subscriptions;
};
