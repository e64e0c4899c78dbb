#include "core/BattleMgr.h"

#include "economy/OfflineMgr.h"
#include "economy/ResetWorldMgr.h"
#include "engine/core/Log.h"

void BattleMgr::StartBattle() {
    OfflineMgr::Instance().OnPause(false);
    ResetWorldMgr::Instance().StartBattle();
    state = BattleState::Game;
    engine::Log::Info("BattleMgr.StartBattle: state Game");
}
