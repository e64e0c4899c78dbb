/*
 * Moves the game from one state to another and names states for the log. SwitchState records the
 * change, closes the windows of every group, then opens those of the new state; entering Main also
 * starts the economy through BattleMgr.
 */
#include "core/GameStateMgr.h"

#include "core/BattleMgr.h"
#include "core/WindowPort.h"
#include "engine/core/Log.h"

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
    // Reached only by a value outside the enum, such as one cast from an int.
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
    // Asking for the current state changes nothing: its windows stay open and preState is kept.
    if (state == curState) {
        Log::Error("The Same State, Please Check Code");
        return;
    }
    preState = curState;
    curState = state;
    Log::Info(std::string("GameStateMgr.SwitchState ") + GameStateName(preState) + " -> " +
              GameStateName(state));
    // Closes groups 0 to 4 before anything opens, so the new state's windows are not caught by it.
    for (int group = 0; group < GAME_STATE_COUNT; ++group)
        WindowPort::Current().CloseGroupWindow(group);
    switch (state) {
    case GameState::None:
        break;
    case GameState::Loading:
        WindowPort::Current().OpenWindow("LoadingWindow");
        break;
    case GameState::Main:
        WindowPort::Current().OpenWindow("MainWindow");
        WindowPort::Current().OpenWindow("TopDataWindow");
        // Comes after both open calls, so the start steps run once the windows have been
        // requested.
        BattleMgr::Instance().StartBattle();
        break;
    case GameState::Battle:
        WindowPort::Current().OpenWindow("BattleWindow");
        break;
    case GameState::GameOver:
        WindowPort::Current().OpenWindow("GameOverWindow");
        break;
    default:
        // By now curState already holds the undefined value and the groups are closed.
        Log::Error(std::string("Undefined:") + GameStateName(state));
        break;
    }
}
