/*
 * Drives the bottom bar: window shortcuts, coin collection, notification badges and the arrows
 * between factories. Clicks are wired once in the constructor, while messages are heard only
 * between OnOpen and OnClose. The next arrow either moves to a factory that is already built or
 * slides in a card offering to unlock it. IsShowNewWorld records that this card is out, and the
 * arrows' visibility and the meaning of the back arrow depend on it.
 */
#include "ui/BottomPanelProxy.h"

#include "core/Send.h"
#include "core/SettingsMgr.h"
#include "core/ToolMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FactoryInfo.h"
#include "economy/FactoryMgr.h"
#include "economy/FloorInfo.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/AchievementMgr.h"
#include "meta/MissionMgr.h"
#include "ui/MsgTipWindow.h"
#include "ui/UiUtil.h"
#include "ui/WindowMgr.h"

#include <string>

using engine::Node;

namespace {

constexpr float CARD_SLIDE_IN = 0.5f;
// Used only when the back arrow puts the card away; the exit after an unlock takes CARD_SLIDE_IN.
constexpr float CARD_SLIDE_OUT = 0.2f;
constexpr float CARD_OFFSET = 750.0f; // the card waits one screen width (reference units) aside

} // namespace

BottomPanelProxy::BottomPanelProxy(Node* node) : ItemGO(node) {
    btnNext = ui::Child(node, "btnNext");
    btnPre = ui::Child(node, "btnPre");
    txtCoin = ui::Control<engine::Text>(node, "BtnCollect/txtGold");
    txtAchTip = ui::Control<engine::Text>(node, "BtnReward/tip/Text");
    txtMissionTip = ui::Control<engine::Text>(node, "BtnMission/tip/Text");
    achTipTR = ui::Child(node, "BtnReward/tip");
    missionTipTR = ui::Child(node, "BtnMission/tip");
    newWorld = ui::Child(node, "NewWorld");
    imgWorld = ui::Control<engine::Image>(node, "NewWorld/outline/bg/icon");
    imgWorldLock = ui::Child(node, "NewWorld/bg/btnunlock/lock");
    txtUnlockCost = ui::Control<engine::Text>(node, "NewWorld/bg/btnunlock/txtmoney");
    // The card starts hidden and is activated only by OnNextClick.
    ui::SetActive(newWorld, false);
    ui::OnClick(node, "BtnShop", [] { WindowMgr::Instance().OpenWindow("ShopWindow"); });
    ui::OnClick(node, "BtnMission", [] { WindowMgr::Instance().OpenWindow("MissionWindow"); });
    ui::OnClick(node, "BtnReward", [] { WindowMgr::Instance().OpenWindow("AchievementWindow"); });
    ui::OnClick(node, "BtnUpgrade", [] { WindowMgr::Instance().OpenWindow("UpgradeWindow"); });
    ui::OnClick(node, "BtnCollect", [this] { OnCollectClick(); });
    ui::OnClick(node, "btnNext", [this] { OnNextClick(); });
    ui::OnClick(node, "btnPre", [this] { OnPreClick(); });
    ui::OnClick(node, "NewWorld/bg/btnunlock", [this] { OnUnlockClick(); });
}

// Refreshes first, because the messages report only changes that happen from now on. OnClose has
// to follow before the next OnOpen so the handlers are not registered on top of existing ones.
void BottomPanelProxy::OnOpen() {
    RefreshAll();
    m_subscriptions.Add<&BottomPanelProxy::OnAchChange>(SendType::WorldChange, this);
    m_subscriptions.Add<&BottomPanelProxy::OnAchChange>(SendType::AchievementProfitChange, this);
    m_subscriptions.Add<&BottomPanelProxy::OnAchChange>(SendType::AchievementCanComplete, this);
    m_subscriptions.Add<&BottomPanelProxy::OnMissionTip>(SendType::MissionTip, this);
    m_subscriptions.Add<&BottomPanelProxy::OnFloorUnlock>(SendType::FloorUnlock, this);
    m_subscriptions.Add<&BottomPanelProxy::OnFactoryChange>(SendType::FactoryChange, this);
    m_subscriptions.Add<&BottomPanelProxy::OnFactoryCoinChange>(SendType::FactoryCoinChange, this);
    m_subscriptions.Add<&BottomPanelProxy::OnUnlockAllView>(SendType::UnlockAllView, this);
    m_subscriptions.Add<&BottomPanelProxy::OnShowNextWorld>(SendType::ShowNextWorld, this);
}

