/*
 * Registers the scene's components and then joins the boot, the camera and the windows through
 * callbacks, each of which fetches its singleton only when it is called, not while this runs.
 */
#include "app/SceneBoot.h"

#include "core/Launch.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "scene/CameraCtrl.h"
#include "scene/CameraHooks.h"
#include "scene/SceneComponents.h"
#include "ui/WindowMgr.h"

#include <string>

void InstallSceneBoot() {
    RegisterSceneComponents(engine::ComponentRegistry::Shared());
    Launch::SetViewHooks({[] { CameraCtrl::Instance().Init(); }, nullptr});

    // Must stay a reference: assigning to a copy would leave the shared hooks unset.
    CameraHooks& hooks = CameraHooks::Shared();
    hooks.openWindowCount = [] { return static_cast<int>(WindowMgr::Instance().OpenWindowNames().size()); };
    // The upgrade windows open by name until their classes take the floor position themselves.
    hooks.openMachineUpgradeWindow = [](int index) {
        engine::Log::Info("CameraCtrl: machine upgrade window for floor position " + std::to_string(index));
        WindowMgr::Instance().OpenWindow("MachineUpgradeWindow");
    };
    hooks.openCtrlRoomUpgradeWindow = [] { WindowMgr::Instance().OpenWindow("CtrlRoomUpgradeWindow"); };
}
