/*
 * Offers two ad-free products and passes the chosen one to the store. Opening looks the products
 * up in the catalogue and writes their desc on the buy buttons; a tap hands the stored pointer to
 * Buy, which shows the wait window and then asks for the purchase.
 */
#include "ui/NotAdsWindow.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "services/IAPData.h"
#include "services/MyIAPManager.h"
#include "ui/IAPWaitWindow.h"
#include "ui/UiUtil.h"

void NotAdsWindow::InitCtrl() {
    engine::Node* root = GetNode();
    txtLimitCost = ui::Control<engine::Text>(root, "Root/BG/plane/limitnotads/BG/btnBuy/txtCount");
    txtPlusCost = ui::Control<engine::Text>(root, "Root/BG/plane/noadsplus/BG/btnBuy/txtCount");
    ui::OnClick(root, "Root/BG/btnClose", [this] { CloseWindow(); });
    // The handler reads limitIAP at the tap, not at binding, so it passes on whatever OnPreOpen
    // last stored.
    ui::OnClick(root, "Root/BG/plane/limitnotads/BG/btnBuy", [this] { Buy(limitIAP); });
    ui::OnClick(root, "Root/BG/plane/noadsplus/BG/btnBuy", [this] { Buy(plusIAP); });
}

void NotAdsWindow::OnPreOpen() {
    MyIAPManager& iap = MyIAPManager::Instance();
    // Once limitIAP is found, both pointers are kept for later openings; while it is null, each
    // opening looks both up again.
    if (!limitIAP) {
        limitIAP = iap.FindByRewardType("NoAds7");
        plusIAP = iap.FindByRewardType("NoAdsPlus");
    }
    if (limitIAP)
        ui::SetPlainText(txtLimitCost, limitIAP->desc);
    if (plusIAP)
        ui::SetPlainText(txtPlusCost, plusIAP->desc);
}

void NotAdsWindow::InitMsg() {
    m_subscriptions.Add<&NotAdsWindow::OnRemoveAd>(SendType::RemoveAd, this);
}

void NotAdsWindow::ClearMsg() {
    m_subscriptions.Clear();
}

void NotAdsWindow::Buy(const IAPData* product) {
    if (!product) {
        engine::Log::Error("NotAdsWindow: the catalogue has no such ad-free product");
        return;
    }
    // Copied: the purchase may answer at once and close this window.
    const std::string id = product->id;
    // The wait window has to come first: Purchase may answer at once, and a window opened after
    // that would wait for an answer already given.
    IAPWaitWindow::ShowWindow({});
    MyIAPManager::Instance().Purchase(id);
}
