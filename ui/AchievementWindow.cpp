/*
 * Shows the achievement list as recycled rows and lets the player claim each finished one.
 * OnPreOpen takes a snapshot of the manager's list, and the scroll list then asks the binder to
 * put entries of it into row nodes through one AchievementView per node. A claim runs from the
 * row's button to AchievementData::Complete and on to ShowComplete, which raises the reward panel
 * and refreshes the rows. While the window is open, progress messages trigger the same refresh, so
 * rows read their state from the data again rather than keep it.
 */
#include "ui/AchievementWindow.h"

#include "config/RefAchievement.h"
#include "config/RefLanguage.h"
#include "config/RefMap.h"
#include "config/RefWorld.h"
#include "core/Util.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "meta/AchievementData.h"
#include "meta/AchievementMgr.h"
#include "services/MyAdManager.h"
#include "ui/MetaUi.h"
#include "ui/RowTemplate.h"
#include "ui/UiUtil.h"

#include <algorithm>
#include <string>

using engine::Node;

namespace {

// The kind of factory an achievement's world starts with: its name is the reward's product.
FactoryType WorldFactoryType(int worldID, FactoryType fallback) {
    // Both tables are asked with Contains before GetRef, so an unknown world or start factory
    // yields the fallback instead of a lookup for a missing key.
    if (!RefWorld::cacheMap.Contains(worldID))
        return fallback;
    const RefWorld* world = RefWorld::GetRef(worldID);
    if (!world || !RefMap::cacheMap.Contains(world->StartFactory))
        return fallback;
    const RefMap* map = RefMap::GetRef(world->StartFactory);
    return map ? map->FactoryType : fallback;
}

// The enumerator's own name is the language key, so renaming a FactoryType value also changes
// which text is looked up.
std::string FactoryTypeName(FactoryType type) {
    return RefLanguage::GetValue(EnumName(type));
}

} // namespace

// --- a row ---

AchievementView::AchievementView(Node* node, AchievementWindow* owner) : go(node), m_owner(owner) {
    ui::OnClick(node, "BG/btnGet", [this] { OnGetClick(); });
}

// Called each time the list binds this row, often for an achievement other than the one it last
// showed. The reward and description texts are rebuilt only when the Index changes; progress and
// buttons are refreshed on every call.
void AchievementView::SetData(AchievementData* achievement) {
    data = achievement;
    if (!data || !data->refAchievement)
        return;
    const RefAchievement& row = *data->refAchievement;
    if (row.Index != m_shownIndex) {
        m_shownIndex = row.Index;
        factoryType = WorldFactoryType(row.WorldID, FactoryType::Wood);
        Util::SetTextFormat(ui::Control<engine::Text>(go, "BG/Top/txtReward"),
                            AchievementWindow::REWARD_FORMAT,
                            {FactoryTypeName(factoryType), ui::ShortFloat(row.Profit)});
        Util::SetTextFormat(ui::Control<engine::Text>(go, "BG/txtDesc"), row.Desc, {data->GetCondition()});
    }
    Refresh();
}

// Rereads everything that can change while the same achievement stays in the row.
void AchievementView::Refresh() {
    if (!data)
        return;
    const int target = data->GetCondition();
    ui::SetPlainText(ui::Control<engine::Text>(go, "BG/fillBg/Text"),
                     std::to_string(data->CurValue()) + "/" + std::to_string(target));
    // With a target of 120, a value of 30 fills 0.25 of the bar and 150 is clamped to 1, though
    // the text still reads 150/120. A target of zero or less counts as full, which also avoids the
    // division.
    if (auto* fill = ui::Control<engine::Image>(go, "BG/fillBg/fill"))
        fill->SetFillAmount(
            target > 0
                ? std::clamp(static_cast<float>(data->CurValue()) / static_cast<float>(target), 0.0f, 1.0f)
                : 1.0f);
    const AchievementState state = data->State();
    ui::SetActive(ui::Child(go, "BG/imgComplete"), state == AchievementState::Complete);
    // The button is present throughout the Doing state, even before the goal is met; the unActive
    // overlay marks it as not yet claimable.
    ui::SetActive(ui::Child(go, "BG/btnGet"), state == AchievementState::Doing);
    ui::SetActive(ui::Child(go, "BG/btnGet/unActive"), !data->CanComplete());
}

