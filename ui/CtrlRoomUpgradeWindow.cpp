/*
 * Sells upgrades of the current factory's platform and harvester in two rows that share one view
 * class, with RoomType choosing the branch. Opening the window hands each row the current factory,
 * and gold changes redraw both, since the buttons show what can be bought. A successful click buys
 * and redraws its own row at once. Closing by click depends on the tutorial, which is asked on
 * each attempt; outside its platform step, closing also puts the view back through the scene
 * hooks.
 */
#include "ui/CtrlRoomUpgradeWindow.h"

#include "core/Send.h"
#include "core/SettingsMgr.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/TutorialMgr.h"
#include "ui/MsgTipWindow.h"
#include "ui/SceneHooks.h"
#include "ui/UiUtil.h"

#include <string>

using engine::Node;

CtrlRoomUpgradeView::CtrlRoomUpgradeView(Node* node, CtrlRoomType type) : RoomType(type), go(node) {
    ui::SetActive(ui::Child(node, "max"), false);
    ui::SetActive(ui::Child(node, "btnupgrade"), true);
    ui::OnClick(node, "btnupgrade", [this] { OnUpgradeClick(); });
}

int CtrlRoomUpgradeView::HarvesterIconStep(int level) {
    // Integer division makes the steps: level 4 gives 0 + 1 = 1, level 5 gives 2 and level 15
    // gives 4; above that, 24 gives 9 / 10 + 4 = 4 and 25 gives 5.
    return level <= 15 ? level / 5 + 1 : (level - 15) / 10 + 4;
}

void CtrlRoomUpgradeView::SetData(FactoryInfo* factory) {
    factoryInfo = factory;
    Refresh();
    ui::SetActive(go, true);
}

void CtrlRoomUpgradeView::Refresh() {
    if (!factoryInfo || !go)
        return;
    const bool harvester = RoomType == CtrlRoomType::Harvester;
    Util::SetText(ui::Control<engine::Text>(go, "title"), harvester ? "Harvester" : "Platform");
    auto* icon = ui::Control<engine::Image>(go, "bg/icon");
    auto* cost = ui::Control<engine::Text>(go, "btnupgrade/txt");
    Node* max = ui::Child(go, "max");
    Node* cover = ui::Child(go, "btnupgrade/un");
    const int platform = factoryInfo->PlatformLv();
    if (harvester) {
        const int level = factoryInfo->HarvesterLv();
        if (icon)
            icon->SetSprite("UI", "saw0" + std::to_string(HarvesterIconStep(level)));
        Util::SetText(ui::Control<engine::Text>(go, "txtDesc"), "Improve the efficiency of logging trees");
        Util::SetTextFormat(ui::Control<engine::Text>(go, "txtLV"), "Lv.{0}", {level});
        // The harvester row takes the max state from level 25, and also while the platform is at
        // level 0, so its button stays hidden until there is a platform.
        if (level > 24 || platform <= 0) {
            ui::SetActive(max, true);
            ui::SetActive(cover, false);
            Util::SetText(cost, "FREE");
        } else {
            ui::SetActive(max, false);
            ui::SetActive(cover, !factoryInfo->CanUpgradeHarvester());
            ui::SetPlainText(cost, ToolMgr::ACNum(factoryInfo->GetHarvesterUpgradeCost(), false, 3));
        }
    } else {
        // Levels 0 and 1 share the first picture; from 2 on the level is the picture's number, so
        // 3 shows car03.
        if (icon)
            icon->SetSprite("UI", "car0" + std::to_string(platform < 2 ? 1 : platform));
        Util::SetText(ui::Control<engine::Text>(go, "txtDesc"), "Expand the platform");
        Util::SetTextFormat(ui::Control<engine::Text>(go, "txtLV"), "Lv.{0}", {platform});
        // From level 3 the platform row is maxed. The FREE text is then out of sight, as the
        // button that holds it is hidden below.
        if (platform > 2) {
            ui::SetActive(max, true);
            ui::SetActive(cover, false);
            Util::SetText(cost, "FREE");
        } else {
            ui::SetActive(max, false);
            ui::SetActive(cover, !factoryInfo->CanUpgradePlatform());
            const double price = factoryInfo->GetPlatformUpgradeCost();
            if (price <= 0.0)
                Util::SetText(cost, "FREE");
            else
                ui::SetPlainText(cost, ToolMgr::ACNum(price, false, 3));
        }
    }
    // A maxed row has nothing to buy.
    ui::SetActive(ui::Child(go, "btnupgrade"), !(max && max->ActiveSelf()));
}

