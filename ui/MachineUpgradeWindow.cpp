/*
 * Shows one floor's machine and sells upgrades for it. OpenWindow stores a 1-based position,
 * OnPreOpen clamps it and looks up the floor, and Refresh redraws everything from that floor, the
 * buy mode and the current cash. Changing the mode, stepping to another floor, buying and each
 * GoldChange message all end in Refresh, so price, level count and colours follow the state.
 * LevelsToBuy is the common source for the shown count, the price and the purchase.
 */
#include "ui/MachineUpgradeWindow.h"

#include "config/RefFloor.h"
#include "core/Send.h"
#include "core/SettingsMgr.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/TutorialMgr.h"
#include "services/MyAdManager.h"
#include "ui/MsgTipWindow.h"
#include "ui/ResetFloorWindow.h"
#include "ui/SceneHooks.h"
#include "ui/UiUtil.h"

#include <cmath>
#include <cstdio>

using engine::Node;

namespace {

constexpr glm::vec4 PRICE_OK{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 PRICE_SHORT{0.816f, 0.008f, 0.106f, 1.0f}; // #D0021B

// Kept in the order of the BuyMode values: Refresh compares the position in this array with the
// mode's number to mark the selected button.
const char* const MODE_BUTTONS[] = {"Root/BG/Upgrade/modes/btnX1", "Root/BG/Upgrade/modes/btnX10",
                                    "Root/BG/Upgrade/modes/btnXMax"};

} // namespace

void MachineUpgradeWindow::OpenWindow(int index) {
    if (MachineUpgradeWindow* window = Instance()) {
        window->index = index;
        WindowMgr::Instance().OpenWindow<MachineUpgradeWindow>();
    }
}

std::string MachineUpgradeWindow::MachineTimeText(int level) {
    char buffer[32];
    // Each level takes 0.08 off 3.0: level 10 gives 3.0 - 0.8, shown as "2.2/s". The %g format
    // drops trailing zeros, so level 0 reads "3/s", and its six digits hide float noise.
    std::snprintf(buffer, sizeof buffer, "%g/s",
                  static_cast<double>(3.0f - 0.08f * static_cast<float>(level)));
    return buffer;
}

std::string MachineUpgradeWindow::WorkSpeedText(int level) {
    // Level 2 gives 0.5 + 0.04, shown as "54%". Rounding matters because the product may land just
    // under a whole number, and a plain cast would then show one percent less.
    const double percent = (0.5 + 0.02 * level) * 100.0;
    return std::to_string(static_cast<int>(std::lround(percent))) + "%";
}

void MachineUpgradeWindow::InitCtrl() {
    m_root = GetNode();
    ui::OnClick(m_root, "Root/Out", [this] { OnCloseClick(); });
    ui::OnClick(m_root, "Root/BG/btnClose", [this] { OnCloseClick(); });
    ui::OnClick(m_root, "Root/BG/btnNext", [this] { OnNextClick(1); });
    ui::OnClick(m_root, "Root/BG/btnPre", [this] { OnNextClick(-1); });
    ui::OnClick(m_root, "Root/BG/Upgrade/upgrade/btnupgrade", [this] { OnUpgradeClick(); });
    ui::OnClick(m_root, "Root/BG/Upgrade/upgrade/btnads", [this] { OnAdsClick(); });
    // curFloor is read at the click, so the reset applies to the floor shown after stepping, not
    // to the one the window opened with.
    ui::OnClick(m_root, "Root/BG/Upgrade/upgrade/btnReset", [this] { ResetFloorWindow::ShowFor(curFloor); });
    ui::OnClick(m_root, MODE_BUTTONS[0], [this] { SetBuyMode(BuyMode::One); });
    ui::OnClick(m_root, MODE_BUTTONS[1], [this] { SetBuyMode(BuyMode::Ten); });
    ui::OnClick(m_root, MODE_BUTTONS[2], [this] { SetBuyMode(BuyMode::Max); });
    // Emptied first, so running the setup again does not list the stars twice.
    starList.clear();
    if (Node* stars = ui::Child(m_root, "Root/BG/Upgrade/fillbg/star"))
        for (size_t i = 0; i < stars->ChildCount(); ++i)
            if (Node* star = stars->Child(i)->Child(0))
                starList.push_back(star);
}

void MachineUpgradeWindow::OnPreOpen() {
    curFactory = FactoryMgr::Instance().GetCurrentFactory();
    // At least 1 even without a factory or floors, because the clamp below needs an upper bound no
    // smaller than its lower one.
    maxCount = curFactory ? std::max(curFactory->GetShowFloorCount(), 1) : 1;
    index = std::clamp(index, 1, maxCount);
    ui::SetActive(ui::Child(m_root, "Root/BG/btnNext"), index < maxCount);
    ui::SetActive(ui::Child(m_root, "Root/BG/btnPre"), index > 1);
    // The position counts from 1 and the factory's floors from 0. Without a factory the floor is
    // null, and Refresh then draws nothing.
    curFloor = curFactory ? curFactory->GetFloorInfoFromIndex(index - 1) : nullptr;
    Refresh();
}

void MachineUpgradeWindow::OnOpen() {
    if (auto& arrow = SceneHooks::Shared().refreshFloorArrow)
        arrow(index);
    TutorialMgr::Instance().OnWindowOpened(TutorialWindow::MachineUpgrade);
    // Asked after the tutorial has been told about the opening, so its answer can take this window
    // into account.
    canClose = TutorialMgr::Instance().CanCloseWindow(TutorialWindow::MachineUpgrade);
}

void MachineUpgradeWindow::OnClose() {
    BaseWindow::OnClose();
    TutorialMgr::Instance().OnWindowClosed(TutorialWindow::MachineUpgrade);
}

void MachineUpgradeWindow::OnPreClose() {
    // Floor positions start at 1, so -1 stands for no floor.
    if (auto& arrow = SceneHooks::Shared().refreshFloorArrow)
        arrow(-1);
}

void MachineUpgradeWindow::InitMsg() {
    m_subscriptions.Add<&MachineUpgradeWindow::OnGoldChange>(SendType::GoldChange, this);
}

void MachineUpgradeWindow::ClearMsg() {
    m_subscriptions.Clear();
}

// Limits the mode's count to the levels left. With a maximum of 100 and a floor at 95, Ten buys 5.
// Max buys 3 if the cash covers 3, and still returns 1 if it covers none, so a positive result
// does not mean the player can pay.
int MachineUpgradeWindow::LevelsToBuy() const {
    if (!curFloor || curFloor->IsMax())
        return 0;
    const int left = curFactory ? curFactory->MaxFloorLevel() - curFloor->Level() : 0;
    switch (buyMode) {
    case BuyMode::One:
        return std::min(1, left);
    case BuyMode::Ten:
        return std::min(10, left);
    case BuyMode::Max:
        // As many as the cash pays for; at least one, so the price of the next level shows.
        return std::clamp(curFloor->GetAffordableLevels(CurrencyMgr::Instance().Gold()), 1, left);
    }
    return 1;
}

// The price of the whole batch, not of one level. It changes with the mode, the floor's level and,
// in Max mode, the cash.
double MachineUpgradeWindow::PriceToBuy() const {
    return curFloor ? curFloor->GetUpgradeCostFor(LevelsToBuy()) : 0.0;
}

void MachineUpgradeWindow::SetBuyMode(BuyMode mode) {
    buyMode = mode;
    Refresh();
}

void MachineUpgradeWindow::Refresh() {
    if (!curFloor || !m_root)
        return;
    const int level = curFloor->Level();
    const RefFloor& ref = curFloor->RefFloor;
    // Sprite names count from 1, so floor index 0 uses "machine_1".
    if (auto* image = ui::Control<engine::Image>(m_root, "Root/BG/Upgrade/BG/Image"))
        image->SetSprite("UI", "machine_" + std::to_string(curFloor->GetFloorIndex() + 1));
    ui::SetPlainText(ui::Control<engine::Text>(m_root, "Root/BG/Info/txtIncome"),
                     ToolMgr::ACNum(curFloor->GetPerSecondIncome(), false, 3) + "/s");
    ui::SetPlainText(ui::Control<engine::Text>(m_root, "Root/BG/Info/txttime"), MachineTimeText(level));
    ui::SetPlainText(ui::Control<engine::Text>(m_root, "Root/BG/Info/txtspeed"), WorkSpeedText(level));
    Util::SetTextFormat(ui::Control<engine::Text>(m_root, "Root/BG/Upgrade/layout/txtLv"), "Lv.{0}", {level});
    Util::SetText(ui::Control<engine::Text>(m_root, "Root/BG/Upgrade/txtTitle"), ref.MachineName);
    Util::SetText(ui::Control<engine::Text>(m_root, "Root/BG/Upgrade/txtDesc"), ref.Desc);
    const int step = curFloor->GetShowStep();
    // Lights the stars from the first up to the current step: a step of 3 turns on entries 0, 1
    // and 2 and turns off the rest.
    for (size_t k = 0; k < starList.size(); ++k)
        ui::SetActive(starList[k], step >= static_cast<int>(k) + 1);
    if (auto* fill = ui::Control<engine::Image>(m_root, "Root/BG/Upgrade/fillbg/fill (1)"))
        fill->SetFillAmount(curFloor->GetStepProgress());

    Node* upgrade = ui::Child(m_root, "Root/BG/Upgrade/upgrade/btnupgrade");
    Node* ads = ui::Child(m_root, "Root/BG/Upgrade/upgrade/btnads");
    Node* max = ui::Child(m_root, "Root/BG/Upgrade/upgrade/btnMax");
    Node* reset = ui::Child(m_root, "Root/BG/Upgrade/upgrade/btnReset");
    Node* modes = ui::Child(m_root, "Root/BG/Upgrade/modes");
    // At the top level there is nothing to buy, so the buy controls give way to one button: reset
    // while prestige can still rise, or the maximum mark once it cannot. Both branches set all
    // five nodes, because the same window shows floors in either state.
    if (curFloor->IsMax()) {
        ui::SetActive(ads, false);
        ui::SetActive(upgrade, false);
        ui::SetActive(modes, false);
        ui::SetActive(max, curFloor->IsPrestigeMax());
        ui::SetActive(reset, !curFloor->IsPrestigeMax());
    } else {
        ui::SetActive(reset, false);
        ui::SetActive(max, false);
        ui::SetActive(upgrade, true);
        ui::SetActive(modes, true);
        ui::SetActive(ads, !TutorialMgr::IsFeatureLocked(TutorialFeature::FreeUpgradeAd));
        const double price = PriceToBuy();
        // Tests the full batch price, the same condition OnUpgradeClick applies, so the cover and
        // the red price appear when a tap would be refused for cash.
        const bool affordable = CurrencyMgr::Instance().Gold() >= price;
        ui::SetActive(ui::Child(m_root, "Root/BG/Upgrade/upgrade/btnupgrade/un"), !affordable);
        auto* cost = ui::Control<engine::Text>(m_root, "Root/BG/Upgrade/upgrade/btnupgrade/txt");
        ui::SetPlainText(cost, ToolMgr::ACNum(price, false, 3));
        if (cost)
            cost->SetColor(affordable ? PRICE_OK : PRICE_SHORT);
        std::string count = std::to_string(LevelsToBuy());
        count.insert(count.begin(), '+');
        ui::SetPlainText(ui::Control<engine::Text>(m_root, "Root/BG/Upgrade/upgrade/btnupgrade/count/Text"),
                         count);
        for (int m = 0; m < 3; ++m)
            ui::SetActive(ui::Child(m_root, std::string(MODE_BUTTONS[m]) + "/selected"),
                          static_cast<int>(buyMode) == m);
    }
    auto* medal = ui::Control<engine::Image>(m_root, "Root/BG/Upgrade/layout/icon");
    // The medal exists only from prestige 1 on: 0 hides it, and 2 shows "ranking2".
    if (medal) {
        const int prestige = curFloor->PrestigeLv();
        ui::SetActive(medal->GetNode(), prestige > 0);
        if (prestige > 0)
            medal->SetSprite("UI", "ranking" + std::to_string(prestige));
    }
}

void MachineUpgradeWindow::OnUpgradeClick() {
    if (!curFloor || curFloor->IsMax())
        return;
    // Fixed before the loop, because each bought level changes the floor's level and may change
    // the cash, and LevelsToBuy would then give another number.
    const int levels = LevelsToBuy();
    // The whole batch or nothing: a price the cash does not cover buys no level at all.
    if (levels <= 0 || !curFloor->CanUpgrade() || CurrencyMgr::Instance().Gold() < PriceToBuy()) {
        ui::PlaySound("no_cash");
        MsgTipWindow::ShowTip("Not much cash");
        return;
    }
    int bought = 0;
    // Stops at the first refusal and keeps the levels already bought; only a loop that bought none
    // reports a lack of cash.
    for (int i = 0; i < levels; ++i) {
        if (!curFloor->TryUpgrade())
            break;
        ++bought;
    }
    if (bought == 0) {
        ui::PlaySound("no_cash");
        MsgTipWindow::ShowTip("Not much cash");
        return;
    }
    ui::PlaySound("upgrade");
    SettingsMgr::Instance().PlayVibrate();
    Refresh();
}

void MachineUpgradeWindow::OnAdsClick() {
    // Remembers the floor the ad was started for. Stepping with next or previous changes curFloor,
    // and the free level must still go to the original floor.
    FloorInfo* floor = curFloor;
    MyAdManager::Instance().ShowRewardAD(AdType::FreeUpgradeMachine, [this, floor] {
        // Checked again when the ad ends, since the floor may have reached its maximum in the
        // meantime.
        if (!floor || floor->IsMax())
            return;
        floor->UpgradeSuccess();
        CurrencyMgr::Instance().AddCoin(0);
        // The level is granted even if the window has closed; only the redraw needs it open.
        if (hasOpen)
            Refresh();
    });
}

void MachineUpgradeWindow::OnNextClick(int step) {
    // A step past either end is ignored and changes nothing: with 3 floors, going on from 3 gives
    // 4 and returns.
    const int next = index + step;
    if (next < 1 || next > maxCount)
        return;
    // Does for the new floor what OnPreOpen and OnOpen did for the first one, without reopening
    // the window. The hooks belong to the scene and may be empty, so each is tested before its
    // call.
    index = next;
    ui::SetActive(ui::Child(m_root, "Root/BG/btnPre"), index > 1);
    ui::SetActive(ui::Child(m_root, "Root/BG/btnNext"), index < maxCount);
    if (auto& go = SceneHooks::Shared().goTarget)
        go(index);
    if (auto& arrow = SceneHooks::Shared().refreshFloorArrow)
        arrow(index);
    curFloor = curFactory ? curFactory->GetFloorInfoFromIndex(index - 1) : nullptr;
    Refresh();
}

// The close button, the outside area and the back action all come through here, so the tutorial
// can hold the window open against each of them.
void MachineUpgradeWindow::OnCloseClick() {
    // The tutorial lets go once its upgrade is bought.
    canClose = TutorialMgr::Instance().CanCloseWindow(TutorialWindow::MachineUpgrade);
    if (!canClose)
        return;
    if (auto& view = SceneHooks::Shared().changeViewSize)
        view(999.0f);
    CloseWindow();
}
