#pragma once
// The boot component: prepares the process, loads the tables, initialises every manager in the
// fixed order, builds the scene, opens the first windows, then ticks the managers every frame.
// Losing focus saves; quitting records the pause and saves.

#include "core/SingletonMonoBehavior.h"
#include "engine/routine/Routine.h"

class Launch : public SingletonMonoBehavior<Launch> {
public:
    static constexpr const char* VERSION = FF_VERSION; // CMake's project version, as GameVersion()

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
};