void BottomPanelProxy::OnClose() {
    m_subscriptions.Clear();
}

// Switches the panel's root node, and with it every button and badge under it.
void BottomPanelProxy::ShowBtn(bool isShow) {
    ui::SetActive(ItemGO, isShow);
}

void BottomPanelProxy::RefreshAll() {
    RefreshMissionTip();
    RefreshFactoryCoin();
    RefreshWorldBtns();
    RefreshAchTip();
}

// The badge is hidden at zero; its text is written in any case, so it is right when the badge
// appears.
void BottomPanelProxy::RefreshAchTip() {
    const int n = AchievementMgr::Instance().GetCanCompleteCount();
    ui::SetActive(achTipTR, n > 0);
    ui::SetPlainText(txtAchTip, std::to_string(n));
}

void BottomPanelProxy::RefreshMissionTip() {
    const int n = MissionMgr::Instance().CompleteCount();
    ui::SetActive(missionTipTR, n > 0);
    ui::SetPlainText(txtMissionTip, std::to_string(n));
}

// Shows zero when there is no current factory.
void BottomPanelProxy::RefreshFactoryCoin() {
    const FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    ui::SetPlainText(txtCoin, ToolMgr::ACNum(factory ? factory->Coin() : 0.0));
}

void BottomPanelProxy::RefreshWorldBtns() {
    const FactoryMgr& factories = FactoryMgr::Instance();
    // Three conditions must hold: the card is not out, and both factory checks agree. The arrow
    // would otherwise offer a card that is already on screen.
    ui::SetActive(btnNext, !IsShowNewWorld && factories.ShowNextWorld() && factories.IsShowNextWorld());
    // While the next factory's card is out, the arrow back is the only way to put it away again
    // (it covers the collect button): a floor built meanwhile must not hide it.
    ui::SetActive(btnPre, IsShowNewWorld || factories.IsShowPreWorld());
}

void BottomPanelProxy::OnCollectClick() {
    // Sent before the coins are looked at, so listeners hear of every press, even one with nothing
    // to collect or no current factory.
    Send::SendMsg(SendType::FactoryCoinCollect);
    FactoryInfo* factory = FactoryMgr::Instance().GetCurrentFactory();
    if (!factory)
        return;
    if (factory->Coin() > 0.0) {
        // Sound and effect belong to a real collection and are skipped when the factory holds no
        // coins.
        factory->CollectCoin();
        ui::PlaySound("collect");
        if (auto* fx = ui::Control<engine::ParticleEffect>(ItemGO, "BtnCollect/FX_box_ui"))
            fx->Play();
    }
    // Sent after the coins were taken, so listeners that read the amount see the new one.
    Send::SendMsg(SendType::FactoryCoinChange, {FactoryMgr::Instance().CurFactoryID()});
}

