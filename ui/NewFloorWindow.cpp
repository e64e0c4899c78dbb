/*
 * Shows the unlocked floor's model and machine name, then moves on to that floor when OK is
 * clicked. SetData must follow InitCtrl, which collects the models it switches between, and
 * opening and closing are reported to the tutorial.
 */
#include "ui/NewFloorWindow.h"

#include "config/RefFloor.h"
#include "core/Util.h"
#include "economy/FloorInfo.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "meta/TutorialMgr.h"
#include "services/MyAdManager.h"
#include "ui/SceneHooks.h"
#include "ui/UiUtil.h"

void NewFloorWindow::InitCtrl() {
    engine::Node* root = GetNode();
    ui::OnClick(root, "Root/btnOK", [this] { OnOKClick(); });
    modelList.clear();
    if (engine::Node* models = ui::Child(root, "Root/Model"))
        for (size_t i = 0; i < models->ChildCount(); ++i)
            modelList.push_back(models->Child(i));
}

void NewFloorWindow::SetData(FloorInfo* info) {
    if (!info) {
        engine::Log::Error("FloorInfo is null!");
        return;
    }
    floorInfo = info;
    FloorID = info->GetFloorIndex();
    // The order of the model nodes matters: floor index 2 shows the third child and hides the
    // rest.
    for (size_t i = 0; i < modelList.size(); ++i)
        ui::SetActive(modelList[i], static_cast<int>(i) == FloorID);
    Util::SetText(ui::Control<engine::Text>(GetNode(), "Root/txtName"), info->RefFloor.MachineName);
}

void NewFloorWindow::OnOKClick() {
    // The interstitial is skipped for floor indexes up to 1 and for floors flagged as unlocked by
    // an ad.
    if (floorInfo && FloorID > 1 && !floorInfo->IsAdUnlock)
        MyAdManager::Instance().ShowInterstitialAD();
    if (auto& go = SceneHooks::Shared().gotoFloor)
        go(FloorID);
    floorInfo = nullptr;
    CloseWindow();
}

void NewFloorWindow::OnOpen() {
    TutorialMgr::Instance().OnWindowOpened(TutorialWindow::NewFloor);
}

void NewFloorWindow::OnClose() {
    BaseWindow::OnClose();
    TutorialMgr::Instance().OnWindowClosed(TutorialWindow::NewFloor);
}
