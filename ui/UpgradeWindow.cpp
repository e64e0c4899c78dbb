/*
 * Shows the two upgrade tabs and carries out paid and ad-rewarded upgrades. The window owns one
 * UpgradePanelProxy per tab; each panel fetches its upgrades from UpgradeMgr and feeds them to a
 * scroll list. The list's binder pairs each row node with an UpgradeView, which fills the row and
 * handles its buttons. Gold, diamond and research messages refresh the lists concerned, so prices
 * and button states follow the balance.
 */
#include "ui/UpgradeWindow.h"

#include "config/RefUpgrade.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "economy/UpgradeInfo.h"
#include "economy/UpgradeMgr.h"
#include "engine/assets/TemplateStore.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "services/MyAdManager.h"
#include "ui/MsgTipWindow.h"
#include "ui/UiUtil.h"

using engine::Node;

// --- a row ---

void UpgradeView::SetData(Node* itemGO, UpgradeInfo* info) {
    ItemGO = itemGO;
    // Rows are recycled, so the buttons are bound only once per view. The handlers read
    // upgradeInfo when clicked and so act on the upgrade the row shows by then.
    if (!m_bound) {
        m_bound = true;
        ui::OnClick(itemGO, "BG/Btns/btnUpgrade", [this] { OnUpgradeClick(); });
        ui::OnClick(itemGO, "BG/Btns/btnAds", [this] { OnFreeClick(); });
        // Refresh sets the ad button only for upgrades that are not Epic, so it has to start
        // hidden.
        ui::SetActive(ui::Child(itemGO, "BG/Btns/btnAds"), false);
    }
    // Name and icon change only with the upgrade; rebinding the same one goes straight to Refresh
    // for the level, price and buttons.
    if (info != upgradeInfo) {
        upgradeInfo = info;
        if (info && info->refUpgrade) {
            Util::SetText(ui::Control<engine::Text>(itemGO, "BG/txtName"), info->refUpgrade->Name);
            if (auto* icon = ui::Control<engine::Image>(itemGO, "BG/icon"))
                icon->SetSprite("UI", info->refUpgrade->Icon);
        }
    }
    Refresh();
    ui::SetActive(itemGO, true);
}

void UpgradeView::Refresh() {
    if (!upgradeInfo || !ItemGO)
        return;
    UpgradeInfo& info = *upgradeInfo;
    // The description quotes the profit of the next level: at level 3 it shows the value for level
    // 4.
    if (info.refUpgrade)
        Util::SetTextFormat(ui::Control<engine::Text>(ItemGO, "BG/txtDesc"), info.refUpgrade->Desc,
                            {info.GetProfitStr(info.Lv() + 1)});
    Util::SetTextFormat(ui::Control<engine::Text>(ItemGO, "BG/txtLv"), "LV {0}", {info.Lv()});
    const float progress = info.GetLvProgress();
    isMax = progress >= 1.0f;
    ui::SetActive(ui::Child(ItemGO, "BG/over"), isMax);
    ui::SetActive(ui::Child(ItemGO, "BG/Btns/btnUpgrade"), !isMax);
    if (auto* fill = ui::Control<engine::Image>(ItemGO, "BG/fillBg/fill"))
        fill->SetFillAmount(progress);
    // At level 0 there is no profit to show yet, so the text is emptied, which also clears what a
    // recycled row showed before.
    ui::SetPlainText(ui::Control<engine::Text>(ItemGO, "BG/fillBg/Text"),
                     info.Lv() > 0 ? info.GetProfitStr(0) : std::string());
    ui::SetPlainText(ui::Control<engine::Text>(ItemGO, "BG/Btns/btnUpgrade/txtCount"),
                     ToolMgr::ACNum(info.GetCost(), false, 3));
    canUpgrade = info.CanUpgrade();
    ui::SetActive(ui::Child(ItemGO, "BG/Btns/btnUpgrade/unactive"), !canUpgrade);
    ui::SetActive(ui::Child(ItemGO, "unactive"), !info.IsUnLock());
    const bool epic = info.refUpgrade && info.refUpgrade->UpgradeType == UpgradeType::Epic;
    ui::SetActive(ui::Child(ItemGO, "BG/Btns/btnUpgrade/imgCash"), !epic);
    ui::SetActive(ui::Child(ItemGO, "BG/Btns/btnUpgrade/imgDiamond"), epic);
    if (!epic) {
        const int free = info.CanFreeUpgradeCount();
        ui::SetActive(ui::Child(ItemGO, "BG/Btns/btnAds"), free > 0 && !isMax);
        if (free > 0)
            Util::SetTextFormat(ui::Control<engine::Text>(ItemGO, "BG/Btns/btnAds/Text"), "level+{0}",
                                {free});
    }
}

void UpgradeView::ClearData() {
    ui::SetActive(ItemGO, false);
}

void UpgradeView::OnUpgradeClick() {
    if (!upgradeInfo || isMax)
        return;
    // canUpgrade dates from the last Refresh, so the upgrade is asked again before buying. Both
    // must agree, or the player gets the message for the currency that is short.
    if (!canUpgrade || !upgradeInfo->CanUpgrade()) {
        ui::PlaySound("no_cash");
        const bool epic =
            upgradeInfo->refUpgrade && upgradeInfo->refUpgrade->UpgradeType == UpgradeType::Epic;
        MsgTipWindow::ShowTip(epic ? "Not much diamonds" : "Not much cash");
        return;
    }
    ui::PlaySound("upgrade");
    upgradeInfo->Upgrade(false);
}

