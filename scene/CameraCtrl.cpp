#include "scene/CameraCtrl.h"

#include "core/LocalAssetMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "engine/assets/TemplateStore.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "meta/TutorialMgr.h"
#include "scene/CameraHooks.h"
#include "scene/SceneInput.h"

#include <algorithm>
#include <cmath>

using engine::Log;
using engine::Node;

namespace {

// Critically damped smoothing towards a target (the usual smooth-damp), without a speed limit.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    glm::vec3 output = target + (change + temp) * decay;
    // Never beyond the target: past it, stop there.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = glm::vec3(0.0f);
    }
    return output;
}

bool IsPinchEdge(engine::TouchPhase phase) {
    return phase == engine::TouchPhase::Began || phase == engine::TouchPhase::Ended;
}

} // namespace

int CameraCtrl::CurrentPlatformStep() {
    const FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    return factory ? factory->GetPlatformStep() : 1;
}

void CameraCtrl::OnAwake() {}

void CameraCtrl::OnDestroyed() {
    m_subscriptions.Drop(); // gone also from a dispatch that is running
    tweener.Kill();
    m_dollyTween.Kill();
}

void CameraCtrl::Init() {
    BuildRig();
    RefreshOrthsize(CurrentPlatformStep() < 2 ? 15.0f : 25.0f);
    PlaceUnder(CameraHooks::Shared().currentPlatform ? CameraHooks::Shared().currentPlatform() : nullptr);
    targetPos = defaultPos;
    // A ground point p is seen from p + cameraDir: back along the view ray up to the rig's height.
    const glm::vec3 forward = glm::mat3_cast(GetNode()->LocalRotation()) * glm::vec3(0.0f, 0.0f, 1.0f);
    if (std::abs(forward.y) > 1e-4f) {
        cameraDir = forward * (defaultPos.y / forward.y);
    } else {
        cameraDir = glm::vec3(0.0f);
        Log::Error("CameraCtrl: the rig in " + std::string(RIG_TEMPLATE) +
                   " looks level with the ground; focusing keeps the rig where the target is");
    }
    TutorialMgr::Instance().OnCameraStart();
    // Created here, before any window: the scene's taps are handled before the windows' updates.
    GetNode()->GetOrAddComponent<SceneInput>();
    InitMsg();
}

// The rig's pose and its camera come from the template once; a rig that already has its camera
// (a second Init) is kept.
void CameraCtrl::BuildRig() {
    Node* rig = GetNode();
    if (Node* existing = rig->Find(CAMERA_CHILD)) {
        m_camera = existing->GetComponent<engine::Camera>();
        return;
    }
    Node* source = nullptr;
    if (auto tpl = LocalAssetMgr::Instance().Load_Prefab("Camera/CameraRig"))
        source = engine::TemplateStore::Shared().Instantiate(*tpl, nullptr);
    if (source) {
        rig->SetLocalPosition(source->LocalPosition());
        rig->SetLocalRotation(source->LocalRotation());
        while (source->ChildCount() > 0)
            source->Child(0)->SetParent(rig, false);
        source->DestroyImmediate();
    }
    Node* cameraNode = rig->Find(CAMERA_CHILD);
    if (!cameraNode) {
        Log::Error("CameraCtrl: " + std::string(RIG_TEMPLATE) +
                   " has no child \"Camera\"; a plain camera stands in");
        cameraNode = Node::Create(CAMERA_CHILD, rig);
        cameraNode->SetTag("MainCamera");
    }
    m_camera = cameraNode->GetOrAddComponent<engine::Camera>();
    defaultPos = rig->LocalPosition();
    defaultRot = rig->LocalEulerAngles();
}

// Under the platform in the default pose. The pose is kept relative to the platform rather than
// in the world, so a platform that has already driven off the origin still gets the default view.
void CameraCtrl::PlaceUnder(Node* platform) {
    Node* rig = GetNode();
    if (platform)
        rig->SetParent(platform, false);
    rig->SetLocalPosition(defaultPos);
    rig->SetLocalEulerAngles(defaultRot);
    velocity = glm::vec3(0.0f);
}

void CameraCtrl::AttachTo(Node& platform, int platformStep) {
    // A glide aims at a point in the old platform's frame.
    tweener.Kill();
    tweener.Reset();
    PlaceUnder(&platform);
    targetPos = defaultPos;
    CAMERA_MIN_ORTHSIZE = 15.0f - 15.0f * static_cast<float>(platformStep);
    ChangeViewSize(CAMERA_MIN_ORTHSIZE, nullptr);
}

void CameraCtrl::SetCameraTarget(Node& platform) {
    AttachTo(platform, CurrentPlatformStep());
}

void CameraCtrl::Clear() {
    ClearMsg();
    tweener.Kill();
    tweener.Reset();
    m_dollyTween.Kill();
}

