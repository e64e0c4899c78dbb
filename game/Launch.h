#pragma once
// The boot component: prepares the process, loads the tables, initialises every manager in the
// fixed order, builds the scene, opens the first windows, then ticks the managers every frame.
// Losing focus saves; quitting records the pause and saves; play saves once a second.

#include "core/SingletonMonoBehavior.h"
#include "engine/routine/Routine.h"

class Launch : public SingletonMonoBehavior<Launch> {
public:
    static constexpr const char* VERSION = FF_VERSION; // CMake's project version, as GameVersion()
    // Exit status when a table the game needs is missing, empty or unreadable.
    static constexpr int EXIT_BAD_TABLES = 1;
    // Seconds of play between saves, so a process killed without warning loses at most this much.
    static constexpr double SAVE_INTERVAL = 1.0;

    engine::Routine InitClient();
    void InitLogic();
    void InitView();
    void UpdateView();
    void SaveData();
    // Once a SAVE_INTERVAL of play: the accumulators and the moment last seen, committed.
    void SaveWhilePlaying();

protected:
    void OnAwake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;

private:
    bool m_playUpdatesLogged = false;
    double m_sinceSave = 0.0;  // unscaled seconds of play since the last periodic save
    bool m_bootFailed = false; // a required table is missing: nothing started, nothing to save
};
