/*
 * Runs the main screen's top panel, showing tips, timers and buttons and refreshing them from game
 * messages. TopPanelProxy builds its three sub-panels in the constructor, starts them in OnOpen
 * and stops them in OnClose, which also drops its own subscriptions. A ShowTip message goes
 * through the tip panel to a reusable row, which a click frees again. Auto-collect and boost
 * messages show or hide their timer, and Update rewrites the shown timers about once a second.
 * Both columns are placed by LayoutColumn, which runs again only when the number of shown rows
 * differs from the stored activeCount.
 */
#include "ui/TopPanelProxy.h"

#include "core/Send.h"
#include "core/ToolMgr.h"
#include "economy/BoostMgr.h"
#include "economy/FactoryMgr.h"
#include "engine/assets/TemplateStore.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "meta/TipGiftInfo.h"
#include "meta/TipInfo.h"
#include "ui/BoostTimeRows.h"
#include "ui/GoldItemWindow.h"
#include "ui/TipGiftWindow.h"
#include "ui/TipGuideWindow.h"
#include "ui/UiUtil.h"
#include "ui/WindowMgr.h"

using engine::Node;

namespace {

constexpr float ROW_HEIGHT = 96.0f;
constexpr float ROW_SPACING = 12.0f;
constexpr const char* TIP_ROW_TEMPLATE = "ui/Prefab/TipBtn";

} // namespace

