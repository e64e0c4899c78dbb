#pragma once
// The world reset: once the last factory is complete the economy starts over at factory 1 of the
// first world with an empty wallet, and a counter goes up. The request arrives on the bus
// (TryResetWorld), so the factory model never calls the reset directly. A save that lies beyond
// the last world is reset when play starts.

#include "core/MsgValue.h"
#include "core/Singleton.h"
#include "core/Subscriptions.h"

class ResetWorldMgr : public Singleton<ResetWorldMgr> {
public:
    static constexpr const char* RESET_WORLD_LEVEL = "RESET_WORLD_LEVEL";
    static constexpr const char* CUR_WORLD_ID_KEY = "CUR_WORLD_ID_KEY";

    void Init();
    void InitMsg();
    void Clear();
    void ClearMsg();
    void InitOlderReset();
    // Once when play starts: completes a pending reset, or resets a save that stopped with the
    // last factory complete.
    void StartBattle();
    void OnTryResetWorld(MsgArgs args);
    void Reset();

    int ResetWorldLevel() const { return m_resetWorldLevel; }
    void SetResetWorldLevel(int value);

    bool IsReset = false;

private:
    friend class Singleton<ResetWorldMgr>;
    ResetWorldMgr() = default;

    int m_resetWorldLevel = 0;
    Subscriptions m_subscriptions;
};
