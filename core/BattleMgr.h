#pragma once
// Whether the economy is running. It starts once, when the main screen opens.

#include "core/GameState.h"
#include "core/Singleton.h"

#include <functional>

class BattleMgr : public Singleton<BattleMgr> {
public:
    void Init() {}
    void Clear() {}
    void InitMsg() {}
    void ClearMsg() {}
    // Runs the start steps the boot wired (settle the time spent away, complete a pending world
    // reset), then runs the economy.
    void StartBattle();
    // The economy's steps before play starts; they belong to managers above this one.
    static void SetStartSteps(std::function<void()> steps) { s_startSteps = std::move(steps); }

    BattleState state = BattleState::Wait;

private:
    static inline std::function<void()> s_startSteps;
};
