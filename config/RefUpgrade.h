/*
 * Turns one research row into typed fields, found by Index through the inherited GetRef. The
 * record holds the table's base values; no current level or cost is kept in it.
 */
#pragma once
// One research item.
// Asset "refdata/upgrade", key column "Index".

#include "config/RefKind.h"

#include <string>

class RefUpgrade : public RefKind<RefUpgrade> {
public:
    static constexpr std::string_view NAME = "RefUpgrade";
    static constexpr std::string_view ASSET = "upgrade";
    static constexpr std::string_view KEY_NAME = "Index";
    static constexpr std::string_view LOOKUP_MESSAGE = "error RefUpgrade key:";

    int Index = 0;
    // Not the lookup key: GetRef takes Index, so finding the items of one world means going
    // through the records.
    int WorldID = 0;
    ::UpgradeType UpgradeType{};
    std::string Name;
    std::string Icon;
    std::string Desc;
    int BaseCost = 0;
    float Profit = 0.0f;
    ::ProfitType ProfitType{};
    int Max = 0;
    // A float here, while the field of the same name in RefFloor is an int.
    float GrindRate = 0.0f;

    void LoadByLine(const D2Row& row, int _line) override {
        RefBase::LoadByLine(row, _line);
        Index = GetInt("Index");
        WorldID = GetInt("WorldID");
        UpgradeType = GetEnum<::UpgradeType>("UpgradeType");
        Name = GetString("Name");
        Icon = GetString("Icon");
        Desc = GetString("Desc");
        BaseCost = GetInt("BaseCost");
        Profit = GetFloat("Profit");
        ProfitType = GetEnum<::ProfitType>("ProfitType");
        Max = GetInt("Max");
        GrindRate = GetFloat("GrindRate");
    }
};
