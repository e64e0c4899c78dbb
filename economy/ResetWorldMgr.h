#pragma once
// The world reset. StartBattle completes a reset that was pending when the game last stopped.

#include "core/Singleton.h"

class ResetWorldMgr : public Singleton<ResetWorldMgr> {
public:
    void Init() {}
    void StartBattle() {}
};
