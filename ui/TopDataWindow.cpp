/*
 * Shows the cash and diamond totals, flies reward icons to them and runs the shared close button.
 * It is driven by messages: a change of either currency repaints both totals, ShowTopClose names
 * the window to close and reveals the button, and ShowFlyCoin is unpacked and passed to
 * ShowFlyEffect. The icons are separate nodes under the fly layer that remove themselves on
 * arrival, so the totals do not wait for them.
 */
#include "ui/TopDataWindow.h"

#include "core/Send.h"
#include "core/ToolMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/CurrencyType.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiUtil.h"

#include <cmath>

using engine::Node;

void TopDataWindow::InitCtrl() {
    Node* root = GetNode();
    txtCurrency = ui::Control<engine::Text>(root, "Root/BG/Gold/Text");
    txtDiamond = ui::Control<engine::Text>(root, "Root/BG/Diamond/Text");
    imgCoin = ui::Child(root, "Root/BG/Gold/Text/imgIcon");
    imgDiamond = ui::Child(root, "Root/BG/Diamond/Text/imgIcon");
    btnClose = ui::Child(root, "Root/BG/btnClose");
    m_flyLayer = ui::Child(root, "Root/Fly");
    ui::OnClick(root, "Root/BG/btnClose", [this] {
        // Closes by the name from the last ShowTopClose; with an empty name the tap only hides the
        // button.
        if (!closeWindowName.empty())
            WindowMgr::Instance().CloseWindow(closeWindowName);
        ui::SetActive(btnClose, false);
    });
    // Hidden until a ShowTopClose message asks for it.
    ui::SetActive(btnClose, false);
}

void TopDataWindow::OnPreOpen() {
    Refresh();
}

void TopDataWindow::InitMsg() {
    m_subscriptions.Add<&TopDataWindow::OnGoldChange>(SendType::GoldChange, this);
    // Diamonds share the gold handler because Refresh rewrites both totals.
    m_subscriptions.Add<&TopDataWindow::OnGoldChange>(SendType::DiamondChange, this);
    m_subscriptions.Add<&TopDataWindow::OnShowTopClose>(SendType::ShowTopClose, this);
    m_subscriptions.Add<&TopDataWindow::OnShowFlyCoin>(SendType::ShowFlyCoin, this);
}

void TopDataWindow::ClearMsg() {
    m_subscriptions.Clear();
}

void TopDataWindow::Refresh() {
    ui::SetPlainText(txtCurrency, ToolMgr::ACNum(CurrencyMgr::Instance().Gold()));
    ui::SetPlainText(txtDiamond, ToolMgr::ACNum(CurrencyMgr::Instance().Diamond()));
}

void TopDataWindow::OnGoldChange(MsgArgs) {
    Refresh();
}

void TopDataWindow::OnShowTopClose(MsgArgs args) {
    // Cleared first, so a message without a string cannot leave the button aimed at an earlier
    // window.
    closeWindowName.clear();
    if (!args.empty())
        if (const auto* name = std::get_if<std::string>(&args[0].Raw()))
            closeWindowName = *name;
    ui::SetActive(btnClose, true);
}

void TopDataWindow::OnShowFlyCoin(MsgArgs args) {
    CurrencyType kind = CurrencyType::Cash;
    glm::vec3 start{0.0f};
    int count = 0;
    // All three arguments are read before anything flies, so a missing or mistyped one logs an
    // error and starts no icons.
    try {
        kind = MsgArg<CurrencyType>(args, 0);
        start = MsgArg<glm::vec3>(args, 1);
        count = MsgArg<int>(args, 2);
    } catch (const MsgArgError& e) {
        engine::Log::Error(std::string("ShowFlyCoin: ") + e.what());
        return;
    }
    // Any kind other than Diamond flies as cash. The z of the start point is dropped, as the
    // flight is flat on the screen.
    if (kind == CurrencyType::Diamond)
        ShowFlyEffect(glm::vec2(start), imgDiamond, count, "diamond_26");
    else
        ShowFlyEffect(glm::vec2(start), imgCoin, count, "coin_02a");
}

void TopDataWindow::ShowFlyEffect(const glm::vec2& startScreen, Node* target, int count,
                                  const std::string& icon) {
    if (!m_flyLayer || !target || count <= 0)
        return;
    auto* layerRect = m_flyLayer->GetComponent<engine::RectTransform>();
    auto* targetRect = target->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = layerRect ? layerRect->GetCanvas() : nullptr;
    if (!canvas || !targetRect)
        return;
    // The fly layer fills the screen from its centre, so canvas points are its local points.
    const glm::vec2 from = canvas->ScreenToCanvas(startScreen);
    // Start and target go through the same conversion, so the distances below are in canvas units.
    const glm::vec2 to = canvas->ScreenToCanvas(targetRect->ScreenCenter());
    for (int i = 0; i < count; ++i) {
        Node* coin = Node::Create("FxFly", m_flyLayer);
        auto* rect = coin->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({64.0f, 64.0f});
        auto* image = coin->AddComponent<engine::Image>();
        // Keeps the flying icons from catching taps meant for the buttons under them.
        image->SetRaycastTarget(false);
        image->SetSprite("UI", icon);
        coin->SetLocalPosition({from, 0.0f});
        // A random direction for each icon spreads them on a circle around the start, so they do
        // not fly as one stack.
        const float angle = glm::radians(static_cast<float>(engine::Random::Shared().Range(0, 360)));
        // The scatter radius is in world units in the scene's HUD; here 0.75 of a 160-unit spread.
        const glm::vec2 fly = from + glm::vec2(std::cos(angle), std::sin(angle)) * (FLY_RADIUS * 160.0f);
        // The scatter distance is 0.75 * 160 = 120 units, so the way out takes 120 / 160 * 0.5 =
        // 0.375 s for each icon.
        const float outTime = glm::length(fly - from) / 160.0f * 0.5f;
        // The way in runs at a fixed speed, so its time depends on the distance: 450 units at 900
        // per second take 0.5 s. Icons scattered away from the target land later.
        const float inTime = glm::length(to - fly) / FLY_SPEED;
        // The second move is created only when the first ends, so the two never pull on the icon
        // together. Both use real time and keep running when game time is slowed or stopped.
        engine::Tweens::LocalMove(coin, {fly, 0.0f}, outTime).SetRealTime().OnComplete([coin, to, inTime] {
            engine::Tweens::LocalMove(coin, {to, 0.0f}, inTime)
                .SetRealTime()
                .SetEase(engine::Ease::InQuad)
                .OnComplete([coin] {
                    // Runs for each icon, so a flight of 20 asks for the sound 20 times as they
                    // land.
                    ui::PlaySound("collect");
                    coin->Destroy();
                });
        });
    }
}

// Counts the children of the fly layer, which holds as long as nothing but flying icons is put
// there; without a layer it is 0.
int TopDataWindow::FlyingCount() const {
    return m_flyLayer ? static_cast<int>(m_flyLayer->ChildCount()) : 0;
}