void CameraCtrl::InitMsg() {
    m_subscriptions.Add<&CameraCtrl::OnCtrlDownMsg>(SendType::CtrlDown, this);
    m_subscriptions.Add<&CameraCtrl::OnCtrlDragMsg>(SendType::CtrlDrag, this);
    m_subscriptions.Add<&CameraCtrl::OnCtrlUpMsg>(SendType::CtrlUp, this);
    m_subscriptions.Add<&CameraCtrl::OnPlatformUpgrade>(SendType::PlatformUpgrade, this);
    m_subscriptions.Add<&CameraCtrl::OnCloseMainCamera>(SendType::CloseMainCamera, this);
    m_subscriptions.Add<&CameraCtrl::OnOpenMainCamera>(SendType::OpenMainCamera, this);
}

void CameraCtrl::ClearMsg() {
    m_subscriptions.Clear();
}

void CameraCtrl::OnCtrlDownMsg(MsgArgs args) {
    try {
        OnCtrlDown(MsgArg<glm::vec2>(args, 0));
    } catch (const MsgArgError& e) {
        Log::Error(std::string("CameraCtrl: CtrlDown without a screen point: ") + e.what());
    }
}

void CameraCtrl::OnCtrlDragMsg(MsgArgs args) {
    try {
        OnCtrlDrag(MsgArg<glm::vec2>(args, 0));
    } catch (const MsgArgError& e) {
        Log::Error(std::string("CameraCtrl: CtrlDrag without a screen point: ") + e.what());
    }
}

void CameraCtrl::OnCtrlUpMsg(MsgArgs) {
    OnCtrlUp();
}

void CameraCtrl::OnPlatformUpgrade(MsgArgs) {
    RefreshOrthsize(CTRL_ROOM_VIEW_ADD);
}

void CameraCtrl::OnCloseMainCamera(MsgArgs) {
    if (m_camera)
        m_camera->SetEnabled(false);
}

void CameraCtrl::OnOpenMainCamera(MsgArgs) {
    if (m_camera)
        m_camera->SetEnabled(true);
}

void CameraCtrl::OnCtrlDown(glm::vec2 point) {
    downPoint = point;
    lastPos = targetPos;
    inDrag = false;
}

void CameraCtrl::OnCtrlUp() {
    inDrag = false;
}

void CameraCtrl::OnCtrlDrag(glm::vec2 point) {
    if (engine::Input::TouchCount() >= 2 || tweener.IsActive())
        return;
    inDrag = true;
    if (glm::distance(downPoint, point) < 0.1f)
        return;
    // The closer the camera, the further a drag moves the rig; vertical drags count double.
    const float m = moveMul * 90.0f / (GetOrthSize() + 55.0f);
    const float width = static_cast<float>(std::max(engine::Screen::Width(), 1));
    const float height = static_cast<float>(std::max(engine::Screen::Height(), 1));
    targetPos = lastPos + glm::vec3(-m * (point.x - downPoint.x) / width, 0.0f,
                                    -2.0f * m * (point.y - downPoint.y) / height);
    targetPos.x = std::clamp(targetPos.x, LIMIT_POS_LEFT, LIMIT_POS_RIGHT);
    targetPos.z = std::clamp(targetPos.z, LIMIT_POS_DOWN, LIMIT_POS_UP);
}

float CameraCtrl::GetOrthSize() const {
    return m_camera ? m_camera->GetNode()->LocalPosition().z : 0.0f;
}

void CameraCtrl::TweenDolly(float z, float duration, std::function<void()> callback) {
    m_dollyTween.Kill();
    if (!m_camera) {
        if (callback)
            callback();
        return;
    }
    m_dollyTarget = z;
    m_dollyTween = engine::Tweens::LocalMoveZ(m_camera->GetNode(), z, duration);
    if (callback)
        m_dollyTween.OnComplete(std::move(callback));
}

void CameraCtrl::RefreshOrthsize(float addOrthSize) {
    CAMERA_MIN_ORTHSIZE = 15.0f - 15.0f * static_cast<float>(CurrentPlatformStep());
    ChangeViewSize(CAMERA_MIN_ORTHSIZE + addOrthSize, nullptr);
}

void CameraCtrl::ChangeViewSize(float orthSize, std::function<void()> callback) {
    if (orthSize == VIEW_SIZE_LAST)
        orthSize = lastOrthSize;
    TweenDolly(std::clamp(orthSize, CAMERA_MIN_ORTHSIZE, CAMERA_MAX_ORTHSIZE), CAMERA_ORTHSIZE_SPEED,
               std::move(callback));
}

void CameraCtrl::ChangeOrthSize(bool add) {
    if (!m_camera || TutorialMgr::IsFeatureLocked(TutorialFeature::CameraZoom))
        return;
    // Pinching in (add) moves the camera away.
    const float z = std::clamp(GetOrthSize() + (add ? -ORTHSIZE_STEP : ORTHSIZE_STEP), CAMERA_MIN_ORTHSIZE,
                               CAMERA_MAX_ORTHSIZE);
    // A pinch asks every frame; at the bound the running step is left to land on it.
    if (m_dollyTween.IsActive() && z == m_dollyTarget)
        return;
    TweenDolly(z, CAMERA_CHANGE_TIME, nullptr);
}

