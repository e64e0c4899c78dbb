#include "game/CameraHooksInstall.h"

#include "scene/CameraHooks.h"
#include "scene/SceneInput.h"
#include "ui/CtrlRoomUpgradeWindow.h"
#include "ui/MachineUpgradeWindow.h"
#include "ui/WindowMgr.h"

void InstallCameraHooks() {
    CameraHooks& hooks = CameraHooks::Shared();
    hooks.openWindowCount = [] { return static_cast<int>(WindowMgr::Instance().OpenWindowNames().size()); };
    hooks.openMachineUpgradeWindow = [](int index) { MachineUpgradeWindow::OpenWindow(index); };
    hooks.openCtrlRoomUpgradeWindow = [] { WindowMgr::Instance().OpenWindow<CtrlRoomUpgradeWindow>(); };
    // The main screen turns touches into the camera's and the platform's control messages.
    SceneInput::sendCtrlMessages = false;
}
