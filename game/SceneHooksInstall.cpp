/*
 * Fills the shared scene hooks, through which callers reach the platform, camera and ground
 * without holding pointers to them. Each lambda finds the current view or camera at the moment of
 * the call, so a hook installed once follows later changes of view. When the object it needs is
 * absent, an action does nothing and a query returns false or null.
 */
#include "game/SceneHooksInstall.h"

#include "economy/FactoryInfo.h"
#include "economy/FloorInfo.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "scene/CameraCtrl.h"
#include "scene/FactoryView.h"
#include "scene/FactoryViewMgr.h"
#include "scene/FloorView.h"
#include "scene/GroundView.h"
#include "scene/PlatformCar.h"
#include "ui/SceneHooks.h"

namespace {

// Null both when there is no current view and when that view has no platform car; the platform
// hooks rely on this one check.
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
        // Tested first so that a call without a camera controller is simply ignored.
        if (CameraCtrl::HasInstance())
            CameraCtrl::Instance().ChangeViewSize(size, nullptr);
    };
    hooks.resetDefaultPos = [](bool smooth) {
        if (CameraCtrl::HasInstance())
            CameraCtrl::Instance().ResetDefaultPos(smooth);
    };
    hooks.worldToScreen = [](const engine::Node* target, float& x, float& y) {
        const engine::Camera* camera = engine::Camera::Main();
        // On this exit x and y are left untouched, so callers should read them only after a true
        // result.
        if (!camera || !target)
            return false;
        const glm::vec3 screen = camera->WorldToScreenPoint(target->Position());
        x = screen.x;
        y = screen.y;
        // A point behind the camera returns false although x and y have been written.
        return screen.z > 0.0f;
    };
    hooks.spawnGoldTree = [](bool forced) {
        const FactoryView* view = FactoryViewMgr::Instance().currentFactoryView;
        if (view && view->groundView)
            view->groundView->SpawnGoldTree(forced);
    };
    hooks.sceneTarget = [](const std::string& owner, int floor, const std::string& path) -> engine::Node* {
        PlatformCar* platform = CurrentPlatform();
        if (!platform)
            return nullptr;
        engine::Node* base = nullptr;
        if (owner == "Platform") {
            base = platform->GetNode();
        } else if (owner == "FloorView" && platform->factoryInfo) {
            // Callers count floors from 1 and the lookup from 0: floor 1 asks for index 0. A floor
            // with no info or no view ends as a null base.
            const FloorInfo* info = platform->factoryInfo->GetFloorInfoFromIndex(floor - 1);
            FloorView* view = info ? platform->GetFloorViewWithInfo(info) : nullptr;
            base = view ? view->GetNode() : nullptr;
        }
        // An empty path means the owner's own node, and an unknown owner leaves the base null, so
        // both return here.
        if (!base || path.empty())
            return base;
        return base->Find(path);
    };
}
