/*
 * Offers one floor its next prestige stage in return for a rewarded ad. ShowFor opens the window
 * and hands it the floor, SetData stores and draws it, and the ad's callback upgrades it. The
 * floorInfo pointer is borrowed, and a null there means that no offer stands.
 */
#include "ui/ResetFloorWindow.h"

#include "core/Send.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "economy/FloorInfo.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/MyAdManager.h"
#include "ui/UiUtil.h"

#include <string>

void ResetFloorWindow::ShowFor(FloorInfo* info) {
    if (!info) {
        engine::Log::Error("ResetFloorWindow: no floor to reset");
        return;
    }
    // Opening draws nothing of the floor by itself; the SetData call that follows fills the labels
    // and the icon.
    WindowMgr::Instance().OpenWindow<ResetFloorWindow>();
    if (ResetFloorWindow* window = Instance())
        window->SetData(info);
}

void ResetFloorWindow::InitCtrl() {
    engine::Node* root = GetNode();
    txtCurStage = ui::Control<engine::Text>(root, "Root/BG/txtCurStage");
    txtNextStage = ui::Control<engine::Text>(root, "Root/BG/BG/txtNextStage");
    txtGain = ui::Control<engine::Text>(root, "Root/BG/BG/txtGain");
    imgIcon = ui::Control<engine::Image>(root, "Root/BG/BG/imgIcon");
    ui::OnClick(root, "Root/BG/btnClose", [this] { CloseWindow(); });
    ui::OnClick(root, "Root/BG/Buttons/btnAD", [this] { OnResetClick(); });
}

void ResetFloorWindow::OnClose() {
    // With the pointer gone, a tap or an ad that finishes late does nothing, and no floor is kept
    // from one offer to the next.
    floorInfo = nullptr;
    BaseWindow::OnClose();
}

void ResetFloorWindow::SetData(FloorInfo* info) {
    floorInfo = info;
    Refresh();
}

void ResetFloorWindow::Refresh() {
    if (!floorInfo)
        return;
    // At prestige 2 the window reads "Stage 2 - MAX" and "Stage 3", shows the sprite "ranking3"
    // and gives the income multiple of stage 3.
    const int p = floorInfo->PrestigeLv();
    Util::SetSprite(imgIcon, "ranking" + std::to_string(p + 1), "UI");
    Util::SetTextFormat(txtCurStage, "Stage {0} - {1}", {p, std::string("MAX")});
    Util::SetTextFormat(txtNextStage, "Stage {0}", {p + 1});
    // What the next stage pays in plain words: its income multiple against a floor never reset.
    Util::SetTextFormat(txtGain, "Income ×{0}", {ToolMgr::ACNum(floorInfo->GetPrestigeProfit(p + 1))});
}

void ResetFloorWindow::OnResetClick() {
    if (!floorInfo)
        return;
    // Nothing changes on the floor yet: the upgrade waits for the callback, so an ad without a
    // reward leaves the offer standing.
    MyAdManager::Instance().ShowRewardAD(AdType::Prestige, [this] { SuccessAD(); });
}

void ResetFloorWindow::SuccessAD() {
    // The floor is the one offered when the ad started; a closed window offers none.
    FloorInfo* floor = floorInfo;
    if (!hasOpen || !floor)
        return;
    floor->PrestigeUpgrade();
    CloseWindow();
    // Sent after the upgrade, so a listener that reads the floor's figures gets those that follow
    // the prestige.
    Send::SendMsg(SendType::GoldChange);
}
