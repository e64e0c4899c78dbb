/*
 * Offers one of three bonuses and pays it out when the rewarded ad reports success. OpenWindow
 * records the type, amount and ad placement and fills the controls before it asks the window
 * manager to open the window. The button hands the ad service a callback, and that callback pays
 * by the recorded type: cash goes straight to the currency manager, while the other two are sent
 * as messages. All of this state lives in the one window instance, so it describes a single offer
 * at a time.
 */
#include "ui/FlyRewardWindow.h"

#include "core/Send.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "economy/CurrencyMgr.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/MyAdManager.h"
#include "ui/UiUtil.h"

namespace {

struct RewardLook {
    AdType adType;
    const char* title;
    const char* desc; // null: the amount is shown instead
    const char* icon;
};

// Coin leaves the switch and takes the final return, so a value outside the enum also gets the
// free cash look.
RewardLook LookOf(FlyRewardType type) {
    switch (type) {
    case FlyRewardType::AutoCollect:
        return {AdType::fly_collect, "Auto Collect", "AUTO COLLECT IN ALL PLATFORMS FOR 10 MIN!", "Bonus_5B"};
    case FlyRewardType::Boost:
        return {AdType::fly_boost, "Boost", "SPEED UP YOUR WORK EFFICIENCY FOR 5 MIN!", "energy"};
    case FlyRewardType::Coin:
        break;
    }
    return {AdType::fly_coin, "Free Cash", nullptr, "coin_34a"};
}

} // namespace

void FlyRewardWindow::OpenWindow(FlyRewardType type, double reward) {
    FlyRewardWindow* window = Instance();
    if (!window)
        return;
    window->curRewardType = type;
    window->reward = reward;
    const RewardLook look = LookOf(type);
    window->adType = look.adType;
    Util::SetText(window->txtTitle, look.title);
    Util::SetSprite(window->imgIcon, look.icon, "UI");
    // The window is reused, so every opening sets both texts and all three buttons and leaves
    // nothing over from the previous type. The text pointers are tested because they are
    // dereferenced to reach their nodes.
    ui::SetActive(window->txtReward ? window->txtReward->GetNode() : nullptr, type == FlyRewardType::Coin);
    ui::SetActive(window->txtDesc ? window->txtDesc->GetNode() : nullptr, type != FlyRewardType::Coin);
    // The coin look has a null desc, so this branch also keeps a null string away from SetText.
    if (type == FlyRewardType::Coin)
        ui::SetPlainText(window->txtReward, ToolMgr::ACNum(reward, false, 3));
    else
        Util::SetText(window->txtDesc, look.desc);
    ui::SetActive(window->btnCollect, type == FlyRewardType::Coin);
    ui::SetActive(window->btnAutoCollect, type == FlyRewardType::AutoCollect);
    ui::SetActive(window->btnBoost, type == FlyRewardType::Boost);
    WindowMgr::Instance().OpenWindow<FlyRewardWindow>();
}

void FlyRewardWindow::InitCtrl() {
    engine::Node* root = GetNode();
    bg = ui::Child(root, "Root/BG");
    txtTitle = ui::Control<engine::Text>(root, "Root/BG/title");
    imgIcon = ui::Control<engine::Image>(root, "Root/BG/BG/imgIcon");
    txtDesc = ui::Control<engine::Text>(root, "Root/BG/Text (1)");
    txtReward = ui::Control<engine::Text>(root, "Root/BG/BG/txtCount");
    btnCollect = ui::Child(root, "Root/BG/btnCollect");
    btnBoost = ui::Child(root, "Root/BG/btnBoost");
    btnAutoCollect = ui::Child(root, "Root/BG/btnAutoCollect");
    ui::OnClick(root, "Root/BG/btnClose", [this] { CloseWindow(); });
    // All three buttons share one handler; adType and curRewardType, set in OpenWindow, tell the
    // bonuses apart.
    for (const char* path : {"Root/BG/btnCollect", "Root/BG/btnBoost", "Root/BG/btnAutoCollect"})
        ui::OnClick(root, path, [this] { OnAdClick(); });
}

void FlyRewardWindow::OnPreOpen() {
    // Starts at zero size so that the tween in OnOpen has something to grow from.
    if (bg)
        bg->SetLocalScale(glm::vec3(0.0f));
}

void FlyRewardWindow::OnOpen() {
    if (bg)
        engine::Tweens::Scale(bg, 1.0f, POP_TIME).SetLink(bg).SetRealTime();
}

void FlyRewardWindow::OnAdClick() {
    MyAdManager::Instance().ShowRewardAD(adType, [this] { SuccessAD(); });
}

void FlyRewardWindow::SuccessAD() {
    // The ad can finish after the window was closed another way: the bonus is gone by then.
    if (!hasOpen)
        return;
    switch (curRewardType) {
    case FlyRewardType::Coin:
        CurrencyMgr::Instance().AddCoin(reward);
        break;
    case FlyRewardType::AutoCollect:
        Send::SendMsg(SendType::OpenAutoCollect);
        break;
    case FlyRewardType::Boost:
        Send::SendMsg(SendType::OpenBoost);
        break;
    }
    // The amount is spent: another Coin payout from the same offer would add 0.
    reward = 0.0;
    CloseWindow();
}
