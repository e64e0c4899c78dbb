#pragma once
// The three mission slots. Table missions are offered strictly in table order, one row at a time,
// and never two of the same kind at once; when the next row cannot be offered a slot gets a
// generated mission instead (play for some minutes, earn or spend cash sized to the current
// income). Progress arrives only through MissionValueAdd; the floor events also raise shared
// counters ("UnlockFactory", "ReachFloorAny", "ReachFloor_3" ...) that table missions read, so a
// table mission may be complete the moment it is offered. Rewards are diamonds.

#include "config/RefEnums.h"
#include "core/MsgValue.h"
#include "core/Singleton.h"
#include "core/Subscriptions.h"
#include "economy/EconomyPorts.h"

#include <memory>
#include <string>
#include <vector>

class MissionData;
class MissionInfo;

class MissionMgr : public Singleton<MissionMgr>, public WorldResetParticipant {
public:
    static constexpr int maxSelectMission = 3;
    static constexpr ::MissionType randomTypeList[] = {::MissionType::PlayTime, ::MissionType::Earn,
                                                       ::MissionType::Spend};

    // Tests build their own managers to read a save back as a fresh start would.
    MissionMgr();
    ~MissionMgr() override;

    void InitList();
    void InitMsg();
    void Init();
    void Clear();
    void ClearMsg();

    int CompleteCount() const { return m_completeCount; }
    const std::vector<std::unique_ptr<MissionInfo>>& CurMissionList() const { return missionList; }
    const std::vector<std::unique_ptr<MissionData>>& MissionDataList() const { return missionDataList; }

    void InitCurMission();
    MissionInfo* GetMissionInfo(int index) const;
    MissionData* GetMissionData(int missionID) const;
    // Fills the slot: the next table row when its kind is free, else a generated mission of a
    // kind no slot has; unchanged when neither exists.
    void SetMissionInfo(MissionInfo& info);
    void MissionComplete(MissionInfo& info);
    void RefreshMissionTip();
    void Reset();
    void OnWorldReset() override { Reset(); }

    void MissionValueAdd(MsgArgs args);

    // The shared counter of a kind: its name, with "_" and the detail unless the detail is 0.
    static std::string GetAccumulatorKey(::MissionType type, int detail);
    // Missing or unreadable text is 0.
    static double GetAccumulator(const std::string& key);
    // The general number form, as the counters have always been stored.
    static void SetAccumulator(const std::string& key, double value);

private:
    std::vector<std::unique_ptr<MissionInfo>> missionList;
    std::vector<std::unique_ptr<MissionData>> missionDataList;
    int m_completeCount = 0;
    Subscriptions m_subscriptions;
};
