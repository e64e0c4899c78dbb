/*
 * Starts, ticks and clears the gift and guide groups, gifts first, and holds its own bus
 * subscriptions beside theirs.
 */
#include "meta/TipMgr.h"

#include "core/Send.h"

TipMgr::~TipMgr() {
    m_subscriptions.Drop(); // gone also from a dispatch that is running
    Clear();
}

void TipMgr::Init() {
    tipGift.Init();
    tipGuide.Init();
    m_subscriptions.Add<&TipMgr::OnFloorUpgrade>(SendType::FloorUpgrade, this);
    m_subscriptions.Add<&TipMgr::OnResearchRefresh>(SendType::ResearchRefresh, this);
}

void TipMgr::Clear() {
    tipGift.Clear();
    tipGuide.Clear();
    // Without a bus the manager's own unsubscribing is skipped.
    if (!Send::HasInstance())
        return;
    m_subscriptions.Clear();
}

void TipMgr::Update() {
    tipGift.m_Update();
    tipGuide.m_Update();
}
