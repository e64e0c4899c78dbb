/*
 * Shows what one more level brings a hired CEO and sells that level. The static OpenWindow stores
 * the CEO in the shared window instance and then opens it by name, and the view is drawn from that
 * pointer. The CEOUpgrade, DiamondChange and LangChange messages all lead to the same full redraw,
 * so a click only has to start the upgrade and does no drawing of its own. The CEO is borrowed and
 * must stay alive while the window refers to it.
 */
#include "ui/CEOUpgradeWindow.h"

#include "config/RefCEO.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "economy/CEOInfo.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/CEOWindow.h"
#include "ui/MsgTipWindow.h"
#include "ui/UiUtil.h"

using engine::Node;

namespace {
// Distance of the present column left of the centre while the next one stands beside it; the next
// column keeps its place from the layout.
constexpr float COLUMN_X = 145.0f;

// Changes x alone and keeps the current y; a missing node, or one without a RectTransform, is
// skipped.
void SetColumnX(Node* column, float x) {
    if (auto* rect = column ? column->GetComponent<engine::RectTransform>() : nullptr)
        rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
}
} // namespace

void CEOUpgradeWindow::OpenWindow(CEOInfo* info) {
    if (!info || info->Lv() <= 0)
        return;
    CEOUpgradeWindow* window = Instance();
    if (!window)
        return;
    // Must be set before the window opens: OnPreOpen draws from ceoInfo, and Refresh returns early
    // on null without touching the controls.
    window->ceoInfo = info;
    WindowMgr::Instance().OpenWindow(Name());
}

void CEOUpgradeWindow::InitCtrl() {
    Node* root = GetNode();
    txtTitle = ui::Control<engine::Text>(root, "Root/BG/title");
    imgIcon = ui::Control<engine::Image>(root, "Root/BG/icon");
    txtLv = ui::Control<engine::Text>(root, "Root/BG/txtLv");
    txtLvNext = ui::Control<engine::Text>(root, "Root/BG/txtLvNext");
    imgArrow = ui::Child(root, "Root/BG/imgArrow");
    now = ui::Child(root, "Root/BG/now");
    next = ui::Child(root, "Root/BG/next");
    txtNow = ui::Control<engine::Text>(root, "Root/BG/now/Text");
    txtNext = ui::Control<engine::Text>(root, "Root/BG/next/Text");
    txtMax = ui::Child(root, "Root/BG/txtMax");
    btnUpgrade = ui::Child(root, "Root/BG/btnUpgrade");
    txtCost = ui::Control<engine::Text>(root, "Root/BG/btnUpgrade/txtCount");
    ui::OnClick(root, "Root/BG/btnClose", [this] { CloseWindow(); });
    ui::OnClick(root, "Root/BG/btnUpgrade", [this] { OnUpgradeClick(); });
}

void CEOUpgradeWindow::OnPreOpen() {
    Refresh();
}

void CEOUpgradeWindow::InitMsg() {
    m_subscriptions.Add<&CEOUpgradeWindow::OnRefresh>(SendType::CEOUpgrade, this);
    m_subscriptions.Add<&CEOUpgradeWindow::OnRefresh>(SendType::DiamondChange, this);
    m_subscriptions.Add<&CEOUpgradeWindow::OnRefresh>(SendType::LangChange, this);
}

void CEOUpgradeWindow::ClearMsg() {
    m_subscriptions.Clear();
}

void CEOUpgradeWindow::OnRefresh(MsgArgs) {
    Refresh();
}

void CEOUpgradeWindow::Refresh() {
    if (!ceoInfo || !ceoInfo->refCEO)
        return;
    const CEOInfo& info = *ceoInfo;
    const bool isMax = info.IsMax();
    Util::SetText(txtTitle, info.refCEO->Name);
    if (imgIcon)
        Util::SetSprite(imgIcon, info.GetCEOIcon(), "UI", false);
    Util::SetTextFormat(txtLv, "Lv {0}", {info.Lv()});
    // Written at the top level too, where Lv() + 1 is past the end; the SetActive calls below then
    // hide the next-level texts.
    Util::SetTextFormat(txtLvNext, "Lv {0}", {info.Lv() + 1});
    ui::SetPlainText(txtNow, CEOView::SkillText(info, info.Lv()));
    ui::SetPlainText(txtNext, CEOView::SkillText(info, info.Lv() + 1));
    // At the top level only the present column stays, in the middle.
    ui::SetActive(txtLvNext ? txtLvNext->GetNode() : nullptr, !isMax);
    ui::SetActive(imgArrow, !isMax);
    ui::SetActive(next, !isMax);
    SetColumnX(now, isMax ? 0.0f : -COLUMN_X);
    SetColumnX(txtLv ? txtLv->GetNode() : nullptr, isMax ? 0.0f : -130.0f);
    ui::SetActive(txtMax, isMax);
    ui::SetActive(btnUpgrade, !isMax);
    ui::SetPlainText(txtCost, ToolMgr::ACNum(info.GetCost(), false, 3));
    if (btnUpgrade)
        ui::SetActive(ui::Child(btnUpgrade, "unactive"), !info.CanUpgrade());
}

void CEOUpgradeWindow::OnUpgradeClick() {
    // Refresh hides the button at the top level, but the level is checked again here, so a click
    // cannot depend on what was last drawn.
    if (!ceoInfo || ceoInfo->Lv() <= 0 || ceoInfo->IsMax())
        return;
    if (!ceoInfo->CanUpgrade()) {
        ui::PlaySound("no_cash");
        MsgTipWindow::ShowTip(CEOWindow::NOT_MUCH_DIAMONDS);
        return;
    }
    ui::PlaySound("upgrade");
    ceoInfo->Upgrade(false); // CEOUpgrade refreshes this view and the CEO window below it
}