void UpgradeView::OnFreeClick() {
    // The pointer is copied because the row may be bound to another upgrade while the ad runs; the
    // reward must go to the one that was clicked. The maximum is tested again when the reward
    // arrives, as the level may have risen meanwhile.
    UpgradeInfo* info = upgradeInfo;
    MyAdManager::Instance().ShowRewardAD(AdType::FreeUpgrade, [info] {
        if (info && !info->IsMax())
            info->Upgrade(true);
    });
}

// --- a tab ---

UpgradePanelProxy::UpgradePanelProxy(Node* node, Node* tab, UpgradeType type, UpgradeWindow* owner)
    : ItemGO(node), btnTitle(tab), upgradeType(type), m_owner(owner) {
    circularScroll = ui::Control<engine::ScrollList>(node, "panel");
    if (!circularScroll)
        return;
    circularScroll->SetRowFactory([](Node* content) {
        Node* row = engine::TemplateStore::Shared().Instantiate(UpgradeWindow::ROW_TEMPLATE, content);
        return row ? row : Node::Create("upgrade", content);
    });
    circularScroll->SetRowBinder([this](Node* row, int index) {
        // An index outside infoList leaves the row as it is.
        if (index < 0 || static_cast<size_t>(index) >= infoList.size())
            return;
        // Views are keyed by row node, so a recycled node gets its old view back with the buttons
        // already bound. A node seen for the first time gets a new one.
        auto& view = viewList[row];
        if (!view)
            view = std::make_unique<UpgradeView>();
        view->SetData(row, infoList[static_cast<size_t>(index)]);
    });
}

void UpgradePanelProxy::SetData() {
    // The list is replaced before the item count is set, because the binder reads infoList by
    // index.
    infoList = UpgradeMgr::Instance().GetTypeList(upgradeType);
    if (circularScroll) {
        circularScroll->SetItemCount(static_cast<int>(infoList.size()));
        circularScroll->Refresh();
    }
    if (btnTitle)
        ui::OnClick(btnTitle, "", [this] { m_owner->ChangeUpgradeType(upgradeType); });
    // The list has its size only after the first layout, so it goes to the top a frame later.
    engine::ScrollList* scroll = circularScroll;
    // The callback captures the scroll list itself, not the panel, and is linked to the panel's
    // node.
    if (scroll)
        engine::Tweens::DelayedCall(0.0f, [scroll] { scroll->ScrollToTop(); }).SetLink(ItemGO).SetRealTime();
}

void UpgradePanelProxy::ClearData() {
    for (auto& [row, view] : viewList)
        view->ClearData();
}

void UpgradePanelProxy::RefreshList() {
    if (circularScroll)
        circularScroll->Refresh();
}

// Both tabs receive the chosen type and compare it with their own, so showing one hides the other.
void UpgradePanelProxy::Show(UpgradeType type) {
    ui::SetActive(ItemGO, type == upgradeType);
    if (btnTitle)
        ui::SetActive(ui::Child(btnTitle, "selected"), type == upgradeType);
}

// --- the window ---

void UpgradeWindow::InitCtrl() {
    Node* root = GetNode();
    common = std::make_unique<UpgradePanelProxy>(
        ui::Child(root, "Root/BG/Common"), ui::Child(root, "Root/BG/btnCommon"), UpgradeType::Common, this);
    epic = std::make_unique<UpgradePanelProxy>(ui::Child(root, "Root/BG/Epic"),
                                               ui::Child(root, "Root/BG/btnEpic"), UpgradeType::Epic, this);
    ui::OnClick(root, "Root/BG/btnClose", [this] { CloseWindow(); });
}

// upgradeType is not reset here, so the window opens on the tab last chosen during its lifetime.
void UpgradeWindow::OnPreOpen() {
    common->Show(upgradeType);
    epic->Show(upgradeType);
    common->SetData();
    epic->SetData();
}

void UpgradeWindow::OnClose() {
    common->ClearData();
    epic->ClearData();
    BaseWindow::OnClose();
}

void UpgradeWindow::ChangeUpgradeType(UpgradeType type) {
    upgradeType = type;
    common->Show(type);
    epic->Show(type);
}

void UpgradeWindow::InitMsg() {
    m_subscriptions.Add<&UpgradeWindow::OnGoldChange>(SendType::GoldChange, this);
    m_subscriptions.Add<&UpgradeWindow::OnDiamondChange>(SendType::DiamondChange, this);
    m_subscriptions.Add<&UpgradeWindow::OnResearchRefresh>(SendType::ResearchRefresh, this);
}

void UpgradeWindow::ClearMsg() {
    m_subscriptions.Clear();
}

// Common upgrades are paid in cash, so a gold change affects only that tab; diamonds do the same
// for Epic, while a research refresh touches both.
void UpgradeWindow::OnGoldChange(MsgArgs) {
    common->RefreshList();
}

void UpgradeWindow::OnDiamondChange(MsgArgs) {
    epic->RefreshList();
}

void UpgradeWindow::OnResearchRefresh(MsgArgs) {
    common->RefreshList();
    epic->RefreshList();
}
