/*
 * Fills the shop with rows and turns taps on them into purchases. RefreshList asks each group to
 * refresh; a group takes its list from ShopMgr, makes rows as needed and hands each row its
 * ShopItemInfo, which the row keeps for painting and for the tap. A tap on an item that can be
 * unlocked calls UnLock on it, and the messages subscribed in InitMsg run RefreshList again. The
 * groups exist only after InitCtrl, and one whose node was not found is skipped.
 */
#include "ui/ShopWindow.h"

#include "config/RefBoost.h"
#include "config/RefShop.h"
#include "core/Send.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "economy/BoostInfo.h"
#include "economy/BoostMgr.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/ShopItemInfo.h"
#include "ui/MetaUi.h"
#include "ui/MsgTipWindow.h"
#include "ui/RowTemplate.h"
#include "ui/UiUtil.h"

using engine::Node;

// --- rows ---

GroupItemView::GroupItemView(Node* node) : ItemGO(node) {
    txtTitle = ui::Control<engine::Text>(node, "BG/txtCount");
    txtMul = ui::Control<engine::Text>(node, "BG/bg/txtMul");
    txtCost = ui::Control<engine::Text>(node, "BG/btnBuy/txtCount");
    button = ui::Child(node, "BG/btnBuy");
    // The lambda calls the virtual OnClick at tap time, so a TimeWarpView gets its own override
    // although this is bound in the base constructor. It captures this, so the view must keep its
    // address; the group holds views by unique_ptr, which keeps them in place when viewList grows.
    ui::OnClick(node, "BG/btnBuy", [this] { OnClick(); });
}

void GroupItemView::SetData(ShopItemInfo* item) {
    info = item;
    ui::SetActive(ItemGO, true);
}

void GroupItemView::Clear() {
    // Only hides the row; info still points at its last item until the next SetData.
    ui::SetActive(ItemGO, false);
}

// Needs a non-null info; the Refresh overrides test it before they call this.
void GroupItemView::RefreshCost() {
    ui::SetPlainText(txtCost, std::to_string(info->refShop->Param));
    // A price the player cannot pay turns red; the button still answers with the reason.
    if (txtCost)
        txtCost->SetColor(info->CanUnLock() ? glm::vec4(1.0f) : glm::vec4(0.816f, 0.008f, 0.106f, 1.0f));
}

void GroupItemView::OnClick() {
    if (!info)
        return;
    // A refused tap gets the sound and message only for items priced in diamonds; other unlock
    // types stay silent.
    if (info->CanUnLock()) {
        ui::PlaySound("upgrade");
        info->UnLock();
    } else if (info->refShop->UnLockType == UnLockType::Diamond) {
        ui::PlaySound("no_cash");
        MsgTipWindow::ShowTip(ShopMgr::NOT_MUCH_DIAMONDS);
    }
}

void TimeWarpView::SetData(ShopItemInfo* item) {
    GroupItemView::SetData(item);
    Refresh();
}

void TimeWarpView::Refresh() {
    if (!info)
        return;
    Util::SetText(txtMul, info->refShop->Desc);
    ui::SetPlainText(txtTitle, ToolMgr::ACNum(info->GetTimeWarpAmount(), false, 3));
    RefreshCost();
}

void TimeWarpView::OnClick() {
    if (!info)
        return;
    // The refusal is left to the base, which finds CanUnLock false again and gives its sound and
    // message.
    if (!info->CanUnLock()) {
        GroupItemView::OnClick();
        return;
    }
    ui::PlaySound("collect");
    // The row goes with the rebuilt list; the flight starts where the player tapped.
    const Node* from = ItemGO;
    info->UnLock();
    ui::FlyCoinFrom(from, CurrencyType::Cash, 20);
}

void BoostView::SetData(ShopItemInfo* item) {
    GroupItemView::SetData(item);
    // A null item looks up boost 0 instead of being dereferenced.
    boostInfo = BoostMgr::Instance().GetInfo(item ? item->refShop->Value : 0);
    if (!boostInfo || !boostInfo->refBoost) {
        engine::Log::Error("BoostInfo is null!");
        return;
    }
    Refresh();
}

void BoostView::Refresh() {
    if (!info || !boostInfo || !boostInfo->refBoost)
        return;
    ui::SetPlainText(txtMul, "x" + ui::ShortFloat(boostInfo->refBoost->Multiple));
    Util::SetText(txtTitle, info->refShop->Desc);
    RefreshCost();
}

// --- groups ---