// The button can be pressed before the goal is reached, so the claim condition is tested again
// here.
void AchievementView::OnGetClick() {
    if (!data || !data->CanComplete())
        return;
    ui::PlaySound("collect");
    // Completed before ShowComplete, because that call refreshes the rows and this one must then
    // show its Complete state.
    data->Complete();
    m_owner->ShowComplete(factoryType, data->refAchievement->Profit);
}

// --- the window ---

void AchievementWindow::InitCtrl() {
    Node* root = GetNode();
    ui::OnClick(root, "Root/BG/btnClose", [this] { CloseWindow(); });
    ui::OnClick(root, "Root/Complete/btnOK", [this] { OnOKClick(); });
    complete = ui::Child(root, "Root/Complete");
    ui::SetActive(complete, false);
    // The row inside the template serves only as a pattern for the copies, so it stays hidden.
    ui::SetActive(ui::Child(root, ROW_PATH), false);
    scroll = ui::Control<engine::ScrollList>(root, "Root/BG/achievementBg/Scroll");
    if (!scroll)
        return;
    scroll->SetRowFactory([](Node* content) {
        Node* row = ui::CopyTemplateRow(TEMPLATE, ROW_PATH, content);
        return row ? row : Node::Create("achievement", content);
    });
    scroll->SetRowBinder([this](Node* row, int index) {
        if (index < 0 || static_cast<size_t>(index) >= dataList.size())
            return;
        // Views are keyed by node and kept, since the constructor attaches the click handler: a
        // new view at every bind would attach another one to the same button.
        auto& view = views[row];
        if (!view)
            view = std::make_unique<AchievementView>(row, this);
        view->SetData(dataList[static_cast<size_t>(index)]);
    });
}

void AchievementWindow::OnPreOpen() {
    // Replaced before the item count is set, because the binder indexes into dataList.
    dataList = AchievementMgr::Instance().GetDataList();
    ui::SetActive(complete, false);
    if (scroll) {
        scroll->SetItemCount(static_cast<int>(dataList.size()));
        scroll->Refresh();
    }
    // Left to the first OnUpdate: BaseWindow::DoOpen activates the node only after OnPreOpen has
    // returned.
    m_scrollTopNextFrame = true;
}

void AchievementWindow::OnOpen() {}

void AchievementWindow::OnUpdate() {
    if (m_scrollTopNextFrame && scroll) {
        m_scrollTopNextFrame = false;
        scroll->ScrollToTop();
    }
}

void AchievementWindow::InitMsg() {
    // Products counted while the window is open move the bars.
    m_subscriptions.Add<&AchievementWindow::OnProgress>(SendType::AchievementCanComplete, this);
}

// DoClose calls this before the closing animation, so progress messages no longer refresh the rows
// while the window leaves.
void AchievementWindow::ClearMsg() {
    m_subscriptions.Clear();
}

void AchievementWindow::RefreshRows() {
    if (scroll)
        scroll->Refresh();
}

void AchievementWindow::ShowComplete(FactoryType type, float profit) {
    Util::SetTextFormat(ui::Control<engine::Text>(GetNode(), "Root/Complete/txtTip"), REWARD_FORMAT,
                        {FactoryTypeName(type), ui::ShortFloat(profit)});
    ui::SetActive(complete, true);
    RefreshRows();
}

void AchievementWindow::OnOKClick() {
    ui::SetActive(complete, false);
    MyAdManager::Instance().ShowInterstitialAD();
}
