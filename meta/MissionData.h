#pragma once
// Where one table mission stands: not yet offered, in a slot, or collected. Back to not offered
// only through the world reset.

class RefMission;

enum class MissionState : int {
    Idle = 0,
    Doing = 1,
    Complete = 2,
};

class MissionData {
public:
    static constexpr const char* STATE_KEY = "MissionState_";

    // Loads the row's state from the save.
    explicit MissionData(const RefMission* row);

    MissionState State() const { return m_state; }
    void SetState(MissionState value); // saved
    void Complete();
    void Reset();

    const RefMission* refMission; // not owned

private:
    MissionState m_state = MissionState::Idle;
};
