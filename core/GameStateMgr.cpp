#include "core/GameStateMgr.h"

#include "core/BattleMgr.h"
#include "engine/core/Log.h"
#include "ui/WindowMgr.h"

using engine::Log;

const char* GameStateName(GameState state) {
    switch (state) {
    case GameState::None:
        return "None";
    case GameState::Loading:
        return "Loading";
    case GameState::Main:
        return "Main";
    case GameState::Battle:
        return "Battle";
    case GameState::GameOver:
        return "GameOver";
    }
    return "Unknown";
}

const char* BattleStateName(BattleState state) {
    switch (state) {
    case BattleState::Wait:
        return "Wait";
    case BattleState::Game:
        return "Game";
    case BattleState::Pause:
        return "Pause";
    case BattleState::WaitRevive:
        return "WaitRevive";
    case BattleState::GameOver:
        return "GameOver";
    }
    return "Unknown";
}

void GameStateMgr::SwitchState(GameState state) {
    if (state == curState) {
        Log::Error("The Same State, Please Check Code");
        return;
    }
    preState = curState;
    curState = state;
    Log::Info(std::string("GameStateMgr.SwitchState ") + GameStateName(preState) + " -> " +
              GameStateName(state));
    for (int group = 0; group < GAME_STATE_COUNT; ++group)
        WindowMgr::Instance().CloseGroupWindow(group);
    switch (state) {
    case GameState::None:
        break;
    case GameState::Loading:
        WindowMgr::Instance().OpenWindow("LoadingWindow");
        break;
    case GameState::Main:
        WindowMgr::Instance().OpenWindow("MainWindow");
        WindowMgr::Instance().OpenWindow("TopDataWindow");
        BattleMgr::Instance().StartBattle();
        break;
    case GameState::Battle:
        WindowMgr::Instance().OpenWindow("BattleWindow");
        break;
    case GameState::GameOver:
        WindowMgr::Instance().OpenWindow("GameOverWindow");
        break;
    default:
        Log::Error(std::string("Undefined:") + GameStateName(state));
        break;
    }
}
