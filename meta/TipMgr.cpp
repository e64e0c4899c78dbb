#include "meta/TipMgr.h"

#include "core/Send.h"

TipMgr::~TipMgr() {
    Clear();
}

void TipMgr::Init() {
    tipGift.Init();
    tipGuide.Init();
    Send::RegisterMsg(SendType::FloorUpgrade, BroadcastCallBack::Of<&TipMgr::OnFloorUpgrade>(this));
    Send::RegisterMsg(SendType::ResearchRefresh, BroadcastCallBack::Of<&TipMgr::OnResearchRefresh>(this));
}

void TipMgr::Clear() {
    tipGift.Clear();
    tipGuide.Clear();
    if (!Send::HasInstance())
        return;
    Send::UnregisterMsg(SendType::FloorUpgrade, BroadcastCallBack::Of<&TipMgr::OnFloorUpgrade>(this));
    Send::UnregisterMsg(SendType::ResearchRefresh, BroadcastCallBack::Of<&TipMgr::OnResearchRefresh>(this));
}

void TipMgr::Update() {
    tipGift.m_Update();
    tipGuide.m_Update();
}
