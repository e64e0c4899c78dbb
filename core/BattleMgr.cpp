/*
 * Runs the start steps, if wired, before state becomes Game.
 */
#include "core/BattleMgr.h"

#include "engine/core/Log.h"

void BattleMgr::StartBattle() {
    if (s_startSteps)
        s_startSteps();
    state = BattleState::Game;
    engine::Log::Info("BattleMgr.StartBattle: state Game");
}