// With 96 high rows and 12 spacing the pitch is 108: three active rows land at y 0, -108 and -216,
// and the column becomes 324 high, so the gap after the last row is counted too. A null column
// gives 0.
int LayoutColumn(Node* column, float rowHeight, float spacing) {
    if (!column)
        return 0;
    int shown = 0;
    for (size_t i = 0; i < column->ChildCount(); ++i) {
        Node* row = column->Child(i);
        // Inactive children take no slot, so the hidden "tip" marker and freed rows leave no gap
        // between the shown ones.
        if (!row->ActiveSelf())
            continue;
        if (auto* rect = row->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({0.0f, -static_cast<float>(shown) * (rowHeight + spacing)});
        ++shown;
    }
    // The width is passed back unchanged; only the height follows the rows.
    if (auto* rect = column->GetComponent<engine::RectTransform>())
        rect->SetSize({rect->Size().x, static_cast<float>(shown) * (rowHeight + spacing)});
    return shown;
}

// --- CEO ---

CEOPanelProxy::CEOPanelProxy(Node* node) : ItemGO(node) {}

void CEOPanelProxy::SetData() {
    ui::OnClick(ItemGO, "Ceo00/BtnCeo", [] { WindowMgr::Instance().OpenWindow("CEOWindow"); });
    ui::SetActive(ItemGO, true);
}

void CEOPanelProxy::ClearData() {
    ui::SetActive(ItemGO, false);
}

// --- tips ---

TipBtnView::TipBtnView(Node* node, TipPanelProxy* owner) : go(node), tipPanel(owner) {
    imgIcon = ui::Control<engine::Image>(node, "BtnInformation/Image");
    ui::OnClick(node, "BtnInformation", [this] { OnClick(); });
}

// The info is kept as a plain pointer and read again on the click, so it has to stay alive while
// the row is shown. The factory is recorded now, so a gold product opens for the factory that was
// current when the tip appeared.
void TipBtnView::Show(TipInfo* info) {
    tipInfo = info;
    isShow = true;
    factoryID = FactoryMgr::Instance().CurFactoryID();
    if (imgIcon && info) {
        const std::string icon = info->GetIconStr(true, factoryID);
        // The sprite is set again only when its name differs from the wanted icon, as a reused row
        // may already carry the right one.
        if (!imgIcon->GetSprite() || imgIcon->GetSprite()->name != icon)
            imgIcon->SetSprite("UI", icon);
    }
    // LayoutColumn places rows in child order, so moving this one to the end puts the newest tip
    // at the bottom.
    if (go->Parent())
        go->SetSiblingIndex(go->Parent()->ChildCount());
    go->SetActive(true);
}

// The tip's type picks the window: guide tips first, then gifts of the GoldProduct type, and the
// gift window for the rest. Whatever opens, the row is freed afterwards.
void TipBtnView::OnClick() {
    if (tipInfo) {
        if (tipInfo->tipType == TipType::Guide) {
            if (TipGuideWindow* guide = TipGuideWindow::Instance())
                guide->SetData(tipInfo);
            WindowMgr::Instance().OpenWindow("TipGuideWindow");
            tipInfo->Click();
        } else if (auto* gift = dynamic_cast<TipGiftInfo*>(tipInfo);
                   gift && gift->GiftType() == TipGiftType::GoldProduct) {
            GoldItemWindow::OpenWindow(tipInfo, factoryID);
        } else {
            TipGiftWindow::OpenWindow(tipInfo);
        }
    }
    // The pointer is dropped only after the windows have received it. Clearing isShow must come
    // before RefreshHeight, which counts that flag, and hiding the node must too, as LayoutColumn
    // goes by the active state.
    tipInfo = nullptr;
    isShow = false;
    go->SetActive(false);
    tipPanel->RefreshHeight();
}

TipPanelProxy::TipPanelProxy(Node* node) : ItemGO(node) {
    tipTemplate = ui::Child(node, "tip");
    ui::SetActive(tipTemplate, false);
}

void TipPanelProxy::SetData() {
    RefreshHeight();
    m_subscriptions.Add<&TipPanelProxy::ShowTip>(SendType::ShowTip, this);
}

void TipPanelProxy::ClearData() {
    m_subscriptions.Clear();
}

// The cast is unchecked, so a sender of ShowTip must put a TipInfo pointer in the first argument.
// No arguments, another kind of value or a null pointer are ignored.
void TipPanelProxy::ShowTip(MsgArgs args) {
    TipInfo* info = nullptr;
    if (!args.empty())
        if (const auto* object = std::get_if<MsgObject>(&args[0].Raw()))
            info = static_cast<TipInfo*>(object->pointer);
    if (!info)
        return;
    GetTipView()->Show(info);
    RefreshHeight();
}

// Reuses the first free row and makes a new one only when all are shown, so the list grows to the
// largest number of tips shown at once.
TipBtnView* TipPanelProxy::GetTipView() {
    for (const auto& view : viewList)
        if (!view->isShow)
            return view.get();
    // Rows are instances of the row template; the hidden "tip" node only marks the column.
    Node* row = engine::TemplateStore::Shared().Instantiate(TIP_ROW_TEMPLATE, ItemGO);
    // A bare node stands in when the template can't be instantiated, so the view always gets a
    // row; its icon pointer is then null, which Show allows for.
    if (!row)
        row = Node::Create("tip", ItemGO);
    // Named apart from the hidden marker, so a script's path reaches a shown tip.
    row->SetName("tip_" + std::to_string(viewList.size() + 1));
    // The row stays hidden until Show has filled it.
    row->SetActive(false);
    viewList.push_back(std::make_unique<TipBtnView>(row, this));
    return viewList.back().get();
}

int TipPanelProxy::ShownCount() const {
    int count = 0;
    for (const auto& view : viewList)
        count += view->isShow ? 1 : 0;
    return count;
}

// activeCount starts at -1, so the first call lays the column out even with no rows. Later calls
// with an unchanged count return at once; showing or freeing a tip changes it by one.
void TipPanelProxy::RefreshHeight() {
    const int count = ShownCount();
    if (count == activeCount)
        return;
    activeCount = count;
    LayoutColumn(ItemGO, ROW_HEIGHT, ROW_SPACING);
}

// --- timers ---

TimeProgressView::TimeProgressView(Node* node, FlyRewardType type) : ItemGO(node), FLyType(type) {
    txtTime = ui::Control<engine::Text>(node, "Text");
    fill = ui::Control<engine::Image>(node, "bar/fill");
    ui::SetActive(node, false);
}

// The remaining seconds become both the text and the bar. Half of the maximum fills the bar to
// 0.5, and the clamp keeps a time above the maximum at 1.
void TimeProgressView::Refresh() {
    const FactoryMgr& factories = FactoryMgr::Instance();
    const bool boost = FLyType == FlyRewardType::Boost;
    const int seconds = boost ? factories.GetBoostTime() : factories.GetCollectTime();
    ui::SetPlainText(txtTime, ToolMgr::GetTimeDesc(static_cast<float>(seconds), true));
    const float max = boost ? FactoryMgr::MAX_BOOST_TIME : FactoryMgr::MAX_COLLECT_TIME;
    if (fill)
        fill->SetFillAmount(std::clamp(static_cast<float>(seconds) / max, 0.0f, 1.0f));
}

// Refreshes before activating the node, so the timer does not appear with an old time.
void TimeProgressView::Show(bool show) {
    IsShow = show;
    Refresh();
    ui::SetActive(ItemGO, show);
}

TimePanelProxy::TimePanelProxy(Node* node) : ItemGO(node) {
    // The order matters: the message handlers address auto-collect as viewList[0] and boost as
    // viewList[1].
    viewList.push_back(
        std::make_unique<TimeProgressView>(ui::Child(node, "AdTime"), FlyRewardType::AutoCollect));
    viewList.push_back(
        std::make_unique<TimeProgressView>(ui::Child(node, "BoostTime"), FlyRewardType::Boost));
    boostRows = std::make_unique<BoostTimeRows>(node, ROW_HEIGHT * 0.75f, ROW_SPACING);
}

// Defined here because the header only forward-declares BoostTimeRows, and unique_ptr needs the
// complete type to delete it.
TimePanelProxy::~TimePanelProxy() = default;

void TimePanelProxy::SetData() {
    RefreshHeight();
    m_subscriptions.Add<&TimePanelProxy::OnAutoCollectOpen>(SendType::AutoCollectOpen, this);
    m_subscriptions.Add<&TimePanelProxy::OnSpeedBoostOpen>(SendType::SpeedBoostOpen, this);
    boostRows->SetData();
    ui::SetActive(ItemGO, true);
}

void TimePanelProxy::ClearData() {
    m_subscriptions.Clear();
    boostRows->ClearData();
    ui::SetActive(ItemGO, false);
}

// Only a first argument that is a bool and true shows the timer; a missing argument or one of
// another type hides it.
void TimePanelProxy::OnAutoCollectOpen(MsgArgs args) {
    viewList[0]->Show(!args.empty() && std::holds_alternative<bool>(args[0].Raw()) && args[0].As<bool>());
    RefreshHeight();
}

void TimePanelProxy::OnSpeedBoostOpen(MsgArgs args) {
    viewList[1]->Show(!args.empty() && std::holds_alternative<bool>(args[0].Raw()) && args[0].As<bool>());
    RefreshHeight();
}

void TimePanelProxy::Update(float deltaTime) {
    if (!ItemGO || !ItemGO->ActiveSelf())
        return;
    curTime += deltaTime;
    if (curTime < REFRESH_TIME)
        return;
    // The counter restarts from zero instead of keeping the excess: 0.9 s plus a 0.3 s frame gives
    // 1.2, refreshes once and drops the extra 0.2.
    curTime = 0.0f;
    for (const auto& view : viewList)
        if (view->IsShow)
            view->Refresh();
}

void TimePanelProxy::RefreshHeight() {
    int count = 0;
    for (const auto& view : viewList)
        count += view->IsShow ? 1 : 0;
    if (count == activeCount)
        return;
    activeCount = count;
    // Timer rows are 96 * 0.75 = 72 high, a pitch of 84 with the spacing. The constructor hands
    // BoostTimeRows the same two values, so change them together.
    LayoutColumn(ItemGO, ROW_HEIGHT * 0.75f, ROW_SPACING);
}

// --- the panel ---

TopPanelProxy::TopPanelProxy(Node* node) : ItemGO(node) {
    btnNewFloor = ui::Child(node, "BtnNew");
    btnMultiple = ui::Child(node, "BtnMultiple");
    txtMultiple = ui::Control<engine::Text>(node, "BtnMultiple/Image/Text");
    ceoPanelProxy = std::make_unique<CEOPanelProxy>(ui::Child(node, "LeftPanel/CEO"));
    tipPanelProxy = std::make_unique<TipPanelProxy>(ui::Child(node, "LeftPanel/Tip"));
    timePanelProxy = std::make_unique<TimePanelProxy>(ui::Child(node, "LeftPanel/TimeProgress"));
    ui::OnClick(node, "BtnSpin", [] { WindowMgr::Instance().OpenWindow("SpinWindow"); });
    ui::OnClick(node, "BtnMultiple", [] { WindowMgr::Instance().OpenWindow("ShopWindow"); });
    ui::OnClick(node, "BtnNew", [] { Send::SendMsg(SendType::CameraToLastLockFloor); });
    ui::OnClick(node, "BtnSetting", [] { WindowMgr::Instance().OpenWindow("SettingWindow"); });
}

void TopPanelProxy::OnOpen() {
    tipPanelProxy->SetData();
    ceoPanelProxy->SetData();
    timePanelProxy->SetData();
    RefreshNewFloor();
    RefreshMultiple();
    // Each of these messages leads to the same check of the new-floor button.
    for (SendType type :
         {SendType::GoldChange, SendType::FloorUnlock, SendType::FactoryChange, SendType::CameraClosetChange})
        m_subscriptions.Add<&TopPanelProxy::OnRefreshNewFloor>(type, this);
    m_subscriptions.Add<&TopPanelProxy::OnTotalBoostMulChange>(SendType::TotalBoostMulChange, this);
    m_subscriptions.Add<&TopPanelProxy::OnHideTopPanel>(SendType::HideTopPanel, this);
    m_subscriptions.Add<&TopPanelProxy::OnShowTopPanel>(SendType::ShowTopPanel, this);
    m_subscriptions.Add<&TopPanelProxy::OnShowTopPanel>(SendType::UnlockAllView, this);
}

void TopPanelProxy::OnClose() {
    tipPanelProxy->ClearData();
    ceoPanelProxy->ClearData();
    timePanelProxy->ClearData();
    m_subscriptions.Clear();
}

void TopPanelProxy::ShowBtn(bool isShow) {
    ui::SetActive(ItemGO, isShow);
}

void TopPanelProxy::Update(float deltaTime) {
    timePanelProxy->Update(deltaTime);
}

void TopPanelProxy::RefreshNewFloor() {
    // Nothing sets the camera's closest-zoom flag, so the button never shows.
    constexpr bool IS_CLOSEST = false;
    const FactoryMgr& factories = FactoryMgr::Instance();
    ui::SetActive(btnNewFloor, factories.IsLastFloorCanUnlock() && IS_CLOSEST && !factories.InPortal);
}

// An empty description hides the button, so there is no separate flag for whether a multiplier
// applies.
void TopPanelProxy::RefreshMultiple() {
    const std::string text = BoostMgr::Instance().GetBoostMulDes();
    ui::SetPlainText(txtMultiple, text);
    ui::SetActive(btnMultiple, !text.empty());
}

void TopPanelProxy::OnHideTopPanel(MsgArgs) {
    ui::SetActive(ItemGO, false);
}

void TopPanelProxy::OnShowTopPanel(MsgArgs) {
    ui::SetActive(ItemGO, true);
}
