/*
 * Shows or hides the portal button as the game state changes. The constructor hides the node and
 * binds its click; OnOpen draws the current state and subscribes to messages that each run Refresh
 * again, until OnClose drops them.
 */
#include "ui/PortalBtnProxy.h"

#include "economy/FactoryMgr.h"
#include "meta/TutorialMgr.h"
#include "ui/NewWorldWindow.h"
#include "ui/UiUtil.h"

PortalBtnProxy::PortalBtnProxy(engine::Node* node) : ItemGO(node) {
    ui::SetActive(ItemGO, false);
    // The handler keeps this, so the proxy must live as long as the button can be clicked.
    if (ItemGO)
        ui::OnClick(ItemGO->Parent(), ItemGO->Name(), [this] { OnClick(); });
}

void PortalBtnProxy::OnOpen() {
    Refresh();
    // Whatever can finish the last factory or change the world.
    for (SendType type : {SendType::FloorUnlock, SendType::FactoryChange, SendType::WorldChange,
                          SendType::RefreshNewWorld, SendType::UnlockAllView, SendType::TutorialChange})
        m_subscriptions.Add<&PortalBtnProxy::OnChange>(type, this);
}

void PortalBtnProxy::OnClose() {
    m_subscriptions.Clear();
}

void PortalBtnProxy::Refresh() {
    // An available portal stays hidden while the tutorial locks the main panels; TutorialChange is
    // among the messages for that reason.
    const bool shown = FactoryMgr::Instance().IsPortalAvailable() &&
                       !TutorialMgr::IsFeatureLocked(TutorialFeature::MainPanels);
    ui::SetActive(ItemGO, shown);
}

void PortalBtnProxy::OnClick() {
    WindowMgr::Instance().OpenWindow<NewWorldWindow>();
}
