/*
 * Turns time spent away into a coin payout. OpenWindow works out the amount, stores it in reward
 * and fills the labels before the window opens; the ways out then meet in Collect with a
 * multiplier of 1, 2 or 3. A positive reward means that a payout is still due.
 */
#include "ui/OfflineWindow.h"

#include "core/Send.h"
#include "core/ToolMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/CurrencyType.h"
#include "economy/FactoryMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/MyAdManager.h"
#include "ui/MsgTipWindow.h"
#include "ui/UiUtil.h"

#include <cmath>
#include <string>

void OfflineWindow::OpenWindow(int64_t offlineTime) {
    // An income of 2.5 per second over 3600 seconds gives 9000.
    const double reward = FactoryMgr::Instance().FactoriesPerSecondIncome * static_cast<double>(offlineTime);
    // The negated test also turns away NaN, for which every comparison is false; isfinite stops
    // infinity from reaching the wallet.
    if (!(reward > 0.0) || !std::isfinite(reward))
        return;
    OfflineWindow* window = Instance();
    if (!window)
        return;
    window->reward = reward;
    ui::SetPlainText(window->txtCount, ToolMgr::ACNum(reward, false, 3));
    ui::SetPlainText(window->txtCost, std::to_string(window->diamondCost));
    WindowMgr::Instance().OpenWindow<OfflineWindow>();
}

void OfflineWindow::InitCtrl() {
    engine::Node* root = GetNode();
    txtCount = ui::Control<engine::Text>(root, "Root/BG/missionsBg/txtCount");
    txtCost = ui::Control<engine::Text>(root, "Root/BG/btnDiamond/txtCount");
    ui::OnClick(root, "Root/BG/btnClose", [this] { OnCloseClick(); });
    ui::OnClick(root, "Root/BG/btnAD",
                [this] { MyAdManager::Instance().ShowRewardAD(AdType::Offline, [this] { SuccessAD(); }); });
    ui::OnClick(root, "Root/BG/btnDiamond", [this] { OnDiamondClick(); });
}

void OfflineWindow::OnDiamondClick() {
    CurrencyMgr& wallet = CurrencyMgr::Instance();
    // A wallet holding exactly the cost is enough: with 50 diamonds and a cost of 50 the trade
    // goes through and leaves 0.
    if (wallet.Diamond() < diamondCost) {
        MsgTipWindow::ShowTip("Not much diamonds");
        return;
    }
    wallet.MinusDiamond(diamondCost);
    Collect(3);
}

void OfflineWindow::Collect(int mul) {
    // A late ad reward after the window was already paid out must not pay twice.
    if (!hasOpen || !(reward > 0.0))
        return;
    const double pay = reward * mul;
    // Cleared before the coins and messages go out, so a second Collect set off by them finds
    // nothing to pay. The amount lives on in pay: 9000 tripled is 27000.
    reward = 0.0;
    CurrencyMgr::Instance().AddCoin(pay);
    // The coins start from the centre of the panel, or from the screen origin when the panel has
    // no RectTransform.
    glm::vec3 from{0.0f};
    if (auto* rect = ui::Control<engine::RectTransform>(GetNode(), "Root/BG"))
        from = glm::vec3(rect->ScreenCenter(), 0.0f);
    Send::SendMsg(SendType::ShowFlyCoin, {CurrencyType::Cash, from, FLY_COINS});
    ui::PlaySound("collect");
    CloseWindow();
}