ShopGroupView::ShopGroupView(Node* node, std::string rowPath, ItemType type)
    : ItemGO(node), m_rowPath(std::move(rowPath)), m_type(type) {
    txtTitle = ui::Control<engine::Text>(node, "title/Text");
    itemPrefab = ui::Child(node, "plane/item");
    // The template sits under the same parent as the real rows, so it is hidden; the copies are
    // switched on by SetData.
    ui::SetActive(itemPrefab, false);
}

void ShopGroupView::Refresh() {
    // Rows are reused by index. With three rows and a list of two, rows 0 and 1 take new items and
    // row 2 is hidden; a later list of four reuses all three and copies one more, named "item_4".
    const std::vector<ShopItemInfo*> list = ShopMgr::Instance().GetTypeList(m_type);
    for (size_t i = 0; i < list.size(); ++i) {
        if (i >= viewList.size()) {
            Node* parent = itemPrefab ? itemPrefab->Parent() : nullptr;
            Node* row = parent ? ui::CopyTemplateRow(ShopWindow::TEMPLATE, m_rowPath, parent,
                                                     "item_" + std::to_string(i + 1))
                               : nullptr;
            // Stops at the first row that cannot be made. viewList is then shorter than list, so
            // the hiding loop below has nothing to do and the rows already filled stay shown.
            if (!row)
                break;
            viewList.push_back(MakeView(row));
        }
        viewList[i]->SetData(list[i]);
    }
    for (size_t i = list.size(); i < viewList.size(); ++i)
        viewList[i]->Clear();
}

// The path names, from the window's root, the same row that the base finds as "plane/item" under
// node, so the two must change together.
TimeWarpGroup::TimeWarpGroup(Node* node)
    : ShopGroupView(node, "Root/Scroll/groups/TimeWarp/plane/item", ItemType::TimeWarp) {}

std::unique_ptr<GroupItemView> TimeWarpGroup::MakeView(Node* row) const {
    return std::make_unique<TimeWarpView>(row);
}

BoostGroup::BoostGroup(Node* node)
    : ShopGroupView(node, "Root/Scroll/groups/Boost/plane/item", ItemType::Boost) {}

std::unique_ptr<GroupItemView> BoostGroup::MakeView(Node* row) const {
    return std::make_unique<BoostView>(row);
}

// --- the window ---

void ShopWindow::InitCtrl() {
    Node* root = GetNode();
    groupParent = ui::Child(root, "Root/Scroll/groups");
    if (Node* node = ui::Child(root, "Root/Scroll/groups/TimeWarp"))
        timeWarpGroup = std::make_unique<TimeWarpGroup>(node);
    if (Node* node = ui::Child(root, "Root/Scroll/groups/Boost"))
        boostGroup = std::make_unique<BoostGroup>(node);
}

void ShopWindow::OnPreOpen() {
    // The purchase messages ("Get {0} Cash!") are short messages of this window's.
    ShopMgr::Instance().SetTipFormatPresenter([](std::string_view format, std::vector<FormatArg> args) {
        MsgTipWindow::ShowTip(std::string(format), std::move(args));
    });
    // Puts the list back to its starting position, so an opening does not keep the last scroll
    // offset.
    if (auto* rect = groupParent ? groupParent->GetComponent<engine::RectTransform>() : nullptr)
        rect->SetAnchoredPosition(glm::vec2(0.0f));
    RefreshList();
}

void ShopWindow::OnOpen() {
    // TopDataWindow keeps this name and closes the window of that name when its own close button
    // is tapped.
    Send::SendMsg(SendType::ShowTopClose, {Name()});
    // Paired with OpenMainCamera in OnPreClose; the two messages must stay balanced over an
    // opening.
    Send::SendMsg(SendType::CloseMainCamera);
}

void ShopWindow::OnPreClose() {
    BaseWindow::OnPreClose();
    Send::SendMsg(SendType::OpenMainCamera);
}

void ShopWindow::InitMsg() {
    m_subscriptions.Add<&ShopWindow::OnRefresh>(SendType::RemoveAd, this);
    m_subscriptions.Add<&ShopWindow::OnRefresh>(SendType::UseItemChange, this);
    m_subscriptions.Add<&ShopWindow::OnRefresh>(SendType::UnLockItemSuccess, this);
    // Prices turn red or white as diamonds come and go.
    m_subscriptions.Add<&ShopWindow::OnRefresh>(SendType::DiamondChange, this);
    m_subscriptions.Add<&ShopWindow::OnRefreshPurchView>(SendType::RefreshPurchView, this);
}

void ShopWindow::ClearMsg() {
    m_subscriptions.Clear();
}

void ShopWindow::RefreshList() {
    if (timeWarpGroup)
        timeWarpGroup->Refresh();
    if (boostGroup)
        boostGroup->Refresh();
}
