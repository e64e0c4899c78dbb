/*
 * Turns one mission row into typed fields that the inherited GetRef serves by MissionId, an int
 * key.
 */
#pragma once
// A table mission, offered in table order.
// Asset "refdata/mission", key column "MissionId".

#include "config/RefKind.h"

#include <string>

class RefMission : public RefKind<RefMission> {
public:
    static constexpr std::string_view NAME = "RefMission";
    static constexpr std::string_view ASSET = "mission";
    // LoadByLine reads the same column into MissionId, so a renamed column has to change in both
    // places.
    static constexpr std::string_view KEY_NAME = "MissionId";
    static constexpr std::string_view LOOKUP_MESSAGE = "error RefMission key:";

    int MissionId = 0;
    ::MissionType MissionType{};
    ::MissionMethod MissionMethod{};
    int FactorId = 0;
    int Condition = 0;
    std::string Desc;
    ::RewardType RewardType{};
    int RewardValue = 0;

    void LoadByLine(const D2Row& row, int _line) override {
        RefBase::LoadByLine(row, _line);
        MissionId = GetInt("MissionId");
        MissionType = GetEnum<::MissionType>("MissionType");
        MissionMethod = GetEnum<::MissionMethod>("MissionMethod");
        FactorId = GetInt("FactorId");
        Condition = GetInt("Condition");
        Desc = GetString("Desc");
        RewardType = GetEnum<::RewardType>("RewardType");
        RewardValue = GetInt("RewardValue");
    }
};
