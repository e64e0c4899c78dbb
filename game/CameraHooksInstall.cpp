/*
 * Fills the shared camera hooks with lambdas that call the window manager and the factory views.
 * Each lambda looks up its singleton when called, not at installation, so the answers follow the
 * current state.
 */
#include "game/CameraHooksInstall.h"

#include "scene/CameraHooks.h"
#include "scene/FactoryView.h"
#include "scene/FactoryViewMgr.h"
#include "scene/SceneInput.h"
#include "ui/CtrlRoomUpgradeWindow.h"
#include "ui/MachineUpgradeWindow.h"
#include "ui/WindowMgr.h"

void InstallCameraHooks() {
    CameraHooks& hooks = CameraHooks::Shared();
    hooks.openWindowCount = [] { return static_cast<int>(WindowMgr::Instance().OpenWindowNames().size()); };
    hooks.openMachineUpgradeWindow = [](int index) { MachineUpgradeWindow::OpenWindow(index); };
    hooks.openCtrlRoomUpgradeWindow = [] { WindowMgr::Instance().OpenWindow<CtrlRoomUpgradeWindow>(); };
    // Gives null while there is no current factory view, so callers must handle a missing
    // platform.
    hooks.currentPlatform = []() -> engine::Node* {
        const FactoryView* view = FactoryViewMgr::Instance().currentFactoryView;
        return view ? view->PlatformTR : nullptr;
    };
    // The main screen turns touches into the camera's and the platform's control messages.
    SceneInput::sendCtrlMessages = false;
}
