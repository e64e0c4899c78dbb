/*
 * Shows one cash gift and pays it plain or through a rewarded ad. OpenWindow stores the gift and
 * its amount before it opens the window, because OnPreOpen leads to Refresh, which paints them;
 * OnUpdate then counts down to the plain button. OK pays through CollectReward here and the ad
 * through the gift's CollectWithAd, both with the amount fixed at opening.
 */
#include "ui/TipGiftWindow.h"

#include "config/RefTipGift.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/ShopMgr.h"
#include "ui/MetaUi.h"
#include "ui/MsgTipWindow.h"

void TipGiftWindow::OpenWindow(TipInfo* info) {
    // The cast gives null both for a null tip and for a tip of another kind, so one test covers
    // the two.
    auto* gift = dynamic_cast<TipGiftInfo*>(info);
    if (!gift) {
        engine::Log::Error("tipGiftInfo cant be null");
        return;
    }
    TipGiftWindow* window = Instance();
    if (!window)
        return;
    // Both pointers name the same gift: the base recycles it through tipInfo on closing, and this
    // class pays it through tipGiftInfo.
    window->tipInfo = gift;
    window->tipGiftInfo = gift;
    window->reward = gift->GetRewardCount();
    WindowMgr::Instance().OpenWindow(Name());
}

void TipGiftWindow::InitCtrl() {
    TipInfoWindow::InitCtrl();
    engine::Node* root = GetNode();
    btnAD = ui::Child(root, "Root/BG/btnAD");
    ui::OnClick(root, "Root/BG/btnAD", [this] { OnADClick(); });
    ui::SetPlainText(ui::Control<engine::Text>(root, "Root/BG/btnAD/layout/Text"),
                     "x" + ui::ShortFloat(adMul));
}

void TipGiftWindow::OnPreOpen() {
    TipInfoWindow::OnPreOpen();
    // The plain collect comes a moment later, so the tenfold offer is seen first.
    okDelay = OK_DELAY;
    ui::SetActive(btnOK, false);
}

// Once okDelay has run out, the first test ends each later call, so the button is switched on once
// per opening. With frames of 0.5 s, the 2.0 s run out on the fourth.
void TipGiftWindow::OnUpdate() {
    if (okDelay <= 0.0f)
        return;
    okDelay -= engine::Time::DeltaTime();
    if (okDelay <= 0.0f)
        ui::SetActive(btnOK, true);
}

void TipGiftWindow::Refresh() {
    Util::SetText(txtTitle, "RANDOM GIFT");
    if (!tipGiftInfo)
        return;
    if (imgIcon)
        Util::SetSprite(imgIcon, tipGiftInfo->GetIconStr(true, 0), "UI");
    if (tipGiftInfo->refTipGift)
        Util::SetText(ui::Control<engine::Text>(GetNode(), "Root/BG/txtDesc"), tipGiftInfo->refTipGift->Desc);
    ui::SetPlainText(ui::Control<engine::Text>(GetNode(), "Root/BG/txtCount"), ToolMgr::ACNum(reward));
    ui::SetPlainText(ui::Control<engine::Text>(GetNode(), "Root/BG/btnAD/txtCount"),
                     ToolMgr::ACNum(reward * static_cast<double>(adMul)));
}

void TipGiftWindow::OnOKClick() {
    CollectReward(1.0f);
}

void TipGiftWindow::OnADClick() {
    TipGiftInfo* gift = tipGiftInfo;
    if (!gift)
        return;
    const double amount = reward;
    // The ad may answer frames later; the gift is paid even if the window was closed meanwhile.
    const bool offered = gift->CollectWithAd(amount, [] {
        // The callback looks the window up when it runs; if the window is gone or hidden, only the
        // flight and the closing are skipped.
        TipGiftWindow* window = instance_;
        if (window && window->GetNode()->ActiveInHierarchy()) {
            ui::FlyCoinFrom(window->btnAD, CurrencyType::Cash, 10);
            window->CloseWindow();
        }
    });
    // When no ad could be offered the window stays open, so the plain collect remains possible.
    if (!offered)
        MsgTipWindow::ShowTip(ShopMgr::NOT_POSSIBLE_NOW);
}

void TipGiftWindow::CollectReward(float mul) {
    if (tipGiftInfo) {
        ui::PlaySound("collect");
        ui::FlyCoinFrom(btnAD, CurrencyType::Cash, 10);
        // Must come before the pointer is cleared. tipInfo is left set, so OnClose can still
        // recycle the tip.
        tipGiftInfo->CollectReward(reward, mul);
        // Paid once: a second tap while the window fades out finds no gift.
        tipGiftInfo = nullptr;
    }
    CloseWindow();
}