// A next factory with a platform level of at least 1 is entered directly. At level 0 the unlock
// card is shown instead, and the view stays on the current factory.
void BottomPanelProxy::OnNextClick() {
    FactoryInfo* next = FactoryMgr::Instance().GetNextFactory(true);
    if (!next)
        return;
    if (next->PlatformLv() >= 1) {
        Send::SendMsg(SendType::NextFactory);
        return;
    }
    IsShowNewWorld = true;
    ui::SetActive(btnNext, false);
    ui::SetActive(newWorld, true);
    // The picture alternates with the ID: factory 3 shows World01 and factory 4 shows World02.
    if (imgWorld)
        imgWorld->SetSprite("UI", next->FactoryID % 2 == 1 ? "World01" : "World02");
    const FloorInfo* last = next->GetLastFloor(false);
    // The price on the card comes from the next factory's last floor, or is zero if it has none.
    const double cost = last ? last->GetUnlockCost() : 0.0;
    ui::SetPlainText(txtUnlockCost, ToolMgr::ACNumToRound(cost, 3));
    // Gold equal to the cost is enough to remove the lock.
    ui::SetActive(imgWorldLock, CurrencyMgr::Instance().Gold() < cost);
    if (newWorld) {
        // A slide-out may still be running from a quick back press; its completion would hide the
        // card that is now coming in.
        engine::Tweens::Kill(newWorld);
        // Placed at the right-hand start each time, since an unlock leaves the card on the
        // opposite side at -750. The height is kept as it is.
        newWorld->SetLocalPosition({CARD_OFFSET, newWorld->LocalPosition().y, 0.0f});
        engine::Tweens::LocalMoveX(newWorld, 0.0f, CARD_SLIDE_IN)
            .SetEase(engine::Ease::OutBack)
            .OnComplete([this] { ui::SetActive(btnPre, true); });
    }
}

// With the card out, this arrow only dismisses it and the current factory stays. Otherwise it
// travels to the previous factory, if there is one.
void BottomPanelProxy::OnPreClick() {
    FactoryInfo* previous = FactoryMgr::Instance().GetNextFactory(false);
    if (IsShowNewWorld) {
        IsShowNewWorld = false;
        // The arrow was forced visible for the card; from here it stays only if there is a
        // previous factory to go to.
        ui::SetActive(btnPre, previous != nullptr);
        if (newWorld) {
            engine::Tweens::Kill(newWorld);
            engine::Tweens::LocalMoveX(newWorld, CARD_OFFSET, CARD_SLIDE_OUT).OnComplete([this] {
                // Hidden at the end of the slide so the movement can be seen, and the next arrow
                // returns only when the card is gone.
                ui::SetActive(newWorld, false);
                ui::SetActive(btnNext, true);
            });
        }
        return;
    }
    if (previous) {
        Send::SendMsg(SendType::ShowTopPanel);
        Send::SendMsg(SendType::PreFactory);
    }
}

void BottomPanelProxy::OnUnlockClick() {
    FactoryInfo* next = FactoryMgr::Instance().GetNextFactory(true);
    // A factory that may not be unlocked yet is ignored silently; the sound and tip below are for
    // an attempt that was allowed but failed.
    if (!next || !next->CanUnlockFactory())
        return;
    if (!next->TryUnlockFactory()) {
        ui::PlaySound("no_cash");
        MsgTipWindow::ShowTip("Not much cash");
        return;
    }
    SettingsMgr::Instance().PlayVibrate();
    ui::PlaySound("unlock");
    // Cleared before NextFactory is sent, so a RefreshWorldBtns set off by that message no longer
    // counts the card as out.
    IsShowNewWorld = false;
    Send::SendMsg(SendType::NextFactory);
    if (newWorld) {
        engine::Tweens::Kill(newWorld);
        // Leaves to the left, opposite to the side it came from, as the view moves on to the new
        // factory.
        engine::Tweens::LocalMoveX(newWorld, -CARD_OFFSET, CARD_SLIDE_IN)
            .SetEase(engine::Ease::InBack)
            .OnComplete([this] { ui::SetActive(newWorld, false); });
    }
}

// Coin amount and arrows both depend on the current factory, so both are read again.
void BottomPanelProxy::OnFactoryChange(MsgArgs) {
    RefreshFactoryCoin();
    RefreshWorldBtns();
    Send::SendMsg(SendType::ShowTopPanel);
}

// Made visible first, then refreshed in full.
void BottomPanelProxy::OnUnlockAllView(MsgArgs) {
    ShowBtn(true);
    RefreshAll();
}

// Applies the same rule for the next arrow as RefreshWorldBtns, but leaves the back arrow
// untouched.
void BottomPanelProxy::OnShowNextWorld(MsgArgs) {
    const FactoryMgr& factories = FactoryMgr::Instance();
    ui::SetActive(btnNext, !IsShowNewWorld && factories.ShowNextWorld() && factories.IsShowNextWorld());
}
