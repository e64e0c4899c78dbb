#include "game/CameraHooksInstall.h"

#include "engine/core/Log.h"
#include "scene/CameraHooks.h"
#include "ui/WindowMgr.h"

#include <string>

void InstallCameraHooks() {
    CameraHooks& hooks = CameraHooks::Shared();
    hooks.openWindowCount = [] { return static_cast<int>(WindowMgr::Instance().OpenWindowNames().size()); };
    // By name until the window classes take the floor position themselves.
    hooks.openMachineUpgradeWindow = [](int index) {
        engine::Log::Info("CameraCtrl: machine upgrade window for floor position " + std::to_string(index));
        WindowMgr::Instance().OpenWindow("MachineUpgradeWindow");
    };
    hooks.openCtrlRoomUpgradeWindow = [] { WindowMgr::Instance().OpenWindow("CtrlRoomUpgradeWindow"); };
}
