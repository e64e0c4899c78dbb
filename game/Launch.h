#pragma once
// The boot component: prepares the process, loads the tables, initialises every manager in the
// fixed order, builds the scene, opens the first windows, then ticks the managers every frame.
// Losing focus saves; quitting records the pause and saves.

#include "core/SingletonMonoBehavior.h"
#include "engine/routine/Routine.h"

class Launch : public SingletonMonoBehavior<Launch> {
public:
    static constexpr const char* VERSION = FF_VERSION; // CMake's project version, as GameVersion()
    // Exit status when a table the game needs is missing, empty or unreadable.
    static constexpr int EXIT_BAD_TABLES = 1;

    engine::Routine InitClient();
    void InitLogic();
    void InitView();
    void UpdateView();
    void SaveData();

protected:
    void OnAwake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;

private:
    bool m_playUpdatesLogged = false;
    bool m_bootFailed = false; // a required table is missing: nothing started, nothing to save
};
