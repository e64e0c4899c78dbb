#pragma once
// Whether the economy is running. It starts once, when the main screen opens.

#include "core/GameState.h"
#include "core/Singleton.h"

class BattleMgr : public Singleton<BattleMgr> {
public:
    void Init() {}
    void Clear() {}
    void InitMsg() {}
    void ClearMsg() {}
    // Settles the time spent away, completes a pending world reset, then runs the economy.
    void StartBattle();

    BattleState state = BattleState::Wait;
};