void CameraCtrl::ResetDefaultPos(bool hasChangeOrthSize) {
    targetPos = defaultPos;
    if (hasChangeOrthSize)
        ChangeViewSize(CAMERA_MIN_ORTHSIZE, nullptr);
}

void CameraCtrl::SetCameraLookPos(const glm::vec3& pos, std::function<void()> callback) {
    targetPos = pos + cameraDir;
    // Measured in the platform's frame, where the glide runs: the platform's distance from the
    // world's origin must not slow the glide down.
    const float duration =
        std::clamp(glm::distance(GetNode()->LocalPosition(), targetPos) / 500.0f, 0.5f, 1.0f);
    tweener.Kill();
    velocity = glm::vec3(0.0f);
    tweener = engine::Tweens::LocalMove(GetNode(), targetPos, duration);
    tweener.OnComplete([this, callback = std::move(callback)] {
        tweener.Reset();
        if (callback)
            callback();
    });
}

void CameraCtrl::LookToBuild(const glm::vec3& pos, float orthSize, std::function<void()> /*callback*/) {
    SetCameraLookPos({pos.x - 1.0f, 0.0f, pos.z}, nullptr);
    lastOrthSize = GetOrthSize();
    ChangeViewSize(orthSize, nullptr);
}

void CameraCtrl::ClickObj(Node* obj, int index, bool isForce, bool ignoreUI) {
    if (!obj)
        return;
    const CameraHooks& hooks = CameraHooks::Shared();
    if (hooks.OpenWindowCount() >= 3 && !isForce)
        return;
    if (TutorialMgr::IsFeatureLocked(TutorialFeature::SceneTaps))
        return;
    if (!ignoreUI) {
        if (engine::EventSystem::Raycast(engine::Input::PointerPosition()) || inDrag)
            return;
    }
    Node* frame = GetNode()->Parent();
    const glm::vec3 p = frame ? frame->InverseTransformPoint(obj->Position()) : obj->Position();
    if (obj->Tag() == TAG_MACHINE) {
        LookToBuild(p, MACHINE_VIEW_SIZE, nullptr);
        if (hooks.openMachineUpgradeWindow)
            hooks.openMachineUpgradeWindow(index);
    } else if (obj->Tag() == TAG_PLATFORM) {
        LookToBuild(p, CAMERA_MIN_ORTHSIZE + CTRL_ROOM_VIEW_ADD, nullptr);
        if (hooks.openCtrlRoomUpgradeWindow)
            hooks.openCtrlRoomUpgradeWindow();
    }
}

void CameraCtrl::Update() {
    // Early in the tutorial the rig holds still; its glides still run.
    const bool smoothing = !TutorialMgr::IsFeatureLocked(TutorialFeature::CameraGlide);
    const float dt = engine::Time::DeltaTime();
    if (m_camera && !tweener.IsActive() && smoothing && dt > 0.0f) {
        Node* rig = GetNode();
        const glm::vec3 current = rig->LocalPosition();
        if (current != targetPos)
            rig->SetLocalPosition(SmoothDamp(current, targetPos, velocity, smoothTime, dt));
    }
    UpdatePinch();
    UpdateWheel();
}

// Two fingers: the distance at the start of the pinch against the distance now; a spread held
// still keeps zooming one step per frame until the bound.
void CameraCtrl::UpdatePinch() {
    const size_t count = engine::Input::TouchCount();
    if (count < 2)
        return;
    inDrag = true;
    for (size_t i = 0; i < count; ++i) {
        if (IsPinchEdge(engine::Input::GetTouch(i).phase)) {
            lastTouch1 = engine::Input::GetTouch(0);
            lastTouch2 = engine::Input::GetTouch(1);
            return;
        }
    }
    const float earlier = glm::distance(lastTouch1.position, lastTouch2.position);
    const float current =
        glm::distance(engine::Input::GetTouch(0).position, engine::Input::GetTouch(1).position);
    // Fingers resting at exactly the starting distance ask for nothing.
    if (earlier != current)
        ChangeOrthSize(earlier - current > 0.0f);
}

// The desktop's pinch: one zoom step per notch, away from the user zooming in. Not while a window
// lies over the scene or the pointer is over the HUD.
void CameraCtrl::UpdateWheel() {
    const float wheel = engine::Input::WheelDelta();
    if (wheel == 0.0f || CameraHooks::Shared().OpenWindowCount() > 2 ||
        engine::EventSystem::Raycast(engine::Input::PointerPosition()))
        return;
    if (!m_camera || TutorialMgr::IsFeatureLocked(TutorialFeature::CameraZoom))
        return;
    // Notches add up: a notch during a running step goes on from where that step is heading.
    const float steps = static_cast<float>(std::max(1L, std::lround(std::abs(wheel))));
    const float from = m_dollyTween.IsActive() ? m_dollyTarget : GetOrthSize();
    const float z = from + (wheel > 0.0f ? steps : -steps) * ORTHSIZE_STEP;
    TweenDolly(std::clamp(z, CAMERA_MIN_ORTHSIZE, CAMERA_MAX_ORTHSIZE), CAMERA_CHANGE_TIME, nullptr);
}
