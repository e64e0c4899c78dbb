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
    // The milliseconds this launch had played when it last saved (decimal text), so what a
    // killed process lost can be told from its store: the play since then.
    static constexpr const char* PLAY_MILLIS_KEY = "LaunchPlayMillis";

    engine::Routine InitClient();
    void InitLogic();
    void InitView();
    void UpdateView();
    void SaveData();
    // At each whole SAVE_INTERVAL of play: the accumulators and the moment last seen, committed.
    void SaveWhilePlaying();
    // Unscaled seconds of play in this launch (frames in the Game state).
    double PlaySeconds() const { return m_playSeconds; }

protected:
    void OnAwake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;

private:
    bool m_playUpdatesLogged = false;
    double m_playSeconds = 0.0;
    double m_nextSaveAt = SAVE_INTERVAL; // the play second the next periodic save is due at
    bool m_bootFailed = false;           // a required table is missing: nothing started, nothing to save
};
