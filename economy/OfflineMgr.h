#pragma once
// Time away from the game. OnPause(true) marks the moment of leaving; OnPause(false) marks the
// return. The settlement of earnings for the time away builds on these two moments.

#include "core/Singleton.h"

class OfflineMgr : public Singleton<OfflineMgr> {
public:
    void Init() {}
    void OnPause(bool pause) { m_paused = pause; }
    bool IsPaused() const { return m_paused; }

private:
    bool m_paused = false;
};