void CtrlRoomUpgradeView::OnUpgradeClick() {
    if (!factoryInfo)
        return;
    auto fail = [] {
        ui::PlaySound("no_cash");
        MsgTipWindow::ShowTip("Not much cash");
    };
    if (RoomType == CtrlRoomType::Harvester) {
        if (!factoryInfo->CanUpgradeHarvester()) {
            fail();
            return;
        }
        if (!factoryInfo->TryUpgradeHarvester()) {
            fail();
            return;
        }
    } else {
        const int level = factoryInfo->PlatformLv();
        // Floors that must be shown before the next platform level: none from level 0, 3 from
        // level 1, 6 from level 2. At level 1 with two floors shown, the click ends in the tip
        // about machines before the price is looked at.
        const int needed = level <= 0 ? 0 : (level == 1 ? 3 : 6);
        if (factoryInfo->GetShowFloorCount() < needed) {
            MsgTipWindow::ShowTip("Please unlock all machines first!");
            return;
        }
        // The check short-circuits, so the purchase is tried only after it passes; a refusal by
        // either one ends in the same tip.
        if (!factoryInfo->CanUpgradePlatform() || !factoryInfo->TryUpgradePlatform()) {
            fail();
            return;
        }
    }
    ui::PlaySound("upgrade");
    SettingsMgr::Instance().PlayVibrate();
    Refresh();
}

void CtrlRoomUpgradeWindow::InitCtrl() {
    Node* root = GetNode();
    viewList.push_back(
        std::make_unique<CtrlRoomUpgradeView>(ui::Child(root, "Root/Group/group01"), CtrlRoomType::Platform));
    viewList.push_back(std::make_unique<CtrlRoomUpgradeView>(ui::Child(root, "Root/Group/group01 (1)"),
                                                             CtrlRoomType::Harvester));
    ui::OnClick(root, "Root/Out", [this] { OnCloseClick(); });
    ui::OnClick(root, "Root/Page/btnClose", [this] { OnCloseClick(); });
}

void CtrlRoomUpgradeWindow::OnPreOpen() {
    for (const auto& view : viewList)
        view->SetData(FactoryMgr::Instance().GetCurrentFactory());
}

void CtrlRoomUpgradeWindow::OnOpen() {
    TutorialMgr::Instance().OnWindowOpened(TutorialWindow::CtrlRoomUpgrade);
    canClose = TutorialMgr::Instance().CanCloseWindow(TutorialWindow::CtrlRoomUpgrade);
}

void CtrlRoomUpgradeWindow::InitMsg() {
    m_subscriptions.Add<&CtrlRoomUpgradeWindow::OnGoldChange>(SendType::GoldChange, this);
}

void CtrlRoomUpgradeWindow::ClearMsg() {
    m_subscriptions.Clear();
}

void CtrlRoomUpgradeWindow::OnGoldChange(MsgArgs) {
    for (const auto& view : viewList)
        view->Refresh();
}

void CtrlRoomUpgradeWindow::OnCloseClick() {
    // Asked again because the tutorial may have moved on while the window was open, which would
    // make the answer stored by OnOpen stale.
    canClose = TutorialMgr::Instance().CanCloseWindow(TutorialWindow::CtrlRoomUpgrade);
    if (canClose)
        CloseWindow();
}

void CtrlRoomUpgradeWindow::OnClose() {
    BaseWindow::OnClose();
    // During its step the tutorial moves the camera on itself.
    const bool tutorialStep = TutorialMgr::InBaseState(BaseTutorialState::UpgradePlatform);
    // The step is read before this call, because hearing of the closing may move the tutorial to
    // another state, and the view would then be reset in the middle of its own camera move.
    TutorialMgr::Instance().OnWindowClosed(TutorialWindow::CtrlRoomUpgrade);
    if (tutorialStep)
        return;
    if (auto& reset = SceneHooks::Shared().resetDefaultPos)
        reset(true);
    if (auto& view = SceneHooks::Shared().changeViewSize)
        view(999.0f);
}
