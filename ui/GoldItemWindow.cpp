/*
 * Holds one chest from opening to closing and sells it for an amount fixed at the start.
 * OpenWindow stores the gift, the id for its icon and the reward, and Refresh draws them just
 * before the window appears. The gift is then recycled either by the sell click or by OnClose; a
 * null tipGiftInfo marks it as dealt with, so only one of them does so.
 */
#include "ui/GoldItemWindow.h"

#include "core/Send.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/TipGiftInfo.h"
#include "ui/MetaUi.h"
#include "ui/UiUtil.h"

namespace {
constexpr int SELL_COINS = 20;
}

void GoldItemWindow::OpenWindow(TipInfo* info, int id) {
    // The cast gives null for a null info as well as for a tip of another kind, so both stop here.
    auto* gift = dynamic_cast<TipGiftInfo*>(info);
    if (!gift) {
        engine::Log::Error("tipGiftInfo cant be null");
        return;
    }
    GoldItemWindow* window = Instance();
    if (!window)
        return;
    window->tipGiftInfo = gift;
    window->factoryID = id;
    // Read once, so the amount shown by Refresh is the amount OnSellClick passes to Sell.
    window->reward = gift->GetRewardCount();
    WindowMgr::Instance().OpenWindow(Name());
}

void GoldItemWindow::InitCtrl() {
    btnSell = ui::OnClick(GetNode(), "Root/btnOK", [this] { OnSellClick(); })
                  ? ui::Child(GetNode(), "Root/btnOK")
                  : nullptr;
}

void GoldItemWindow::OnPreOpen() {
    Refresh();
}

void GoldItemWindow::OnOpen() {
    Send::SendMsg(SendType::CloseMainCamera);
}

void GoldItemWindow::OnClose() {
    BaseWindowWrapper::OnClose();
    Send::SendMsg(SendType::OpenMainCamera);
    // Still set only when the window closes without a sale.
    if (tipGiftInfo)
        tipGiftInfo->Recycle();
    tipGiftInfo = nullptr;
}

void GoldItemWindow::Refresh() {
    engine::Node* root = GetNode();
    Util::SetText(ui::Control<engine::Text>(root, "Root/title/txtTitle"), "TREASURE CHEST!");
    Util::SetText(ui::Control<engine::Text>(root, "Root/txtTip"),
                  "Great, we got a treasure chest. You can get a lot of money by selling it!");
    if (auto* icon = ui::Control<engine::Image>(root, "Root/iconGold"); icon && tipGiftInfo)
        Util::SetSprite(icon, tipGiftInfo->GetIconStr(true, factoryID), "UI");
    ui::SetPlainText(ui::Control<engine::Text>(root, "Root/txtCount"), ToolMgr::ACNum(reward));
}

void GoldItemWindow::OnSellClick() {
    // The local pointer outlives the field, which must be null before CloseWindow so that OnClose
    // does not recycle the gift again.
    TipGiftInfo* gift = tipGiftInfo;
    if (!gift)
        return;
    ui::PlaySound("collect");
    ui::FlyCoinFrom(btnSell, CurrencyType::Cash, SELL_COINS);
    // Sold once: a second tap while the window fades out finds no chest.
    tipGiftInfo = nullptr;
    gift->Recycle();
    CloseWindow();
    gift->Sell(reward);
}
