#include "game/SceneHooksInstall.h"

#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "scene/CameraCtrl.h"
#include "scene/FactoryView.h"
#include "scene/FactoryViewMgr.h"
#include "scene/PlatformCar.h"
#include "ui/SceneHooks.h"

namespace {

PlatformCar* CurrentPlatform() {
    const FactoryView* view = FactoryViewMgr::Instance().currentFactoryView;
    return view ? view->platformCar : nullptr;
}

} // namespace

void InstallSceneHooks() {
    SceneHooks& hooks = SceneHooks::Shared();
    hooks.refreshFloorArrow = [](int index) {
        if (PlatformCar* platform = CurrentPlatform())
            platform->RefreshFloorArrow(index);
    };
    hooks.goTarget = [](int index) {
        if (PlatformCar* platform = CurrentPlatform())
            platform->GoTarget(index);
    };
    hooks.gotoFloor = [](int index) {
        if (PlatformCar* platform = CurrentPlatform())
            platform->GoTarget(index);
    };
    hooks.changeViewSize = [](float size) {
        if (CameraCtrl::HasInstance())
            CameraCtrl::Instance().ChangeViewSize(size, nullptr);
    };
    hooks.resetDefaultPos = [](bool smooth) {
        if (CameraCtrl::HasInstance())
            CameraCtrl::Instance().ResetDefaultPos(smooth);
    };
    hooks.worldToScreen = [](const engine::Node* target, float& x, float& y) {
        const engine::Camera* camera = engine::Camera::Main();
        if (!camera || !target)
            return false;
        const glm::vec3 screen = camera->WorldToScreenPoint(target->Position());
        x = screen.x;
        y = screen.y;
        return screen.z > 0.0f;
    };
}
