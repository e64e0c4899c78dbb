#pragma once
// One of the three mission slots. A slot holds a table mission (its target, reward and kind come
// from the row, its progress from the shared counter of its kind), a generated mission (everything
// kept in the slot's own keys), or nothing (kind Null, target 0: it waits to be refilled).
// Values are whole numbers; every setter writes through.

#include "config/RefEnums.h"

#include <string>

class MissionData;
class MissionMgr;

class MissionInfo {
public:
    static constexpr const char* DATA_ID_KEY = "MissionDataID_";
    static constexpr const char* CUR_KEY = "MissionCur_";
    static constexpr const char* TARGET_KEY = "MissionTarget_";
    static constexpr const char* REWARD_KEY = "MissionReward_";
    static constexpr const char* TYPE_KEY = "MissionType_";

    // Reads the slot back from the save; `owner` looks up its table mission and refills it.
    MissionInfo(MissionMgr& owner, int index);

    int DataID() const { return m_dataID; }
    void SetDataID(int value);
    double CurValue() const { return m_curValue; }
    // Rounded (halves to even); saved only for a generated mission.
    void SetCurValue(double value);
    double TargetValue() const { return m_targetValue; }
    // Rounded (halves to even); saved.
    void SetTargetValue(double value);
    int Reward() const { return m_reward; }
    void SetReward(int value);
    ::MissionType MissionType() const { return m_type; }
    void SetMissionType(::MissionType value);

    // A generated mission.
    void SetData(::MissionType type, double target, int reward);
    // A table mission.
    void SetData(MissionData* data);
    void RefreshData();
    void AddValue(double value);
    bool CanComplete() const;
    // The collect button: pays the reward in diamonds and refills the slot.
    void CompleteMission();
    // A composite format; {0} is the target.
    std::string GetDesc() const;
    void Reset();

    // The key the current value is read from: the shared counter with a table mission, the slot's
    // own key otherwise.
    std::string CurValueKey() const;
    std::string SlotKey(const char* prefix) const;

    const int MissionIndex;
    MissionData* missionData = nullptr; // not owned

private:
    MissionMgr& m_owner;
    int m_dataID = 0;
    double m_curValue = 0.0;
    double m_targetValue = 0.0;
    int m_reward = 0;
    ::MissionType m_type = ::MissionType::Null;
};
