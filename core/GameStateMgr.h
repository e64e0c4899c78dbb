#pragma once
// Which top-level screen is showing. Switching closes the windows of every group, then opens the
// new state's windows; entering Main also starts the battle (the running economy).

#include "core/GameState.h"
#include "core/Singleton.h"

class GameStateMgr : public Singleton<GameStateMgr> {
public:
    void Init() {}
    void Clear() {}
    void SwitchState(GameState state);

    GameState curState = GameState::None;
    GameState preState = GameState::None;
};
